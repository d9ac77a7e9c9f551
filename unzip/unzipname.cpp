// Names that stay inside their folder, and the archive's refused member paths.
#include "unzipname.h"
#include "zipdir.h"
#include <stdlib.h>
#include <string.h>

// Decides whether a name stays below the folder it is joined to, and keeps a searchable set of
// refused archive paths. Both name checks end in WideNameIsSafe, which splits at either separator
// and stops at the first bad component. The set stores its paths back to back in one block, beside
// an array of their starting offsets. Adding appends to both; the next lookup sorts the offsets,
// then searches them by halves. The caller's UnzipRefused holds all state between calls and must
// start zeroed.
static int IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// A component the file system would climb with or strip to nothing: "", ".", "..", or only
// dots and blanks (trailing dots and blanks are dropped from names).
static int ComponentIsSafe(const wchar_t *start, size_t length) {
    // An empty component never enters the loop and fails, so "a//b" is refused; "..a" passes on
    // its letter.
    for (size_t i = 0; i < length; i++)
        if (start[i] != L'.' && start[i] != L' ')
            return 1;
    return 0;
}

static wchar_t FoldLatin(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? (wchar_t)(c + 32) : c;
}

int NameIsDevice(const wchar_t *start, size_t length) {
    static const wchar_t *const kDevices[] = {L"con",    L"prn",     L"aux",   L"nul",
                                              L"conin$", L"conout$", L"clock$"};
    // The base ends at the first dot, less the blanks before it: "com1 .log" gives 4.
    size_t base = 0;
    while (base < length && start[base] != L'.')
        base++;
    while (base > 0 && start[base - 1] == L' ')
        base--;
    wchar_t name[8];
    // The bounds are the shortest and longest names in the table, and keep the copy with its NUL
    // inside name[8].
    if (base < 3 || base > 7)
        return 0;
    for (size_t i = 0; i < base; i++)
        name[i] = FoldLatin(start[i]);
    name[base] = 0;
    // The last character settles it: "lpt9" is a device, "com0" is not. No name in the table has
    // four characters, so none is skipped.
    if (base == 4 && (!wcsncmp(name, L"com", 3) || !wcsncmp(name, L"lpt", 3)))
        return name[3] >= L'1' && name[3] <= L'9';
    for (const wchar_t *device : kDevices)
        if (!wcscmp(name, device))
            return 1;
    return 0;
}

static int WideNameIsSafe(const wchar_t *name, size_t length) {
    if (length && IsSeparator(name[length - 1]))
        length--; // a stored folder's name ends in its separator
    if (!length || IsSeparator(name[0]))
        return 0;
    size_t start = 0;
    // Runs one step past the end to check the last component too: "a\.." fails at i = 4, with
    // start 2 and length 2.
    for (size_t i = 0; i <= length; i++) {
        if (i < length && name[i] == L':')
            return 0; // a drive, or a stream of another file
        if (i < length && !IsSeparator(name[i]))
            continue;
        if (!ComponentIsSafe(name + start, i - start) || NameIsDevice(name + start, i - start))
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

int UnzipRefuseAdd(UnzipRefused *refused, const wchar_t *path) {
    wchar_t form[1024];
    // Lookups normalise the same way, so both sides compare in one form. The length leaves out the
    // NUL, hence the + 1 below.
    int length = ZipNormalise(path, form, sizeof(form) / sizeof(form[0]));
    if (length < 0)
        return 1; // longer than any path the library shows: nothing can name it
    // With 500 characters used of 512, a path of 20 needs 521, so the room doubles to 1024.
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
    // A failure here leaves used and count as they were, so the set still holds its earlier paths
    // intact.
    if (refused->count == refused->orderRoom) {
        uint32_t room = refused->orderRoom ? refused->orderRoom * 2 : 64;
        size_t *order = (size_t *)realloc(refused->order, room * sizeof(size_t));
        if (!order)
            return 0;
        refused->order = order;
        refused->orderRoom = room;
    }
    // An offset, not a pointer, because realloc may move the block.
    refused->order[refused->count] = refused->used;
    memcpy(refused->paths + refused->used, form, (length + 1) * sizeof(wchar_t));
    refused->used += length + 1;
    refused->count++;
    return 1;
}

static int ComparePaths(const wchar_t *a, const wchar_t *b) {
    for (; *a && FoldLatin(*a) == FoldLatin(*b); a++, b++)
        ;
    // At the end of the shorter path its NUL compares lowest, so "a" sorts before "ab".
    wchar_t x = FoldLatin(*a), y = FoldLatin(*b);
    return x == y ? 0 : x < y ? -1 : 1;
}

static int PathBefore(const void *a, const void *b, void *paths) {
    return ComparePaths((const wchar_t *)paths + *(const size_t *)a,
                        (const wchar_t *)paths + *(const size_t *)b) < 0;
}

static int SortRefused(UnzipRefused *refused) {
    uint32_t n = refused->count;
    // Asks for at least one element, since malloc(0) may return NULL and would look like a
    // failure.
    size_t *scratch = (size_t *)malloc((n ? n : 1) * sizeof(size_t));
    if (!scratch)
        return 0;
    ZipSortStable(refused->order, n, sizeof(size_t), PathBefore, refused->paths, scratch);
    free(scratch);
    refused->sorted = n;
    return 1;
}

int UnzipIsRefused(UnzipRefused *refused, const wchar_t *path) {
    wchar_t form[1024];
    if (ZipNormalise(path, form, sizeof(form) / sizeof(form[0])) < 0)
        return 1;
    // Additions raise count but not sorted, so a difference means the order is stale.
    if (refused->sorted != refused->count && !SortRefused(refused))
        return 1;
    // A match can only lie in [low, high); the search ends when that range is empty.
    uint32_t low = 0, high = refused->count;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        int c = ComparePaths(refused->paths + refused->order[mid], form);
        if (c == 0)
            return 1;
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return 0;
}

void UnzipRefuseFree(UnzipRefused *refused) {
    free(refused->paths);
    free(refused->order);
    // Zeroed, the set can be filled again or freed twice without harm.
    memset(refused, 0, sizeof(*refused));
}
