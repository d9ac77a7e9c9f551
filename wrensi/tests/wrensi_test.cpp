// The information applet in a device: opened through the control-panel host, its pages read
// back from their two texts, its tabs and check boxes tapped, its records, the battery
// watch's shortcut and process checked after it closed.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include "stubrecord.h"
#include "storagecard.h"
#include "paintnow.h"
#include "helprequest.h"
#include <commctrl.h>
#include <cpl.h>
#include <winternl.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace stubtest;
// This key is used under HKEY_CURRENT_USER; kDeviceKey below is used under HKEY_LOCAL_MACHINE,
// where the tests set the simulated device's figures.
const wchar_t kAppletKey[] = L"Software\\Quillmoor\\SysInfo";
const wchar_t kDeviceKey[] = L"Software\\WrenDevice";
const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kWatch[] = L"C:\\Windows\\Voltmind.exe";
const wchar_t kShortcut[] = L"C:\\Windows\\StartUp\\Voltmind.lnk";
// In milliseconds, the unit of the stub record's used time.
const uint32_t kHour = 3600000;

// The values are the tab control's zero-based indexes and also what the record stores as its tab,
// so their order has to follow the tabs.
enum { kSystem, kProcessor, kMemory, kBattery, kMarlin };

// The lines of a page text; a line end after the last line opens no further line.
std::vector<std::wstring> Lines(const std::wstring &text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L"\r\n", start);
        // For the last line npos is passed on as the count, which takes the rest of the text.
        lines.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
        // A text that ends in a line end stops here, so "a\r\n" is one line. An empty text has
        // already given one empty line above.
        if (start == text.size())
            return lines;
    }
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[2048] = L"";
    GetDlgItemTextW(dialog, id, text, 2048);
    return text;
}

// Checks pred about every 50 ms and pumps messages in between, so the test's own windows stay
// responsive. The unsigned difference of tick counts stays right when the counter wraps.
template <typename Pred> bool WaitFor(Pred pred, DWORD ms = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
        if (pred())
            return true;
        wt::Pump(50);
    }
    // A last look after the time is up catches a change that came during the final wait.
    return pred();
}

// The applet record: flags2, rated life, idle minutes, tab.
void WriteRecord(uint16_t flags2, int16_t life, int16_t idle, int16_t tab) {
    // Five 16-bit words in the order of SiRecord, 10 bytes in all; the first word, flags, stays 0.
    int16_t r[5] = {0, (int16_t)flags2, life, idle, tab};
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kAppletKey, L"riRegInfo", REG_BINARY, r, sizeof(r)));
}

// Returns the raw bytes, from which the tests take words by byte offset: 2 for flags2, 4 for the
// life, 6 for the idle minutes, 8 for the tab.
std::string ReadRecord() {
    std::string bytes;
    wt::RegReadBytes(HKEY_CURRENT_USER, kAppletKey, L"riRegInfo", &bytes);
    return bytes;
}

// A top-level window of the process with that title, once shown.
HWND WaitShownWindow(DWORD pid, const wchar_t *title, DWORD ms = 10000) {
    HWND found = NULL;
    WaitFor(
        [&] {
            found = wt::FindProcessWindow(pid, NULL, title);
            return found && IsWindowVisible(found);
        },
        ms);
    // The window is tested again because WaitFor may have ended by time-out with a window found
    // but still hidden.
    return found && IsWindowVisible(found) ? found : NULL;
}

// The command line another process was started with.
std::wstring CommandLineOf(DWORD pid) {
    // The function is looked up in ntdll at run time, so the test needs no import library for it.
    typedef NTSTATUS(WINAPI * QueryProc)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    QueryProc query = (QueryProc)(void *)GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                                        "NtQueryInformationProcess");
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    std::wstring line;
    PROCESS_BASIC_INFORMATION info = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS params = {};
    // Follows the chain from the process information to its PEB, from there to the parameters and
    // then to the text. The pointers are addresses in the other process, so each step copies a
    // block over before the next pointer can be used. The first failure ends the chain and leaves
    // the line empty.
    if (process && query &&
        query(process, ProcessBasicInformation, &info, sizeof(info), NULL) == 0 &&
        ReadProcessMemory(process, info.PebBaseAddress, &peb, sizeof(peb), NULL) &&
        ReadProcessMemory(process, peb.ProcessParameters, &params, sizeof(params), NULL)) {
        // Length counts bytes, not characters, and leaves out a closing NUL.
        line.resize(params.CommandLine.Length / sizeof(wchar_t));
        ReadProcessMemory(process, params.CommandLine.Buffer, &line[0], params.CommandLine.Length,
                          NULL);
    }
    if (process)
        CloseHandle(process);
    return line;
}

class WrensiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteSettings();
        wt::SetBattery(0, 1, 80, 7200, 28800);
    }
    void TearDown() override {
        if (host.Running())
            host.Kill();
    }
    HWND Open() {
        EXPECT_TRUE(wt::Start(kHost, L"wrensi.cpl", &host));
        dialog = WaitShownWindow(host.pi.dwProcessId, L"System Information");
        EXPECT_NE(nullptr, dialog);
        if (!dialog)
            return NULL;
        EXPECT_EQ(L"Dialog", wt::ClassName(dialog));
        EXPECT_TRUE(WaitFor([&] { return !ItemText(dialog, 2131).empty(); }));
        return dialog;
    }
    // Closes with Done; the host ends once the applet has done its closing.
    void Done() {
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0u, host.Wait(15000));
    }
    // A real tap on the caption's close box (the Done of the dialog): the point of the caption,
    // from the right, that the dialog answers as one.
    void TapCloseBox() {
        RECT r;
        GetWindowRect(dialog, &r);
        POINT at = {-1, -1};
        int y = r.top + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        for (int x = r.right - 1; x > r.left && at.x < 0; x--)
            if (SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                at = {x - GetSystemMetrics(SM_CXSIZE) / 3, y};
        ASSERT_GE(at.x, 0) << "no close box on the caption";
        ASSERT_EQ(dialog, WindowFromPoint(at));
        wt::RealTap(at.x, at.y);
    }
    HWND Tabs() { return GetDlgItem(dialog, 2128); }
    int CurrentTab() { return (int)SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0); }
    // A real tap on the tab's header.
    void TapTab(int tab) {
        wt::RemoteBuffer buf(Tabs(), sizeof(RECT));
        SendMessageW(Tabs(), TCM_GETITEMRECT, tab, (LPARAM)buf.address);
        RECT r = {};
        buf.Read(&r, sizeof(r));
        MapWindowPoints(Tabs(), NULL, (POINT *)&r, 2);
        ASSERT_TRUE(wt::RealTapOn(Tabs(), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        ASSERT_TRUE(WaitFor([&] { return CurrentTab() == tab; })) << "tab " << tab;
    }
    void TapControl(int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        ASSERT_TRUE(wt::RealTapOn(GetDlgItem(dialog, id), r.left + 6, (r.top + r.bottom) / 2));
    }
    // Enable tapped, and the notice it brings the first time closed.
    void TapEnable() {
        TapControl(1129);
        HWND told = WaitShownWindow(host.pi.dwProcessId, L"FYI");
        ASSERT_NE(nullptr, told);
        PostMessageW(told, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(wt::WaitWindowGone(told));
    }
    std::vector<std::wstring> Labels() { return Lines(ItemText(dialog, 2131)); }
    std::vector<std::wstring> Values() { return Lines(ItemText(dialog, 2132)); }
    // A picture of the dialog once it has painted.
    void Shot(const wchar_t *name) {
        painttest::PaintNow(host.pi.dwProcessId);
        wt::Screenshot(std::wstring(L"C:\\") + name + L".bmp");
    }
    wt::Program host;
    HWND dialog = NULL;
};

} // namespace

TEST(WrensiApplet, AnswersTheControlPanelHost) {
    // The applet is loaded into the test's own process and called directly, without the host, in
    // the order of the control-panel protocol: init, count, inquiry, stop, exit. The library is
    // freed after the exit call.
    HMODULE applet = LoadLibraryW(L"C:\\Windows\\wrensi.cpl");
    ASSERT_NE(nullptr, applet);
    APPLET_PROC proc = (APPLET_PROC)(void *)GetProcAddress(applet, "CPlApplet");
    ASSERT_NE(nullptr, proc);
    EXPECT_EQ(1, proc(NULL, CPL_INIT, 0, 0));
    EXPECT_EQ(1, proc(NULL, CPL_GETCOUNT, 0, 0));
    NEWCPLINFOW info;
    // The fill makes sure that the zeros expected below were written by the applet and were not
    // there before.
    memset(&info, 0xCC, sizeof(info));
    EXPECT_EQ(0, proc(NULL, CPL_NEWINQUIRE, 0, (LPARAM)&info));
    // Five fields of 4 bytes and 224 wide characters of 2 bytes make 468, which holds for a 32-bit
    // build.
    EXPECT_EQ(468u, sizeof(info));
    EXPECT_EQ(468u, info.dwSize);
    EXPECT_EQ(0u, info.dwFlags);
    EXPECT_EQ(0u, info.dwHelpContext);
    EXPECT_EQ(120, info.lData);
    EXPECT_NE(nullptr, info.hIcon);
    EXPECT_STREQ(L"SysInfo", info.szName);
    EXPECT_STREQ(L"System Information", info.szInfo);
    // The last argument hands back the lData value that the inquiry returned.
    EXPECT_EQ(0, proc(NULL, CPL_STOP, 0, 120));
    EXPECT_EQ(0, proc(NULL, CPL_EXIT, 0, 0));
    FreeLibrary(applet);
}

// The System and Processor pages: the device's names, version and processor as the
// platform reports them, each value on its label's line.
TEST_F(WrensiTest, SystemAndProcessorPagesShowThePlatformsFigures) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, kDeviceKey, L"OEMInfo", L"Test Unit 7"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, kDeviceKey, L"PlatformType", L"Palm PC"));
    // Stored in seconds and shown in minutes: 420 appears as "7" in the idle edit.
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, kDeviceKey, L"BatteryIdleTimeout", 420));
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(kSystem, CurrentTab());
    std::vector<std::wstring> labels = Labels(), values = Values();
    std::vector<std::wstring> expectedLabels = {
        L"", L"Idle Time:",  L"",       L"",       L"OEM Info:", L"Platform Type:",
        L"", L"OS Version:", L"Major:", L"Minor:", L"Build:",    L"Platform ID:"};
    EXPECT_EQ(expectedLabels, labels);
    // The line beside "Idle Time:" is empty because its figure stands in the edit 2110.
    std::vector<std::wstring> expectedValues = {L"", L"", L"",  L"",  L"Test Unit 7", L"Palm PC",
                                                L"", L"", L"3", L"0", L"126",         L"Win32 CE"};
    EXPECT_EQ(expectedValues, values);
    EXPECT_EQ(L"7", ItemText(dialog, 2110));
    // The controls change with the page: the idle edit belongs to this one, the hours edit 2133 to
    // the Battery page.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 2110)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 2133)));
    Shot(L"wrensi-system");

    TapTab(kProcessor);
    // The texts are read again because the vectors hold copies of the page before.
    values = Values();
    ASSERT_EQ(11u, values.size());
    EXPECT_EQ(L"Proc Arch:", Labels()[4]);
    EXPECT_EQ(L"StrongARM", values[4]);
    EXPECT_EQ(L"4,096", values[5]);
    EXPECT_EQ(L"1", values[6]);
    EXPECT_EQ(L"2577", values[7]);
    EXPECT_EQ(L"65,536", values[8]);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 2110)));
    Shot(L"wrensi-processor");
    Done();
}

TEST_F(WrensiTest, ProcessorArchitectureNames) {
    const struct {
        DWORD architecture;
        const wchar_t *name;
    } cases[] = {{1, L"Mips"}, {4, L"SHx"}, {0, L"Unknown!"}};
    // The stored tab opens the applet directly on the Processor page, so no tap is needed.
    WriteRecord(0, 8, 120, kProcessor);
    for (const auto &c : cases) {
        // Each architecture is set before a fresh opening; 0 is a number without a name of its own
        // and gives "Unknown!".
        ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, std::wstring(kDeviceKey) + L"\\Processor",
                                      L"Architecture", c.architecture));
        ASSERT_NE(nullptr, Open());
        ASSERT_EQ(kProcessor, CurrentTab());
        EXPECT_EQ(c.name, Values()[4]);
        Done();
    }
}

// The Memory page: the device's memory and object store, the storage card found by its
// volume and stored; figures follow the device every second.
TEST_F(WrensiTest, MemoryPageShowsMemoryStoreAndCard) {
    std::wstring memoryKey = std::wstring(kDeviceKey) + L"\\Memory";
    std::wstring storageKey = std::wstring(kDeviceKey) + L"\\Storage";
    // With 8388608 of 33554432 bytes free, 25165824 are in use, which is the 75 percent expected
    // on the first figure line.
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, memoryKey, L"TotalPhys", 33554432));
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, memoryKey, L"AvailPhys", 8388608));
    // The used part of the store is the difference, 20000000 - 1234567 = 18765433.
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, storageKey, L"ObjectStoreTotal", 20000000));
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, storageKey, L"ObjectStoreFree", 1234567));
    cardtest::StorageCard card;
    // The card has to exist before the applet opens, as the test expects it on the page at once.
    // Its destructor takes it away when the test ends, also after a failed assertion.
    ASSERT_TRUE(card.Make());
    ULARGE_INTEGER available, total, free;
    // The card's size depends on the host's volume, so the expected total is asked for here
    // instead of being fixed.
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\Storage Card", &available, &total, &free));
    WriteRecord(0, 8, 120, kMemory);
    ASSERT_NE(nullptr, Open());
    std::vector<std::wstring> values = Values();
    ASSERT_EQ(12u, values.size());
    EXPECT_EQ(L"", values[0]);
    EXPECT_EQ(L"75", values[1]);
    EXPECT_EQ(L"33,554,432", values[2]);
    EXPECT_EQ(L"8,388,608", values[3]);
    EXPECT_EQ(L"18,765,433", values[5]);
    EXPECT_EQ(L"1,234,567", values[6]);
    EXPECT_EQ(L"20,000,000", values[7]);
    std::wstring cardTotal = values[11];
    cardTotal.erase(std::remove(cardTotal.begin(), cardTotal.end(), L','), cardTotal.end());
    // The commas are stripped and the total is cut to 32 bits, so a larger volume is compared by
    // its low 32 bits.
    EXPECT_EQ(std::to_wstring((uint32_t)total.QuadPart), cardTotal);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1126)));
    std::wstring stored;
    // The folder found is also stored in the suite's key, as a path without a drive letter.
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szStorageCard", &stored));
    EXPECT_EQ(L"\\Storage Card", stored);
    Shot(L"wrensi-memory");
    // Changed while the page is open: the new figure has to appear without a tap. Half of the
    // memory is then free, which gives 50 percent.
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, memoryKey, L"AvailPhys", 16777216));
    EXPECT_TRUE(WaitFor([&] { return Values()[3] == L"16,777,216"; }, 5000));
    EXPECT_EQ(L"50", Values()[1]);
    // Compact gives memory back and leaves the page as it was.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1126, BN_CLICKED), 0);
    EXPECT_EQ(L"16,777,216", Values()[3]);
    Done();
}

TEST_F(WrensiTest, WithoutACardTheMemoryPageSaysNoneFound) {
    WriteRecord(0, 8, 120, kMemory);
    ASSERT_NE(nullptr, Open());
    std::vector<std::wstring> values = Values();
    // The page keeps its 12 lines without a card; the two words take the places of figures and the
    // total stays empty.
    ASSERT_EQ(12u, values.size());
    EXPECT_EQ(L"None", values[9]);
    EXPECT_EQ(L"Found", values[10]);
    EXPECT_EQ(L"", values[11]);
    Done();
}

// The Battery page with the watch off: zeros; the power status of the simulated battery.
TEST_F(WrensiTest, BatteryPageWithTheWatchOffShowsZeros) {
    // Five hours are on record but the enable flag is not set, so the zeros below come from the
    // flag and not from an empty record.
    WriteStub(5 * kHour, 0);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    std::vector<std::wstring> expectedLabels = {L"Used %:",     L"Used Time:", L"Available Time:",
                                                L"Total Time:", L"AC Time:",   L"",
                                                L"AC Status:",  L"Bat Cond:",  L"Back Cond:"};
    EXPECT_EQ(expectedLabels, Labels());
    // With the watch off the times have three parts, "0:00:00"; with it on a day count stands in
    // front, as in "0:2:00:00".
    std::vector<std::wstring> expectedValues = {L"0", L"0:00:00", L"0:00:00", L"",    L"0:00:00",
                                                L"",  L"Offline", L"High",    L"High"};
    EXPECT_EQ(expectedValues, Values());
    EXPECT_EQ(L"8", ItemText(dialog, 2133));
    EXPECT_EQ(L"1.0", ItemText(dialog, 2090));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1129));
    for (int id : {1123, 2133, 1128, 1129, 1130, 1131, 1132, 1133, 2090})
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
    // The control 1124 stays hidden here, although it belongs to the same group of numbers as the
    // Battery page's other controls.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1124)));
    Shot(L"wrensi-battery-off");
    Done();
}

// With the watch on: the used share of the rated life and the times; Show adds the life
// details of the simulated battery; a used time beyond the rated life leaves nothing.
TEST_F(WrensiTest, BatteryPageWithTheWatchOnShowsTheAccounts) {
    // 2000 units are 8 hours, so 2 hours are 25 percent. In the last row 50 units are 720000 ms,
    // and 93661000 ms used make 13008 percent; the same time reads as 1 day, 2 hours, 1 minute and
    // 1 second.
    const struct {
        uint32_t used;
        int16_t life;
        uint16_t flags;
        const wchar_t *percent, *usedText, *available;
    } cases[] = {
        {2 * kHour, 2000, STUB_FLAG_ENABLED, L"25", L"0:2:00:00", L"0:6:00:00"},
        {10 * kHour, 8, STUB_FLAG_ENABLED, L"125", L"0:10:00:00", L"0:0:00:00"},
        {26 * kHour + 61000, 50, STUB_FLAG_ENABLED | STUB_FLAG_SHOW, L"13008", L"1:2:01:01",
         L"0:0:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.usedText);
        WriteStub(c.used, c.flags);
        WriteRecord(0, c.life, 120, kBattery);
        ASSERT_NE(nullptr, Open());
        std::vector<std::wstring> values = Values();
        // At least nine lines, not exactly nine, because Show makes the page longer.
        ASSERT_GE(values.size(), 9u);
        EXPECT_EQ(c.percent, values[0]);
        EXPECT_EQ(c.usedText, values[1]);
        EXPECT_EQ(c.available, values[2]);
        EXPECT_EQ(L"", values[3]);
        EXPECT_EQ(L"0:00:00", values[4]);
        if (c.flags & STUB_FLAG_SHOW) {
            // The first five lines are the same in both forms of the page; from index 5 on Show
            // has its own list, so that part is compared as a whole.
            std::vector<std::wstring> tail(values.begin() + 5, values.end());
            std::vector<std::wstring> expected = {L"Offline", L"High",    L"80",
                                                  L"7,200",   L"28,800",  L"High",
                                                  L"100",     L"Unknown", L"Unknown"};
            EXPECT_EQ(expected, tail);
            EXPECT_EQ(L"Bat Life Rem:", Labels()[8]);
            EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1131));
            Shot(L"wrensi-battery-show");
        }
        // Closing inside the loop lets the next row start a new host that reads its own records.
        Done();
    }
}

// Plugged in and charging: the AC time counts from the connection the watch noted, and the
// label says it is charge time.
TEST_F(WrensiTest, ChargingShowsTheChargeTime) {
    wt::SetBattery(1, 8, 40);
    StubInfo s = {};
    s.flags = STUB_FLAG_ENABLED | STUB_FLAG_CHARGING;
    s.acLine = 1;
    s.rechargeFactor = 10;
    SYSTEMTIME now;
    FILETIME time;
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &time);
    ULONGLONG at = ((ULONGLONG)time.dwHighDateTime << 32 | time.dwLowDateTime) -
                   (ULONGLONG)(3 * 3600 + 25 * 60) * 10000000;
    s.powerConnected.low = (uint32_t)at;
    s.powerConnected.high = (uint32_t)(at >> 32);
    WriteStubLocked(s);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(L"Charge Time:", Labels()[4]);
    std::wstring since = Values()[4];
    EXPECT_EQ(0u, since.find(L"3:25:")) << since;
    EXPECT_EQ(L"Online", Values()[6]);
    EXPECT_EQ(L"Charging", Values()[7]);
    Done();
}

// "Used Time:" asks first; Yes resets the watch's used time.
TEST_F(WrensiTest, UsedTimeResetsAfterAsking) {
    // A used time well above zero makes the reset visible on the page and in the record.
    WriteStub(3 * kHour, STUB_FLAG_ENABLED);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(L"0:3:00:00", Values()[1]);
    TapControl(1123);
    HWND ask = WaitShownWindow(host.pi.dwProcessId, L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    Shot(L"wrensi-reset");
    // The answer is posted to the question's own window, like a press on its Yes button.
    PostMessageW(ask, WM_COMMAND, IDYES, 0);
    // The page is awaited before the record is read, since the reset happens in the host's
    // process.
    ASSERT_TRUE(WaitFor([&] { return Values()[1] == L"0:0:00:00"; }));
    EXPECT_EQ(0u, ReadStub().batteryTimeMs);
    // The record is shared with the capture counter, which the reset has to leave as it was.
    EXPECT_EQ(kCaptureNumber, ReadStub().captureNumber);
    Done();
}

// The suite's page: handle counts, the folders of the suite key, the older stub program.
TEST_F(WrensiTest, MarlinPageShowsTheSuitesFolders) {
    // One folder is stored, but the page shows it on two lines: its parent at index 9 and the last
    // part, "\Programs", at index 11.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szStartProgs",
                                   L"\\Windows\\Start Menu\\Programs"));
    // The file is nothing but the letter x, so its contents name no version; at 54272 bytes it
    // passes as current, while the five bytes written further down count as old.
    std::string stub(54272, 'x');
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\WrenStub.exe", stub));
    WriteRecord(0, 8, 120, kMarlin);
    ASSERT_NE(nullptr, Open());
    std::vector<std::wstring> values = Values();
    ASSERT_EQ(13u, values.size());
    // These six lines pair a count with an earlier one, and both are 0 here.
    for (int i = 2; i < 8; i++)
        EXPECT_EQ(L"0, was 0", values[i]) << i;
    EXPECT_EQ(L"", values[8]);
    EXPECT_EQ(L"\\Windows\\Start Menu", values[9]);
    EXPECT_EQ(L"\\Windows\\StartUp", values[10]);
    EXPECT_EQ(L"\\Programs", values[11]);
    EXPECT_EQ(L"Version is OK!", values[12]);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1125)));
    Shot(L"wrensi-marlin");
    Done();
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\WrenStub.exe", "short"));
    // No record is written again: the applet returns to this page by the tab it stored at the
    // close before.
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(L"Old Version!", Values()[12]);
    Done();
}

// The tab shown last comes back at the next opening.
TEST_F(WrensiTest, TheLastTabComesBack) {
    ASSERT_NE(nullptr, Open());
    // Two taps, so that the stored tab must be the last one and not the first one changed to.
    TapTab(kMarlin);
    TapTab(kBattery);
    Done();
    // The tab is the word at byte 8 of the record, and 3 is the Battery page.
    EXPECT_EQ(3, wt::Word(ReadRecord(), 8));
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(kBattery, CurrentTab());
    EXPECT_EQ(L"Used %:", Labels()[0]);
    Done();
}

// A help request opens the topic of the tab shown: the first tab's topic is 25.
TEST_F(WrensiTest, HelpOpensTheTopicOfTheTabShown) {
    WriteRecord(0, 8, 120, kMemory);
    ASSERT_NE(nullptr, Open());
    const struct {
        int tab;
        const wchar_t *request;
    } cases[] = {{kMemory, L"Marlin.htm#Marlin77.htp"},
                 {kSystem, L"Marlin.htm#Marlin75.htp"},
                 {kBattery, L"Marlin.htm#Marlin78.htp"},
                 {kMarlin, L"Marlin.htm#Marlin79.htp"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        if (CurrentTab() != c.tab)
            TapTab(c.tab);
        DWORD before = helptest::Requests();
        HELPINFO info = {};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = dialog;
        SendMessageW(dialog, WM_HELP, 0, (LPARAM)&info);
        EXPECT_EQ(c.request, helptest::RequestAfter(before, c.request));
        // The viewer is closed as a user would before going back to the sheet: one that comes
        // up after the next tab's tap was aimed would take the tap.
        HWND viewer = NULL;
        wt::WaitUntil(
            [&] { return (viewer = FindWindowW(L"PegHelp", NULL)) && IsWindowVisible(viewer); });
        if (viewer) {
            PostMessageW(viewer, WM_CLOSE, 0, 0);
            EXPECT_TRUE(wt::WaitWindowGone(viewer));
        }
    }
    Done();
}

// Hours, idle time-out and recharge factor typed in are stored at the close.
TEST_F(WrensiTest, TypedFiguresAreStoredAtTheClose) {
    // In the first row "8" becomes 2000 units and 5 minutes become 300 seconds. "0.1" hours is 25
    // units and is raised to 50. Edits that are empty or hold no number change nothing: the life
    // stays 8, the minutes 120, the factor 10 and the time-out 180. "500" and "99999" end at
    // 32767. A typed 0 is a valid recharge factor, unlike a typed life of 0.
    const struct {
        const wchar_t *hours, *idle, *recharge;
        int16_t life, minutes, factor;
        DWORD seconds;
        const wchar_t *hoursShown;
    } cases[] = {
        {L"8", L"5", L"2.5", 2000, 5, 25, 300, L"8.0"},
        {L"0.1", L"", L"0", 50, 120, 0, 180, L"0.2"},
        {L"", L"45", L"", 8, 45, 10, 2700, L"8"},
        {L"500", L"abc", L"99999", 32767, 120, 32767, 180, L"131.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hours);
        WriteStub(0, 0);
        WriteRecord(0, 8, 120, kBattery);
        // Set anew for each row, because an accepted idle time in the row before has changed it.
        ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, kDeviceKey, L"BatteryIdleTimeout", 180));
        ASSERT_NE(nullptr, Open());
        // The edits are filled while the dialog is open, but their figures are checked after Done
        // because they are stored at the close.
        SetDlgItemTextW(dialog, 2133, c.hours);
        SetDlgItemTextW(dialog, 2110, c.idle);
        SetDlgItemTextW(dialog, 2090, c.recharge);
        Done();
        std::string r = ReadRecord();
        ASSERT_EQ(10u, r.size());
        EXPECT_EQ(c.life, (int16_t)wt::Word(r, 4));
        EXPECT_EQ(c.minutes, (int16_t)wt::Word(r, 6));
        EXPECT_EQ(c.factor, ReadStub().rechargeFactor);
        DWORD seconds = 0;
        EXPECT_TRUE(
            wt::RegReadDword(HKEY_LOCAL_MACHINE, kDeviceKey, L"BatteryIdleTimeout", &seconds));
        EXPECT_EQ(c.seconds, seconds);
        // The second opening shows the stored unit: a typed 8 comes back as "8.0" from 2000 units,
        // an untouched 8 as "8" from whole hours.
        ASSERT_NE(nullptr, Open());
        EXPECT_EQ(c.hoursShown, ItemText(dialog, 2133));
        Done();
    }
}

// Enable switched on: the notice once, then at the close the StartUp shortcut with exactly
// its bytes, a fresh stub record that keeps others' fields, and the watch started with "/b".
TEST_F(WrensiTest, EnablingWritesTheShortcutAndStartsTheWatch) {
    WriteStub(4 * kHour, STUB_FLAG_NOTIFY);
    WriteRecord(0x0008, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    ASSERT_NO_FATAL_FAILURE(TapEnable());
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1129));
    Done();
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(kShortcut, &bytes));
    EXPECT_EQ("23#\"\\Windows\\Voltmind.exe\"", bytes);
    HWND watch = wt::WaitForWindow(L"MrlVoltmind", L"Wren Voltmind");
    ASSERT_NE(nullptr, watch);
    DWORD pid = 0;
    GetWindowThreadProcessId(watch, &pid);
    std::wstring line = CommandLineOf(pid);
    EXPECT_NE(std::wstring::npos, line.find(L"Voltmind.exe")) << line;
    EXPECT_EQ(L"/b", line.substr(line.size() >= 2 ? line.size() - 2 : 0)) << line;
    StubInfo s = ReadStub();
    EXPECT_EQ(STUB_FLAG_ENABLED | STUB_FLAG_NOTIFY, s.flags & 0x1F);
    EXPECT_EQ(kCaptureNumber, s.captureNumber);
    EXPECT_LT(s.batteryTimeMs, 60000u);
    PostMessageW(watch, WM_CLOSE, 0, 0);
}

// Enable switched off: the shortcut deleted and the watch closed before the applet is gone;
// with the record's keep bit both stay. The record's bit 3 is cleared either way.
TEST_F(WrensiTest, DisablingDeletesTheShortcutAndClosesTheWatch) {
    const struct {
        uint16_t flags2;
        bool kept;
    } cases[] = {{0x0008, false}, {0x000C, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags2);
        WriteStub(0, STUB_FLAG_ENABLED);
        WriteRecord(c.flags2, 8, 120, kBattery);
        ASSERT_TRUE(wt::WriteFileBytes(kShortcut, "23#\"\\Windows\\Voltmind.exe\""));
        wt::Program watch;
        if (!FindWindowW(L"MrlVoltmind", L"Wren Voltmind")) {
            ASSERT_TRUE(wt::Start(kWatch, L"", &watch));
            ASSERT_NE(nullptr, wt::WaitForWindow(L"MrlVoltmind", L"Wren Voltmind"));
        }
        ASSERT_NE(nullptr, Open());
        ASSERT_NO_FATAL_FAILURE(TapEnable());
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1129));
        Done();
        EXPECT_EQ(c.kept, wt::FileExists(kShortcut));
        EXPECT_EQ(c.kept, FindWindowW(L"MrlVoltmind", L"Wren Voltmind") != NULL);
        EXPECT_EQ(0, ReadStub().flags & STUB_FLAG_ENABLED);
        EXPECT_EQ(c.flags2 & ~0x0008, wt::Word(ReadRecord(), 2));
    }
    HWND left = FindWindowW(L"MrlVoltmind", L"Wren Voltmind");
    if (left)
        PostMessageW(left, WM_CLOSE, 0, 0);
}

// The window of a watch that answers a close request by staying; it counts the requests.
int g_closeRequests = 0;
LRESULT CALLBACK StubbornWatchProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CLOSE) {
        g_closeRequests++;
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// A watch that does not close when asked is left running: the applet asks once, waits its
// while and closes all the same.
TEST_F(WrensiTest, AWatchThatDoesNotCloseIsLeftAndTheAppletGoesOn) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StubbornWatchProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"MrlVoltmind";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND stubborn = CreateWindowW(L"MrlVoltmind", L"Wren Voltmind", WS_BORDER, 0, 0, 1, 1, NULL,
                                  NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, stubborn);
    WriteStub(0, STUB_FLAG_ENABLED);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_TRUE(wt::WriteFileBytes(kShortcut, "23#\"\\Windows\\Voltmind.exe\""));
    ASSERT_NE(nullptr, Open());
    ASSERT_NO_FATAL_FAILURE(TapEnable());
    Done();
    EXPECT_EQ(1, g_closeRequests);
    EXPECT_TRUE(IsWindow(stubborn));
    EXPECT_FALSE(wt::FileExists(kShortcut));
    EXPECT_EQ(0, ReadStub().flags & STUB_FLAG_ENABLED);
    DestroyWindow(stubborn);
}

// A watch whose close handler never returns does not hold the applet: Done ends after the
// applet's own bounded wait (about 3.5 seconds), with the records stored.
TEST_F(WrensiTest, AWatchThatHangsOverItsCloseDoesNotHoldDone) {
    wt::Program hung;
    ASSERT_TRUE(wt::Start(L"C:\\Tests\\taskwindow.exe",
                          L"hung class=MrlVoltmind \"title=Wren Voltmind\"", &hung));
    HWND watch = wt::WaitForWindow(L"MrlVoltmind", L"Wren Voltmind");
    ASSERT_NE(nullptr, watch);
    WriteStub(0, STUB_FLAG_ENABLED);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    ASSERT_NO_FATAL_FAILURE(TapEnable());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // The applet's bound and a generous margin.
    EXPECT_EQ(0u, host.Wait(12000));
    EXPECT_EQ(0, ReadStub().flags & STUB_FLAG_ENABLED);
    EXPECT_EQ(10u, ReadRecord().size());
    EXPECT_TRUE(hung.Running());
    hung.Kill();
}

// With the platform's task bar across the top, the applet opens below it: its close box (its
// Done) can be tapped with the stylus.
TEST_F(WrensiTest, TheCloseBoxCanBeTappedWithTheTaskBarRunning) {
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND barWindow = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_NE(nullptr, barWindow);
    RECT barRect, r;
    GetWindowRect(barWindow, &barRect);
    ASSERT_NE(nullptr, Open());
    GetWindowRect(dialog, &r);
    EXPECT_GE(r.top, barRect.bottom);
    Shot(L"wrensi-taskbar");
    ASSERT_NO_FATAL_FAILURE(TapCloseBox());
    EXPECT_EQ(0u, host.Wait(15000));
    bar.Kill();
}

// While another program holds the stub record's lock, Done tells the user, after one bounded
// wait, that the changes could not be stored, and the dialog stays. Done again, once the lock
// is free, stores the check boxes and the recharge factor together; Cancel instead leaves the
// record as it was.
TEST_F(WrensiTest, DoneWhileTheStubRecordIsHeldTellsAndStaysOpen) {
    const struct {
        const char *name;
        int retry; // Done again after the lock is free; else Cancel while it is held
    } cases[] = {{"done again", 1}, {"cancel", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteStub(0, STUB_FLAG_ENABLED);
        WriteRecord(0, 8, 120, kBattery);
        ASSERT_NE(nullptr, Open());
        ASSERT_NO_FATAL_FAILURE(TapEnable());
        SetDlgItemTextW(dialog, 2090, L"2.5");
        HANDLE lock = CreateMutexW(NULL, FALSE, STUB_LOCK_NAME);
        ASSERT_NE(nullptr, lock);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(lock, 10000));
        ASSERT_NO_FATAL_FAILURE(TapCloseBox());
        // One wait of the lock's bound (10 s), not one for each field.
        HWND sorry = WaitShownWindow(host.pi.dwProcessId, L"I'm Sorry.", 16000);
        ASSERT_NE(nullptr, sorry);
        Shot(L"wrensi-stub-held");
        EXPECT_NE(std::wstring::npos,
                  wt::WindowText(GetDlgItem(sorry, 0xFFFF)).find(L"could not be stored"));
        PostMessageW(sorry, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(wt::WaitWindowGone(sorry));
        EXPECT_TRUE(host.Running());
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1129));
        EXPECT_EQ(STUB_FLAG_ENABLED, ReadStub().flags & STUB_FLAG_ENABLED);
        if (c.retry) {
            ReleaseMutex(lock);
            ASSERT_NO_FATAL_FAILURE(TapCloseBox());
            EXPECT_EQ(0u, host.Wait(15000));
            EXPECT_EQ(0, ReadStub().flags & STUB_FLAG_ENABLED);
            EXPECT_EQ(25, ReadStub().rechargeFactor);
        } else {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            EXPECT_EQ(0u, host.Wait(5000));
            ReleaseMutex(lock);
            EXPECT_EQ(STUB_FLAG_ENABLED, ReadStub().flags & STUB_FLAG_ENABLED);
            EXPECT_EQ(10, ReadStub().rechargeFactor);
        }
        EXPECT_EQ(kCaptureNumber, ReadStub().captureNumber);
        CloseHandle(lock);
        if (host.Running())
            host.Kill();
    }
}

// Show takes effect at once; while the record is held the user is told it was not stored and
// the box goes back to what the record holds.
TEST_F(WrensiTest, ShowWhileTheStubRecordIsHeldTellsAndGoesBack) {
    WriteStub(0, STUB_FLAG_ENABLED);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    HANDLE lock = CreateMutexW(NULL, FALSE, STUB_LOCK_NAME);
    ASSERT_NE(nullptr, lock);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(lock, 10000));
    TapControl(1131);
    HWND sorry = WaitShownWindow(host.pi.dwProcessId, L"I'm Sorry.", 16000);
    ReleaseMutex(lock);
    CloseHandle(lock);
    ASSERT_NE(nullptr, sorry);
    PostMessageW(sorry, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(sorry));
    EXPECT_TRUE(WaitFor([&] { return IsDlgButtonChecked(dialog, 1131) == BST_UNCHECKED; }));
    EXPECT_EQ(0, ReadStub().flags & STUB_FLAG_SHOW);
    Done();
    EXPECT_EQ(STUB_FLAG_ENABLED, ReadStub().flags & (STUB_FLAG_ENABLED | STUB_FLAG_SHOW));
}

// The whole round: the watch switched on in the applet counts while the simulated battery is
// unplugged, and the Battery page, refreshing itself, shows the time used and what remains.
TEST_F(WrensiTest, TheSwitchedOnWatchCountsWhatTheBatteryPageShows) {
    WriteStub(0, 0);
    WriteRecord(0, 8, 120, kBattery);
    ASSERT_NE(nullptr, Open());
    ASSERT_NO_FATAL_FAILURE(TapEnable());
    Done();
    ASSERT_NE(nullptr, wt::WaitForWindow(L"MrlVoltmind", L"Wren Voltmind"));
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1129));
    ASSERT_TRUE(WaitFor([&] { return Values()[1] != L"0:0:00:00"; }, 40000)) << Values()[1];
    std::vector<std::wstring> values = Values();
    StubInfo s = ReadStub();
    EXPECT_GE(s.batteryTimeMs, 9000u);
    EXPECT_EQ(0u, values[1].find(L"0:0:00:")) << values[1];
    EXPECT_EQ(0u, values[2].find(L"0:7:59:")) << values[2];
    EXPECT_EQ(L"0", values[0]);
    Shot(L"wrensi-counting");
    Done();
    HWND watch = FindWindowW(L"MrlVoltmind", L"Wren Voltmind");
    if (watch)
        PostMessageW(watch, WM_CLOSE, 0, 0);
}
