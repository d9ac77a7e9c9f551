// What the cabinet installer remembers of an installed package, so that it can be removed:
// the installation folder, the kept setup library, every file it copied and every folder it
// made. Kept in the device's registry under HKEY_LOCAL_MACHINE "Software\WrenDevice\Packages".
#pragma once
#include <windows.h>
#include <string>
#include <unordered_set>

struct InstalledPackage {
    wchar_t installDir[MAX_PATH];
    wchar_t setup[MAX_PATH];
    std::wstring files;   // each path ended by a NUL
    std::wstring folders; // folders made, outermost first, each ended by a NUL
};

void AddToList(std::wstring *list, const wchar_t *path);
int ReadPackageRecord(const wchar_t *name, InstalledPackage *p);
// 1 when every value of the record was written.
int WritePackageRecord(const wchar_t *name, const InstalledPackage *p);
void DeletePackageRecord(const wchar_t *name);
// Every file the records of the other installed packages name, in capitals.
std::unordered_set<std::wstring> FilesOfOtherPackages(const wchar_t *name);
