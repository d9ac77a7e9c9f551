// The image of one item of the desktop list within the fill's image list.
#include "listimage.h"

int AddItemImage(HIMAGELIST images, HICON icon) {
    int index = icon && images ? ImageList_AddIcon(images, icon) : -1;
    return index >= 0 ? index : I_IMAGENONE;
}
