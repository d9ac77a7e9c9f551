// The installer's journal at its next start: a journal of its own is followed (the ended
// update undone), one that is torn or names places it may not (outside the folders it names,
// through a link) is set aside without anything it names being touched, and the installer
// then goes on.
#include "cabinstall_fixture.h"
#include "journal.h"
#include "wrentest.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

const wchar_t kFolder[] = L"C:\\Program Files\\Wren Check";
const wchar_t kJournal[] = L"C:\\Windows\\CabInstall.cij";
const wchar_t kRefused[] = L"C:\\Windows\\CabInstall.bad";
const wchar_t kLetter[] = L"C:\\My Documents\\letter.txt";
const char kLetterBytes[] = "the user's letter";
const wchar_t kRecord[] = L"Software\\WrenDevice\\Packages\\WrenCheck";

void MakePackage() {
    for (const wchar_t *folder : {L"C:\\Pack", L"C:\\Pack\\setup", L"C:\\Pack\\files"})
        CreateDirectoryW(folder, NULL);
    ASSERT_TRUE(CopyFileW(wt::DevicePathOfHostFile(WRENSET_DLL).c_str(),
                          L"C:\\Pack\\setup\\wrenset.dll", FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\one.txt", "one"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\Check.pkg",
                                   "Name=WrenCheck\r\n"
                                   "InstallDir=\\Program Files\\Wren Check\r\n"
                                   "Setup=setup\\wrenset.dll\r\n"
                                   "InstallDirFiles=files\\*\r\n"));
}

void SetText(CiJournal *j, int t, const wchar_t *text) {
    memset(j->text[t], 0, sizeof(j->text[t]));
    lstrcpynW(j->text[t], text, CIJ_TEXT_MAX);
}

void Add(CiJournal *j, int list, const wchar_t *item) {
    j->list[list].insert(j->list[list].end(), item, item + wcslen(item) + 1);
}

// A journal of an installation of the package over nothing, ended before it finished: if it
// is followed, one.txt (which it names as put down by it) goes.
CiJournal Undoing() {
    CiJournal j;
    memset(j.text, 0, sizeof(j.text));
    j.state = CIJ_BEGUN;
    j.flags = 0;
    SetText(&j, CIJ_NAME, L"WrenCheck");
    SetText(&j, CIJ_DESCRIPTION, L"C:\\Pack\\Check.pkg");
    SetText(&j, CIJ_INSTALL_DIR, L"\\Program Files\\Wren Check");
    SetText(&j, CIJ_SETUP, L"\\Windows\\Packages\\WrenCheck.dll");
    Add(&j, CIJ_NEW_FILES, L"\\Program Files\\Wren Check\\one.txt");
    return j;
}

std::string Bytes(const CiJournal &j) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CiJournalEncode(&j, &bytes));
    return std::string(bytes.begin(), bytes.end());
}

struct Case {
    const char *what;
    std::string journal;
};

TEST(CabInstallJournal, AJournalThatIsNotTheInstallersOwnIsNotFollowed) {
    MakePackage();
    // The files of an installation ended before it was recorded.
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_LOCAL_MACHINE, kRecord));
    ASSERT_TRUE(wt::WriteFileBytes(kLetter, kLetterBytes));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\~ci1.tmp", "forged"));
    ASSERT_TRUE(wt::MakeHostLink(std::wstring(kFolder) + L"\\link.bin", kLetter));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\Program Files\\Wren Link", L"C:\\My Documents"));

    std::vector<Case> cases;
    std::string whole = Bytes(Undoing());
    cases.push_back({"cut short", whole.substr(0, whole.size() - 10)});
    std::string flipped = whole;
    flipped[40] ^= 0x04;
    cases.push_back({"a bit changed", flipped});
    cases.push_back({"garbage", std::string(200, '\x5A')});
    CiJournal outside = Undoing();
    Add(&outside, CIJ_NEW_FILES, L"\\My Documents\\letter.txt");
    cases.push_back({"a new file outside its folders", Bytes(outside)});
    CiJournal back = Undoing();
    Add(&back, CIJ_ORIGINALS, L"\\My Documents\\letter.txt");
    Add(&back, CIJ_ASIDE, L"\\My Documents\\~ci1.tmp");
    cases.push_back({"a file to put back outside its folders", Bytes(back)});
    CiJournal linked = Undoing();
    Add(&linked, CIJ_NEW_FILES, L"\\Program Files\\Wren Check\\link.bin");
    cases.push_back({"a new file that is a link", Bytes(linked)});
    CiJournal through = Undoing();
    SetText(&through, CIJ_INSTALL_DIR, L"\\Program Files\\Wren Link");
    through.list[CIJ_NEW_FILES].clear();
    Add(&through, CIJ_NEW_FILES, L"\\Program Files\\Wren Link\\letter.txt");
    cases.push_back({"an installation folder that is a link", Bytes(through)});
    CiJournal older = Undoing();
    older.flags = CIJ_OLD_PRESENT;
    SetText(&older, CIJ_OLD_INSTALL_DIR, L"\\Program Files\\Wren Check");
    SetText(&older, CIJ_OLD_SETUP, L"\\Windows\\Packages\\WrenCheck.dll");
    cases.push_back({"an older version the record does not name", Bytes(older)});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(kRefused);
        ASSERT_TRUE(wt::WriteFileBytes(kJournal, c.journal));
        EXPECT_EQ(ci::RunInstaller(L"/recover"), 0u);
        std::string bytes;
        EXPECT_TRUE(wt::ReadFileBytes(kLetter, &bytes));
        EXPECT_EQ(bytes, kLetterBytes);
        EXPECT_TRUE(wt::ReadFileBytes(std::wstring(kFolder) + L"\\one.txt", &bytes));
        EXPECT_EQ(bytes, "one");
        EXPECT_FALSE(wt::FileExists(kJournal));
        EXPECT_TRUE(wt::ReadFileBytes(kRefused, &bytes) && bytes == c.journal)
            << "the journal is not kept aside";
    }
    // A journal of its own is followed: the installation it names is undone.
    ASSERT_TRUE(wt::WriteFileBytes(kJournal, whole));
    EXPECT_EQ(ci::RunInstaller(L"/recover"), 0u);
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\one.txt"));
    EXPECT_FALSE(wt::FileExists(kJournal));
    EXPECT_TRUE(wt::FileExists(kLetter));

    // The installer goes on after setting one aside.
    ASSERT_TRUE(wt::WriteFileBytes(kJournal, cases[0].journal));
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    EXPECT_TRUE(wt::FileExists(std::wstring(kFolder) + L"\\one.txt"));
    EXPECT_FALSE(wt::FileExists(kJournal));
}

} // namespace

namespace {

// A link under the journal's name is not the installer's journal: it is neither followed nor
// moved or deleted (which would act on the file it leads to); the installation goes on, and
// its own journal takes the name, the linked file untouched.
TEST(CabInstallJournal, ALinkUnderTheJournalsNameIsNotFollowed) {
    MakePackage();
    ASSERT_TRUE(wt::WriteFileBytes(kLetter, kLetterBytes));
    ASSERT_TRUE(wt::MakeHostLink(kJournal, kLetter));
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    EXPECT_TRUE(wt::FileExists(std::wstring(kFolder) + L"\\one.txt"));
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(kLetter, &bytes));
    EXPECT_EQ(bytes, kLetterBytes);
    EXPECT_FALSE(wt::FileExists(kRefused));
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    EXPECT_TRUE(wt::ReadFileBytes(kLetter, &bytes));
    EXPECT_EQ(bytes, kLetterBytes);
}

} // namespace
