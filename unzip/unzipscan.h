// Reads the member names an archive stores, as they stand in its central directory, and
// notes those that would climb out of a folder, name a drive or start at a root. The zip
// library shows members by paths made relative to the archive's root, so these parts can
// only be seen here.
#pragma once
#include <windows.h>
#include "unzipname.h"

// Adds the archive's unsafe members to refused. 1 when the directory was read (an archive
// whose directory cannot be read adds nothing: the library refuses to open it as well).
int UnzipScanStoredNames(const wchar_t *archive, UnzipRefused *refused);
