// The folder view of an archive: member paths as the suite writes them ("sub\file.txt",
// with or without a leading "\"), looked up without regard to case, and the items directly
// inside one folder, folders implied by deeper paths included, filtered by a wildcard.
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
    uint16_t start; // the item's name within that member's path
    uint16_t length;
    uint8_t folder;  // a folder, explicit or implied
    uint8_t implied; // a folder only implied by the member's deeper path
};

// Brings a path into the suite's form: "/" becomes "\", leading and trailing separators go.
// Returns the length, or -1 when it does not fit room characters with its NUL.
int ZipNormalise(const wchar_t *path, wchar_t *out, size_t room);
// Whether name matches pattern ("*" any run, "?" one character, "*.*" everything), without
// regard to case.
int ZipMatch(const wchar_t *pattern, const wchar_t *name, size_t nameLength);
// The member with this path (folder or not as asked), or -1.
int32_t ZipDirLookup(const ZipName *names, uint32_t count, const wchar_t *path, int folder);
// Lists the items directly inside folder (in the suite's form, "" for the root) that match
// pattern, into items (room for count). Returns how many; each folder appears once.
uint32_t ZipDirList(const ZipName *names, uint32_t count, const wchar_t *folder,
                    const wchar_t *pattern, ZipListItem *items);
