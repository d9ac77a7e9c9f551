// Copying a package's files: patterns of the source, folders made on the way.
#include "copying.h"
#include "folderenum.h"

static std::wstring Join(const std::wstring &folder, const wchar_t *name) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

int MakeFolders(const wchar_t *folder, std::wstring *made) {
    std::wstring path = folder;
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t cut = path.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' &&
        !MakeFolders(path.substr(0, cut).c_str(), made))
        return 0;
    if (!CreateDirectoryW(path.c_str(), NULL))
        return 0;
    AddToList(made, path.c_str());
    return 1;
}

void CopyPattern(const wchar_t *pattern, const wchar_t *destination, InstalledPackage *p,
                 CopyCounts *counts) {
    std::wstring source = pattern;
    size_t cut = source.find_last_of(L'\\');
    source = cut == std::wstring::npos ? std::wstring() : source.substr(0, cut);
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        std::wstring from = Join(source, found.cFileName);
        std::wstring to = Join(destination, found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            counts->skippedLinks++;
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!MakeFolders(to.c_str(), &p->folders)) {
                counts->failedFolders++;
                continue;
            }
            CopyPattern(Join(from, L"*").c_str(), to.c_str(), p, counts);
        } else if (CopyFileW(from.c_str(), to.c_str(), FALSE)) {
            AddToList(&p->files, to.c_str());
        } else {
            counts->failedFiles++;
        }
    }
    FolderEnumClose(&e);
}
