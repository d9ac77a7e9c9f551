// Replacing a file whole: the new bytes go to a temporary file of the system's making in the
// target's folder, which is flushed and then put in the target's place in one step. Until
// that step the old file is as it was; a program ended at any instant leaves either the old
// file or the whole new one, and at worst a stray temporary file beside it.
#pragma once
#include <windows.h>

struct FileSwap {
    HANDLE file;
    wchar_t temp[MAX_PATH];
    wchar_t target[MAX_PATH];
};

// Makes and opens the temporary file for target (read and write, not shared); 0 when it
// cannot be made (the path too long to name, or the folder not writable).
int FileSwapBegin(FileSwap *s, const wchar_t *target);
// Writes all n bytes at the temporary file's current place; 0 when any did not arrive.
int FileSwapWrite(FileSwap *s, const void *bytes, DWORD n);
// With ok: flushes and closes the temporary file and moves it over the target in one step
// (the old file kept when anything fails, and a read-only target never replaced); without
// ok: removes it. 1 when the target holds the new bytes.
int FileSwapCommit(FileSwap *s, int ok);
