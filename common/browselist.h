// The listing of the folder the Browse dialog shows: its entries' names in one block of
// characters and a sorted array of (name, attributes) pairs, folders first.
#pragma once
#include <windows.h>

struct BrowseEntry {
    const wchar_t *name; // within the listing's block
    DWORD attributes;
    DWORD order; // position in the folder's own order: ties of the sort are broken by it
};

struct BrowseListing {
    wchar_t *block;
    size_t blockUsed, blockRoom; // characters
    BrowseEntry *entries;
    DWORD count, room;
};

// Whether a file name passes the filters: always without a first extension, otherwise when
// its extension equals the first or the second one (null for none) without regard to case.
int BrowseNamePasses(const wchar_t *name, const wchar_t *firstExt, const wchar_t *secondExt);
// Whether a file name's extension is that text, without regard to case.
int BrowseHasExtension(const wchar_t *name, const wchar_t *ext);

// Lists folder (ending in "\"): every folder, and the files that pass the filters, sorted:
// folders before files, then by name without regard to case. Frees what the listing held
// before. 1 when the listing is complete (an empty or unreadable folder gives an empty one),
// 0 when memory ran out (the listing then holds what was kept until then, still sorted).
int BrowseListFolder(BrowseListing *listing, const wchar_t *folder, const wchar_t *firstExt,
                     const wchar_t *secondExt);
void BrowseFreeListing(BrowseListing *listing);
