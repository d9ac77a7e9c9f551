// Copying a package's files: patterns of the source planned, folders made on the way.
#include "copying.h"
#include "folderenum.h"

// A folder that already ends in a backslash gets no second one: "\" and "a" give "\a", "\Windows"
// and "a" give "\Windows\a".
static std::wstring Join(const std::wstring &folder, const wchar_t *name) {
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

// Every item of the list must end in a NUL. Without the last one, find would return npos, and npos
// + 1 wraps to 0, so the walk would start over without end.
static int Planned(const std::wstring &folders, const std::wstring &path) {
    for (size_t at = 0; at < folders.size(); at = folders.find(L'\0', at) + 1)
        if (lstrcmpiW(folders.c_str() + at, path.c_str()) == 0)
            return 1;
    return 0;
}

// Works from the innermost folder outwards by calling itself for the parent, and stops at a folder
// that exists or is planned already, at the root or at a drive ("C:").
int PlanFolder(const wchar_t *folder, CopyPlan *plan) {
    std::wstring path = folder;
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder that exists is fine but stays out of the plan, so undoing an installation does not
    // take it for one the installation made.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (Planned(plan->folders, path))
        return 1;
    size_t cut = path.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' &&
        !PlanFolder(path.substr(0, cut).c_str(), plan))
        return 0;
    // Added only after its parents: with only "\A" there, "\A\B\C" adds "\A\B" first and then
    // "\A\B\C". MakePlannedFolders creates them in this order.
    AddToList(&plan->folders, path.c_str());
    return 1;
}

void PlanPattern(const wchar_t *pattern, const wchar_t *destination, CopyPlan *plan,
                 CopyCounts *counts) {
    std::wstring source = pattern;
    size_t cut = source.find_last_of(L'\\');
    source = cut == std::wstring::npos ? std::wstring() : source.substr(0, cut);
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        std::wstring from = Join(source, found.cFileName);
        std::wstring to = Join(destination, found.cFileName);
        // Tested before the folder bit, since a link to a folder carries both attributes and would
        // otherwise be walked into.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            counts->skippedLinks++;
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Everything below a folder that cannot be planned is skipped with it; PlanUpdate
            // gives up when it finds the count above zero.
            if (!PlanFolder(to.c_str(), plan)) {
                counts->failedFolders++;
                continue;
            }
            PlanPattern(Join(from, L"*").c_str(), to.c_str(), plan, counts);
        } else {
            // Both lists grow together: CopyPlanned pairs them by index.
            plan->from.push_back(from);
            plan->to.push_back(to);
        }
    }
    FolderEnumClose(&e);
}

// The copy's bytes on the device before anything counts on them.
static int Flush(const wchar_t *path) {
    HANDLE f = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) {
        // A read-only copy is opened for writing only to flush it.
        DWORD attributes = GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
            !SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY))
            return 0;
        f = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        // The read-only attribute comes back whether or not the open succeeded; a handle already
        // open keeps its write access.
        SetFileAttributesW(path, attributes);
        if (f == INVALID_HANDLE_VALUE)
            return 0;
    }
    int ok = FlushFileBuffers(f) != 0;
    CloseHandle(f);
    return ok;
}

int CopyAndFlush(const wchar_t *from, const wchar_t *to) {
    return CopyFileW(from, to, FALSE) && Flush(to);
}

int MakePlannedFolders(const CopyPlan &plan) {
    for (size_t at = 0; at < plan.folders.size(); at = plan.folders.find(L'\0', at) + 1) {
        const wchar_t *folder = plan.folders.c_str() + at;
        if (CreateDirectoryW(folder, NULL))
            continue;
        // Creation also fails for a folder that is there already, so only a missing name or a file
        // under it counts as failure.
        DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
    }
    return 1;
}

// A failed copy does not end the loop, so failedFiles holds the full number. Folder failures
// already in counts make the result 0 as well.
int CopyPlanned(const CopyPlan &plan, CopyCounts *counts) {
    for (size_t i = 0; i < plan.from.size(); i++)
        if (!CopyAndFlush(plan.from[i].c_str(), plan.to[i].c_str()))
            counts->failedFiles++;
    return !counts->failedFolders && !counts->failedFiles;
}
