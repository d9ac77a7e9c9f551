// The card launcher in a device with a storage card: a target that is there is opened at once,
// one that appears later is opened at the next check, one that never appears is handed to the
// shell after the last check, and an empty command line ends the launcher at once.
#include "wrentest.h"
#include <shellapi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

const wchar_t kCardwait[] = L"C:\\windows\\Cardwait.exe";
const wchar_t kTarget[] = L"\\Storage Card\\Card Probe.exe";
const wchar_t kTargetRan[] = L"C:\\Storage Card\\Card Probe.exe.ran";
const wchar_t kTargetTemp[] = L"C:\\Storage Card\\probe.tmp";
const DWORD kCheckMs = 100;
const DWORD kLastCheckMs = 5100; // 51 checks, each followed by a pause
// Starting a program and opening a file take time of their own on a loaded machine.
const DWORD kSlackMs = 150;

// The probe appears whole at once: copied under another name, then renamed.
bool PlaceTarget() {
    std::wstring probe = wt::DevicePathOfHostFile(CARD_PROBE_EXE);
    return CopyFileW(probe.c_str(), kTargetTemp, FALSE) &&
           MoveFileW(kTargetTemp, (std::wstring(L"C:") + kTarget).c_str());
}

// The probe is deleted once it has ended: while it still runs its file cannot go.
bool RemoveTarget() {
    std::wstring target = std::wstring(L"C:") + kTarget;
    DWORD start = GetTickCount();
    while (!DeleteFileW(target.c_str()) &&
           GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > 10000)
            return false;
        Sleep(10);
    }
    return true;
}

// The tick count at which the probe ran, once its note is there.
bool TargetRanAt(DWORD *tick) {
    std::string text;
    DWORD start = GetTickCount();
    while (!wt::ReadFileBytes(kTargetRan, &text) || text.empty()) {
        if (GetTickCount() - start > 10000)
            return false;
        Sleep(10);
    }
    *tick = (DWORD)strtoul(text.c_str(), NULL, 10);
    return true;
}

// Waits for the launcher's end without pumping (nothing of this thread is involved) and
// answers the tick count at which it ended.
DWORD EndTick(wt::Program &program, DWORD ms) {
    DWORD start = GetTickCount();
    while (WaitForSingleObject(program.pi.hProcess, 1) == WAIT_TIMEOUT)
        if (GetTickCount() - start > ms)
            return 0;
    return GetTickCount();
}

DWORD ExitCode(wt::Program &program) {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(program.pi.hProcess, &code);
    return code;
}

class Cardwait : public ::testing::Test {
  protected:
    void SetUp() override {
        ULARGE_INTEGER avail, card, root, free;
        ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\Storage Card\\", &avail, &card, &free))
            << "the device has no storage card";
        ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &avail, &root, &free));
        ASSERT_NE(card.QuadPart, root.QuadPart) << "the card lies on the root's volume";
    }
};

// How long a launcher with this command line lived, in ms (0 when it did not end or failed).
// With a target it waits for the probe's note, and deletes the probe afterwards.
ULONGLONG LauncherLife(const std::wstring &line, bool target) {
    if (target) {
        DeleteFileW(kTargetRan);
        if (!PlaceTarget())
            return 0;
    }
    wt::Program launcher;
    if (!wt::Start(kCardwait, line, &launcher) || !EndTick(launcher, 10000) ||
        ExitCode(launcher) != 0)
        return 0;
    DWORD ran;
    if (target && (!TargetRanAt(&ran) || !RemoveTarget()))
        return 0;
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(launcher.pi.hProcess, &created, &ended, &kernel, &user))
        return 0;
    return (((ULONGLONG)ended.dwHighDateTime << 32 | ended.dwLowDateTime) -
            ((ULONGLONG)created.dwHighDateTime << 32 | created.dwLowDateTime)) /
           10000;
}

// Command lines as shortcuts and the shell hand them over: the target right behind the
// launcher's quoted path, after a blank, or in quotes. A pause before the first check would
// lengthen every run by a check's time against a launcher that ends at once (an empty
// command line); a loaded machine lengthens only some runs, so the shortest runs count.
TEST_F(Cardwait, OpensATargetThatIsThereAtOnce) {
    const std::wstring lines[] = {kTarget, std::wstring(L" ") + kTarget,
                                  std::wstring(L"\"") + kTarget + L"\""};
    ULONGLONG shortest = ~0ULL, shortestEmpty = ~0ULL;
    for (int round = 0; round < 20; round++) {
        const std::wstring &line = lines[round % 3];
        SCOPED_TRACE(testing::Message()
                     << "command line [" << std::string(line.begin(), line.end()) << "]");
        ULONGLONG lived = LauncherLife(line, true), empty = LauncherLife(L"", false);
        ASSERT_NE(0u, lived);
        ASSERT_NE(0u, empty);
        shortest = lived < shortest ? lived : shortest;
        shortestEmpty = empty < shortestEmpty ? empty : shortestEmpty;
        if (round >= 2 && shortest < shortestEmpty + kCheckMs)
            break;
    }
    EXPECT_LT(shortest, shortestEmpty + kCheckMs)
        << "the launcher paused (an empty command line: " << shortestEmpty << " ms)";
}

// A target that appears while the launcher waits is opened at the next check: within a
// check's time plus what opening a target that is there costs.
TEST_F(Cardwait, OpensATargetAtTheCheckAfterItAppears) {
    ULONGLONG direct = ~0ULL;
    for (int round = 0; round < 3; round++) {
        ULONGLONG lived = LauncherLife(kTarget, true);
        ASSERT_NE(0u, lived);
        direct = lived < direct ? lived : direct;
    }
    DWORD quickest = ~0u;
    for (int round = 0; round < 5 && quickest > kCheckMs + direct + kSlackMs; round++) {
        DeleteFileW(kTargetRan);
        wt::Program launcher;
        DWORD start = GetTickCount();
        ASSERT_TRUE(wt::Start(kCardwait, kTarget, &launcher));
        while (GetTickCount() - start < 1250)
            Sleep(1);
        ASSERT_TRUE(launcher.Running()) << "the launcher did not wait for its target";
        ASSERT_TRUE(PlaceTarget());
        DWORD placed = GetTickCount();
        DWORD end = EndTick(launcher, 10000);
        ASSERT_NE(end, 0u);
        EXPECT_EQ(ExitCode(launcher), 0u);
        DWORD ran;
        ASSERT_TRUE(TargetRanAt(&ran));
        EXPECT_GE((long)(ran - placed), 0L);
        ASSERT_TRUE(RemoveTarget());
        quickest = end - placed < quickest ? end - placed : quickest;
    }
    EXPECT_LE(quickest, kCheckMs + direct + kSlackMs)
        << "opening a target that is there takes " << direct << " ms";
}

// The shell reports the missing file in a box of its own; the launcher has then given up.
TEST_F(Cardwait, HandsAMissingTargetToTheShellAfterTheLastCheck) {
    wt::Program launcher;
    DWORD start = GetTickCount();
    ASSERT_TRUE(wt::Start(kCardwait, L"\\Storage Card\\Never There.exe", &launcher));
    HWND report = NULL;
    while (!report && GetTickCount() - start < 15000) {
        report = wt::FindProcessWindow(launcher.pi.dwProcessId, NULL, L"Error");
        Sleep(5);
    }
    DWORD shown = GetTickCount();
    ASSERT_TRUE(report) << "the missing file never reached the shell";
    EXPECT_GE(shown - start, kLastCheckMs);
    EXPECT_LE(shown - start, kLastCheckMs + 1000);
    PostMessageW(report, WM_COMMAND, IDOK, 0);
    ASSERT_NE(EndTick(launcher, 10000), 0u);
    EXPECT_EQ(ExitCode(launcher), 0u);
}

TEST_F(Cardwait, EndsAtOnceWithoutAPath) {
    const wchar_t *lines[] = {L"", L"   ", L"\"\""};
    for (const wchar_t *line : lines) {
        wt::Program launcher;
        DWORD start = GetTickCount();
        ASSERT_TRUE(wt::Start(kCardwait, line, &launcher));
        DWORD end = EndTick(launcher, 10000);
        ASSERT_NE(end, 0u);
        EXPECT_LT(end - start, kLastCheckMs / 2) << "the launcher waited";
        EXPECT_EQ(ExitCode(launcher), 0u);
    }
}

// Shortcuts through the launcher show its picture: the program file carries an icon.
TEST(CardwaitFile, CarriesAnIcon) {
    HICON large = NULL;
    EXPECT_GE(ExtractIconExW(kCardwait, 0, &large, NULL, 1), 1u);
    ASSERT_TRUE(large);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP bits = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bits), &bits);
    EXPECT_EQ(bits.bmWidth, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(large);
}

} // namespace
