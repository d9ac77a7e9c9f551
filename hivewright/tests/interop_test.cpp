// Registry text files between this editor and the platform's own regedit (Wine's): a file
// written here is read there to the same values, and REGEDIT4 text that regedit reads is read
// here to the same values.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "regsnapshot.h"
#include <sddl.h>

static const wchar_t kKey[] = L"Software\\HiveInterop";

static std::string Counting(unsigned n, unsigned step) {
    std::string b;
    for (unsigned i = 0; i < n; i++)
        b += (char)(i * step + 3);
    return b;
}

// A sample of everything the writer writes: every type, the default value, escapes, line
// breaks, tabs, Latin-1 names, data the quotes cannot hold, long and empty hex lists, keys
// with brackets in their names.
static void WriteSample() {
    const std::wstring sub = std::wstring(kKey) + L"\\Gr\u00f6\u00dfe [x]";
    WriteEveryType(kKey, L"type");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"", L"default \"value\"");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"lines", L"one\r\ntwo\nthree\tfour\\");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"latin", L"caf\u00e9 na\u00efve \u00ff");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"cp1252", L"\u20ac\u0152\u2030");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"empty", L"");
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"bin0", REG_BINARY, "", 0);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"bin51", REG_BINARY, Counting(51, 5).data(), 51);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"multi", REG_MULTI_SZ, "a\0\0\0b\0\0\0\0\0", 10);
    wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"dword", 0x1A);
    wt::RegWriteDword(HKEY_CURRENT_USER, sub, L"C:\\path \"q\"", 0xFFFFFFFF);
    wt::RegWriteString(HKEY_CURRENT_USER, sub + L"\\deeper", L"\u00e9t\u00e9", L"x");
}

TEST(HiveInterop, FileWrittenHereIsReadByRegedit) {
    WriteSample();
    // Data only this writer puts into hex lists.
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"short dword", REG_DWORD, "\x1a\0", 2);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"unterminated", REG_SZ, "a\0b\0", 4);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"inner nul", REG_SZ, "a\0\0\0b\0\0\0", 8);
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, kKey);
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k));
    RegWalkCounts counts;
    ASSERT_TRUE(
        ExportRegFile(L"C:\\hive.reg", k, L"HKEY_CURRENT_USER\\Software\\HiveInterop", 3, &counts));
    RegCloseKey(k);
    EXPECT_EQ(0u, counts.refused);
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
    RunRegedit(L"/S C:\\hive.reg");
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, kKey)));
}

// regedit exports version 5 text in UTF-16; without the values whose hex lists differ between
// the versions (the string types), the same text in 8 bits under "REGEDIT4" is a REGEDIT4
// file that regedit itself reads to these values. This reader must do the same.
TEST(HiveInterop, RegeditExportReadHere) {
    WriteSample();
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &k));
    for (const wchar_t *name : {L"type2", L"type7", L"multi"})
        RegDeleteValueW(k, name);
    RegCloseKey(k);
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, kKey);
    RunRegedit(L"/E C:\\wine.reg HKEY_CURRENT_USER\\Software\\HiveInterop");
    std::string utf16;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\wine.reg", &utf16));
    ASSERT_GT(utf16.size(), 2u);
    std::wstring wide((const wchar_t *)(utf16.data() + 2), (utf16.size() - 2) / 2);
    std::string text(
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)wide.size(), NULL, 0, NULL, NULL), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)wide.size(), &text[0], (int)text.size(), NULL,
                        NULL);
    const std::string v5 = "Windows Registry Editor Version 5.00";
    ASSERT_EQ(0u, text.find(v5));
    text.replace(0, v5.size(), "REGEDIT4");
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\wine4.reg", text));

    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
    RunRegedit(L"/S C:\\wine4.reg");
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, kKey))) << "regedit itself";

    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\wine4.reg", &counts));
    EXPECT_EQ(0u, counts.refused);
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, kKey)));
}

// REGEDIT4 text written by hand, in the forms other writers use, read by both to the same.
// (A handheld's UTF-16 lists of types 2 and 7 are read as UTF-16 here, which the desktop's
// reader does not do; the registry text tests hold those.)
TEST(HiveInterop, HandWrittenRegedit4ReadAlikeByBoth) {
    const std::string body = "\r\n[HKEY_CURRENT_USER\\Software\\HiveInterop\\KEY]\r\n"
                             "@=\"default\"\r\n"
                             "\"s\"=\"quote \\\" backslash \\\\ end\"\r\n"
                             "\"lf\"=\"a\\nb\"\r\n"
                             "\"d\"=dword:0000ff00\r\n"
                             "\"h\"=hex:01,02,03,\\\r\n  04,05\r\n"
                             "\"x\"=hex(2):25,41,25,00\r\n"
                             "\"m\"=hex(7):61,00,62,00,00\r\n"
                             "\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                             "\"C:\\\\dir\"=\"1\"\r\n"
                             "\r\n[HKEY_CURRENT_USER\\Software\\HiveInterop\\KEY\\Sub Key]\r\n"
                             "\"e\"=hex:\r\n";
    std::string text = "REGEDIT4\r\n" + body;
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\hand.reg", text));
    RunRegedit(L"/S C:\\hand.reg");
    RegSnapshot theirs = Snapshot(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(3u, theirs.size());
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\hand.reg", &counts));
    EXPECT_EQ(0u, counts.refused);
    EXPECT_EQ(10u, counts.values);
    EXPECT_EQ(L"", Differences(theirs, Snapshot(HKEY_CURRENT_USER, kKey)));
}

// A version-5 file in UTF-16 with deletions and text beyond 8 bits: regedit and this reader
// leave the registry alike.
TEST(HiveInterop, Version5FileReadAlikeByBoth) {
    const std::wstring text =
        L"Windows Registry Editor Version 5.00\r\n"
        L"\r\n"
        L"[-HKEY_CURRENT_USER\\Software\\HiveInterop\\Gone]\r\n"
        L"\r\n"
        L"[HKEY_CURRENT_USER\\Software\\HiveInterop\\Gr\u00f6\u00dfe \u0416]\r\n"
        L"@=\"\u20ac \u0416\"\r\n"
        L"\"\u0416\"=dword:0000002a\r\n"
        L"\"x\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        L"\"m\"=hex(7):61,00,00,00,16,04,00,00,00,00\r\n"
        L"\"q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
        L"\"e\"=hex:\r\n"
        L"\r\n"
        L"[HKEY_CURRENT_USER\\Software\\HiveInterop]\r\n"
        L"\"v\"=-\r\n"
        L"@=-\r\n";
    const std::string bytes = "\xff\xfe" + std::string((const char *)text.data(), text.size() * 2);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\v5.reg", bytes));
    const std::wstring kept = std::wstring(kKey) + L"\\Kept";
    auto sample = [&] {
        wt::RegWriteDword(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Gone\\a\\b", L"v", 1);
        wt::RegWriteDword(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Gone", L"v", 1);
        wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"v", 1);
        wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"", L"default");
        wt::RegWriteDword(HKEY_CURRENT_USER, kept, L"stays", 2);
    };
    sample();
    RunRegedit(L"/S C:\\v5.reg");
    RegSnapshot theirs = Snapshot(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(0u, theirs.count(L"Gone"));
    ASSERT_EQ(1u, theirs.count(L"Kept"));
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
    sample();
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\v5.reg", &counts));
    EXPECT_EQ(0u, counts.refused);
    EXPECT_EQ(3u, counts.deleted);
    EXPECT_EQ(L"", Differences(theirs, Snapshot(HKEY_CURRENT_USER, kKey)));
}

// A registry link at path (below the user's key) to the user's key named outside: 1, or 0.
static bool MakeLink(const std::wstring &path, const std::wstring &outside) {
    HKEY link;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, NULL, REG_OPTION_CREATE_LINK,
                        KEY_ALL_ACCESS, NULL, &link, NULL) != ERROR_SUCCESS)
        return false;
    // The link's target by the registry's own path of the user's key.
    HANDLE token;
    BYTE buffer[256];
    DWORD got = 0;
    LPWSTR sid = NULL;
    bool ok = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    if (ok) {
        ok = GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &got) &&
             ConvertSidToStringSidW(((TOKEN_USER *)buffer)->User.Sid, &sid);
        CloseHandle(token);
    }
    if (ok) {
        std::wstring target = L"\\Registry\\User\\" + std::wstring(sid) + L"\\" + outside;
        LocalFree(sid);
        ok = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, (const BYTE *)target.data(),
                            (DWORD)(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    RegCloseKey(link);
    return ok;
}

// A registry link below a key that "[-KEY]" removes goes as a link: the key it leads to,
// outside the removed tree, keeps what it holds; an export writes the link, not that key. A
// path that runs through the link leads where the link leads.
TEST(HiveInterop, DeletionDoesNotFollowALinkOutOfTheTree) {
    const std::wstring outside = L"Software\\HiveOutside";
    wt::RegWriteDword(HKEY_CURRENT_USER, outside, L"kept", 1);
    wt::RegWriteDword(HKEY_CURRENT_USER, outside + L"\\Sub", L"kept too", 2);
    wt::RegWriteDword(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Gone", L"v", 1);
    ASSERT_TRUE(MakeLink(std::wstring(kKey) + L"\\Gone\\Link", outside));
    ASSERT_EQ(1u,
              Snapshot(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Gone\\Link")[L""].count(L"kept"))
        << "the link leads to the outside key";

    // Export writes the link as the key it is, without what it leads to.
    HKEY top;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &top));
    ASSERT_TRUE(
        ExportRegFile(L"C:\\tree.reg", top, L"HKEY_CURRENT_USER\\Software\\HiveInterop", 3, NULL));
    RegCloseKey(top);
    std::string exported;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\tree.reg", &exported));
    EXPECT_NE(std::string::npos, exported.find("\\Gone\\Link]"));
    EXPECT_EQ(std::string::npos, exported.find("kept")) << exported;

    // A path through the link leads where the link leads; the link itself goes as the link.
    const std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n"
                              L"[-HKEY_CURRENT_USER\\Software\\HiveInterop\\Gone\\Link\\Sub]\r\n"
                              L"[-HKEY_CURRENT_USER\\Software\\HiveInterop\\Gone]\r\n";
    ASSERT_TRUE(wt::WriteFileBytes(
        L"C:\\link.reg", "\xff\xfe" + std::string((const char *)text.data(), text.size() * 2)));
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\link.reg", &counts));
    EXPECT_EQ(0u, counts.refused);
    EXPECT_EQ(2u, counts.deleted);
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Gone"));
    RegSnapshot left = Snapshot(HKEY_CURRENT_USER, outside);
    EXPECT_EQ(1u, left[L""].count(L"kept"));
    EXPECT_EQ(1u, left.size()) << "the outside key's Sub, named through the link, is gone";
}

// regedit's UTF-16 export of the user's whole "Software" key, read here after the key was
// removed: every line is read and every value comes back.
TEST(HiveInterop, RegeditExportOfTheUserSoftwareKeyComesBackWhole) {
    WriteSample();
    RunRegedit(L"/E C:\\user.reg HKEY_CURRENT_USER\\Software");
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, L"Software");
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software"));
    ASSERT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, L"Software"));
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\user.reg", &counts));
    EXPECT_EQ(0u, counts.refused) << "first at line " << counts.firstRefusedLine;
    EXPECT_GT(counts.values, 20u);
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, L"Software")));
}

// A tree with a link, exported and read back over itself with the link still in place: the
// link's line writes nothing into the key it leads to, outside the tree.
TEST(HiveInterop, AnExportedLinkReadBackWritesNothingOutsideTheTree) {
    const std::wstring outside = L"Software\\HiveOutside";
    wt::RegWriteDword(HKEY_CURRENT_USER, outside, L"kept", 1);
    wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"v", 1);
    ASSERT_TRUE(MakeLink(std::wstring(kKey) + L"\\Link", outside));
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, outside);
    HKEY top;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &top));
    ASSERT_TRUE(
        ExportRegFile(L"C:\\tree.reg", top, L"HKEY_CURRENT_USER\\Software\\HiveInterop", 3, NULL));
    RegCloseKey(top);
    RegImportCounts counts;
    ASSERT_TRUE(ImportRegFile(L"C:\\tree.reg", &counts));
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, outside)));
    std::string exported;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\tree.reg", &exported));
    EXPECT_NE(std::string::npos, exported.find("\\Link]\r\n"));
    EXPECT_EQ(std::string::npos, exported.find("kept")) << exported;
}

// An export over a read-only file, or over a file another program holds open, leaves that
// file as it was and says it failed; no temporary file is left beside it.
TEST(HiveInterop, AnExportOverAFileThatCannotBeReplacedKeepsIt) {
    WriteSample();
    HKEY k;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k));
    CreateDirectoryW(L"C:\\Kept", NULL);
    const wchar_t *file = L"C:\\Kept\\kept.reg";
    for (int held = 0; held < 2; held++) {
        SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(wt::WriteFileBytes(file, "keep this"));
        HANDLE other = INVALID_HANDLE_VALUE;
        if (held)
            other = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        else
            ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(ExportRegFile(file, k, L"HKEY_CURRENT_USER\\Software\\HiveInterop", 3, NULL))
            << held;
        if (other != INVALID_HANDLE_VALUE)
            CloseHandle(other);
        std::string b;
        EXPECT_TRUE(wt::ReadFileBytes(file, &b));
        EXPECT_EQ("keep this", b) << held;
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW(L"C:\\Kept\\wrn*.tmp", &fd);
        EXPECT_EQ(INVALID_HANDLE_VALUE, find) << held;
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
    RegCloseKey(k);
    SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
}
