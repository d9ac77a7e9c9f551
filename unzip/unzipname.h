// The checks that keep an archive's entries inside the folder they are extracted into: a
// name relative to that folder may hold no drive, no leading separator, no component that
// climbs ("..") or that the file system would read as one (only dots and blanks), and no
// component that names a device ("NUL", "aux.txt"). Also the list of stored names an archive
// was found to carry with such parts. Plain code without windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

// Whether one component of a path (length characters from start) is one the file system
// takes for a device whatever folder it is in: a device name, alone or before an extension
// ("NUL", "aux.txt", "com1 .log").
int NameIsDevice(const wchar_t *start, size_t length);
// Whether a name relative to the extraction folder ("sub\file.txt") stays inside it.
int UnzipNameIsSafe(const wchar_t *relative);
// The same for a stored member name as its bytes stand in the archive ("/" or "\"
// separators).
int UnzipStoredNameIsSafe(const uint8_t *name, size_t length);

// Paths inside the archive (as the zip library shows them: "\" separators, no leading or
// trailing one) of the members whose stored names are not safe.
struct UnzipRefused {
    wchar_t *paths; // one after the other, each with its NUL
    size_t used, room;
    uint32_t count;
    size_t *order; // where each path starts, sorted before the first lookup after an addition
    uint32_t orderRoom, sorted;
};

// Adds a path (brought into the library's form first). 0 when memory ran out.
int UnzipRefuseAdd(UnzipRefused *refused, const wchar_t *path);
// Whether an archive path ("\sub\file.txt" or "sub\file.txt") is one of the refused ones,
// without regard to the case of Latin letters: a binary search, the paths sorted first when
// some were added since the last lookup (when memory runs out then, every path is refused).
int UnzipIsRefused(UnzipRefused *refused, const wchar_t *path);
void UnzipRefuseFree(UnzipRefused *refused);
