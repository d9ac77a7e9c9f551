// The image of one item of the desktop list within the fill's image list.
#pragma once
#include <windows.h>
#include <commctrl.h>

// Adds the item's icon (may be NULL) to the image list. Answers the index the list gave it,
// or I_IMAGENONE when it could not be added: that item is shown without an image, and the
// items after it keep their own.
int AddItemImage(HIMAGELIST images, HICON icon);
