// Moving a package's old files out of the way before anything of it is deleted: each file
// is renamed to a name of the installer's own making in its own folder. Either every file is
// moved, or every one moved so far goes back and nothing has changed; the moved files are
// deleted only once what replaces them is in place.
#pragma once
#include <string>
#include <vector>

struct AsideFile {
    std::wstring original;
    std::wstring moved;
};

// Moves every file of the list (each path ended by a NUL; files that do not exist are passed
// over). 1 when all were moved; else the ones moved are back, *stuck names the first that
// could not be moved, and 0.
int MoveAside(const std::wstring &files, std::vector<AsideFile> *moved, std::wstring *stuck);
// Puts every moved file back under its own name (a file that took the name meanwhile goes).
void MoveBack(std::vector<AsideFile> *moved);
// Deletes the moved files. Those that cannot go yet (a running program's) go when the device
// restarts and are added to *left; 1 when every file went now.
int DeleteAside(std::vector<AsideFile> *moved, std::wstring *left);
// A file the installer put down deleted, read-only or not (a package copied from a read-only
// source has read-only files); 1 when it went.
int DeleteInstalledFile(const wchar_t *file);
