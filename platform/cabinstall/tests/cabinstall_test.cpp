// The device's cabinet installer with the suite's setup library: a package is installed,
// installed again (the old version goes first) and removed, and the device is then as it was
// before; a program that does not close stops the installation before anything is copied;
// the suite's own package starts the desktop and goes again.
#include "cabinstall_fixture.h"
#include "devicesnapshot.h"
#include "wrentest.h"
#include "windowthread.h"
#include <gtest/gtest.h>

namespace {

const wchar_t kPack[] = L"C:\\Pack";
const wchar_t kFolder[] = L"C:\\Program Files\\Wren Check";
const wchar_t kSuite[] = L"Software\\Quillmoor\\Marlin";

// A package of this test: the setup library, a program and a folder for the installation
// folder, a program for "\Windows".
void MakePackage(bool withSecondFile) {
    std::wstring pack = kPack;
    CreateDirectoryW(pack.c_str(), NULL);
    CreateDirectoryW((pack + L"\\setup").c_str(), NULL);
    CreateDirectoryW((pack + L"\\files").c_str(), NULL);
    CreateDirectoryW((pack + L"\\files\\Icons").c_str(), NULL);
    CreateDirectoryW((pack + L"\\windows").c_str(), NULL);
    ASSERT_TRUE(CopyFileW(wt::DevicePathOfHostFile(WRENSET_DLL).c_str(),
                          (pack + L"\\setup\\wrenset.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(wt::SuitePath(L"Pictor.exe").c_str(),
                          (pack + L"\\files\\Pictor.exe").c_str(), FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(pack + L"\\files\\Icons\\one.txt", "one"));
    if (withSecondFile)
        ASSERT_TRUE(wt::WriteFileBytes(pack + L"\\files\\two.txt", "two"));
    else
        DeleteFileW((pack + L"\\files\\two.txt").c_str());
    ASSERT_TRUE(CopyFileW(L"C:\\windows\\Cardwait.exe",
                          (pack + L"\\windows\\CheckWait.exe").c_str(), FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(pack + L"\\Check.pkg",
                                   "; a package of the installer's tests\r\n"
                                   "Name=WrenCheck\r\n"
                                   "InstallDir=\\Program Files\\Wren Check\r\n"
                                   "Setup=setup\\wrenset.dll\r\n"
                                   "InstallDirFiles=files\\*\r\n"
                                   "WindowsFiles=windows\\CheckWait.exe\r\n"));
}

void StoreStartFlags() {
    unsigned char settings[132] = {}, stub[104] = {};
    settings[26] = 0x02; // start the shell with the device
    stub[28] = 0x01;     // the battery watch is enabled
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuite, L"riRegInfo", REG_BINARY, settings, 132));
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuite, L"siStubInfo", REG_BINARY, stub, 104));
}

std::string Joined(const std::vector<std::wstring> &lines) {
    std::string out;
    for (const std::wstring &l : lines)
        out += std::string(l.begin(), l.end()) + "\n";
    return out;
}

TEST(CabInstall, RemovalLeavesTheDeviceAsItWasBeforeInstalling) {
    StoreStartFlags();
    MakePackage(true);
    snap::Snapshot before = snap::TakeSnapshot();

    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    std::wstring folder = kFolder;
    EXPECT_TRUE(wt::FileExists(folder + L"\\Pictor.exe"));
    EXPECT_TRUE(wt::FileExists(folder + L"\\Icons\\one.txt"));
    EXPECT_TRUE(wt::FileExists(folder + L"\\two.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\CheckWait.exe"));
    std::wstring command;
    EXPECT_TRUE(
        wt::RegReadString(HKEY_CLASSES_ROOT, L"ZipFile\\Shell\\Open\\Command", L"", &command));
    EXPECT_EQ(command, L"\"\\Program Files\\Wren Check\\UnZip.exe\" %1");
    std::string link;
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\windows\\StartUp\\Marlin.lnk", &link));
    EXPECT_EQ(link, "38#\"\\Program Files\\Wren Check\\Marlin.exe\"");
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\StartUp\\Voltmind.lnk"));

    // A newer version without one of the files: the old version goes first.
    MakePackage(false);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    EXPECT_FALSE(wt::FileExists(folder + L"\\two.txt"));
    EXPECT_TRUE(wt::FileExists(folder + L"\\Pictor.exe"));

    ASSERT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    // The package's source folder is this test's, changed for the second version.
    snap::Snapshot after = snap::TakeSnapshot();
    EXPECT_EQ(Joined(snap::Without(snap::Differences(before, after), {L"file C:\\Pack"})), "");
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 1u) << "removed twice";
}

// A file of the installed package held by another program, without leave to delete it.
HANDLE HoldFile(const std::wstring &path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

// The installed version of the test package, whole and working: its files with their first
// contents, its registrations (the setup library ran again) and its record.
void ExpectFirstVersionInstalled() {
    std::wstring folder = kFolder;
    std::string one;
    EXPECT_TRUE(wt::ReadFileBytes(folder + L"\\Icons\\one.txt", &one));
    EXPECT_EQ(one, "one");
    EXPECT_TRUE(wt::FileExists(folder + L"\\two.txt"));
    EXPECT_TRUE(wt::FileExists(folder + L"\\Pictor.exe"));
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\CheckWait.exe"));
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\Packages\\WrenCheck.dll"));
    std::wstring command;
    EXPECT_TRUE(
        wt::RegReadString(HKEY_CLASSES_ROOT, L"ZipFile\\Shell\\Open\\Command", L"", &command));
    EXPECT_EQ(command, L"\"\\Program Files\\Wren Check\\UnZip.exe\" %1");
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\StartUp\\Marlin.lnk"));
    EXPECT_TRUE(wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Packages\\WrenCheck"));
    // Nothing of the installer's own is left beside the files.
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW((folder + L"\\~ci*").c_str(), &f);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << f.cFileName;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
}

// A file that cannot be deleted (held open by another program) stops the removal before
// anything goes: the package stays whole and recorded, and goes once the file is let go.
TEST(CabInstall, AFileInUseStopsTheRemovalWithThePackageWhole) {
    StoreStartFlags();
    MakePackage(true);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    HANDLE file = HoldFile(std::wstring(kFolder) + L"\\two.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 1u);
    CloseHandle(file);
    ExpectFirstVersionInstalled();
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\two.txt"));
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\Pictor.exe"));
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\CheckWait.exe"));
}

// An update that finds a file of the installed version held changes nothing: the installed
// version stays whole and working, and the update goes through once the file is let go.
TEST(CabInstall, AnUpdateWithAHeldFileLeavesTheInstalledVersionWorking) {
    StoreStartFlags();
    MakePackage(true);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    MakePackage(true);
    ASSERT_TRUE(wt::WriteFileBytes(std::wstring(kPack) + L"\\files\\Icons\\one.txt", "one, new"));
    HANDLE file = HoldFile(std::wstring(kFolder) + L"\\two.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 1u);
    CloseHandle(file);
    ExpectFirstVersionInstalled();
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    std::string one;
    EXPECT_TRUE(wt::ReadFileBytes(std::wstring(kFolder) + L"\\Icons\\one.txt", &one));
    EXPECT_EQ(one, "one, new");
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\Icons\\one.txt"));
}

TEST(CabInstall, AProgramThatStaysOpenStopsTheInstallationBeforeTheCopy) {
    MakePackage(true);
    snap::Snapshot before = snap::TakeSnapshot();
    // The image viewer ignores requests to close.
    wt::WindowThread viewer;
    ASSERT_TRUE(viewer.Open({{L"MrlPictor", L"Wren Pictor", true}}));
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 1u);
    EXPECT_EQ(Joined(snap::Differences(before, snap::TakeSnapshot())), "");
}

// Files of the platform that lie in "\\Windows" beside the suite's.
const wchar_t *const kPlatformFiles[] = {L"C:\\windows\\cplmain.cpl", L"C:\\windows\\CtlPnl.exe",
                                         L"C:\\windows\\PegHelp.exe", L"C:\\windows\\aygshell.dll"};

TEST(CabInstall, TheSuiteStartsTheDesktopAndGoesAgain) {
    ci::RemoveStagedWindowsFiles();
    for (const wchar_t *file : kPlatformFiles)
        ASSERT_TRUE(wt::FileExists(file)) << "the platform's file was taken as the suite's";
    snap::Snapshot before = snap::TakeSnapshot();
    std::wstring args = L"/install \"" + wt::DevicePathOfHostFile(SUITE_PACKAGE) +
                        L"\" \"\\Program Files\\Wren Suite\"";
    ASSERT_EQ(ci::RunInstaller(args), 0u);
    HWND desktop = wt::WaitForWindow(L"Mrl", L"Marlin", 20000);
    ASSERT_TRUE(desktop) << "the desktop did not start";
    EXPECT_TRUE(wt::FileExists(L"C:\\Program Files\\Wren Suite\\Marlin.exe"));
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\Cardwait.exe"));

    ASSERT_EQ(ci::RunInstaller(L"/remove Marlin"), 0u);
    EXPECT_FALSE(IsWindow(desktop)) << "the desktop was not closed";
    // Every file the package brought into the folder is gone.
    std::wstring staged = wt::DevicePathOfHostFile(SUITE_PACKAGE);
    staged = staged.substr(0, staged.find_last_of(L'\\')) + L"\\drive_c\\Program Files\\Marlin\\*";
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW(staged.c_str(), &f);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        files++;
        EXPECT_FALSE(wt::FileExists(std::wstring(L"C:\\Program Files\\Wren Suite\\") + f.cFileName))
            << f.cFileName;
    } while (FindNextFileW(find, &f));
    FindClose(find);
    EXPECT_GT(files, 1);
    // What the desktop itself wrote while it ran is the user's: its settings and the files it
    // made in its folder (which therefore stays); and the platform keeps state of its own.
    std::vector<std::wstring> left =
        snap::Without(snap::Differences(before, snap::TakeSnapshot()),
                      {L"reg HKCU\\Software\\Quillmoor", L"file C:\\Program Files\\Wren Suite",
                       L"reg HKCU\\Software\\Wine"});
    EXPECT_EQ(Joined(left), "");
    for (const wchar_t *file : kPlatformFiles)
        EXPECT_TRUE(wt::FileExists(file)) << "removed with the suite";
}

// A program of the installed version that is running (one the setup library does not close)
// holds its file: the update either completes, with the new files in place and the old
// program's file still named in the record, or changes nothing at all. Either way no file of
// the package is missing and a later removal takes everything away.
TEST(CabInstall, AnUpdateWhileAProgramOfThePackageRunsLeavesAWholeVersion) {
    StoreStartFlags();
    MakePackage(true);
    const std::wstring pack = kPack, folder = kFolder;
    for (const wchar_t *file : {L"Hello.exe", L"wrennls.dll"})
        ASSERT_TRUE(
            CopyFileW(wt::SuitePath(file).c_str(), (pack + L"\\files\\" + file).c_str(), FALSE));
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    wt::Program hello;
    ASSERT_TRUE(wt::Start(folder + L"\\Hello.exe", L"", &hello));
    ASSERT_NE(nullptr, wt::WaitForWindow(L"MrlHello", L"Wren Hello"));
    ASSERT_TRUE(wt::WriteFileBytes(pack + L"\\files\\Icons\\one.txt", "one, new"));
    DWORD code = ci::RunInstaller(L"/install C:\\Pack\\Check.pkg");
    std::string one;
    EXPECT_TRUE(wt::ReadFileBytes(folder + L"\\Icons\\one.txt", &one));
    EXPECT_EQ(one, code == 0 ? "one, new" : "one") << "exit code " << code;
    for (const wchar_t *file : {L"\\Hello.exe", L"\\wrennls.dll", L"\\two.txt", L"\\Pictor.exe"})
        EXPECT_TRUE(wt::FileExists(folder + file)) << std::string(file, file + wcslen(file));
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\CheckWait.exe"));
    EXPECT_TRUE(wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Packages\\WrenCheck"));
    hello.Kill();
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &f);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "left: " << f.cFileName;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
}

} // namespace

// A description that reaches outside its places is refused whole, and nothing it names is
// touched: a name that is a path would make the kept setup library land on (and its removal
// delete) another file; a setup library or a source outside the description's folder would
// take files the package does not hold.
TEST(CabInstall, ADescriptionNamingAPathOutsideItsFolderIsRefused) {
    MakePackage(true);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Victim.dll", "the platform's own"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\secret.txt", "outside the package"));
    ASSERT_TRUE(CopyFileW(L"C:\\Pack\\setup\\wrenset.dll", L"C:\\outside.dll", FALSE));
    struct Case {
        const char *line; // replaces one line of the package's description
        const char *replaced;
    };
    const Case cases[] = {
        {"Name=..\\Victim", "Name=WrenCheck"},
        {"Name=C:\\windows\\Victim", "Name=WrenCheck"},
        {"Setup=..\\outside.dll", "Setup=setup\\wrenset.dll"},
        {"Setup=\\outside.dll", "Setup=setup\\wrenset.dll"},
        {"InstallDirFiles=..\\secret.txt", "InstallDirFiles=files\\*"},
        {"InstallDirFiles=files\\..\\..\\secret.txt", "InstallDirFiles=files\\*"},
        {"InstallDirFiles=C:secret.txt", "InstallDirFiles=files\\*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string text;
        ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Pack\\Check.pkg", &text));
        size_t at = text.find(c.replaced);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, strlen(c.replaced), c.line);
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Pack\\Bad.pkg", text));
        EXPECT_NE(ci::RunInstaller(L"/install C:\\Pack\\Bad.pkg"), 0u);
        std::string victim;
        EXPECT_TRUE(wt::ReadFileBytes(L"C:\\windows\\Victim.dll", &victim));
        EXPECT_TRUE(victim == "the platform's own") << victim.size() << " bytes";
        EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\secret.txt"));
        EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\Pictor.exe"));
        ci::RunInstaller(L"/remove Victim");
        EXPECT_TRUE(wt::FileExists(L"C:\\windows\\Victim.dll"));
    }
}

// A thread that takes the installers' lock and ends without letting it go.
DWORD WINAPI TakeAndEnd(void *) {
    HANDLE held = CreateMutexW(NULL, FALSE, L"WrenCabInstallRunning");
    return held ? WaitForSingleObject(held, 0) : 1;
}

// A second installer started while one is at work changes nothing and says so; once the first
// is done (or has ended without finishing, killed), the next one goes through.
TEST(CabInstall, ASecondInstallerWhileOneRunsChangesNothing) {
    MakePackage(true);
    for (bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "the first one killed" : "the first one at work");
        HANDLE running = CreateMutexW(NULL, TRUE, L"WrenCabInstallRunning");
        ASSERT_TRUE(running != NULL);
        EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 1u);
        EXPECT_FALSE(wt::FileExists(std::wstring(kFolder) + L"\\Pictor.exe"));
        // A mutex left owned by a thread that ended is the device's sign of a killed holder.
        ReleaseMutex(running);
        if (abandoned) {
            HANDLE thread = CreateThread(NULL, 0, TakeAndEnd, NULL, 0, NULL);
            DWORD took = 1;
            WaitForSingleObject(thread, 5000);
            GetExitCodeThread(thread, &took);
            CloseHandle(thread);
            ASSERT_EQ(took, WAIT_OBJECT_0);
        }
        EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
        EXPECT_TRUE(wt::FileExists(std::wstring(kFolder) + L"\\Pictor.exe"));
        EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
        CloseHandle(running);
    }
}

// A package copied from a read-only source (a card, a locked folder) has read-only files;
// they are the installer's to take away all the same, on an update and on removal.
TEST(CabInstall, ReadOnlyFilesOfAPackageGoOnUpdateAndRemoval) {
    MakePackage(true);
    const std::wstring source = std::wstring(kPack) + L"\\files\\two.txt";
    ASSERT_TRUE(SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    const std::wstring installed = std::wstring(kFolder) + L"\\two.txt";
    ASSERT_TRUE(GetFileAttributesW(installed.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), 0u);
    EXPECT_FALSE(wt::FileExists(installed));
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((std::wstring(kFolder) + L"\\~ci*").c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << found.cFileName;
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    EXPECT_FALSE(
        wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Packages\\WrenCheck"));
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace {

const wchar_t kLetter[] = L"C:\\My Documents\\letter.txt";

// A link under a name of the package (a file of the user's that another program put there):
// on this platform a call on it would act on the file it leads to, so the installer moves,
// deletes and writes nothing through it; the update and the removal stop, the user's file
// whole. name: a file the installed version has (its removal stops too), or one only the new
// version puts down (the removal takes the package's own files and leaves the link).
void ExpectTheLinkIsNotFollowed(const wchar_t *name, bool installed) {
    StoreStartFlags();
    MakePackage(true);
    ASSERT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 0u);
    ASSERT_TRUE(wt::WriteFileBytes(kLetter, "the user's letter"));
    const std::wstring link = std::wstring(kFolder) + L"\\" + name;
    DeleteFileW(link.c_str());
    ASSERT_TRUE(wt::MakeHostLink(link, kLetter));
    ASSERT_TRUE(wt::WriteFileBytes(std::wstring(kPack) + L"\\files\\" + name, "the new version's"));
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Pack\\Check.pkg"), 1u);
    std::string letter;
    EXPECT_TRUE(wt::ReadFileBytes(kLetter, &letter));
    EXPECT_EQ(letter, "the user's letter") << "after the update";
    ExpectFirstVersionInstalled();
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenCheck"), installed ? 1u : 0u);
    EXPECT_TRUE(wt::ReadFileBytes(kLetter, &letter));
    EXPECT_EQ(letter, "the user's letter") << "after the removal";
    EXPECT_EQ(wt::FileExists(std::wstring(kFolder) + L"\\Pictor.exe"), installed);
}

TEST(CabInstall, ALinkInPlaceOfAnInstalledFileIsNotFollowed) {
    ExpectTheLinkIsNotFollowed(L"two.txt", true);
}

TEST(CabInstall, ALinkUnderANameOfTheNewVersionIsNotFollowed) {
    ExpectTheLinkIsNotFollowed(L"three.txt", false);
}

} // namespace
