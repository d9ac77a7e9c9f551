// Members of the installation's archive "Marlin.zip", read through the zip library.
#pragma once
#include <windows.h>

// Reads at most limit bytes of the member into a new heap block (HeapFree it); 1 when the
// archive and the member could be opened and something was read.
int ReadArchiveMember(const WCHAR *member, DWORD limit, BYTE **data, DWORD *size);
