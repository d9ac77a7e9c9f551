// Programs bind wrennls.dll by name: a program outside the suite reads strings and settings
// through it, and ends at once when the library or one of its exports is missing.
#include <stddef.h>
#include "nlstestlib.h"

TEST(Binding, ProgramBindsTheSuiteLibraryByName) {
    wt::Program probe;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"nlsprobe.exe"), L"", &probe));
    EXPECT_EQ(0u, probe.Wait());
}

TEST(Binding, ProgramEndsAtOnceWithoutAMessageWhenBindingFails) {
    // The incomplete library lacks only the last name of the binding list.
    HMODULE broken = LoadLibraryW(L"C:\\nlsprobe\\broken\\wrennls.dll");
    ASSERT_NE(nullptr, broken);
    EXPECT_NE(nullptr, GetProcAddress(broken, "GetNLS"));
    EXPECT_NE(nullptr, GetProcAddress(broken, "GetFileName"));
    EXPECT_EQ(nullptr, GetProcAddress(broken, "SetNLSDlgText"));
    FreeLibrary(broken);
    for (const wchar_t *exe :
         {L"C:\\nlsprobe\\broken\\nlsprobe.exe", L"C:\\nlsprobe\\none\\nlsprobe.exe"}) {
        wt::Program probe;
        ASSERT_TRUE(wt::Start(exe, L"", &probe)) << exe;
        // A message box would keep it running; 7 would say the library stayed loaded.
        EXPECT_EQ(2u, probe.Wait(5000)) << exe;
    }
}

TEST(Binding, SuccessfulBindingTakesEveryExportAndReleasesTheLibrary) {
    ASSERT_EQ(1, BindNlsFrom(wt::SuiteDir()));
    const FARPROC *slot = (const FARPROC *)&Nls;
    for (size_t i = 0; i < offsetof(NlsBinding, library) / sizeof(FARPROC); i++)
        EXPECT_NE(nullptr, slot[i]) << i;
    EXPECT_EQ(46u, offsetof(NlsBinding, library) / sizeof(FARPROC));
    ReleaseNls();
    EXPECT_EQ(NULL, GetModuleHandleW(L"wrennls.dll"));
    EXPECT_EQ(nullptr, Nls.GetNLS);
}

TEST(Hello, ShowsTheTableStringsInAFullScreenWindow) {
    wt::Program hello;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Hello.exe"), L"", &hello));
    HWND window = wt::WaitForWindow(L"MrlHello", L"Wren Hello");
    ASSERT_NE(nullptr, window);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(240, r.right - r.left);
    EXPECT_EQ(320, r.bottom - r.top);
    wt::Pump(300);
    EXPECT_TRUE(wt::Screenshot(L"C:\\hello.bmp"));
    // Dark text on the light window: some pixels of the first line are drawn.
    int dark = 0;
    for (int x = 8; x < 80; x++)
        for (int y = 8; y < 22; y++)
            if (GetRValue(wt::ScreenPixel(x, y)) < 128)
                dark++;
    EXPECT_GT(dark, 20);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, hello.Wait());
}
