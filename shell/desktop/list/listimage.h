// The image of one item of the desktop list within the fill's image list.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Puts the item's icon (may be NULL) at the item's own place in the image list, which holds
// a place for every item of the fill. Answers that index, or I_IMAGENONE when the icon could
// not be put there: that item is shown without an image, and the other items keep their own.
int SetItemImage(HIMAGELIST images, int index, HICON icon);
