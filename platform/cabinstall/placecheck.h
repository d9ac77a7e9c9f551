// Whether a path lies where it is named. On this platform a call on a link to a file acts on
// the file it leads to (a deletion deletes that file, a rename moves it, a copy writes into
// it), so the installer never moves, deletes or writes anything whose path leads through a
// link inside its places: it asks first. Its places are "\Windows" and the installation
// folders of the work in hand; a place itself may lie on a volume of its own through a link
// (the storage card is such a link), what lies below it must lie there.
#pragma once
#include <windows.h>

// The installation folders of the work in hand (at most two), besides "\Windows".
void PlacesAre(const wchar_t *installDir, const wchar_t *otherInstallDir);
// 1 when path (existing or not) lies where it is named: no link at it, and none on its way
// below the place it lies in, and the place reached through a link only when the link leads
// to another volume (a path outside the places: no link on its way at all). A place, or a
// folder on the way to one, counts as lying where it is named.
int LiesWhereNamed(const wchar_t *path);
