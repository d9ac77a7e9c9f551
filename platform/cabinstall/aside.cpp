// Old files moved aside under names of the installer's making, and back, or deleted.
#include "aside.h"
#include "record.h"
#include "placecheck.h"
#include <windows.h>

#define ASIDE_PREFIX L"~ci"

static std::wstring FolderOf(const std::wstring &path) {
    size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut);
}

int PlanAside(AsidePlan *plan, const std::wstring &file, unsigned *unique) {
    if (!LiesWhereNamed(file.c_str()))
        return 0;
    std::wstring folder = FolderOf(file);
    for (int tries = 0; tries < 0x10000; tries++) {
        *unique = (*unique + 1) & 0xFFFF;
        if (!*unique)
            *unique = 1;
        wchar_t name[MAX_PATH];
        // With a number of its own the call only makes the name.
        if (!GetTempFileNameW(folder.c_str(), ASIDE_PREFIX, *unique, name))
            return 0;
        if (GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES || PlanHas(*plan, name))
            continue;
        plan->original.push_back(file);
        plan->aside.push_back(name);
        return 1;
    }
    return 0;
}

static std::wstring Capitals(const std::wstring &name) {
    std::wstring upper = name;
    if (!upper.empty())
        CharUpperBuffW(&upper[0], (DWORD)upper.size());
    return upper;
}

int PlanHas(const AsidePlan &plan, const std::wstring &file) {
    if (plan.named > plan.original.size()) {
        plan.names.clear();
        plan.named = 0;
    }
    for (; plan.named < plan.original.size() && plan.named < plan.aside.size(); plan.named++) {
        plan.names.insert(Capitals(plan.original[plan.named]));
        plan.names.insert(Capitals(plan.aside[plan.named]));
    }
    return plan.names.count(Capitals(file)) != 0;
}

int MoveAside(const AsidePlan &plan, size_t from, size_t to, std::wstring *stuck) {
    for (size_t i = from; i < to && i < plan.original.size(); i++) {
        const wchar_t *file = plan.original[i].c_str();
        DWORD attributes = GetFileAttributesW(file);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !MoveFileExW(file, plan.aside[i].c_str(), MOVEFILE_WRITE_THROUGH)) {
            *stuck = file;
            return 0;
        }
    }
    return 1;
}

int MoveBack(const AsidePlan &plan) {
    int all = 1;
    for (size_t i = plan.original.size(); i > 0; i--) {
        const wchar_t *aside = plan.aside[i - 1].c_str();
        if (GetFileAttributesW(aside) == INVALID_FILE_ATTRIBUTES)
            continue;
        const wchar_t *original = plan.original[i - 1].c_str();
        // A read-only copy of the new version under the name is taken away too.
        DWORD attributes = GetFileAttributesW(original);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(original, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!MoveFileExW(aside, original, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            all = 0;
    }
    return all;
}

int DeleteInstalledFile(const wchar_t *file) {
    DWORD attributes = GetFileAttributesW(file);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(file, attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(file) != 0;
}

int DeleteAside(const AsidePlan &plan, std::wstring *left) {
    int all = 1;
    for (const std::wstring &moved : plan.aside) {
        if (DeleteInstalledFile(moved.c_str()) ||
            GetFileAttributesW(moved.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        MoveFileExW(moved.c_str(), NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        AddToList(left, moved.c_str());
        all = 0;
    }
    return all;
}
