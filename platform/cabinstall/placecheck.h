// Whether a path lies where it is named. On this platform a call on a link to a file acts on
// the file it leads to (a deletion deletes that file, a rename moves it, a copy writes into
// it), so the installer never moves, deletes or writes anything whose path leads through a
// link: it asks first.
#pragma once
#include <windows.h>

// 1 when path (existing or not) lies where it is named: no link on its way, none at it.
int LiesWhereNamed(const wchar_t *path);
