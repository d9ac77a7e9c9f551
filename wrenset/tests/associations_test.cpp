// The setup library's file associations: zip archives and pictures lead to the suite's
// programs in the installation folder, existing associations stay, and removal gives back the
// classes' root as it was.
#include "setup_fixture.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// Runs the library's real install and uninstall entry points against the classes' root of the
// registry and checks the values left there. Each test loads the library through the fixture,
// prepares the keys it cares about, then installs and compares. ClassesTree takes a snapshot of
// whole keys, so that the removal test can compare everything below them and not just default
// values.
struct FolderCase {
    const wchar_t *folder;
    const wchar_t *zipCommand;
    const wchar_t *zipIcon;
    const wchar_t *imageCommand;
};

// A folder with a blank gives the program in quotes, then a blank and %1 without quotes.
const FolderCase kFolders[] = {
    {L"\\Program Files\\Wren Suite", L"\"\\Program Files\\Wren Suite\\UnZip.exe\" %1",
     L"\\Program Files\\Wren Suite\\UnZip.exe,0",
     L"\"\\Program Files\\Wren Suite\\Pictor.exe\" %1"},
    {L"\\Wren", L"\\Wren\\UnZip.exe %1", L"\\Wren\\UnZip.exe,0", L"\\Wren\\Pictor.exe %1"},
};

const wchar_t *const kPictureTypes[] = {L".bmp", L".2bp", L".gif", L".jpg", L".jpeg", L".png"};

TEST(SetupAssociations, ANewDeviceGetsEveryTypeWithTheFoldersPrograms) {
    // One folder has a blank and one has not, since only the first needs quotes in the commands.
    for (const FolderCase &c : kFolders) {
        SCOPED_TRACE(testing::Message() << L"folder " << c.folder);
        st::SetupLibrary setup;
        ASSERT_TRUE(st::LoadSetup(&setup));
        // Existing associations are kept by the installation, so leftovers, including those of the
        // previous folder's pass, would hide what this one writes.
        wt::RegDeleteTree(HKEY_CLASSES_ROOT, L"ZipFile");
        wt::RegDeleteTree(HKEY_CLASSES_ROOT, L"ImageFile");
        wt::RegDeleteTree(HKEY_CLASSES_ROOT, L".zip");
        for (const wchar_t *type : kPictureTypes)
            wt::RegDeleteTree(HKEY_CLASSES_ROOT, type);
        EXPECT_EQ(st::InstallExit(setup, c.folder), SETUP_EXIT_DONE);
        EXPECT_EQ(st::ClassesDefault(L".zip"), L"ZipFile");
        EXPECT_EQ(st::ClassesDefault(L"ZipFile\\Shell\\Open\\Command"), c.zipCommand);
        // The icon text is never quoted, even for the folder with a blank, and ends in the icon
        // index 0.
        EXPECT_EQ(st::ClassesDefault(L"ZipFile\\DefaultIcon"), c.zipIcon);
        EXPECT_EQ(st::ClassesDefault(L"ImageFile\\Shell\\Open\\Command"), c.imageCommand);
        for (const wchar_t *type : kPictureTypes)
            EXPECT_EQ(st::ClassesDefault(type), L"ImageFile") << type;
    }
}

TEST(SetupAssociations, ExistingAssociationsStayAndTheClassStillGetsItsCommand) {
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    ASSERT_TRUE(st::SetClassesDefault(L".jpg", L"jpegfile"));
    // Only the class's command is set beforehand; .zip itself is left to the installation.
    ASSERT_TRUE(st::SetClassesDefault(L"ZipFile\\Shell\\Open\\Command", L"other.exe %1"));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::ClassesDefault(L".jpg"), L"jpegfile");
    // The class is set up although .jpg belongs to another program, because the other picture
    // types still use it.
    EXPECT_EQ(st::ClassesDefault(L"ImageFile\\Shell\\Open\\Command"), L"\\Wren\\Pictor.exe %1");
    EXPECT_EQ(st::ClassesDefault(L".gif"), L"ImageFile");
    EXPECT_EQ(st::ClassesDefault(L"ZipFile\\Shell\\Open\\Command"), L"other.exe %1");
    // A class that already has a command gets no icon either, or the other program's files would
    // show the suite's icon.
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L"ZipFile\\DefaultIcon"));
    EXPECT_EQ(st::ClassesDefault(L".zip"), L"ZipFile");
}

// Every key and value below the given keys of the classes' root, as text.
std::map<std::wstring, std::string> ClassesTree(const std::vector<std::wstring> &tops) {
    std::map<std::wstring, std::string> tree;
    // A work list in place of recursion: each key taken from it adds its subkeys, until none are
    // left.
    std::vector<std::wstring> pending(tops);
    while (!pending.empty()) {
        std::wstring key = pending.back();
        pending.pop_back();
        HKEY k;
        // A missing key is left out of the map, so a key that appears or vanishes makes two
        // snapshots differ.
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
            continue;
        // Records the key itself, so that one without values counts too.
        tree[key] = "key";
        wchar_t name[256];
        BYTE data[1024];
        for (DWORD i = 0;; i++) {
            // The sizes are in and out: each call overwrites them with the actual lengths, so they
            // are set afresh for every value.
            DWORD chars = 256, size = sizeof(data), type = 0;
            if (RegEnumValueW(k, i, name, &chars, NULL, &type, data, &size) != ERROR_SUCCESS)
                break;
            // The type and raw bytes are kept, as in "1:" and the text's bytes for a REG_SZ. The
            // given size keeps the zero bytes inside, and "|" sets value names apart from subkey
            // paths.
            tree[key + L"|" + name] = std::to_string(type) + ":" + std::string((char *)data, size);
        }
        for (DWORD i = 0;; i++) {
            DWORD chars = 256;
            if (RegEnumKeyExW(k, i, name, &chars, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
                break;
            pending.push_back(key + L"\\" + name);
        }
        RegCloseKey(k);
    }
    return tree;
}

TEST(SetupAssociations, RemovalGivesBackWhatWasThere) {
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    ASSERT_TRUE(st::SetClassesDefault(L".jpg", L"jpegfile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".gif", L"Content Type", L"image/gif"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L"ImageFile", L"FriendlyName", L"Picture"));
    const std::vector<std::wstring> tops = {L".zip",  L".bmp", L".2bp",    L".gif",     L".jpg",
                                            L".jpeg", L".png", L"ZipFile", L"ImageFile"};
    std::map<std::wstring, std::string> before = ClassesTree(tops);
    EXPECT_EQ(st::InstallExit(setup, L"\\Program Files\\Wren Suite"), SETUP_EXIT_DONE);
    ASSERT_NE(ClassesTree(tops), before);
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Program Files\\Wren Suite"), SETUP_INIT_CONTINUE);
    EXPECT_EQ(ClassesTree(tops), before);
}

TEST(SetupAssociations, RemovalKeepsAssociationsOfOtherPrograms) {
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    // Another program took over the pictures after the installation.
    ASSERT_TRUE(st::SetClassesDefault(L"ImageFile\\Shell\\Open\\Command", L"viewer.exe %1"));
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Wren"), SETUP_INIT_CONTINUE);
    EXPECT_EQ(st::ClassesDefault(L"ImageFile\\Shell\\Open\\Command"), L"viewer.exe %1");
    // The extension keeps its class, since ImageFile now opens with the other program and its
    // pictures would otherwise lose it.
    EXPECT_EQ(st::ClassesDefault(L".jpg"), L"ImageFile");
    // The zip side was not taken over, so both its class and its extension go entirely.
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L"ZipFile"));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L".zip"));
}

// A type that named the class before the installation keeps it after the removal; the types
// the installation gave the class lose it.
TEST(SetupAssociations, RemovalKeepsAMappingThatWasThereBefore) {
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    wt::RegDeleteTree(HKEY_CLASSES_ROOT, L"ImageFile");
    for (const wchar_t *type : kPictureTypes)
        wt::RegDeleteTree(HKEY_CLASSES_ROOT, type);
    ASSERT_TRUE(st::SetClassesDefault(L".jpg", L"ImageFile"));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::ClassesDefault(L".gif"), L"ImageFile");
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Wren"), SETUP_INIT_CONTINUE);
    EXPECT_EQ(st::ClassesDefault(L".jpg"), L"ImageFile");
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L".gif"));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L"ImageFile\\Shell\\Open\\Command"));
    // Installed again over it, then removed: still kept.
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Wren"), SETUP_INIT_CONTINUE);
    EXPECT_EQ(st::ClassesDefault(L".jpg"), L"ImageFile");
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L".gif"));
}

} // namespace
