// The installer's journal of a removal ended once every file was moved, at the next start; an
// update that cannot copy every file; a removal of one of two packages sharing a file.
#include "cabinstall_fixture.h"
#include "journal.h"
#include "record.h"
#include "wrentest.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

const wchar_t kFolder[] = L"C:\\Program Files\\Wren Check";
const wchar_t kJournal[] = L"C:\\Windows\\CabInstall.cij";

// Builds the source folder C:\Pack; folders that exist already are simply used again.
// MakePackage(2) gives Icons\one.txt, f0.txt and f1.txt. An ASSERT that fails here ends only this
// helper, and the calling test still goes on.
void MakePackage(int count) {
    for (const wchar_t *folder :
         {L"C:\\Pack", L"C:\\Pack\\setup", L"C:\\Pack\\files", L"C:\\Pack\\files\\Icons"})
        CreateDirectoryW(folder, NULL);
    ASSERT_TRUE(CopyFileW(wt::DevicePathOfHostFile(WRENSET_DLL).c_str(),
                          L"C:\\Pack\\setup\\wrenset.dll", FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\Icons\\one.txt", "one"));
    for (int i = 0; i < count; i++)
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\f" + std::to_wstring(i) + L".txt", "f"));
    // The pattern takes in the Icons subfolder as well, so an installed package has a folder
    // inside its folder.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\Check.pkg",
                                   "Name=WrenCheck\r\n"
                                   "InstallDir=\\Program Files\\Wren Check\r\n"
                                   "Setup=setup\\wrenset.dll\r\n"
                                   "InstallDirFiles=files\\*\r\n"));
}

// The whole field is cleared first, so nothing of a longer earlier text stays behind the new one.
// Text that does not fit is cut to CIJ_TEXT_MAX - 1 characters and its NUL.
void SetText(CiJournal *j, int t, const wchar_t *text) {
    memset(j->text[t], 0, sizeof(j->text[t]));
    lstrcpynW(j->text[t], text, CIJ_TEXT_MAX);
}

// The + 1 takes the string's NUL along, which is what ends each item in a list: "ab" adds three
// characters.
void Add(CiJournal *j, int list, const std::wstring &item) {
    j->list[list].insert(j->list[list].end(), item.c_str(), item.c_str() + item.size() + 1);
}

// A removal ended once every file was moved aside (its journal marked so) is finished at the
// next start: the package's files, folders and record all go.
TEST(CabInstallJournal, ARemovalEndedOnceEveryFileWasMovedIsFinishedWhole) {
    // A real installation supplies the files and the record; the interrupted removal is then
    // imitated by hand.
    MakePackage(1);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    InstalledPackage p;
    ASSERT_TRUE(ReadPackageRecord(L"WrenCheck", &p));
    CiJournal j;
    memset(j.text, 0, sizeof(j.text));
    j.state = CIJ_COPIED;
    j.flags = CIJ_OLD_PRESENT | CIJ_REMOVAL;
    SetText(&j, CIJ_NAME, L"WrenCheck");
    // The old version's texts come from the record itself, because a journal naming an older
    // version that the record does not name is set aside instead of followed.
    for (int t : {CIJ_INSTALL_DIR, CIJ_OLD_INSTALL_DIR})
        SetText(&j, t, p.installDir);
    for (int t : {CIJ_SETUP, CIJ_OLD_SETUP})
        SetText(&j, t, p.setup);
    int n = 0;
    // Steps from one NUL to the next: for "a", NUL, "bc", NUL the starts are 0 and 2, and 5 equals
    // the size and ends the loop. The last path must have its NUL too, since npos + 1 is 0 and the
    // walk would begin again.
    for (size_t at = 0; at < p.files.size(); at = p.files.find(L'\0', at) + 1, n++) {
        std::wstring file = p.files.c_str() + at;
        // The file stays in its own folder and only changes its name: with n at 0, "\Dir\f0.txt"
        // becomes "\Dir\~ci1.tmp". The running number keeps files of the same folder apart.
        std::wstring aside =
            file.substr(0, file.rfind(L'\\')) + L"\\~ci" + std::to_wstring(n + 1) + L".tmp";
        ASSERT_TRUE(MoveFileW(file.c_str(), aside.c_str()));
        // Both lists grow in step, so an original and its moved file have the same position.
        Add(&j, CIJ_ORIGINALS, file);
        Add(&j, CIJ_ASIDE, aside);
    }
    // Keeps the record's order, outermost folder first.
    for (size_t at = 0; at < p.folders.size(); at = p.folders.find(L'\0', at) + 1)
        Add(&j, CIJ_RECORD_FOLDERS, p.folders.c_str() + at);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CiJournalEncode(&j, &bytes));
    // Built from both ends of the buffer, so zero bytes within the journal are written too.
    ASSERT_TRUE(wt::WriteFileBytes(kJournal, std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(ci::RunInstaller(L"/recover"), 0u);
    EXPECT_FALSE(wt::FileExists(kJournal));
    EXPECT_FALSE(
        wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Packages\\WrenCheck"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Windows\\Packages\\WrenCheck.dll"));
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\Icons")) << "its folders are left";
    EXPECT_FALSE(wt::FileExists(kFolder)) << "its folders are left";
}

// An update whose new files cannot all be copied (one of them held by another program) keeps
// the installed version whole: its files with their bytes, nothing of the new one, its record.
TEST(CabInstallJournal, AnUpdateThatCannotCopyEveryFileKeepsTheInstalledVersionWhole) {
    MakePackage(2);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    InstalledPackage before;
    ASSERT_TRUE(ReadPackageRecord(L"WrenCheck", &before));
    // Three changes to the source: a file with other bytes, one the installed version lacks, and
    // one that cannot be read.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\f0.txt", "the new f0"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\new.txt", "only new"));
    // The name sorts after the others, so a copy in name order has already put down f0.txt and
    // new.txt when it fails here.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\files\\zheld.txt", "held"));
    // Share mode 0 refuses every other open of the file while this handle lives, so the installer
    // cannot read its source.
    HANDLE held =
        CreateFileW(L"C:\\Pack\\files\\zheld.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 1u);
    CloseHandle(held);
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(std::wstring(kFolder) + L"\\f0.txt", &bytes));
    EXPECT_EQ(bytes, "f");
    EXPECT_TRUE(wt::ReadFileBytes(std::wstring(kFolder) + L"\\Icons\\one.txt", &bytes));
    EXPECT_EQ(bytes, "one");
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\new.txt"));
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\zheld.txt"));
    EXPECT_FALSE(wt::FileExists(kJournal));
    InstalledPackage after;
    ASSERT_TRUE(ReadPackageRecord(L"WrenCheck", &after));
    // Compares the full length, NULs included, so the same paths must stand in the same order.
    EXPECT_TRUE(after.files == before.files);
    WIN32_FIND_DATAW f;
    // Looks for moved files left directly in the installation folder; the pattern does not reach
    // into Icons.
    HANDLE find = FindFirstFileW((std::wstring(kFolder) + L"\\~ci*").c_str(), &f);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    EXPECT_TRUE(wt::FileExists(L"C:\\Windows\\Packages\\WrenCheck.dll"));
}

} // namespace

namespace {

// Two packages that put down the same file in "\\Windows": removing one keeps the file the
// other one's record names, and that one's removal then takes it.
TEST(CabInstallJournal, ARemovalKeepsAFileAnotherPackageNamesToo) {
    MakePackage(1);
    CreateDirectoryW(L"C:\\Pack\\windows", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\windows\\shared.txt", "shared"));
    // The shared file is the only one this description lists, apart from the setup library.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\Other.pkg",
                                   "Name=WrenOther\r\n"
                                   "InstallDir=\\Program Files\\Wren Other\r\n"
                                   "Setup=setup\\wrenset.dll\r\n"
                                   "WindowsFiles=windows\\shared.txt\r\n"));
    // Replaces the description MakePackage wrote, adding the WindowsFiles line.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\Check.pkg",
                                   "Name=WrenCheck\r\n"
                                   "InstallDir=\\Program Files\\Wren Check\r\n"
                                   "Setup=setup\\wrenset.dll\r\n"
                                   "InstallDirFiles=files\\*\r\n"
                                   "WindowsFiles=windows\\shared.txt\r\n"));
    // Both installations must succeed before the removal, so that two records name shared.txt.
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Other.pkg"), 0u);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    ASSERT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    EXPECT_TRUE(wt::FileExists(L"C:\\Windows\\shared.txt")) << "the other package's file is gone";
    EXPECT_FALSE(
        wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Packages\\WrenCheck"));
    // No other record names the file any more, so this removal has to take it.
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenOther"), 0u);
    EXPECT_FALSE(wt::FileExists(L"C:\\Windows\\shared.txt"));
}
} // namespace
