// Links met in folder listings. A link to a folder carries FILE_ATTRIBUTE_REPARSE_POINT; the
// platform lists a link to a file as the file itself (and deleting it deletes the file it
// leads to), so a file is told apart by where it really lies. Walks, copies and deletions
// never follow either.
#pragma once
#include <windows.h>

// Room for a final path: the "\\?\" the platform puts in front, a path, a name.
#define LINK_PLACE_UNITS (2 * MAX_PATH + 8)

// Where a listed folder really lies, with its trailing "\"; length 0 when it cannot be told.
struct LinkPlace {
    wchar_t final[LINK_PLACE_UNITS];
    size_t length;
};

// Learns where folder (a path, with or without its trailing "\") really lies; 0 when it
// cannot be told (every file found there then counts as a link).
int LinkPlaceOf(const wchar_t *folder, LinkPlace *place);
// 1 when entry, listed in folder (the path place was learnt for, with its trailing "\"), is a
// link: a reparse point, or a file that really lies elsewhere or whose place cannot be told.
int IsLinkEntry(const LinkPlace *place, const wchar_t *folder, const WIN32_FIND_DATAW *entry);
