// Picture types and stepping through a folder's pictures.
#include "picturestep.h"
#include <wctype.h>

// Recognises picture files by extension and keeps a folder's picture names in a fixed-size list.
// The names lie end to end in one text buffer, and start holds the offset of each; sorting and
// stepping work on the offsets. PicListClear comes before the first PicListAdd, and PicListSort
// before stepping if the order matters.
static int CompareNoCase(const wchar_t *a, const wchar_t *b) {
    for (;; a++, b++) {
        wint_t ca = towlower(*a), cb = towlower(*b);
        if (ca != cb || !ca)
            return (int)ca - (int)cb;
    }
}

static const wchar_t *Extension(const wchar_t *name) {
    const wchar_t *dot = wcsrchr(name, L'.');
    const wchar_t *slash = wcsrchr(name, L'\\');
    // A dot in a folder name does not count: in "\a.b\pic" the last dot lies before the last
    // backslash, so the name has no extension.
    return dot && (!slash || dot > slash) ? dot + 1 : L"";
}

static int HasType(const wchar_t *name, const wchar_t *const *types) {
    const wchar_t *ext = Extension(name);
    for (; *types; types++)
        if (!CompareNoCase(ext, *types))
            return 1;
    return 0;
}

int PicIsPictureName(const wchar_t *name) {
    static const wchar_t *const types[] = {L"bmp", L"2bp", L"gif", L"jpg", L"jpeg", L"png", 0};
    return HasType(name, types);
}

int PicIsBitmapName(const wchar_t *name) {
    static const wchar_t *const types[] = {L"bmp", L"2bp", 0};
    return HasType(name, types);
}

int PicIsJpegName(const wchar_t *name) {
    static const wchar_t *const types[] = {L"jpg", L"jpeg", 0};
    return HasType(name, types);
}

void PicListClear(PicNameList *list) {
    list->count = 0;
    list->used = 0;
}

int PicListAdd(PicNameList *list, const wchar_t *name) {
    // Includes the NUL, which separates the names in the buffer.
    int length = (int)wcslen(name) + 1;
    if (!PicIsPictureName(name) || list->count >= PIC_LIST_MAX_NAMES ||
        list->used + length > PIC_LIST_MAX_CHARS)
        return 0;
    // Offsets are stored in 16 bits, so PIC_LIST_MAX_CHARS must not exceed 65536.
    list->start[list->count++] = (uint16_t)list->used;
    wcscpy(list->text + list->used, name);
    list->used += length;
    return 1;
}

const wchar_t *PicListName(const PicNameList *list, int index) {
    return list->text + list->start[index];
}

void PicListSort(PicNameList *list) {
    for (int i = 1; i < list->count; i++) {
        uint16_t moving = list->start[i];
        int j = i;
        // An insertion sort that moves only offsets, never text; the strict comparison keeps names
        // that differ just in case in their order of adding.
        for (; j > 0 && CompareNoCase(list->text + list->start[j - 1], list->text + moving) > 0;
             j--)
            list->start[j] = list->start[j - 1];
        list->start[j] = moving;
    }
}

const wchar_t *PicListStep(const PicNameList *list, const wchar_t *current, int direction) {
    if (list->count == 0)
        return 0;
    int at = -1;
    for (int i = 0; i < list->count && at < 0; i++)
        if (!CompareNoCase(PicListName(list, i), current))
            at = i;
    int next;
    // A current name that is not in the list starts at the first name going forward, at the last
    // going back.
    if (at < 0)
        next = direction < 0 ? list->count - 1 : 0;
    else
        next = (at + (direction < 0 ? -1 : 1) + list->count) % list->count;
    return PicListName(list, next);
}
