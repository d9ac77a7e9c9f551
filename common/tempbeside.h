// Temporary files beside the file they are to replace: a new file is written whole under a
// name of the system's making in the same folder, then takes the old one's place, so that a
// failure half way keeps the old file.
#pragma once
#include <windows.h>

// Creates a new empty file beside path whose name is no longer than path's own name ("~" in
// place of its first character, "tmp" in place of an extension of three characters or more,
// and for further tries a digit or letter in place of its second character), so it fits
// wherever path itself fits, is never path itself and is never taken for a file of path's
// type; when all those names are taken, a name of the system's making in the same folder
// (given size of at least MAX_PATH). 1 with its path in temp (size characters).
int CreateTempBeside(const wchar_t *path, wchar_t *temp, int size);
// Puts a whole temporary file in path's place in one step: its bytes are flushed to the disk
// first, then it is moved over path (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). 0
// when either step failed or path is a read-only file; path is then as it was and the temporary
// file is left to the caller.
int PutTempInPlace(const wchar_t *temp, const wchar_t *path);
