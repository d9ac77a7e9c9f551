// Device-side helpers of the cezip tests: a folder tree or an archive walked into one map of
// relative paths, and members read whole through the library as a caller reads them.
#pragma once
#include <map>
#include <string>
#include "cezip.h"
#include "wrentest.h"

namespace zt {

// The library bound by name from the device's "\Windows", as the suite's programs bind it.
struct CezipLibrary {
    decltype(&::ZipCreate) Create;
    decltype(&::ZipCreateFile) CreateFile;
    decltype(&::ZipCloseHandle) CloseHandle;
    decltype(&::ZipReadFile) ReadFile;
    decltype(&::ZipWriteFile) WriteFile;
    decltype(&::ZipFindFirstFile) FindFirstFile;
    decltype(&::ZipFindNextFile) FindNextFile;
    decltype(&::ZipFindClose) FindClose;
    decltype(&::ZipCreateDirectory) CreateDirectory;
};

inline const CezipLibrary &Cezip() {
    static CezipLibrary lib;
    static bool loaded;
    if (!loaded) {
        HMODULE m = LoadLibraryW(L"\\Windows\\cezip.dll");
        EXPECT_TRUE(m != NULL);
#define BIND(field, name) lib.field = (decltype(lib.field))GetProcAddress(m, name)
        BIND(Create, "ZipCreate");
        BIND(CreateFile, "ZipCreateFile");
        BIND(CloseHandle, "ZipCloseHandle");
        BIND(ReadFile, "ZipReadFile");
        BIND(WriteFile, "ZipWriteFile");
        BIND(FindFirstFile, "ZipFindFirstFile");
        BIND(FindNextFile, "ZipFindNextFile");
        BIND(FindClose, "ZipFindClose");
        BIND(CreateDirectory, "ZipCreateDirectory");
#undef BIND
        loaded = true;
    }
    return lib;
}

} // namespace zt

// The tests call the library by its own names.
#define ZipCreate zt::Cezip().Create
#define ZipCreateFile zt::Cezip().CreateFile
#define ZipCloseHandle zt::Cezip().CloseHandle
#define ZipReadFile zt::Cezip().ReadFile
#define ZipWriteFile zt::Cezip().WriteFile
#define ZipFindFirstFile zt::Cezip().FindFirstFile
#define ZipFindNextFile zt::Cezip().FindNextFile
#define ZipFindClose zt::Cezip().FindClose
#define ZipCreateDirectory zt::Cezip().CreateDirectory

namespace zt {

#define FIXTURES L"\\ZipFixtures\\"

struct Item {
    bool folder = false;
    DWORD size = 0;
    bool operator==(const Item &o) const { return folder == o.folder && size == o.size; }
};
using Listing = std::map<std::wstring, Item>; // "sub\one.txt" -> size

inline void WalkTree(const std::wstring &root, const std::wstring &rel, Listing *out) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((root + rel + L"*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..")
            continue;
        Item it;
        it.folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        it.size = it.folder ? 0 : fd.nFileSizeLow;
        (*out)[rel + name] = it;
        if (it.folder)
            WalkTree(root, rel + name + L"\\", out);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

// Walks an archive folder by folder through ZipFindFirstFile, as UnZip browses it.
inline void WalkArchive(const std::wstring &archive, const std::wstring &rel, Listing *out) {
    WIN32_FIND_DATAW fd;
    HANDLE h = ZipFindFirstFile((archive + L"\\" + rel + L"*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        Item it;
        it.folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        it.size = fd.nFileSizeLow;
        (*out)[rel + fd.cFileName] = it;
        if (it.folder)
            WalkArchive(archive, rel + fd.cFileName + L"\\", out);
    } while (ZipFindNextFile(h, &fd));
    EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
    ZipFindClose(h);
}

// Reads a member whole in 4096-byte blocks; false when it cannot be opened or a read fails.
inline bool ReadWhole(HANDLE archive, const std::wstring &name, std::string *out) {
    out->clear();
    HANDLE m = ZipCreateFile(archive, name.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (m == INVALID_HANDLE_VALUE)
        return false;
    char buf[4096];
    DWORD got = 0;
    BOOL ok;
    while ((ok = ZipReadFile(m, buf, sizeof(buf), &got, NULL)) && got)
        out->append(buf, got);
    DWORD error = GetLastError();
    EXPECT_TRUE(ZipCloseHandle(m));
    SetLastError(error);
    return ok != FALSE;
}

inline HANDLE OpenArchive(const std::wstring &path) {
    return ZipCreate(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     NULL);
}

// The archive lists exactly the tree, and every file reads back byte for byte.
inline void ExpectArchiveHoldsTree(const std::wstring &archive, const std::wstring &tree) {
    Listing want, got;
    WalkTree(tree, L"", &want);
    WalkArchive(archive, L"", &got);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(want == got) << "listing differs: " << got.size() << " items for " << want.size();
    HANDLE a = OpenArchive(archive);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    for (auto &w : want) {
        if (w.second.folder)
            continue;
        std::string fromZip, fromTree;
        ASSERT_TRUE(wt::ReadFileBytes(tree + w.first, &fromTree));
        EXPECT_TRUE(ReadWhole(a, L"\\" + w.first, &fromZip)) << w.first;
        EXPECT_TRUE(fromZip == fromTree) << w.first;
    }
    EXPECT_TRUE(ZipCloseHandle(a));
}

} // namespace zt
