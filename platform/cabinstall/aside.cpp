// Old files moved aside under names of the installer's making, and back, or deleted.
#include "aside.h"
#include "record.h"
#include <windows.h>

#define ASIDE_PREFIX L"~ci"

static std::wstring FolderOf(const std::wstring &path) {
    size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut);
}

// One file to a fresh name in its folder; 1 when it moved.
static int MoveOne(const std::wstring &file, std::wstring *moved) {
    wchar_t temp[MAX_PATH];
    if (!GetTempFileNameW(FolderOf(file).c_str(), ASIDE_PREFIX, 0, temp))
        return 0;
    if (!MoveFileExW(file.c_str(), temp, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temp);
        return 0;
    }
    *moved = temp;
    return 1;
}

int MoveAside(const std::wstring &files, std::vector<AsideFile> *moved, std::wstring *stuck) {
    for (size_t at = 0; at < files.size(); at = files.find(L'\0', at) + 1) {
        std::wstring file = files.c_str() + at;
        DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        AsideFile a;
        a.original = file;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !MoveOne(file, &a.moved)) {
            *stuck = file;
            MoveBack(moved);
            return 0;
        }
        moved->push_back(a);
    }
    return 1;
}

void MoveBack(std::vector<AsideFile> *moved) {
    for (size_t i = moved->size(); i > 0; i--) {
        const AsideFile &a = (*moved)[i - 1];
        MoveFileExW(a.moved.c_str(), a.original.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    moved->clear();
}

int DeleteInstalledFile(const wchar_t *file) {
    DWORD attributes = GetFileAttributesW(file);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(file, attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(file) != 0;
}

int DeleteAside(std::vector<AsideFile> *moved, std::wstring *left) {
    int all = 1;
    for (const AsideFile &a : *moved) {
        if (DeleteInstalledFile(a.moved.c_str()) ||
            GetFileAttributesW(a.moved.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        MoveFileExW(a.moved.c_str(), NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        AddToList(left, a.moved.c_str());
        all = 0;
    }
    moved->clear();
    return all;
}
