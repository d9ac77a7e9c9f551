// The writers of the stub record "siStubInfo": the information applet's Done, which stores the
// battery watch's switches and recharge factor in the stub record and its own record, and the
// battery watch's ticks, which read, change and store the stub record under its named lock.
// The invariant: both records are whole, old or new, with their fields in range, and the
// programs read them again without a message. A watch ended while it holds the lock leaves it
// abandoned (a handle held by another process keeps it): the next writer takes it over at
// once and its update is stored.
#include "crashop.h"
#include "wrentest.h"
#include "listtaps.h"
#include "records.h"
#include <string.h>

namespace {

const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const wchar_t kAppletKey[] = L"Software\\Quillmoor\\SysInfo";
const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kWatch[] = L"C:\\Windows\\Voltmind.exe";
const wchar_t kShortcut[] = L"C:\\Windows\\StartUp\\Voltmind.lnk";
const wchar_t kShortcutText[] = L"23#\"\\Windows\\Voltmind.exe\"";
const wchar_t kWatchClass[] = L"MrlVoltmind", kWatchTitle[] = L"Wren Voltmind";
const wchar_t kAppletTitle[] = L"System Information";
const wchar_t kHolderFile[] = L"C:\\crash-holder.txt";
const wchar_t kHolderEnd[] = L"CrashStubLockHolderEnd";
const UINT kWatchTimer = 42012;
const int kTicks = 20;
// The applet's controls on its battery page (tab 3), and its page texts.
const int kEnable = 1129, kAutoB = 1132, kHours = 2133, kRecharge = 2090, kLabels = 2131;
// Rated life: 8 whole hours; 12 hours typed are stored in units of 1/250 hour.
const int16_t kOldLife = 8, kNewLife = 12 * 250, kOldRecharge = 10, kNewRecharge = 25;
const int16_t kCapture = 7, kBatteryTab = 3;
const uint32_t kOldUsed = 2 * 3600000u;
// The most time a run's ticks can add (each counts at most the time since the one before).
const uint32_t kMostAdded = 15 * 60000u;

bool ReadStub(StubInfo *stub, std::string *why) {
    std::string bytes;
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", &bytes) ||
        bytes.size() != sizeof(StubInfo)) {
        *why = "the stub record is not whole (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    memcpy(stub, bytes.data(), sizeof *stub);
    return true;
}

bool WriteStub(const StubInfo &stub) {
    return wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", REG_BINARY, &stub,
                             sizeof stub);
}

bool Zero(const uint8_t *p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i])
            return false;
    return true;
}

// The fields every writer keeps: the capture counter, the reserved bytes, a known battery
// flag and AC state, and used time between old and the most the ticks can add.
bool StubInRange(const StubInfo &s, uint32_t usedFrom, std::string *why) {
    if (s.captureNumber != kCapture || !Zero(s.reserved30, sizeof s.reserved30) ||
        !Zero(s.reserved40, sizeof s.reserved40) || s.acLine > 1 || s.pad25 || s.pad37) {
        *why = "the stub record holds what no writer put there";
        return false;
    }
    if (s.batteryTimeMs < usedFrom || s.batteryTimeMs > kOldUsed + kMostAdded) {
        *why = "the stub record's used time is out of range (" + std::to_string(s.batteryTimeMs) +
               " ms)";
        return false;
    }
    return true;
}

// The battery watch, when one runs, is asked to close (the applet starts one).
void EndWatch() {
    HWND w = FindWindowW(kWatchClass, kWatchTitle);
    if (!w)
        return;
    PostMessageW(w, WM_CLOSE, 0, 0);
    wt::WaitWindowGone(w, 10000);
}

// The lock holder of the last run ends (its handle on the lock goes with it).
void EndHolder() {
    std::string pid;
    HANDLE end = OpenEventW(EVENT_MODIFY_STATE, FALSE, kHolderEnd);
    if (end) {
        SetEvent(end);
        CloseHandle(end);
    }
    if (wt::ReadFileBytes(kHolderFile, &pid)) {
        HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, (DWORD)atol(pid.c_str()));
        if (p) {
            if (WaitForSingleObject(p, 5000) != WAIT_OBJECT_0)
                TerminateProcess(p, 1);
            CloseHandle(p);
        }
        DeleteFileW(kHolderFile);
    }
}

bool StartHolder() {
    wchar_t line[MAX_PATH + 32];
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wsprintfW(line, L"\"%ls\" hold-lock voltmind-tick", self);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, DETACHED_PROCESS, NULL, L"C:\\", &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return wt::WriteFileBytes(kHolderFile, std::to_string(pi.dwProcessId)) &&
           wt::WaitUntil(
               [] {
                   HANDLE e = OpenEventW(SYNCHRONIZE, FALSE, kHolderEnd);
                   if (e)
                       CloseHandle(e);
                   return e != NULL;
               },
               10000);
}

StubInfo OldStub(uint16_t flags) {
    StubInfo s = {};
    s.flags = flags;
    s.rechargeFactor = kOldRecharge;
    s.batteryTimeMs = kOldUsed;
    s.captureNumber = kCapture;
    s.acLine = 0;
    s.batteryFlag = 1;
    s.tickAtUpdate = GetTickCount();
    SYSTEMTIME now;
    FILETIME t;
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &t);
    s.lastUpdate.low = s.powerConnected.low = t.dwLowDateTime;
    s.lastUpdate.high = s.powerConnected.high = t.dwHighDateTime;
    return s;
}

int16_t Word(const std::string &bytes, int at) {
    return (int16_t)((uint8_t)bytes[at] | ((uint8_t)bytes[at + 1] << 8));
}

// The applet's record: flags, flags2, rated life, idle minutes, tab.
bool WriteAppletRecord(int16_t life) {
    int16_t r[5] = {0, 0, life, 120, kBatteryTab};
    return wt::RegWriteBytes(HKEY_CURRENT_USER, kAppletKey, L"riRegInfo", REG_BINARY, r, sizeof r);
}

bool SettingsWhole(std::string *why) {
    std::string record;
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record) ||
        record.size() != sizeof(ShellSettings)) {
        *why = "the settings record is not whole (" + std::to_string(record.size()) + " bytes)";
        return false;
    }
    return true;
}

// sysinfo-done ------------------------------------------------------------------------------

int LayApplet() {
    EndWatch();
    DeleteFileW(kShortcut);
    CrashStoreSettings();
    wt::SetBattery(0, 1, 80, 7200, 28800);
    return WriteStub(OldStub(0)) && WriteAppletRecord(kOldLife);
}

bool Tick(CrashRun *run, HWND dialog, int id) {
    lt::TapWindow(GetDlgItem(dialog, id));
    if (wt::WaitUntil([&] { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }, 15000))
        return true;
    CrashFail(run, "a check box of the applet did not take the tap");
    return false;
}

// The applet tells once what switching the watch on means: its OK is tapped.
bool AnswerNotice(CrashRun *run) {
    HWND box = NULL;
    if (!wt::WaitUntil([&] { return (box = CrashMessageBox(NULL, NULL)) != NULL; }, 15000)) {
        CrashFail(run, "the applet did not tell what switching the watch on means");
        return false;
    }
    lt::TapWindow(GetDlgItem(box, IDOK));
    return wt::WaitWindowGone(box, 15000);
}

void DriveApplet(CrashRun *run) {
    HWND dialog = CrashWaitWindow(run, L"Dialog", kAppletTitle);
    if (!dialog ||
        !wt::WaitUntil(
            [&] { return IsWindowVisible(dialog) && IsWindowVisible(GetDlgItem(dialog, kEnable)); },
            15000))
        return CrashFail(run, "the applet's battery page did not show");
    if (!Tick(run, dialog, kEnable) || !AnswerNotice(run) || !Tick(run, dialog, kAutoB) ||
        !CrashTypeInto(run, dialog, kRecharge, L"2.5") ||
        !CrashTypeInto(run, dialog, kHours, L"12"))
        return;
    // Done: the applet stores its records and closes.
    CrashArm(run);
    InterlockedExchange(&run->driven, 1);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// The applet opens on the records without a message, shows what they hold, and is ended
// (its closing would store them again).
bool AppletReads(const StubInfo &stub, int16_t life, std::string *why) {
    wt::Program host;
    if (!wt::Start(kHost, L"wrensi.cpl", &host)) {
        *why = "the applet cannot be started";
        return false;
    }
    HWND dialog = NULL;
    std::wstring caption, text;
    bool shown = wt::WaitUntil(
        [&] {
            if (CrashMessageBox(&caption, &text))
                return true;
            dialog = wt::FindProcessWindow(host.pi.dwProcessId, NULL, kAppletTitle);
            return dialog && IsWindowVisible(dialog) &&
                   GetWindowTextLengthW(GetDlgItem(dialog, kLabels)) > 0;
        },
        15000);
    bool ok = true;
    wchar_t hours[32] = L"";
    if (CrashMessageBox(&caption, &text)) {
        *why = "the applet said \"" + CrashNarrow(caption) + ": " + CrashNarrow(text) + "\"";
        ok = false;
    } else if (!shown || !dialog) {
        *why = "the applet did not show its page";
        ok = false;
    } else if ((IsDlgButtonChecked(dialog, kEnable) == BST_CHECKED) !=
                   ((stub.flags & STUB_FLAG_ENABLED) != 0) ||
               !GetDlgItemTextW(dialog, kHours, hours, 32) ||
               _wtoi(hours) != (life == kNewLife ? 12 : 8)) {
        *why = "the applet does not show what its records hold";
        ok = false;
    }
    host.Kill();
    return ok;
}

int CheckApplet(int finished, std::string *why) {
    EndWatch();
    StubInfo stub;
    std::string applet;
    if (!SettingsWhole(why) || !ReadStub(&stub, why))
        return 0;
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, kAppletKey, L"riRegInfo", &applet) ||
        applet.size() != 10) {
        *why = "the applet's record is not whole (" + std::to_string(applet.size()) + " bytes)";
        return 0;
    }
    int16_t life = Word(applet, 4), tab = Word(applet, 8);
    bool stubNew = stub.flags == (STUB_FLAG_ENABLED | STUB_FLAG_AUTO_B) ||
                   stub.flags == (STUB_FLAG_ENABLED | STUB_FLAG_AUTO_B | STUB_FLAG_CHARGING);
    if ((life != kOldLife && life != kNewLife) || tab < 0 || tab > 4) {
        *why = "the applet's record is out of range (life " + std::to_string(life) + ", tab " +
               std::to_string(tab) + ")";
        return 0;
    }
    // The new record: switched on, a fresh count (the watch may have counted since).
    if (stubNew ? stub.rechargeFactor != kNewRecharge || !StubInRange(stub, 0, why)
                : stub.flags != 0 || stub.rechargeFactor != kOldRecharge ||
                      stub.batteryTimeMs != kOldUsed || !StubInRange(stub, kOldUsed, why)) {
        if (why->empty())
            *why = "the stub record is neither the old nor the new one";
        return 0;
    }
    if (life == kNewLife && !stubNew) {
        *why = "the applet's record is new but the stub record old";
        return 0;
    }
    if (finished && (!stubNew || life != kNewLife)) {
        *why = "the finished Done did not store both records";
        return 0;
    }
    // A shortcut of the watch, once there, is whole.
    std::string shortcut;
    if (wt::ReadFileBytes(kShortcut, &shortcut) && shortcut != CrashNarrow(kShortcutText)) {
        *why = "the watch's start-up shortcut is not whole (\"" + shortcut + "\")";
        return 0;
    }
    bool read = AppletReads(stub, life, why);
    EndWatch();
    return read;
}

// voltmind-tick -----------------------------------------------------------------------------

int LayWatch() {
    EndWatch();
    EndHolder();
    CrashStoreSettings();
    wt::SetBattery(0, 1, 80, 7200, 28800);
    return WriteStub(OldStub(STUB_FLAG_ENABLED)) && StartHolder();
}

// Waits until the watch has handled what was posted to it before.
bool Handled(HWND w) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer) != 0;
}

void DriveWatch(CrashRun *run) {
    HWND w = CrashWaitWindow(run, kWatchClass, kWatchTitle);
    if (!w)
        return;
    CrashArm(run);
    for (int i = 0; i < kTicks; i++) {
        PostMessageW(w, WM_TIMER, kWatchTimer, 0);
        if (!Handled(w))
            return;
    }
    CrashClose(run, w);
}

// How the ended program left the lock, looked at from a thread of its own that leaves it as
// it found it: an abandoned lock taken here is abandoned again as the thread ends with it.
DWORD WINAPI ProbeLock(void *result) {
    HANDLE lock = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, STUB_LOCK_NAME);
    DWORD got = lock ? WaitForSingleObject(lock, 0) : WAIT_FAILED;
    if (got == WAIT_OBJECT_0)
        ReleaseMutex(lock);
    *(DWORD *)result = got;
    return 0;
}

const char *LockState() {
    static DWORD got;
    got = WAIT_FAILED;
    HANDLE t = CreateThread(NULL, 0, ProbeLock, &got, 0, NULL);
    if (t) {
        WaitForSingleObject(t, 5000);
        CloseHandle(t);
    }
    switch (got) {
    case WAIT_ABANDONED:
        return "abandoned";
    case WAIT_OBJECT_0:
        return "free";
    case WAIT_TIMEOUT:
        return "held";
    }
    return "gone";
}

// The next writer after the run: a watch started again stores its first tick at once.
bool NextWriterStores(std::string *why) {
    std::string lock = LockState();
    StubInfo before, after;
    if (!ReadStub(&before, why))
        return false;
    wt::Program watch;
    if (!wt::Start(kWatch, L"", &watch)) {
        *why = "the watch cannot be started again";
        return false;
    }
    HWND w = wt::WaitForWindow(kWatchClass, kWatchTitle, 15000);
    bool ok = w != NULL;
    if (!ok)
        *why = "the watch started again shows no window";
    DWORD posted = GetTickCount();
    if (ok) {
        PostMessageW(w, WM_TIMER, kWatchTimer, 0);
        ok = wt::WaitUntil(
            [&] {
                std::string ignored;
                return ReadStub(&after, &ignored) &&
                       memcmp(&after.lastUpdate, &before.lastUpdate, sizeof after.lastUpdate);
            },
            15000);
        if (!ok)
            *why = "the next tick's update was lost (the lock was " + lock + ")";
        else if (GetTickCount() - posted > 5000) {
            *why = "the next tick waited " + std::to_string(GetTickCount() - posted) +
                   " ms for the lock (" + lock + ")";
            ok = false;
        } else if (!StubInRange(after, kOldUsed, why)) {
            ok = false;
        }
    }
    std::wstring caption, text;
    if (ok && CrashMessageBox(&caption, &text)) {
        *why = "the watch said \"" + CrashNarrow(caption) + ": " + CrashNarrow(text) + "\"";
        ok = false;
    }
    if (w)
        PostMessageW(w, WM_CLOSE, 0, 0);
    if (watch.Wait(15000) == STILL_ACTIVE)
        watch.Kill();
    return ok;
}

int CheckWatch(int finished, std::string *why) {
    StubInfo stub;
    bool ok = SettingsWhole(why) && ReadStub(&stub, why);
    if (ok && (stub.flags & ~STUB_FLAG_CHARGING) != STUB_FLAG_ENABLED) {
        *why = "the stub record's flags changed";
        ok = false;
    }
    ok = ok && StubInRange(stub, kOldUsed, why);
    if (ok && finished && stub.batteryTimeMs <= kOldUsed) {
        *why = "the finished ticks stored nothing";
        ok = false;
    }
    ok = ok && NextWriterStores(why);
    EndWatch();
    EndHolder();
    return ok;
}

} // namespace

int CrashHoldStubLock() {
    HANDLE lock = CreateMutexW(NULL, FALSE, STUB_LOCK_NAME);
    HANDLE end = CreateEventW(NULL, TRUE, FALSE, kHolderEnd);
    if (!lock || !end)
        return 2;
    WaitForSingleObject(end, 600000);
    return 0;
}

const CrashOp kCrashStubOps[] = {
    {"sysinfo-done", kHost, L"wrensi.cpl", LayApplet, DriveApplet, CheckApplet},
    {"voltmind-tick", kWatch, L"", LayWatch, DriveWatch, CheckWatch},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};
