// The zip binding in a device: every call bound by name from "\Windows\cezip.dll", used to
// write and read an archive, released and bound again; a missing library or call refused
// with the missing-library message.
#include <gtest/gtest.h>
#include <string>
#include "nlsbind.h"
#include "wrentest.h"
#include "zipbind.h"

namespace {

struct ZipBindTest : testing::Test {
    // The shared library is looked up in the suite's folder for this one call; passing NULL
    // afterwards restores the default search order for later loads.
    void SetUp() override {
        SetDllDirectoryW(wt::SuiteDir().c_str());
        ASSERT_EQ(1, BindNls());
        SetDllDirectoryW(NULL);
    }
    // The zip binding goes first because it reports its failures through Nls.
    void TearDown() override {
        ReleaseZip();
        ReleaseNls();
    }
};

// Compares the whole table byte by byte, so a leftover library handle counts as much as a leftover
// call.
bool TableIsEmpty() {
    ZipBinding empty;
    memset(&empty, 0, sizeof(empty));
    return !memcmp(&empty, &Zip, sizeof(Zip));
}

// The message box holds up BindZip until it is answered, so the call gets a thread of its own and
// the test thread stays free to press the button.
DWORD WINAPI BindOnThread(LPVOID result) {
    *(int *)result = BindZip(NULL);
    return 0;
}

// Binds on a second thread and answers the box that comes up: its text, or "" for none.
std::wstring BindAndReadMessage(int *bound) {
    *bound = -1;
    HANDLE thread = CreateThread(NULL, 0, BindOnThread, bound, 0, NULL);
    std::wstring text;
    HWND box = wt::WaitForWindow(L"#32770", L"I'm Sorry.");
    // Found as soon as it is made: read once it is shown with its text.
    if (box && wt::WaitUntil([box] {
            return IsWindowVisible(box) && !wt::WindowText(GetDlgItem(box, 0xFFFF)).empty();
        })) {
        wt::Screenshot(L"\\zipmissing.bmp");
        text = wt::WindowText(GetDlgItem(box, 0xFFFF));
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
    CloseHandle(thread);
    return text;
}

// What the binding handed to ShowMessageD, for the case the boxes are not there to read.
int shownKind = -1;
std::wstring shownText;
HWND shownOwner;
// Has the signature of Nls.ShowMessageD and takes its place in the last test: it keeps the
// arguments and returns at once, so no box waits for an answer.
int WINAPI RecordMessage(int kind, const WCHAR *text, HWND owner) {
    shownKind = kind;
    shownText = text;
    shownOwner = owner;
    return 1;
}

} // namespace

TEST_F(ZipBindTest, BindsEveryCallOnceAndAgainAfterRelease) {
    ASSERT_EQ(1, BindZip(NULL));
    HMODULE module = GetModuleHandleW(L"cezip");
    ASSERT_EQ(module, Zip.library);
    EXPECT_EQ((FARPROC)Zip.ZipCreate, GetProcAddress(module, "ZipCreate"));
    EXPECT_EQ((FARPROC)Zip.ZipCreateDirectory, GetProcAddress(module, "ZipCreateDirectory"));
    // Walks the table as an array of pointers up to the library member. This holds only while the
    // calls stand first in ZipBinding, with nothing but function pointers before library.
    for (FARPROC *p = (FARPROC *)&Zip; p < (FARPROC *)&Zip.library; p++)
        EXPECT_TRUE(*p != NULL);
    EXPECT_EQ(1, BindZip(NULL)); // kept: not loaded a second time
    ReleaseZip();
    EXPECT_TRUE(TableIsEmpty());
    // A single release has to unload the library, so the repeated BindZip above must not have left
    // a second reference behind.
    EXPECT_EQ(NULL, GetModuleHandleW(L"cezip"));

    ASSERT_EQ(1, BindZip(NULL));
    HANDLE a = Zip.ZipCreate(L"\\bound.zip", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    HANDLE m = Zip.ZipCreateFile(a, L"Proverbs.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    DWORD n = 0;
    // Two strings of 7 characters, each with its NUL, make 16 bytes; the embedded NULs show that
    // data is passed by length and not as a string.
    EXPECT_TRUE(Zip.ZipWriteFile(m, "tip one\0tip two\0", 16, &n, NULL));
    EXPECT_TRUE(Zip.ZipCloseHandle(m));
    EXPECT_TRUE(Zip.ZipCloseHandle(a));

    a = Zip.ZipCreate(L"\\bound.zip", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    // Opening a member the archive doesn't hold gives INVALID_HANDLE_VALUE, not NULL.
    EXPECT_EQ((HANDLE)-1,
              Zip.ZipCreateFile(a, L"Marlin.bmp", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    m = Zip.ZipCreateFile(a, L"Proverbs.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    char buf[2857];
    EXPECT_TRUE(Zip.ZipReadFile(m, buf, sizeof(buf), &n, NULL));
    EXPECT_EQ(std::string("tip one\0tip two\0", 16), std::string(buf, n));
    Zip.ZipCloseHandle(m);
    WIN32_FIND_DATAW fd;
    HANDLE find = Zip.ZipFindFirstFile(L"\\bound.zip\\*.*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    EXPECT_STREQ(L"Proverbs.txt", fd.cFileName);
    EXPECT_EQ(16u, fd.nFileSizeLow);
    // The archive has one member, so the search ends after the first.
    EXPECT_FALSE(Zip.ZipFindNextFile(find, &fd));
    EXPECT_TRUE(Zip.ZipFindClose(find));
    EXPECT_TRUE(Zip.ZipCloseHandle(a));
}

TEST_F(ZipBindTest, AMissingLibraryIsReportedAndRefused) {
    ASSERT_TRUE(MoveFileW(L"\\Windows\\cezip.dll", L"\\Windows\\cezip.gone"));
    int bound = -1;
    EXPECT_EQ(ZIP_MISSING_TEXT, BindAndReadMessage(&bound));
    EXPECT_EQ(0, bound);
    EXPECT_TRUE(TableIsEmpty());
    // Put back, the library binds at the next need.
    ASSERT_TRUE(MoveFileW(L"\\Windows\\cezip.gone", L"\\Windows\\cezip.dll"));
    // A failed bind isn't remembered: the next call tries the load again.
    EXPECT_EQ(1, BindZip(NULL));
}

TEST_F(ZipBindTest, ALibraryWithoutEveryCallIsRefusedAndUnloaded) {
    ASSERT_TRUE(MoveFileW(L"\\Windows\\cezip.dll", L"\\Windows\\cezip.gone"));
    // This library loads but lacks calls, so the refusal has to come from the lookup by name and
    // not from the load.
    ASSERT_TRUE(CopyFileW(L"\\ZipBind\\cezip.dll", L"\\Windows\\cezip.dll", FALSE));
    int bound = -1;
    EXPECT_EQ(ZIP_MISSING_TEXT, BindAndReadMessage(&bound));
    EXPECT_EQ(0, bound);
    EXPECT_TRUE(TableIsEmpty());
    // Finding a call missing must also undo the load, or the incomplete library would stay in the
    // process.
    EXPECT_EQ(NULL, GetModuleHandleW(L"cezip"));
}

TEST_F(ZipBindTest, TheMessageGoesToTheSharedLibraryWithItsKindAndOwner) {
    ASSERT_TRUE(MoveFileW(L"\\Windows\\cezip.dll", L"\\Windows\\cezip.gone"));
    // With the recorder in place nothing blocks, so BindZip can run on the test's own thread.
    Nls.ShowMessageD = RecordMessage;
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    EXPECT_EQ(0, BindZip(owner));
    EXPECT_EQ(2, shownKind);
    EXPECT_EQ(ZIP_MISSING_TEXT, shownText);
    EXPECT_EQ(owner, shownOwner);
    DestroyWindow(owner);
}
