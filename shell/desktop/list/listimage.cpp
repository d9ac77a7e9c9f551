// The image of one item of the desktop list within the fill's image list.
#include "listimage.h"

int SetItemImage(HIMAGELIST images, int index, HICON icon) {
    if (!icon || !images || index < 0 || index >= ImageList_GetImageCount(images))
        return I_IMAGENONE;
    return ImageList_ReplaceIcon(images, index, icon) == index ? index : I_IMAGENONE;
}
