// The device's main control-panel file in a device, opened through the control-panel host
// as the desktop's control-panel folder opens it: the Power page switching the simulated
// battery (read back through the platform and through the suite's library), the Owner page
// keeping its fields, and the Clock page.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "wrennls.h"
#include "ceplatform.h"
#include <commctrl.h>
#include <string>

namespace {

// Opens one applet of cplmain.cpl at a time through the host, works its page with taps, keys and
// control messages, and closes it with OK or Cancel. Results are read from outside the page once
// the host has exited: the power state from the system calls and the suite's library, the owner's
// fields from the registry and a second run. The pages belong to another process, so the tests
// reach their controls by dialog number.
const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";

// A page that exists but is still hidden counts as not found. After 200 looks the answer is null,
// which callers must check before using the page.
HWND WaitPage(const wt::Program &p, const wchar_t *title) {
    for (int i = 0; i < 200; i++) {
        HWND w = wt::FindProcessWindow(p.pi.dwProcessId, nullptr, title);
        if (w && IsWindowVisible(w))
            return w;
        wt::Pump(50);
    }
    return nullptr;
}

// The middle is worked out in screen coordinates: edges at 10 and 50 give 30. The control
// therefore has to be on screen and uncovered.
void TapControl(HWND page, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(page, id), &r);
    wt::RealTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The suite's library, as a program of the suite binds it, sees the power line.
int SuiteSeesAcLine() {
    HMODULE nls = LoadLibraryW(L"C:\\Program Files\\Marlin\\wrennls.dll");
    if (!nls)
        return -1;
    auto init = (decltype(&InitStubInfo))(void *)GetProcAddress(nls, "InitStubInfo");
    StubInfo info = {};
    // No power line state is -1, so a library or entry that cannot be used fails the caller's
    // comparison.
    int ac = init && init(&info) ? info.acLine : -1;
    FreeLibrary(nls);
    return ac;
}

// The first four fields are set on the page; the others are what the platform must report after
// OK.
struct PowerCase {
    bool battery;
    int level;
    bool charging;
    int idleChoice;
    BYTE acLine, flag;
    DWORD idleSeconds;
};

TEST(CplMain, PowerPageSwitchesTheSimulatedBattery) {
    const PowerCase cases[] = {
        {true, 25, false, 1, 0, 0x02, 120},
        {false, 80, true, 6, 1, 0x09, 900},
    };
    for (const PowerCase &c : cases) {
        SCOPED_TRACE(c.battery ? "on battery" : "on external power");
        wt::Program host;
        ASSERT_TRUE(wt::Start(kHost, L"cplmain.cpl,3,0", &host));
        HWND page = WaitPage(host, L"Power");
        ASSERT_NE(nullptr, page);
        TapControl(page, c.battery ? 202 : 201);
        // Neither TBM_SETPOS nor CB_SETCURSEL notifies the page, so it has to read these controls
        // itself to learn the values.
        SendDlgItemMessageW(page, 203, TBM_SETPOS, TRUE, c.level);
        // A tap toggles the box, so it is tapped only when its present state differs from the
        // wanted one.
        if ((IsDlgButtonChecked(page, 205) == BST_CHECKED) != c.charging)
            TapControl(page, 205);
        SendDlgItemMessageW(page, 206, CB_SETCURSEL, c.idleChoice, 0);
        wt::Screenshot(L"C:\\power.bmp");
        TapControl(page, IDOK);
        // Waiting for the host to end comes before the readings, so that the page has finished
        // handling OK.
        EXPECT_EQ(0u, host.Wait());
        SYSTEM_POWER_STATUS_EX s;
        ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
        EXPECT_EQ(c.acLine, s.ACLineStatus);
        EXPECT_EQ(c.flag, s.BatteryFlag);
        EXPECT_EQ(c.level, s.BatteryLifePercent);
        DWORD idle = 0;
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &idle, 0));
        EXPECT_EQ(c.idleSeconds, idle);
        EXPECT_EQ(c.acLine, SuiteSeesAcLine());
    }
}

TEST(CplMain, PowerPageStartsFromWhatThePlatformReports) {
    // A known state is set first, as the battery may still be as an earlier test left it, for
    // example at 80 percent on external power.
    wt::SetBattery(0, 0x02, 30);
    wt::Program host;
    ASSERT_TRUE(wt::Start(kHost, L"cplmain.cpl,3,0", &host));
    HWND page = WaitPage(host, L"Power");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, 202));
    EXPECT_EQ(30, SendDlgItemMessageW(page, 203, TBM_GETPOS, 0, 0));
    EXPECT_EQ(L"30%", wt::WindowText(GetDlgItem(page, 204)));
    TapControl(page, IDCANCEL);
    EXPECT_EQ(0u, host.Wait());
}

TEST(CplMain, OwnerPageKeepsNameAndNotes) {
    wt::Program host;
    ASSERT_TRUE(wt::Start(kHost, L"cplmain.cpl,2,0", &host));
    HWND page = WaitPage(host, L"Owner Information");
    ASSERT_NE(nullptr, page);
    TapControl(page, 301);
    // The tap before this puts the focus in the name field. The keys are sent without Shift, so
    // the letters arrive in lower case, as "ann".
    for (WORD vk : {'A', 'N', 'N'})
        wt::RealKey(vk);
    SendDlgItemMessageW(page, 304, WM_SETTEXT, 0, (LPARAM)L"Reward if found\r\nCall home");
    TapControl(page, IDOK);
    EXPECT_EQ(0u, host.Wait());
    std::wstring name, notes;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"ControlPanel\\Owner", L"Name", &name));
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"ControlPanel\\Owner", L"Notes", &notes));
    EXPECT_EQ(L"ann", name);
    EXPECT_EQ(L"Reward if found\r\nCall home", notes);
    // Opened again, the page shows what was kept.
    wt::Program again;
    // A new host process can only show the values if they were stored, not merely held by the
    // first page.
    ASSERT_TRUE(wt::Start(kHost, L"cplmain.cpl,2,0", &again));
    page = WaitPage(again, L"Owner Information");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"ann", wt::WindowText(GetDlgItem(page, 301)));
    EXPECT_EQ(L"Reward if found\r\nCall home", wt::WindowText(GetDlgItem(page, 304)));
    wt::Screenshot(L"C:\\owner.bmp");
    TapControl(page, IDCANCEL);
    EXPECT_EQ(0u, again.Wait());
}

TEST(CplMain, ClockPageShowsTheDeviceClock) {
    wt::Program host;
    ASSERT_TRUE(wt::Start(kHost, L"cplmain.cpl,16,0", &host));
    HWND page = WaitPage(host, L"Clock");
    ASSERT_NE(nullptr, page);
    // Only the label is looked for, because the zone after it depends on the device.
    EXPECT_NE(std::wstring::npos, wt::WindowText(GetDlgItem(page, 403)).find(L"Time zone:"));
    EXPECT_NE(nullptr, GetDlgItem(page, 401));
    TapControl(page, IDOK);
    EXPECT_EQ(0u, host.Wait());
}

} // namespace
