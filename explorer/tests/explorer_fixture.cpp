// The fixture of Explorer's window tests.
#include "explorer_fixture.h"
#include <commctrl.h>
#include <tlhelp32.h>

namespace ex {

// Both keys are used below HKEY_CURRENT_USER: WriteViewRecord stores the view under the first,
// Show the folder under the second.
const wchar_t kExplorerKey[] = L"Software\\Quillmoor\\Explorer";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";

// Sets the time of last writing to a number of days before a fixed date, so the dates a test sees
// do not depend on the day it runs. A path that cannot be opened keeps its time.
static void SetAge(const std::wstring &path, int age, bool folder) {
    // A folder can be opened for its attributes only with the backup flag.
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           NULL, OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return;
    // Noon of 1 June 2024, in UTC. The third field is the day of the week, which the conversion
    // ignores.
    SYSTEMTIME st = {2024, 6, 0, 1, 12, 0, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    ULARGE_INTEGER t = {{ft.dwLowDateTime, ft.dwHighDateTime}};
    // File times count steps of 100 nanoseconds, so a day is 864,000,000,000 of them. The cast
    // makes the whole product 64 bits wide; in 32 bits it would overflow.
    t.QuadPart -= (ULONGLONG)age * 24 * 3600 * 10000000ull;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    SetFileTime(f, NULL, NULL, &ft);
    CloseHandle(f);
}

// The root needs its closing backslash, because the paths are simply appended to it. A path ending
// in a backslash is a folder and has to stand before what lies in it, since CreateDirectoryW makes
// one level at a time. Folders that exist already are kept.
void MakeTree(const std::wstring &root, const std::vector<FixtureFile> &files) {
    CreateDirectoryW(root.c_str(), NULL);
    for (const FixtureFile &f : files) {
        std::wstring path = root + f.path;
        if (path.back() == L'\\') {
            CreateDirectoryW(path.c_str(), NULL);
            continue;
        }
        ASSERT_TRUE(wt::WriteFileBytes(path, std::string(f.size, 'x'))) << path.size();
        SetAge(path, f.age, false);
    }
    // Folders get their times last: writing their files changes them.
    for (const FixtureFile &f : files) {
        std::wstring path = root + f.path;
        // The closing backslash marks a folder only in the list and is cut off before the folder
        // is opened.
        if (path.back() == L'\\')
            SetAge(path.substr(0, path.size() - 1), f.age, true);
    }
}

// Saves a second copy in the folder named by WREN_SHOTS when that is set. The result speaks for
// the copy on the device alone.
bool Shot(const std::wstring &name) {
    wchar_t dir[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"WREN_SHOTS", dir, MAX_PATH))
        wt::Screenshot(std::wstring(dir) + L"\\" + name);
    return wt::Screenshot(L"C:\\" + name);
}

// Asks the window to close and gives the process five seconds to end before it is killed, so no
// Explorer is left over for the next test. After Close, main is NULL and no second request is
// posted.
Explorer::~Explorer() {
    if (main && IsWindow(main))
        PostMessageW(main, WM_CLOSE, 0, 0);
    if (program.Wait(5000) == STILL_ACTIVE)
        program.Kill();
}

bool Explorer::Start(const std::wstring &args) {
    if (!wt::Start(wt::SuitePath(L"Explorer.exe"), args, &program))
        return false;
    for (DWORD waited = 0; waited < 10000 && !main; waited += 50) {
        main = wt::FindProcessWindow(program.pi.dwProcessId, L"MrlExplorer", L"Wren Explorer");
        // A window that is not visible yet may still lack its panes, so it is dropped and looked
        // for again until it is shown.
        if (main && !IsWindowVisible(main))
            main = NULL;
        if (!main)
            wt::Pump(50);
    }
    if (!main)
        return false;
    list = GetDlgItem(main, 2096);
    tree = GetDlgItem(main, 2097);
    return list && tree;
}

// Looks every 50 milliseconds until the list has exactly this many rows, and gives up with false
// after the time given.
bool Explorer::WaitCount(int count, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if ((int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == count)
            return true;
        wt::Pump(50);
    }
    return false;
}

std::vector<std::wstring> Explorer::Column(int sub) const {
    std::vector<std::wstring> out;
    int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        out.push_back(wt::ListViewItemText(list, i, sub));
    return out;
}

// Sent, so it returns once the program has handled the command. Commands that open a dialog go
// through Post, as this call would wait until their handler returns.
void Explorer::Command(UINT id) const {
    SendMessageW(main, WM_COMMAND, id, 0);
}

// True only when the process itself ended within ten seconds, not just its window. The handle is
// cleared in either case.
bool Explorer::Close() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    bool gone = program.Wait(10000) != STILL_ACTIVE;
    main = NULL;
    return gone;
}

HWND Explorer::WaitDialog(const wchar_t *title, DWORD ms) const {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        // Matched by title and process, with no window class given. The main window is ruled out
        // by its handle, and a dialog not yet shown is waited for.
        HWND w = wt::FindProcessWindow(program.pi.dwProcessId, NULL, title);
        if (w && w != main && IsWindowVisible(w))
            return w;
        wt::Pump(50);
    }
    return NULL;
}

RECT Explorer::ChildRect(HWND child) const {
    RECT r;
    GetWindowRect(child, &r);
    // Two points convert both corners of the rectangle in one call, from the screen to the client
    // area of the main window.
    MapWindowPoints(NULL, main, (POINT *)&r, 2);
    return r;
}

} // namespace ex

namespace ex {

// Makes the selection exactly the given rows. Since one row at a time can have the focus, it ends
// on the last of them.
void Explorer::Select(const std::vector<int> &items) const {
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW it = {};
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = 0;
    remote.Write(&it, sizeof(it));
    // Index -1 addresses all rows; the mask with a state of 0 clears selection and focus before
    // the new rows are set.
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote.address);
    for (int i : items) {
        it.state = LVIS_SELECTED | LVIS_FOCUSED;
        remote.Write(&it, sizeof(it));
        SendMessageW(list, LVM_SETITEMSTATE, i, (LPARAM)remote.address);
    }
}

// Compares the first column exactly, case included, and gives -1 when no row has the name.
int Explorer::IndexOf(const std::wstring &name) const {
    std::vector<std::wstring> names = Column(0);
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == name)
            return (int)i;
    return -1;
}

// Stores the folder in the registry first and then sends the command that makes the running
// program go there; the wait tells by the number of rows that it has arrived.
bool Explorer::Show(const std::wstring &folder, int count) {
    if (!wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExpPath", folder))
        return false;
    Command(41001);
    return WaitCount(count);
}

// Without a message the text is a marker no real message is expected to have, so a comparison
// fails with something readable.
std::wstring Explorer::TakeMessage() const {
    HWND d = WaitDialog(L"I Don't Think So!");
    if (!d)
        return L"<no message>";
    // Read before the box is answered, as its controls are gone afterwards.
    std::wstring text = DialogText(d);
    PostMessageW(d, WM_COMMAND, IDOK, 0);
    wt::WaitWindowGone(d);
    return text;
}

void Explorer::Post(UINT id) const {
    PostMessageW(main, WM_COMMAND, id, 0);
}

// The start address of a thread, as the system keeps it.
static ULONG_PTR ThreadStart(DWORD id) {
    typedef LONG(WINAPI * Query)(HANDLE, int, void *, ULONG, ULONG *);
    static Query query =
        (Query)GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread");
    const int kWin32StartAddress = 9;
    // Stays 0 when the thread cannot be opened or asked. That lies outside the program's image, so
    // ProgramThreads leaves such a thread out.
    ULONG_PTR start = 0;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    if (thread && query)
        query(thread, kWin32StartAddress, &start, sizeof(start), NULL);
    if (thread)
        CloseHandle(thread);
    return start;
}

// The threads of a process, but its first one, that start in its program file; false when
// the process cannot be looked at.
static bool ProgramThreads(DWORD pid, DWORD mainThread, std::vector<DWORD> *threads) {
    HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (modules == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32W exe = {};
    exe.dwSize = sizeof(exe);
    bool found = Module32FirstW(modules, &exe) != 0; // the program file comes first
    CloseHandle(modules);
    // A thread snapshot covers the whole system whatever process is named, hence the check of the
    // owner in the loop.
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (!found || all == INVALID_HANDLE_VALUE)
        return false;
    // The end is not part of the range: an image of 0x20000 bytes at 0x400000 takes in 0x41FFFF
    // but not 0x420000. Threads that begin in a system library fall outside.
    ULONG_PTR from = (ULONG_PTR)exe.modBaseAddr, to = from + exe.modBaseSize;
    THREADENTRY32 t = {};
    t.dwSize = sizeof(t);
    for (BOOL more = Thread32First(all, &t); more; more = Thread32Next(all, &t)) {
        if (t.th32OwnerProcessID != pid || t.th32ThreadID == mainThread)
            continue;
        ULONG_PTR start = ThreadStart(t.th32ThreadID);
        if (start >= from && start < to)
            threads->push_back(t.th32ThreadID);
    }
    CloseHandle(all);
    return true;
}

// Takes the list of threads once and waits for each to end, so a thread started later is not
// waited for. With no such thread it returns true at once.
bool Explorer::WaitWorkerEnded(DWORD ms) const {
    std::vector<DWORD> threads;
    if (!ProgramThreads(program.pi.dwProcessId, program.pi.dwThreadId, &threads))
        return false;
    DWORD start = GetTickCount();
    for (DWORD id : threads) {
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (!thread)
            continue; // ended already
        // All threads share one time limit: with 10,000 milliseconds and 3,000 gone, the next wait
        // gets 7,000. Unsigned subtraction stays right when the tick count wraps round.
        DWORD spent = GetTickCount() - start;
        DWORD answer = WaitForSingleObject(thread, spent < ms ? ms - spent : 0);
        CloseHandle(thread);
        if (answer != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

void WriteViewRecord(unsigned short viewFlags, unsigned short filterFlags) {
    unsigned char record[20] = {};
    // Both flag words are stored low byte first: 0x0102 becomes 02 01.
    record[0] = (unsigned char)viewFlags, record[1] = (unsigned char)(viewFlags >> 8);
    record[2] = (unsigned char)filterFlags, record[3] = (unsigned char)(filterFlags >> 8);
    record[4] = 160; // splitter
    record[6] = 2;   // details
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kExplorerKey, L"riRegInfo", REG_BINARY, record,
                                  sizeof(record)));
}

bool WriteTranslation(unsigned number, const std::wstring &replacement) {
    HMODULE nls = LoadLibraryW(wt::SuitePath(L"wrennls.dll").c_str());
    typedef int(WINAPI * Init)(void);
    typedef int(WINAPI * Copy)(WCHAR *, UINT);
    Init init = (Init)GetProcAddress(nls, "InitNLS");
    Copy copy = (Copy)GetProcAddress(nls, "CopyNLS");
    if (!init || !copy)
        return false;
    const unsigned kFirst = 1000, kCount = (unsigned)init();
    std::vector<std::wstring> strings;
    static WCHAR buf[4096];
    for (unsigned n = kFirst; n < kFirst + kCount; n++) {
        // The whole buffer is cleared, because the scan below ends at two zeros in a row and must
        // not run into a longer string copied before.
        memset(buf, 0, sizeof(buf));
        copy(buf, n);
        size_t len = 0, items = 0;
        // A string may be a list whose items are parted by single zeros. For "ab", zero, "cd",
        // zero, zero the scan stops at 5 with one parting zero counted, and the step below makes
        // the length 6. A plain "ab" stops at 2 and stays so.
        while (buf[len] || buf[len + 1])
            items += buf[len++] == 0;
        if (items)
            len++; // a list keeps the end of its last item
        strings.push_back(n == number ? replacement : std::wstring(buf, len));
    }
    FreeLibrary(nls);
    // Eight bytes of header and then one offset more than there are strings. With 3 strings the
    // text would begin at 8 + 4 * 4 = 24.
    std::string file(8 + 4 * (kCount + 1), '\0');
    // Takes a position, not a pointer, because appending text may move the file's bytes in memory.
    auto put = [&file](size_t at, uint32_t v) { memcpy(&file[at], &v, 4); };
    put(0, 4);
    put(4, kCount);
    for (unsigned i = 0; i < kCount; i++) {
        // The offset is noted before the text is appended, so it is the start of this string and
        // the end of the one before.
        put(8 + 4 * i, (uint32_t)file.size());
        file.append((const char *)strings[i].data(), strings[i].size() * sizeof(wchar_t));
    }
    // The extra offset is the end of the file and gives the last string its end.
    put(8 + 4 * kCount, (uint32_t)file.size());
    return wt::WriteFileBytes(wt::SuitePath(L"Marlin.nls"), file);
}

POINT ItemPoint(HWND list, int item) {
    wt::RemoteBuffer remote(list, sizeof(RECT));
    // The message reads from the left field which part of the row is wanted, so the rectangle has
    // to be written across before it is asked for and read back after.
    RECT r = {LVIR_LABEL, 0, 0, 0};
    remote.Write(&r, sizeof(r));
    SendMessageW(list, LVM_GETITEMRECT, item, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    POINT p = {r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
}

bool TapOn(HWND window, POINT p) {
    return wt::RealTapOn(window, p.x, p.y, 10000);
}

static HWND FocusOf(HWND window) {
    // GetFocus sees only windows of the caller's own input queue, so the focus of another program
    // is asked for through its thread.
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

bool TapForFocus(HWND window, POINT p) {
    // The tap is handled in the other program's own time, so the focus is waited for, not checked
    // once.
    return TapOn(window, p) && wt::WaitUntil([window] { return FocusOf(window) == window; });
}

HWND WaitPopupMenu(DWORD ms) {
    for (DWORD w = 0; w < ms; w += 50) {
        if (HWND menu = FindWindowW(L"#32768", NULL))
            return menu;
        wt::Pump(50);
    }
    return NULL;
}

void Mouse(int x, int y, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the screen, whatever its size. On a screen
    // 1024 wide, x = 512 gives 512 * 65535 / 1023 = 32799, and x = 1023 gives 65535.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof(in));
    wt::Pump(30);
}

std::string WaitProbeRecord(DWORD ms) {
    std::string record;
    bool whole = wt::WaitUntil(
        [&] {
            // The file may be caught half written; a record counts as whole only with its closing
            // line end. When the time runs out the partial text is dropped and an empty string
            // returned.
            return wt::ReadFileBytes(L"C:\\launchprobe.txt", &record) && !record.empty() &&
                   record.back() == '\n';
        },
        ms);
    return whole ? record : std::string();
}

bool WaitShown(HWND window, POINT p) {
    HWND top = GetAncestor(window, GA_ROOT);
    return wt::WaitUntil([&] {
        // Asked for again in each round, as the system may refuse or another window may come in
        // front. The point must also hit the window or a child of it, or the mouse would act on
        // something lying above.
        if (GetForegroundWindow() != top)
            SetForegroundWindow(top);
        HWND at = WindowFromPoint(p);
        return GetForegroundWindow() == top && at && (at == window || IsChild(window, at));
    });
}

bool DragOn(HWND window, POINT from, POINT to) {
    if (!WaitShown(window, from))
        return false;
    DragTo(from, to);
    return true;
}

void DragTo(POINT from, POINT to) {
    Mouse(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    // Eight moves with the button down let the program see a drag and not a jump: from 100 to 180
    // they go to 110, 120 and so on. Multiplying before dividing makes the last step land exactly
    // on the target.
    for (int step = 1; step <= 8; step++)
        Mouse(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8, 0);
    Mouse(to.x, to.y, MOUSEEVENTF_LEFTUP);
}

std::wstring NodeText(HWND tree, HTREEITEM node) {
    // One block in the other program's memory holds the item and, right behind it, room for 300
    // characters.
    wt::RemoteBuffer remote(tree, sizeof(TVITEMW) + 300 * sizeof(wchar_t));
    TVITEMW it = {};
    it.mask = TVIF_TEXT;
    it.hItem = node;
    it.cchTextMax = 300;
    // The address has to be valid in the tree's process, so it points into the remote block and
    // not at the local array.
    it.pszText = (wchar_t *)((char *)remote.address + sizeof(TVITEMW));
    remote.Write(&it, sizeof(it));
    SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)remote.address);
    wchar_t text[300] = {};
    // Reads one character less than the array holds, so the last one stays zero and ends the text.
    remote.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(TVITEMW));
    return text;
}

HTREEITEM Child(HWND tree, HTREEITEM parent, const std::wstring &name) {
    // Walks the direct children only; a name deeper down is not found. These messages pass
    // handles, no pointers, and so need no remote memory.
    for (HTREEITEM c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)parent);
         c; c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)c))
        if (NodeText(tree, c) == name)
            return c;
    return NULL;
}

RECT NodeTextRect(HWND tree, HTREEITEM node) {
    wt::RemoteBuffer remote(tree, sizeof(RECT));
    // The message expects the node's handle in the first bytes of the rectangle it fills. TRUE
    // asks for the rectangle of the text alone, not the whole row.
    RECT r = {};
    *(HTREEITEM *)&r = node;
    remote.Write(&r, sizeof(r));
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    return r;
}

POINT NodePoint(HWND tree, HTREEITEM node) {
    RECT r = NodeTextRect(tree, node);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree, &p);
    return p;
}

// Runs a command line of the host's shell; its exit code, which the shell leaves in a file
// (Wine gives no exit code of a host program). The device has no drive onto the host: the
// shell is reached through Wine's own name space for host paths.
DWORD RunHost(const std::string &command) {
    // An old result has to go first, or the wait below would take it for the answer to this
    // command.
    DeleteFileW(L"C:\\host.rc");
    std::string rc = DeviceUnixPath("host.rc");
    // The code is written under another name and then renamed, so the file that is waited for
    // appears only when it is complete.
    std::string script = command + "; echo $? > '" + rc + ".tmp'; mv '" + rc + ".tmp' '" + rc + "'";
    // The script stands between double quotes, so the command must hold none of its own.
    std::wstring line = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    // CreateProcessW may write into the command line, so it gets a buffer of its own that can be
    // changed.
    std::vector<wchar_t> buf(line.begin(), line.end());
    buf.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(L"\\\\?\\unix\\bin\\sh", buf.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si,
                        &pi))
        return 0xFFFFFFFF;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    std::string text;
    for (DWORD w = 0; w < 30000 && !wt::ReadFileBytes(L"C:\\host.rc", &text); w += 50)
        wt::Pump(50);
    // 0xFFFFFFFF stands both for a shell that could not be started and for no result within 30
    // seconds.
    return text.empty() ? 0xFFFFFFFF : (DWORD)atoi(text.c_str());
}

// Takes a path with forward slashes and no leading one: "host.rc" becomes the device's folder
// followed by /drive_c/host.rc.
std::string DeviceUnixPath(const std::string &inDriveC) {
    char dev[MAX_PATH] = {};
    GetEnvironmentVariableA("WREN_DEVICE", dev, MAX_PATH);
    return std::string(dev) + "/drive_c/" + inDriveC;
}

std::wstring ControlText(HWND control) {
    wchar_t text[1024] = {};
    SendMessageW(control, WM_GETTEXT, 1024, (LPARAM)text);
    return text;
}

static BOOL CALLBACK AddStatic(HWND child, LPARAM lp) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    // Only static controls count, so the captions of buttons stay out of the text. Empty ones,
    // such as an icon's, add no blank line.
    if (lstrcmpiW(cls, L"Static") == 0) {
        std::wstring *all = (std::wstring *)lp;
        std::wstring text = ControlText(child);
        if (!text.empty())
            *all += (all->empty() ? L"" : L"\n") + text;
    }
    // TRUE keeps the enumeration going to the next child.
    return TRUE;
}

std::wstring DialogText(HWND dialog) {
    std::wstring all;
    EnumChildWindows(dialog, AddStatic, (LPARAM)&all);
    return all;
}

void Press(HWND dialog, int id) {
    // Posted with the control's handle, as a real click would report it, so the caller is not held
    // up while the dialog acts on it.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

} // namespace ex
