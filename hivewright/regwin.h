// The registry text module over the real registry and real files: the RegStore of the
// device's registry, and Export and Import of a registry text file.
#pragma once
#include <windows.h>
#include "regread.h"

// The device's registry: roots are the predefined keys, names pass through the ANSI code page.
const RegStore *RealRegistry(void);
HKEY RootKey(int index);

// Writes "REGEDIT4" and the subtree of key (path "HKEY_...\a", levels counting the root) to
// the file, created anew; with key NULL the whole registry. 1 when the file was written.
int ExportRegFile(const wchar_t *file, HKEY key, const wchar_t *path, int levels,
                  RegWalkCounts *counts);
// Reads an existing file into the registry. 1 when the file could be read to its end.
int ImportRegFile(const wchar_t *file, RegImportCounts *counts);
// Removes everything below key (whose path has the given levels); the key itself stays.
int DeleteBelow(HKEY key, const wchar_t *path, int levels, RegWalkCounts *counts);
