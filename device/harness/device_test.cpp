// The device itself: its platform stand-ins, its folders, its screen and its isolation.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "ceplatform.h"

TEST(Device, ReportsPlatformThreeZeroOrTwoElevenBySetting) {
    OSVERSIONINFOW v = {sizeof(v)};
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(3u, v.dwMajorVersion);
    EXPECT_EQ(0u, v.dwMinorVersion);
    EXPECT_EQ((DWORD)VER_PLATFORM_WIN32_CE, v.dwPlatformId);
    wt::SetPlatformVersion(L"2.11");
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(2u, v.dwMajorVersion);
    EXPECT_EQ(11u, v.dwMinorVersion);
}

TEST(Device, SimulatedBatteryFollowsTheDeviceSetting) {
    SYSTEM_POWER_STATUS_EX s;
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    // Programs and the device must agree on this structure's layout, so an added or differently
    // padded field shows up here.
    EXPECT_EQ(24u, sizeof(s));
    wt::SetBattery(0, 2, 40, 3600, 7200);
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    EXPECT_EQ(0, s.ACLineStatus);
    EXPECT_EQ(2, s.BatteryFlag);
    EXPECT_EQ(40, s.BatteryLifePercent);
    EXPECT_EQ(3600u, s.BatteryLifeTime);
    EXPECT_EQ(7200u, s.BatteryFullLifeTime);
    // The two life times are left out here, so the helper writes its default of 0xFFFFFFFF for
    // both.
    wt::SetBattery(1, 8, 90);
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    EXPECT_EQ(1, s.ACLineStatus);
    EXPECT_EQ(8, s.BatteryFlag);
}

TEST(Device, BatteryIdleTimeoutIsTheDeviceSetting) {
    DWORD seconds = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0));
    EXPECT_EQ(180u, seconds);
    // Setting passes the seconds by value in the second argument, while getting writes them
    // through the pointer in the third.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, 600, NULL, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0));
    EXPECT_EQ(600u, seconds);
}

TEST(Device, HasTheHandheldFoldersAndScreen) {
    // FileExists looks only at whether the path has attributes, so it answers true for folders as
    // well as files.
    for (const wchar_t *dir : {L"\\Windows", L"\\My Documents", L"\\Windows\\StartUp",
                               L"\\Windows\\Start Menu", L"\\Program Files\\Marlin"})
        EXPECT_TRUE(wt::FileExists(dir)) << dir;
    EXPECT_EQ(240, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(320, GetSystemMetrics(SM_CYSCREEN));
    std::wstring exePath;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szExePath",
                                  &exePath));
    EXPECT_EQ(L"\\Program Files\\Marlin\\", exePath);
}

// Two tests write the same value; each sees only its own device.
TEST(Device, IsolationFirst) {
    std::string b;
    // The checks come before the writes, so whichever of the two tests runs later would find the
    // other's value and file if they shared a device.
    EXPECT_FALSE(wt::RegReadBytes(HKEY_CURRENT_USER, L"Software\\WrenIsolation", L"v", &b));
    EXPECT_FALSE(wt::FileExists(L"\\isolation.txt"));
    wt::RegWriteDword(HKEY_CURRENT_USER, L"Software\\WrenIsolation", L"v", 1);
    wt::WriteFileBytes(L"\\isolation.txt", "1");
}

TEST(Device, IsolationSecond) {
    std::string b;
    EXPECT_FALSE(wt::RegReadBytes(HKEY_CURRENT_USER, L"Software\\WrenIsolation", L"v", &b));
    EXPECT_FALSE(wt::FileExists(L"\\isolation.txt"));
    wt::RegWriteDword(HKEY_CURRENT_USER, L"Software\\WrenIsolation", L"v", 2);
    wt::WriteFileBytes(L"\\isolation.txt", "2");
}

TEST(Device, DialogClassAndScreenshot) {
    ASSERT_TRUE(CeRegisterDialogClass(GetModuleHandleW(NULL)));
    HWND w = CreateWindowExW(0, L"Dialog", L"Probe", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, NULL,
                             NULL, GetModuleHandleW(NULL), NULL);
    ASSERT_TRUE(w != NULL);
    EXPECT_EQ(w, FindWindowW(L"Dialog", L"Probe"));
    // The screenshot copies what is on the screen, so the window first gets time to appear and
    // paint.
    wt::Pump(200);
    ASSERT_TRUE(wt::Screenshot(L"\\shot.bmp"));
    std::string bmp;
    ASSERT_TRUE(wt::ReadFileBytes(L"\\shot.bmp", &bmp));
    // The two BMP headers take 14 + 40 = 54 bytes. A row of 240 pixels is 720 bytes, already a
    // multiple of four, so no padding is added and the file has 54 + 230400 bytes.
    EXPECT_EQ(54u + 240 * 3 * 320, bmp.size());
    DestroyWindow(w);
}

static int g_clicks;

// A button reports a click to its parent as WM_COMMAND with its id in the low word and BN_CLICKED
// in the high word. Only id 100 is counted, so a tap on button 101 must leave g_clicks alone.
static LRESULT CALLBACK ClickProbeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == 100 && HIWORD(wp) == BN_CLICKED)
        g_clicks++;
    return DefWindowProcW(w, msg, wp, lp);
}

TEST(Device, RealTapPressesTheButtonUnderIt) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ClickProbeProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ClickProbe";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND w = CreateWindowExW(0, L"ClickProbe", L"Probe", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                             NULL, NULL, wc.hInstance, NULL);
    HWND left = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 20, 200, 60, 30, w,
                                (HMENU)100, wc.hInstance, NULL);
    CreateWindowExW(0, L"BUTTON", L"B", WS_CHILD | WS_VISIBLE, 150, 40, 60, 30, w, (HMENU)101,
                    wc.hInstance, NULL);
    ASSERT_TRUE(left != NULL);
    SetForegroundWindow(w);
    wt::Pump(200);
    // The popup sits at the screen's origin, so child positions are also screen positions: 20 +
    // 60/2 = 50 and 200 + 30/2 = 215 is the middle of button 100.
    wt::RealTap(50, 215);
    wt::Pump(100);
    EXPECT_EQ(1, g_clicks);
    wt::RealTap(180, 55); // the other button
    wt::Pump(100);
    EXPECT_EQ(1, g_clicks);
    DestroyWindow(w);
}
