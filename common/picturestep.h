// The picture types and the list of a folder's pictures that the viewer steps through: at
// most 512 names in 6144 bytes, sorted without regard to case, wrapping at both ends.
// No windows.h.
#pragma once
#include <wchar.h>
#include <stdint.h>

#define PIC_LIST_MAX_NAMES 512
#define PIC_LIST_MAX_BYTES 6144
#define PIC_LIST_MAX_CHARS (PIC_LIST_MAX_BYTES / 2)

// The picture types ("bmp", "2bp", "gif", "jpg", "jpeg", "png"), by the text after the last
// "." of the name, without regard to case.
int PicIsPictureName(const wchar_t *name);
// Types read directly (".bmp", ".2bp"), and the JPEG types that get the segment filter.
int PicIsBitmapName(const wchar_t *name);
int PicIsJpegName(const wchar_t *name);

struct PicNameList {
    wchar_t text[PIC_LIST_MAX_CHARS]; // the names, each ended by a NUL
    uint16_t start[PIC_LIST_MAX_NAMES];
    int count;
    int used; // characters of text in use
};

void PicListClear(PicNameList *list);
// Adds a name when it is a picture's and the list has room: 1 when added.
int PicListAdd(PicNameList *list, const wchar_t *name);
void PicListSort(PicNameList *list);
const wchar_t *PicListName(const PicNameList *list, int index);
// The name before (direction < 0) or after the current one, wrapping around; the last or
// first name when the current one is not listed; NULL for an empty list.
const wchar_t *PicListStep(const PicNameList *list, const wchar_t *current, int direction);
