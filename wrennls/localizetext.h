// Turning the bytes of "Localize.txt" into UTF-16 in the code page the user picked: the
// platform's tables for 0 (the device's ANSI code page), 950 and 936, our own HZ for 52936.
#pragma once
#include <windows.h>

// 1 when the code page can be used to compile.
int LocalizeCodePageValid(UINT codePage);
// Converts count bytes; *text is allocated from the process heap (free with HeapFree) and
// NUL-terminated, *units its length. 0 on failure.
int LocalizeDecode(const BYTE *bytes, DWORD count, UINT codePage, WCHAR **text, DWORD *units);
