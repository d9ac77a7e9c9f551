// Names that stay inside their folder, and the archive's refused member paths.
#include "unzipname.h"
#include "zipdir.h"
#include <stdlib.h>
#include <string.h>

static int IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A component the file system would climb with or strip to nothing: "", ".", "..", or only
// dots and blanks (trailing dots and blanks are dropped from names).
static int ComponentIsSafe(const wchar_t *start, size_t length) {
    for (size_t i = 0; i < length; i++)
        if (start[i] != L'.' && start[i] != L' ')
            return 1;
    return 0;
}

static int WideNameIsSafe(const wchar_t *name, size_t length) {
    if (length && IsSeparator(name[length - 1]))
        length--; // a stored folder's name ends in its separator
    if (!length || IsSeparator(name[0]))
        return 0;
    size_t start = 0;
    for (size_t i = 0; i <= length; i++) {
        if (i < length && name[i] == L':')
            return 0; // a drive, or a stream of another file
        if (i < length && !IsSeparator(name[i]))
            continue;
        if (!ComponentIsSafe(name + start, i - start))
            return 0;
        start = i + 1;
    }
    return 1;
}

int UnzipNameIsSafe(const wchar_t *relative) {
    return WideNameIsSafe(relative, wcslen(relative));
}

int UnzipStoredNameIsSafe(const uint8_t *name, size_t length) {
    // Only the ASCII bytes matter here, and every code page a member name may use keeps them.
    wchar_t wide[1024];
    if (length >= sizeof(wide) / sizeof(wide[0]))
        return 0;
    for (size_t i = 0; i < length; i++)
        wide[i] = name[i] < 0x80 ? (wchar_t)name[i] : L'x';
    return WideNameIsSafe(wide, length);
}

static wchar_t FoldLatin(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? (wchar_t)(c + 32) : c;
}

int UnzipRefuseAdd(UnzipRefused *refused, const wchar_t *path) {
    wchar_t form[1024];
    int length = ZipNormalise(path, form, sizeof(form) / sizeof(form[0]));
    if (length < 0)
        return 1; // longer than any path the library shows: nothing can name it
    if (refused->used + length + 1 > refused->room) {
        size_t room = refused->room ? refused->room * 2 : 512;
        while (room < refused->used + length + 1)
            room *= 2;
        wchar_t *paths = (wchar_t *)realloc(refused->paths, room * sizeof(wchar_t));
        if (!paths)
            return 0;
        refused->paths = paths;
        refused->room = room;
    }
    memcpy(refused->paths + refused->used, form, (length + 1) * sizeof(wchar_t));
    refused->used += length + 1;
    refused->count++;
    return 1;
}

static int SamePath(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; a++, b++)
        if (FoldLatin(*a) != FoldLatin(*b))
            return 0;
    return *a == *b;
}

int UnzipIsRefused(const UnzipRefused *refused, const wchar_t *path) {
    wchar_t form[1024];
    if (ZipNormalise(path, form, sizeof(form) / sizeof(form[0])) < 0)
        return 1;
    const wchar_t *at = refused->paths;
    for (uint32_t i = 0; i < refused->count; i++) {
        if (SamePath(at, form))
            return 1;
        at += wcslen(at) + 1;
    }
    return 0;
}

void UnzipRefuseFree(UnzipRefused *refused) {
    free(refused->paths);
    memset(refused, 0, sizeof(*refused));
}
