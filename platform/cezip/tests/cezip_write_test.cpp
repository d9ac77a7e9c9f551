// cezip.dll in a device, writing archives as Explorer's "Zip 'Em!" does. The archives go to
// the folder named by WREN_ZIP_OUT (a folder of the device that the test runner copies back
// to the host, checked there by unzip -t and Python's zipfile) or to "\zipout" of the device.
#include <gtest/gtest.h>
#include "cezip_helpers.h"

using namespace zt;

static std::wstring OutPath(const wchar_t *file) {
    wchar_t dir[MAX_PATH];
    // The call returns 0 when the variable is unset and the needed size, at least MAX_PATH here,
    // when the value does not fit. Only a result between the two means that dir holds a whole
    // string.
    DWORD n = GetEnvironmentVariableW(L"WREN_ZIP_OUT", dir, MAX_PATH);
    std::wstring out = (n > 0 && n < MAX_PATH) ? dir : L"\\zipout";
    // The result is ignored because the call also fails when the folder is already there. Only the
    // last component is created, so its parent must exist.
    CreateDirectoryW(out.c_str(), NULL);
    return out + L"\\" + file;
}

static HANDLE CreateArchive(const std::wstring &path) {
    // CREATE_ALWAYS is the disposition that works here; RefusesWhatItCannotWrite passes
    // OPEN_ALWAYS to the same call and expects a refusal.
    return ZipCreate(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     NULL);
}

static HANDLE CreateMember(HANDLE archive, const wchar_t *name) {
    return ZipCreateFile(archive, name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
}

// Empty data makes no write call and still returns true, which is how PackTree packs an empty
// file.
static bool WriteAll(HANDLE member, const std::string &data, size_t block = 4096) {
    for (size_t at = 0; at < data.size(); at += block) {
        // The last block is cut to what remains: 100003 bytes in blocks of 1000 make 100 full
        // writes and one of 3. A short write counts as a failure.
        DWORD n = (DWORD)std::min(block, data.size() - at), put = 0;
        if (!ZipWriteFile(member, data.data() + at, n, &put, NULL) || put != n)
            return false;
    }
    return true;
}

// Folders by ZipCreateDirectory with the relative name alone, files copied in 4096-byte
// blocks, as Explorer packs a selection.
static void PackTree(HANDLE archive, const std::wstring &tree, const Listing &items) {
    // An ASSERT in this helper returns from the helper alone, so the calling test still goes on to
    // close the archive.
    for (auto &it : items) {
        if (it.second.folder) {
            // No archive handle is passed: the entry goes to the archive now being written, and
            // the call fails while a member is open.
            EXPECT_TRUE(ZipCreateDirectory(it.first.c_str(), NULL)) << it.first;
            continue;
        }
        std::string bytes;
        ASSERT_TRUE(wt::ReadFileBytes(tree + it.first, &bytes));
        HANDLE m = CreateMember(archive, it.first.c_str());
        ASSERT_NE(INVALID_HANDLE_VALUE, m) << it.first;
        EXPECT_TRUE(WriteAll(m, bytes)) << it.first;
        // Each member must be closed before the next pass, since a second one cannot be created
        // beside it.
        EXPECT_TRUE(ZipCloseHandle(m));
    }
}

TEST(CezipWrite, ATreePackedAsExplorerPacksItReadsBack) {
    std::wstring tree = FIXTURES L"tree\\", path = OutPath(L"tree.zip");
    Listing items;
    WalkTree(tree, L"", &items);
    HANDLE a = CreateArchive(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    PackTree(a, tree, items);
    // The archive has to be closed before it is opened again for the comparison.
    ASSERT_TRUE(ZipCloseHandle(a));
    ExpectArchiveHoldsTree(path, tree);
}

TEST(CezipWrite, UnicodeNamesEmptyMembersAndFolderEntries) {
    std::wstring path = OutPath(L"names.zip");
    HANDLE a = CreateArchive(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    // No entry is written for the folder itself, yet the listing below must show it, implied by
    // this path.
    HANDLE m = CreateMember(a, L"Caf\u00e9\\\u00dcber.txt");
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    EXPECT_TRUE(WriteAll(m, "umlaut\r\n"));
    EXPECT_TRUE(ZipCloseHandle(m));
    // The leading separator is dropped, so the listing has plain "empty.txt".
    m = CreateMember(a, L"\\empty.txt");
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    EXPECT_TRUE(ZipCloseHandle(m));
    m = CreateMember(a, L"made\\"); // a folder entry
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    // A start value other than 0 shows that the refused write itself sets the count to 0.
    DWORD put = 9;
    EXPECT_FALSE(ZipWriteFile(m, "x", 1, &put, NULL));
    EXPECT_EQ(0u, put);
    EXPECT_TRUE(ZipCloseHandle(m));
    // Here the name is a full path, the archive's own path followed by the folder's. Its parent
    // "named" gets no call of its own but is listed too.
    EXPECT_TRUE(ZipCreateDirectory((path + L"\\named\\inner").c_str(), NULL));
    ASSERT_TRUE(ZipCloseHandle(a));

    Listing got;
    WalkArchive(path, L"", &got);
    Listing want;
    want[L"Caf\u00e9"].folder = true;
    want[L"Caf\u00e9\\\u00dcber.txt"].size = 8;
    want[L"empty.txt"].size = 0;
    want[L"made"].folder = true;
    want[L"named"].folder = true;
    want[L"named\\inner"].folder = true;
    EXPECT_TRUE(want == got);
    a = OpenArchive(path);
    std::string bytes = "x";
    // The case differs from the stored name, in the accented capital as well, so the lookup must
    // fold letters beyond ASCII.
    EXPECT_TRUE(ReadWhole(a, L"caf\u00e9\\\u00fcber.txt", &bytes));
    EXPECT_EQ("umlaut\r\n", bytes);
    // bytes still holds the text of the member before, so the check for "" also proves that the
    // read replaces old content.
    EXPECT_TRUE(ReadWhole(a, L"empty.txt", &bytes));
    EXPECT_EQ("", bytes);
    ZipCloseHandle(a);
}

TEST(CezipWrite, AnArchiveClosedWithItsMemberOpenIsComplete) {
    std::wstring path = OutPath(L"unclosed.zip");
    HANDLE a = CreateArchive(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    HANDLE m = CreateMember(a, L"log.txt");
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    // The tail "end" falls in the final 3-byte block, so losing the last write would show in the
    // comparison.
    std::string data = std::string(100000, 'x') + "end";
    EXPECT_TRUE(WriteAll(m, data, 1000));
    // The member is left open on purpose: closing the archive has to finish it first.
    ASSERT_TRUE(ZipCloseHandle(a));
    EXPECT_FALSE(ZipCloseHandle(m)); // closed with the archive
    a = OpenArchive(path);
    std::string bytes;
    EXPECT_TRUE(ReadWhole(a, L"log.txt", &bytes));
    EXPECT_TRUE(bytes == data);
    ZipCloseHandle(a);
}

TEST(CezipWrite, RefusesWhatItCannotWrite) {
    // This one is not placed through OutPath, as it is no sample for the checks on the host.
    std::wstring path = L"\\refused.zip";
    EXPECT_FALSE(ZipCreateDirectory(L"nowhere", NULL)); // no archive is being written
    EXPECT_EQ((HANDLE)-1, ZipCreate(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, 0, NULL));
    HANDLE a = CreateArchive(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    HANDLE m = CreateMember(a, L"a.txt");
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    EXPECT_EQ((HANDLE)-1, CreateMember(a, L"b.txt")); // one member at a time
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    EXPECT_FALSE(ZipCreateDirectory(L"folder", NULL));
    EXPECT_TRUE(ZipCloseHandle(m));
    // With the leading separator dropped and case ignored, this is "a.txt" again, although that
    // member is already closed.
    EXPECT_EQ((HANDLE)-1, CreateMember(a, L"\\A.TXT")); // one member a name
    EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError());
    EXPECT_EQ((HANDLE)-1,
              ZipCreateFile(a, L"c.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    // Nothing is left of this name once its separator is dropped.
    EXPECT_EQ((HANDLE)-1, CreateMember(a, L"\\"));
    char buf[4];
    DWORD got;
    // The handle was closed above, so it can no longer be used.
    EXPECT_FALSE(ZipReadFile(m, buf, 4, &got, NULL));
    ASSERT_TRUE(ZipCloseHandle(a));
    Listing got2;
    WalkArchive(path, L"", &got2);
    // Only a.txt may be listed: none of the refused calls may leave an entry behind.
    EXPECT_EQ(1u, got2.size());
}
