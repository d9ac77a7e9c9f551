// The battery watch in a device: started on the simulated battery, its accounts read back
// from the stub record, its notice found by its title and closed with its OK button.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include "stubrecord.h"

namespace {

using namespace stubtest;
const wchar_t kWatch[] = L"C:\\Windows\\Voltmind.exe";
const uint32_t kHour = 3600000;
// Ticks come every ten seconds; a state two ticks away is waited for this long.
const DWORD kTwoTicks = 26000;

template <typename Pred> bool WaitFor(Pred pred, DWORD ms) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
        if (pred())
            return true;
        wt::Pump(100);
    }
    return pred();
}

std::wstring NoticeText(HWND notice) {
    wchar_t text[256] = L"";
    GetDlgItemTextW(notice, 2032, text, 256);
    return text;
}

// The notices of the watch: its windows titled "Battery".
std::vector<HWND> Notices(DWORD pid) {
    std::vector<HWND> found;
    for (HWND w : wt::TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w) && wt::WindowText(w) == L"Battery")
            found.push_back(w);
    }
    return found;
}

class VoltmindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteSettings();
        wt::SetBattery(0, 1, 80);
    }
    HWND StartWatch() {
        EXPECT_TRUE(wt::Start(kWatch, L"", &watch));
        HWND w = wt::WaitForWindow(L"MrlVoltmind", L"Wren Voltmind");
        EXPECT_NE(nullptr, w);
        return w;
    }
    wt::Program watch;
};

} // namespace

// Unplugged, the used time grows by the ticks; plugged in and charging, the watch notes the
// connection and the charging state. Fields of others (the capture counter) stay.
TEST_F(VoltmindTest, CountsBatteryTimeAndNotesCharging) {
    WriteStub(0, STUB_FLAG_ENABLED);
    HWND w = StartWatch();
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(IsWindowVisible(w));
    ASSERT_TRUE(WaitFor([] { return ReadStub().batteryTimeMs >= 19000; }, kTwoTicks + 10000));
    StubInfo s = ReadStub();
    EXPECT_LT(s.batteryTimeMs, 45000u);
    EXPECT_EQ(0, s.acLine);
    EXPECT_EQ(kCaptureNumber, s.captureNumber);
    wt::SetBattery(1, 8, 80);
    ASSERT_TRUE(WaitFor([] { return (ReadStub().flags & STUB_FLAG_CHARGING) != 0; }, kTwoTicks));
    s = ReadStub();
    EXPECT_EQ(1, s.acLine);
    EXPECT_EQ(8, s.batteryFlag);
    EXPECT_EQ(s.lastUpdate.low, s.powerConnected.low);
    // Charging with factor 1.0 takes the time off again, down to nothing.
    ASSERT_TRUE(WaitFor([] { return ReadStub().batteryTimeMs == 0; }, 60000));
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, watch.Wait());
}

// After 59 minutes and some seconds on battery the next full hour brings a notice; while it
// is open, the second hour brings no other; once closed, the third hour brings one again.
TEST_F(VoltmindTest, ANoticeAfterEachFullHourOneAtATime) {
    WriteStub(kHour - 4000, STUB_FLAG_ENABLED | STUB_FLAG_NOTIFY);
    ASSERT_NE(nullptr, StartWatch());
    DWORD pid = watch.pi.dwProcessId;
    ASSERT_TRUE(WaitFor([&] { return Notices(pid).size() == 1; }, kTwoTicks));
    HWND notice = Notices(pid)[0];
    EXPECT_EQ(L"You've been operating on \r\nBattery power for 1 hour.", NoticeText(notice));
    wt::Screenshot(L"C:\\voltmind-notice.bmp");
    WriteStub(2 * kHour - 4000, STUB_FLAG_ENABLED | STUB_FLAG_NOTIFY);
    // The tick after the one that crossed the second hour: that one's notice, had it come,
    // would be there by now.
    ASSERT_TRUE(WaitFor([] { return ReadStub().batteryTimeMs >= 2 * kHour + 10000; }, kTwoTicks));
    EXPECT_EQ(1u, Notices(pid).size());
    EXPECT_EQ(L"You've been operating on \r\nBattery power for 1 hour.", NoticeText(notice));
    SendMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 (LPARAM)GetDlgItem(notice, IDOK));
    ASSERT_TRUE(wt::WaitWindowGone(notice));
    WriteStub(3 * kHour - 4000, STUB_FLAG_ENABLED | STUB_FLAG_NOTIFY);
    ASSERT_TRUE(WaitFor([&] { return Notices(pid).size() == 1; }, kTwoTicks));
    EXPECT_EQ(L"You've been operating on \r\nBattery power for 3 hours.",
              NoticeText(Notices(pid)[0]));
}

// A watch that was started disabled keeps running; a second start, once the watch is
// enabled, wakes it and it counts again.
TEST_F(VoltmindTest, ASecondStartWakesADisabledWatch) {
    WriteStub(0, 0);
    ASSERT_NE(nullptr, StartWatch());
    WriteStub(0, STUB_FLAG_ENABLED);
    wt::Program second;
    ASSERT_TRUE(wt::Start(kWatch, L"/b", &second));
    EXPECT_EQ(0u, second.Wait());
    EXPECT_TRUE(watch.Running());
    ASSERT_TRUE(WaitFor([] { return ReadStub().batteryTimeMs >= 9000; }, kTwoTicks));
}

TEST_F(VoltmindTest, WithoutTheShellsSettingsTheWatchDoesNotStart) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", L"x"));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_WRITE, &key));
    RegDeleteValueW(key, L"riRegInfo");
    RegCloseKey(key);
    WriteStub(0, STUB_FLAG_ENABLED);
    ASSERT_TRUE(wt::Start(kWatch, L"", &watch));
    EXPECT_EQ(0u, watch.Wait(10000));
    EXPECT_EQ(nullptr, FindWindowW(L"MrlVoltmind", L"Wren Voltmind"));
}
