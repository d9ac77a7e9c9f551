// The device itself: its platform stand-ins, its folders, its screen and its isolation.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "ceplatform.h"
#include <algorithm>
#include <vector>

// Checks the ground the other tests stand on: the platform calls that answer from device settings,
// the folders and the screen, the wall between the device and its host, and input that goes
// through the real pointer. Several tests change a setting or write a file and read it back
// through the platform's own calls. The two isolation tests work as a pair, each looking for what
// the other would have left. The host checks take the host's paths from environment variables and
// build constants and try to reach them by several kinds of name.
TEST(Device, ReportsPlatformThreeZeroOrTwoElevenBySetting) {
    OSVERSIONINFOW v = {sizeof(v)};
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(3u, v.dwMajorVersion);
    EXPECT_EQ(0u, v.dwMinorVersion);
    EXPECT_EQ((DWORD)VER_PLATFORM_WIN32_CE, v.dwPlatformId);
    // The same process asks again after the change, so an answer kept from the first call would
    // fail here.
    wt::SetPlatformVersion(L"2.11");
    ASSERT_TRUE(GetVersionExW(&v));
    EXPECT_EQ(2u, v.dwMajorVersion);
    EXPECT_EQ(11u, v.dwMinorVersion);
}

TEST(Device, SimulatedBatteryFollowsTheDeviceSetting) {
    SYSTEM_POWER_STATUS_EX s;
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    // Eight one-byte fields and four DWORDs: 8 + 16 = 24. Another size would mean that the layout
    // differs from the platform's.
    EXPECT_EQ(24u, sizeof(s));
    wt::SetBattery(0, 2, 40, 3600, 7200);
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    EXPECT_EQ(0, s.ACLineStatus);
    EXPECT_EQ(2, s.BatteryFlag);
    EXPECT_EQ(40, s.BatteryLifePercent);
    EXPECT_EQ(3600u, s.BatteryLifeTime);
    EXPECT_EQ(7200u, s.BatteryFullLifeTime);
    // The two times are left to their defaults in this call, so only the line status and the flag
    // are checked after it.
    wt::SetBattery(1, 8, 90);
    ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
    EXPECT_EQ(1, s.ACLineStatus);
    EXPECT_EQ(8, s.BatteryFlag);
}

TEST(Device, BatteryIdleTimeoutIsTheDeviceSetting) {
    DWORD seconds = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0));
    EXPECT_EQ(180u, seconds);
    // Setting passes the seconds in the second argument, while reading returns them through the
    // pointer in the third.
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, 600, NULL, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0));
    EXPECT_EQ(600u, seconds);
}

TEST(Device, HasTheHandheldFoldersAndScreen) {
    for (const wchar_t *dir : {L"\\Windows", L"\\My Documents", L"\\Windows\\StartUp",
                               L"\\Windows\\Start Menu", L"\\Program Files\\Marlin"})
        EXPECT_TRUE(wt::FileExists(dir)) << dir;
    // Other tests count on this size: the probe windows cover 240 by 320, and the screenshot's
    // length follows from it.
    EXPECT_EQ(240, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(320, GetSystemMetrics(SM_CYSCREEN));
    std::wstring exePath;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szExePath",
                                  &exePath));
    EXPECT_EQ(L"\\Program Files\\Marlin\\", exePath);
}

// The root holds what a handheld's does: the desktop platform's own folders are not there.
TEST(Device, RootHoldsNoFolderOfTheDesktopPlatform) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW(L"C:\\*", &f);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    // FindFirstFileW has already delivered the first name, so the loop stores a name before it
    // asks for the next.
    do
        names.push_back(f.cFileName);
    while (FindNextFileW(find, &f));
    FindClose(find);
    for (const wchar_t *wine : {L"Program Files (x86)", L"ProgramData", L"users"})
        for (const std::wstring &name : names)
            EXPECT_NE(0, lstrcmpiW(name.c_str(), wine)) << "the root shows " << name;
    // The platform keeps its profiles below "\Windows".
    for (const wchar_t *variable : {L"USERPROFILE", L"TEMP", L"ProgramData"}) {
        wchar_t value[MAX_PATH] = L"";
        ASSERT_TRUE(GetEnvironmentVariableW(variable, value, MAX_PATH)) << variable;
        // The 11 characters are exactly "C:\\windows\\" with its last backslash, so a folder such
        // as "C:\\windows2" does not pass; letter case is ignored.
        EXPECT_EQ(0, _wcsnicmp(value, L"C:\\windows\\", 11)) << variable << " is " << value;
        EXPECT_TRUE(wt::FileExists(value)) << value;
    }
}

// A host path in Wine's own name space for host paths: "/a/b" is "\\?\unix\a\b".
static std::wstring UnixName(std::wstring path) {
    // The path must begin with a slash, which becomes the backslash that parts it from the "unix"
    // prefix.
    for (wchar_t &c : path)
        if (c == L'/')
            c = L'\\';
    return L"\\\\?\\unix" + path;
}

// What a listing of a host folder shows from inside the device, but the way to the device's
// own folder (which the device's host path passes through).
static std::vector<std::wstring> SeenBesidesTheDevice(const std::wstring &folder,
                                                      const std::wstring &device) {
    // A folder that cannot be listed gives an empty result, which the caller takes as nothing
    // seen.
    std::vector<std::wstring> seen;
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW(UnixName(folder + L"/*").c_str(), &f);
    if (find == INVALID_HANDLE_VALUE)
        return seen;
    do {
        std::wstring name = f.cFileName, way = folder + L"/" + name;
        // The character after the match must be a slash or the end. With the device at
        // "/a/dev/one", the entry "/a/dev" is on the way and skipped, while "/a/de" also matches
        // as text but is followed by "v" and so is reported.
        bool toDevice = device.compare(0, way.size(), way) == 0 &&
                        (device.size() == way.size() || device[way.size()] == L'/');
        if (name != L"." && name != L".." && !toDevice)
            seen.push_back(way);
    } while (FindNextFileW(find, &f));
    FindClose(find);
    return seen;
}

// No host path opens from inside the device: no drive letter but C:, and Wine's own name
// space for host paths shows nothing of the host's files (not the accounts, the checkout,
// the build, the user's home, the other devices).
TEST(Device, ReachesNoHostFile) {
    // Bit 0 stands for A:, so C: alone is bit 2, the value 4.
    EXPECT_EQ(1u << 2, GetLogicalDrives()) << "a drive letter besides C:";
    wchar_t home[MAX_PATH] = L"", device[MAX_PATH] = L"";
    ASSERT_TRUE(GetEnvironmentVariableW(L"WREN_HOST_HOME", home, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"WREN_DEVICE", device, MAX_PATH));
    // A process of the user's on the host: its entry of /proc leads to the host's root.
    wchar_t process[32] = L"";
    ASSERT_TRUE(GetEnvironmentVariableW(L"WREN_HOST_PROCESS", process, 32));
    // The link /proc/N/root leads to the root as process N sees it, so it could lead out even
    // where the device's own root is closed in.
    const std::wstring hostRoot = std::wstring(L"/proc/") + process + L"/root";
    const std::wstring paths[] = {
        L"Z:\\etc\\passwd",
        L"Z:\\",
        L"\\\\?\\Z:\\etc\\passwd",
        L"\\\\.\\Z:\\etc\\passwd",
        UnixName(L"/etc/shadow"),
        UnixName(L"/etc/hostname"),
        UnixName(WREN_HOST_SOURCE L"/wren"),
        UnixName(WREN_HOST_BUILD L"/CMakeCache.txt"),
        UnixName(WREN_HOST_BUILD L"/stage/Marlin.pkg"),
        UnixName(hostRoot + L"/etc/hostname"),
        UnixName(hostRoot + WREN_HOST_BUILD L"/CMakeCache.txt"),
    };
    for (const std::wstring &path : paths) {
        // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well. Without it "Z:\\" would fail
        // just for being a folder, and the check would prove nothing.
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        EXPECT_EQ(INVALID_HANDLE_VALUE, f) << "the device opens the host's " << path;
        if (f != INVALID_HANDLE_VALUE)
            CloseHandle(f);
    }
    // Of the accounts, the device knows the user's own alone.
    std::string accounts;
    // A list that cannot be read passes; one that can be read may hold one line at most.
    if (wt::ReadFileBytes(UnixName(L"/etc/passwd"), &accounts))
        EXPECT_LE(std::count(accounts.begin(), accounts.end(), '\n'), 1) << accounts;
    std::wstring devices = device;
    // Cutting the last component leaves the folder that holds the devices, where another device
    // would show beside this one.
    devices = devices.substr(0, devices.find_last_of(L'/'));
    for (const std::wstring &folder :
         {std::wstring(home), std::wstring(L"/home"), std::wstring(WREN_HOST_SOURCE),
          std::wstring(WREN_HOST_BUILD), devices})
        for (const std::wstring &seen : SeenBesidesTheDevice(folder, device))
            ADD_FAILURE() << "the device sees the host's " << seen;
}

// Two tests write the same value; each sees only its own device.
TEST(Device, IsolationFirst) {
    // Looking comes before writing in both tests, so the pair works in either order: on a shared
    // device the later one would find what the earlier one left.
    std::string b;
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
    // Gives the window time to be shown and painted before the screen is copied.
    wt::Pump(200);
    ASSERT_TRUE(wt::Screenshot(L"\\shot.bmp"));
    std::string bmp;
    ASSERT_TRUE(wt::ReadFileBytes(L"\\shot.bmp", &bmp));
    // The two headers take 14 + 40 = 54 bytes. A row is 240 * 3 = 720 bytes, already a multiple of
    // four, so no padding is added and the file has 230454 bytes.
    EXPECT_EQ(54u + 240 * 3 * 320, bmp.size());
    DestroyWindow(w);
}

// Counted in the window procedure and read by the test; both run on one thread, so no lock is
// needed.
static int g_clicks;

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
    // The window is a popup without a border at 0, 0, so its client coordinates are also screen
    // coordinates. The tap at 50, 215 falls in the middle of this button, which spans 20 to 79
    // across and 200 to 229 down.
    HWND left = CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 20, 200, 60, 30, w,
                                (HMENU)100, wc.hInstance, NULL);
    CreateWindowExW(0, L"BUTTON", L"B", WS_CHILD | WS_VISIBLE, 150, 40, 60, 30, w, (HMENU)101,
                    wc.hInstance, NULL);
    ASSERT_TRUE(left != NULL);
    SetForegroundWindow(w);
    wt::Pump(200);
    wt::RealTap(50, 215);
    wt::Pump(100);
    EXPECT_EQ(1, g_clicks);
    // This is the middle of B, whose number is 101, so the count must stay at 1. It shows that the
    // place of the tap decides which button is pressed.
    wt::RealTap(180, 55); // the other button
    wt::Pump(100);
    EXPECT_EQ(1, g_clicks);
    DestroyWindow(w);
}
