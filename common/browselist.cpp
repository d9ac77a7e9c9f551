// The Browse dialog's folder listing: read through the suite's folder enumerator, filtered by
// extension, names kept in one growing block, entries sorted folders first.
#include "browselist.h"
#include "folderenum.h"
#include "nlsbind.h"
#include <stdlib.h>
#include <string.h>

int BrowseHasExtension(const wchar_t *name, const wchar_t *ext) {
    wchar_t copy[MAX_PATH];
    // A longer name is cut to 259 characters here, and its extension is then taken from the cut
    // text.
    lstrcpynW(copy, name, MAX_PATH);
    return lstrcmpiW(Nls.GetFileExt(copy), ext) == 0;
}

int BrowseNamePasses(const wchar_t *name, const wchar_t *firstExt, const wchar_t *secondExt) {
    // An empty first filter lets every name through, even when a second one is given.
    if (!firstExt || !firstExt[0])
        return 1;
    if (BrowseHasExtension(name, firstExt))
        return 1;
    return secondExt && secondExt[0] && BrowseHasExtension(name, secondExt);
}

// Zeroing the struct makes a second call harmless and lets Keep grow the listing again from null
// pointers.
void BrowseFreeListing(BrowseListing *listing) {
    free(listing->block);
    free(listing->entries);
    memset(listing, 0, sizeof(*listing));
}

// Keeps one entry: its name goes into the block (names are located after the listing is
// complete, since the block may move while it grows). 0 when memory ran out.
static int Keep(BrowseListing *listing, const WIN32_FIND_DATAW *found) {
    // Counts the NUL, so each name in the block ends by itself.
    size_t length = wcslen(found->cFileName) + 1;
    if (listing->blockUsed + length > listing->blockRoom) {
        // With 1020 of 1024 characters used, a name needing 10 doubles the room to 2048.
        size_t room = listing->blockRoom ? listing->blockRoom * 2 : 1024;
        while (room < listing->blockUsed + length)
            room *= 2;
        // The result stays in a local until checked: when realloc fails, the listing still owns
        // the old block and the names in it.
        wchar_t *block = (wchar_t *)realloc(listing->block, room * sizeof(wchar_t));
        if (!block)
            return 0;
        listing->block = block;
        listing->blockRoom = room;
    }
    if (listing->count == listing->room) {
        DWORD room = listing->room ? listing->room * 2 : 64;
        BrowseEntry *entries = (BrowseEntry *)realloc(listing->entries, room * sizeof(BrowseEntry));
        if (!entries)
            return 0;
        listing->entries = entries;
        listing->room = room;
    }
    BrowseEntry *e = &listing->entries[listing->count];
    // If the first name is "a.txt", it takes characters 0 to 5 and the second entry stores 6.
    e->name = (const wchar_t *)(uintptr_t)listing->blockUsed; // an offset until the end
    e->attributes = found->dwFileAttributes;
    e->order = listing->count;
    memcpy(listing->block + listing->blockUsed, found->cFileName, length * sizeof(wchar_t));
    listing->blockUsed += length;
    listing->count++;
    return 1;
}

static int IsFolder(const BrowseEntry *e) {
    return (e->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// qsort is not stable; the final comparison by order gives names that compare equal a fixed
// sequence.
static int CompareEntries(const void *a, const void *b) {
    const BrowseEntry *x = (const BrowseEntry *)a, *y = (const BrowseEntry *)b;
    if (IsFolder(x) != IsFolder(y))
        return IsFolder(x) ? -1 : 1;
    int byName = lstrcmpiW(x->name, y->name);
    if (byName)
        return byName;
    return x->order < y->order ? -1 : x->order > y->order ? 1 : 0;
}

int BrowseListFolder(BrowseListing *listing, const wchar_t *folder, const wchar_t *firstExt,
                     const wchar_t *secondExt) {
    // Reads the old pointers, so a new listing must be zeroed before its first use.
    BrowseFreeListing(listing);
    wchar_t pattern[MAX_PATH + 4];
    size_t length = wcslen(folder);
    // The 4 covers "*.*" and its NUL: a folder of up to 260 characters fits, a longer one gives an
    // empty listing.
    if (length + 4 > sizeof(pattern) / sizeof(pattern[0]))
        return 1;
    memcpy(pattern, folder, length * sizeof(wchar_t));
    memcpy(pattern + length, L"*.*", 4 * sizeof(wchar_t));
    int complete = 1;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        int isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!isFolder && !BrowseNamePasses(found.cFileName, firstExt, secondExt))
            continue;
        if (!Keep(listing, &found)) {
            complete = 0;
            // Leaves only the loop, since the entries kept so far still need their offsets
            // resolved and sorting.
            break;
        }
    }
    FolderEnumClose(&e);
    // The block no longer moves, so offsets become pointers. This must precede the sort, because
    // CompareEntries reads the names.
    for (DWORD i = 0; i < listing->count; i++)
        listing->entries[i].name = listing->block + (uintptr_t)listing->entries[i].name;
    if (listing->count > 1)
        qsort(listing->entries, listing->count, sizeof(BrowseEntry), CompareEntries);
    return complete;
}
