// The folder view of an archive: member paths as the suite writes them ("sub\file.txt",
// with or without a leading "\"), looked up without regard to case, and the items directly
// inside one folder, folders implied by deeper paths included, filtered by a wildcard. The
// members are ordered once by path, so that a lookup takes a binary search and a listing
// reads only the members below its folder, however many folders an archive holds.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define ZIP_PATH_MAX 260 // characters of a member path, its terminating NUL included

// A member's path in the suite's form: "\" separators, no leading or trailing "\".
struct ZipName {
    const wchar_t *path;
    uint16_t length; // 0 for a member whose path cannot be used (too long, empty)
    uint8_t folder;  // the member is a folder entry
};

// One item of a folder listing: a component of member entry's path.
struct ZipListItem {
    uint32_t entry; // the member the item comes from
    uint32_t first; // the first member that names it: listings keep the archive's order
    uint16_t start; // the item's name within that member's path
    uint16_t length;
    uint8_t folder;  // a folder, explicit or implied
    uint8_t implied; // a folder only implied by the member's deeper path
};

// The members of an archive ordered by path, component by component without regard to case
// (a folder's members lie side by side, directly after the folder's own entry).
struct ZipDir {
    const ZipName *names;
    uint32_t count;  // members in names
    uint32_t *order; // the members with a usable path, in path order
    uint32_t ordered;
};

// Sorts count items of size bytes each, keeping the order of items neither of which comes
// before the other: a merge sort, n log n however the items stand. scratch holds count items.
typedef int (*ZipBefore)(const void *a, const void *b, void *context);
void ZipSortStable(void *items, uint32_t count, size_t size, ZipBefore before, void *context,
                   void *scratch);
// Brings a path into the suite's form: "/" becomes "\", leading and trailing separators go.
// Returns the length, or -1 when it does not fit room characters with its NUL.
int ZipNormalise(const wchar_t *path, wchar_t *out, size_t room);
// Whether name matches pattern ("*" any run, "?" one character, "*.*" everything), without
// regard to case.
int ZipMatch(const wchar_t *pattern, const wchar_t *name, size_t nameLength);
// Orders count members (names stays the caller's and must outlive dir). 0 when memory ran
// out; dir is then empty.
int ZipDirOpen(ZipDir *dir, const ZipName *names, uint32_t count);
void ZipDirClose(ZipDir *dir);
// The member with this path (folder or not as asked), the first in the archive, or -1.
int32_t ZipDirLookup(const ZipDir *dir, const wchar_t *path, int folder);
// How many members lie below folder: room enough for the items of its listing.
uint32_t ZipDirBelow(const ZipDir *dir, const wchar_t *folder);
// Lists the items directly inside folder (in the suite's form, "" for the root) that match
// pattern, into items (room for ZipDirBelow's count), in the order the archive first names
// them. Returns how many; each folder appears once.
uint32_t ZipDirList(const ZipDir *dir, const wchar_t *folder, const wchar_t *pattern,
                    ZipListItem *items);
