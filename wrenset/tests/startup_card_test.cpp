// The shell's StartUp shortcut in a device with a storage card: a shell on the card is started
// through the card launcher, which waits for the card; a shell elsewhere is started directly.
#include "setup_fixture.h"
#include <gtest/gtest.h>

namespace {

const wchar_t kMarlinLink[] = L"C:\\windows\\StartUp\\Marlin.lnk";
const wchar_t kSuite[] = L"Software\\Quillmoor\\Marlin";

TEST(SetupStartupCard, AShellOnTheCardGoesThroughTheCardLauncher) {
    st::StoreStartFlags(true, false);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Storage Card\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::FileText(kMarlinLink),
              "23#\"\\Windows\\Cardwait.exe\"\\Storage Card\\Wren\\Marlin.exe");
    std::wstring card;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kSuite, L"szStorageCard", &card));
    EXPECT_EQ(card, L"\\Storage Card");
}

struct CardCase {
    const wchar_t *storedCard; // null: found by its volume
    const wchar_t *folder;
    const char *marlin;
};

const CardCase kCardCases[] = {
    {nullptr, L"\\Program Files\\Wren", "32#\"\\Program Files\\Wren\\Marlin.exe\""},
    // A folder that only starts like the card's is not on it.
    {nullptr, L"\\Storage Cards\\Wren", "32#\"\\Storage Cards\\Wren\\Marlin.exe\""},
    {L"\\Other Card", L"\\Other Card\\Wren",
     "23#\"\\Windows\\Cardwait.exe\"\\Other Card\\Wren\\Marlin.exe"},
    {L"\\Other Card", L"\\Storage Card\\Wren", "31#\"\\Storage Card\\Wren\\Marlin.exe\""},
};

TEST(SetupStartupCard, OnlyAShellInsideTheCardFolderGoesThroughTheLauncher) {
    for (const CardCase &c : kCardCases) {
        SCOPED_TRACE(testing::Message() << L"folder " << c.folder);
        HKEY suite;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSuite, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                  &suite, NULL),
                  ERROR_SUCCESS);
        RegDeleteValueW(suite, L"szStorageCard");
        RegCloseKey(suite);
        if (c.storedCard)
            ASSERT_TRUE(
                wt::RegWriteString(HKEY_CURRENT_USER, kSuite, L"szStorageCard", c.storedCard));
        st::StoreStartFlags(true, false);
        st::SetupLibrary setup;
        ASSERT_TRUE(st::LoadSetup(&setup));
        EXPECT_EQ(st::InstallExit(setup, c.folder), SETUP_EXIT_DONE);
        EXPECT_EQ(st::FileText(kMarlinLink), c.marlin);
    }
}

} // namespace
