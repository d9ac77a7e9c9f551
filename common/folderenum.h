// The suite's folder enumerator: the entries of a folder without "." and "..", which desktop
// Win32 lists and the handheld platform does not. Every folder listing and walk goes through it.
#pragma once
#include <windows.h>

struct FolderEnum {
    HANDLE find;
    WIN32_FIND_DATAW pending; // an entry found but not yet handed out
    int hasPending;
};

// Starts a listing of pattern (for example L"\\My Documents\\*.*"); 1 with the first entry in
// *out, 0 when the folder holds none or cannot be read (the enumerator is then closed).
int FolderEnumFirst(FolderEnum *e, const wchar_t *pattern, WIN32_FIND_DATAW *out);
// The next entry; 0 at the end.
int FolderEnumNext(FolderEnum *e, WIN32_FIND_DATAW *out);
// Ends a listing; safe to call twice and after a failed start.
void FolderEnumClose(FolderEnum *e);
// 1 for the names "." and "..".
int IsDotName(const wchar_t *name);
