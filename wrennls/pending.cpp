// Task, dialog, font, bitmap and help exports that are built later. Until then each one
// exists by name and answers its failure value, so that programs can bind the library.
#include "wrennls.h"

// Built later with the bitmap helpers.
int WINAPI SetBmiHead(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmiHeadM(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmiPal2(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmpToSysCol(HBITMAP *) {
    return 0;
}
// Built later with the screen capture.
int WINAPI CaptureScreen(void) {
    return 0;
}

