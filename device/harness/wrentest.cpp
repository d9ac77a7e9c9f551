// The test side of a device: programs, windows, input, files, registry and the screen.
#include "wrentest.h"
#include "ceplatform.h"
#include <commctrl.h>

namespace wt {

// Gives the tests their hands and eyes on a device: it starts programs, finds and taps their
// windows, reads and writes files and registry values, and copies the screen. Waits look again and
// again and run Pump in between, so that the test's own windows keep answering while another
// process works. Windows are reached by messages or by real input, and RemoteBuffer carries
// structures into the other process where a message needs a pointer. Failures come back as false,
// NULL or an empty text, and the caller decides what they mean.
std::wstring SuiteDir() {
    return L"C:\\Program Files\\Marlin\\";
}
std::wstring SuitePath(const std::wstring &file) {
    return SuiteDir() + file;
}

// Only the handles are released; a program still running goes on, so a test that wants it ended
// calls Kill first.
Program::~Program() {
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
}

bool Program::Running() const {
    return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

// Returns STILL_ACTIVE when the time runs out and also when no process was started. Polling with
// Pump, and not one long wait, lets messages that the program sends to this thread's windows be
// answered.
DWORD Program::Wait(DWORD ms) {
    if (!pi.hProcess)
        return STILL_ACTIVE;
    DWORD start = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        // The unsigned difference holds even when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms.
        if (GetTickCount() - start >= ms)
            return STILL_ACTIVE;
        Pump(10);
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
}

void Program::Kill() {
    if (Running()) {
        TerminateProcess(pi.hProcess, 255);
        // TerminateProcess returns before the process is gone, so its end is awaited here, for
        // five seconds at most.
        WaitForSingleObject(pi.hProcess, 5000);
    }
}

// The program's path is put in quotes here, but args go in as they are, so an argument with a
// space must bring its own.
bool Start(const std::wstring &exe, const std::wstring &args, Program *program) {
    std::wstring line = L"\"" + exe + L"\"";
    if (!args.empty())
        line += L" " + args;
    // CreateProcessW may write into the command line, so it gets a copy of its own that ends in a
    // zero.
    std::vector<wchar_t> buf(line.begin(), line.end());
    buf.push_back(0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    return CreateProcessW(exe.c_str(), buf.data(), NULL, NULL, FALSE, 0, NULL, L"C:\\", &si,
                          &program->pi) != 0;
}

// The body runs before the time is checked, so Pump(0) handles what is waiting once, without
// sleeping, and returns.
void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (ms)
            Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Looks before it checks the time, so with ms at 0 there is still one look.
HWND WaitForWindow(const wchar_t *cls, const wchar_t *title, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND w = FindWindowW(cls, title);
        if (w)
            return w;
        if (GetTickCount() - start >= ms)
            return NULL;
        Pump(20);
    }
}

bool WaitWindowGone(HWND window, DWORD ms) {
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
        if (GetTickCount() - start >= ms)
            return false;
        Pump(20);
    }
    return true;
}

// Carries the search into the callback and the result back. A NULL class or title matches
// anything, while the process must match.
struct FindState {
    DWORD pid;
    const wchar_t *cls;
    const wchar_t *title;
    HWND found;
};

static BOOL CALLBACK FindProcessWindowProc(HWND w, LPARAM lp) {
    FindState *s = (FindState *)lp;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid)
        return TRUE;
    // Compared letter for letter, unlike FindWindowW, which ignores case.
    if (s->cls && ClassName(w) != s->cls)
        return TRUE;
    if (s->title && WindowText(w) != s->title)
        return TRUE;
    s->found = w;
    // FALSE ends the enumeration, so the first match in the order of EnumWindows is the one
    // returned.
    return FALSE;
}

HWND FindProcessWindow(DWORD pid, const wchar_t *cls, const wchar_t *title) {
    FindState s = {pid, cls, title, NULL};
    EnumWindows(FindProcessWindowProc, (LPARAM)&s);
    return s.found;
}

// WM_GETTEXT reaches the text of another process's controls, which GetWindowTextW does not. The
// time limit keeps a hung window from holding the test; such a window gives an empty text after
// three seconds at the latest.
std::wstring WindowText(HWND window) {
    wchar_t buf[2048];
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 2048, (LPARAM)buf, SMTO_ABORTIFHUNG, 3000, &len))
        return L"";
    return std::wstring(buf, len < 2048 ? len : 2047);
}

std::wstring ClassName(HWND window) {
    wchar_t buf[256];
    int n = GetClassNameW(window, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

static BOOL CALLBACK CollectWindowsProc(HWND w, LPARAM lp) {
    ((std::vector<HWND> *)lp)->push_back(w);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> all;
    EnumWindows(CollectWindowsProc, (LPARAM)&all);
    return all;
}

// Returns at once, which suits a tap that opens a modal dialog; the coordinates are in the
// window's client area.
void PostTap(HWND window, int x, int y) {
    LPARAM at = MAKELPARAM(x, y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// Returns when the window has handled both messages. A tap that opens a modal dialog would keep
// the caller here until that dialog ends.
void SendTap(HWND window, int x, int y) {
    LPARAM at = MAKELPARAM(x, y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

// The pointer is put in place and seen there before a button goes down, so that the X
// server's own idea of the pointer cannot move the tap elsewhere.
static void PointerTo(int x, int y) {
    // Up to 50 tries of at least 20 ms, about a second in all. When they run out it returns all
    // the same, and the caller is not told.
    for (int i = 0; i < 50; i++) {
        SetCursorPos(x, y);
        Pump(20);
        POINT at;
        GetCursorPos(&at);
        if (at.x == x && at.y == y)
            return;
    }
}

static void SendButton(DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // No movement flag is given, so the button acts wherever the pointer is, which is why
    // PointerTo comes first.
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(in));
    Pump(50);
}

void RealTap(int screenX, int screenY) {
    PointerTo(screenX, screenY);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    // Put in place again before the release, since a button counts as pressed only when the
    // pointer is let go over it.
    PointerTo(screenX, screenY);
    SendButton(MOUSEEVENTF_LEFTUP);
}

// Whether the point shows window's own top-level window, with nothing of another window
// over it. Inside one dialog the point may find a group box that lies over the control
// (another process's windows cannot be asked whether they are transparent there).
static bool PointShows(HWND window, int x, int y) {
    POINT at = {x, y};
    HWND shown = WindowFromPoint(at);
    return shown && GetAncestor(shown, GA_ROOT) == GetAncestor(window, GA_ROOT) &&
           IsWindowVisible(window);
}

// The window must be in front and uncovered at the point in the same pass; otherwise it is brought
// forward again until the time runs out. On false no tap was made.
bool RealTapOn(HWND window, int screenX, int screenY, DWORD ms) {
    HWND top = GetAncestor(window, GA_ROOT);
    DWORD start = GetTickCount();
    for (;;) {
        if (GetForegroundWindow() != top)
            SetForegroundWindow(top);
        if (GetForegroundWindow() == top && PointShows(window, screenX, screenY))
            break;
        if (GetTickCount() - start > ms)
            return false;
        Pump(20);
    }
    RealTap(screenX, screenY);
    return true;
}

// Both events go in with one SendInput call, so no other input can come between the press and the
// release. The key goes to whichever window has the focus.
void RealKey(WORD vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(30);
}

void PostKey(HWND window, WORD vk) {
    PostMessageW(window, WM_KEYDOWN, vk, 1);
    // The value sets bits 30 and 31, key was down and is being released, with a repeat count of 1.
    PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

// The memory is made in the process that owns the window, because a pointer into this process
// means nothing there. When the allocation fails address is NULL, and Write and Read return false.
RemoteBuffer::RemoteBuffer(HWND owner, SIZE_T bytes) : size(bytes) {
    DWORD pid = 0;
    GetWindowThreadProcessId(owner, &pid);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process)
        address = VirtualAllocEx(process, NULL, bytes, MEM_COMMIT, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
    // Freed before the handle is closed, as freeing needs the handle. MEM_RELEASE requires a size
    // of 0 and gives back the whole block.
    if (address)
        VirtualFreeEx(process, address, 0, MEM_RELEASE);
    if (process)
        CloseHandle(process);
}

bool RemoteBuffer::Write(const void *data, SIZE_T bytes, SIZE_T offset) {
    SIZE_T done = 0;
    // The range is not compared with size, so the caller keeps offset plus bytes within the
    // buffer.
    return address && WriteProcessMemory(process, (char *)address + offset, data, bytes, &done) &&
           done == bytes;
}

bool RemoteBuffer::Read(void *data, SIZE_T bytes, SIZE_T offset) {
    SIZE_T done = 0;
    return address && ReadProcessMemory(process, (char *)address + offset, data, bytes, &done) &&
           done == bytes;
}

std::wstring ListViewItemText(HWND listView, int item, int subItem) {
    // LVITEMW followed by room for the text, in the list view's process.
    const SIZE_T textChars = 512;
    RemoteBuffer remote(listView, sizeof(LVITEMW) + textChars * sizeof(wchar_t));
    if (!remote.address)
        return L"";
    LVITEMW lv = {};
    lv.iSubItem = subItem;
    lv.cchTextMax = (int)textChars;
    // The address is one in the list's process, just past the structure, where the list writes the
    // text.
    lv.pszText = (wchar_t *)((char *)remote.address + sizeof(LVITEMW));
    remote.Write(&lv, sizeof(lv));
    SendMessageW(listView, LVM_GETITEMTEXTW, item, (LPARAM)remote.address);
    wchar_t text[512] = {};
    // Reads one character less than the array holds, 1022 of 1024 bytes, so the last element stays
    // zero and the text is ended whatever the list wrote.
    remote.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(LVITEMW));
    return text;
}

// Sharing for reading and writing lets a file be read while a running program has it open for
// writing. A read that ends short of the size gives false.
bool ReadFileBytes(const std::wstring &path, std::string *bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(f, NULL), got = 0;
    bytes->assign(size, '\0');
    // An empty file needs no read: got stays 0, which equals the size, and the result is true.
    BOOL ok = size == 0 || ReadFile(f, &(*bytes)[0], size, &got, NULL);
    CloseHandle(f);
    return ok && got == size;
}

// Replaces a file of that name and shares it with nobody while writing, so it fails when another
// program has the file open. The folder must exist.
bool WriteFileBytes(const std::wstring &path, const std::string &bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    BOOL ok = bytes.empty() || WriteFile(f, bytes.data(), (DWORD)bytes.size(), &done, NULL);
    CloseHandle(f);
    return ok && done == bytes.size();
}

// "/a/b.txt" gives "C:\\Host\\a\\b.txt". A byte becomes one wide character without decoding, so
// only ASCII names come through as they were.
std::wstring DevicePathOfHostFile(const char *hostPath) {
    std::wstring path = L"C:\\Host";
    for (const char *p = hostPath; *p; p++)
        path += *p == '/' ? L'\\' : (wchar_t)(unsigned char)*p;
    return path;
}

bool FileExists(const std::wstring &path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The host path of a "C:\" path of the device: the device folder named by WREN_DEVICE,
// "drive_c"; empty when it cannot be told.
// The host path of a device path, with the letter case the host's folders have (the host's
// names are case-sensitive, the device's are not: "C:\\Windows" is ".../drive_c/windows"); the
// last component may name nothing yet. Empty when the device cannot say.
static std::string HostPathOfDevicePath(const std::wstring &device) {
    // The function is looked up by name at run time because only Wine's kernel32 has it; without
    // it the answer is empty.
    typedef char *(__cdecl * UnixName)(const wchar_t *);
    UnixName unixName =
        (UnixName)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    char *name = unixName ? unixName(device.c_str()) : NULL;
    if (!name)
        return "";
    std::string path = name;
    // The name was allocated for the caller on the process heap, so it is copied first and then
    // freed here.
    HeapFree(GetProcessHeap(), 0, name);
    return path;
}

// Whether the folder lists a name (a link shows even when its target does not exist).
bool Listed(const std::wstring &path) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(path.c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

bool MakeHostLink(const std::wstring &link, const std::wstring &target) {
    std::string host = HostPathOfDevicePath(link);
    if (host.empty())
        return false;
    std::string to;
    // A target with a drive letter is turned into its host path. Any other is kept as written with
    // the slashes turned round, so "..\\x" becomes "../x" and the link stays relative.
    if (target.size() > 2 && target[1] == L':') {
        to = HostPathOfDevicePath(target);
        if (to.empty())
            return false;
    } else {
        for (wchar_t c : target)
            to += c == L'\\' ? '/' : (char)c;
    }
    std::string command = "/bin/ln -s \"" + to + "\" \"" + host + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA("\\\\?\\unix\\bin\\ln", &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si,
                        &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The exit code of ln is not read; the link showing in its folder within five seconds is what
    // counts as success.
    return WaitUntil([&] { return Listed(link); }, 5000);
}

bool RegReadBytes(HKEY root, const std::wstring &key, const std::wstring &name, std::string *data,
                  DWORD *type) {
    HKEY k;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    DWORD size = 0, t = 0;
    // Asked twice: first for the size alone, then for the data. An empty name means the key's
    // default value.
    LONG rc = RegQueryValueExW(k, name.empty() ? NULL : name.c_str(), NULL, &t, NULL, &size);
    if (rc == ERROR_SUCCESS) {
        data->assign(size, '\0');
        rc = RegQueryValueExW(k, name.empty() ? NULL : name.c_str(), NULL, &t,
                              size ? (BYTE *)&(*data)[0] : NULL, &size);
        // The second call reports how much it really stored, and the text is cut to that.
        data->resize(size);
    }
    RegCloseKey(k);
    if (type)
        *type = t;
    return rc == ERROR_SUCCESS;
}

// A value may be stored with or without its closing zero, so zeros at the end are stripped and
// both forms read the same.
bool RegReadString(HKEY root, const std::wstring &key, const std::wstring &name,
                   std::wstring *value) {
    std::string b;
    DWORD type = 0;
    if (!RegReadBytes(root, key, name, &b, &type) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    value->assign((const wchar_t *)b.data(), b.size() / 2);
    while (!value->empty() && value->back() == 0)
        value->pop_back();
    return true;
}

bool RegReadDword(HKEY root, const std::wstring &key, const std::wstring &name, DWORD *value) {
    std::string b;
    DWORD type = 0;
    if (!RegReadBytes(root, key, name, &b, &type) || type != REG_DWORD || b.size() != 4)
        return false;
    *value = (DWORD)Dword(b, 0);
    return true;
}

// Makes the key and any missing parents first, then sets the value over an old one of that name.
bool RegWriteBytes(HKEY root, const std::wstring &key, const std::wstring &name, DWORD type,
                   const void *data, DWORD size) {
    HKEY k;
    if (RegCreateKeyExW(root, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &k, NULL) != ERROR_SUCCESS)
        return false;
    LONG rc =
        RegSetValueExW(k, name.empty() ? NULL : name.c_str(), 0, type, (const BYTE *)data, size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

bool RegWriteString(HKEY root, const std::wstring &key, const std::wstring &name,
                    const std::wstring &value) {
    // The length counts the closing zero, as REG_SZ expects: "2.11" is stored as 10 bytes.
    return RegWriteBytes(root, key, name, REG_SZ, value.c_str(),
                         (DWORD)((value.size() + 1) * sizeof(wchar_t)));
}

bool RegWriteDword(HKEY root, const std::wstring &key, const std::wstring &name, DWORD value) {
    return RegWriteBytes(root, key, name, REG_DWORD, &value, sizeof(value));
}

bool RegKeyExists(HKEY root, const std::wstring &key) {
    HKEY k;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

// RegDeleteKeyW refuses a key that has subkeys, so the children go first, by recursion.
bool RegDeleteTree(HKEY root, const std::wstring &key) {
    HKEY k;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
        return false;
    wchar_t name[256];
    for (;;) {
        DWORD len = 256;
        // The index stays 0 because a deleted child moves the others up. A child that cannot be
        // deleted ends the loop, which would otherwise meet it again without end.
        if (RegEnumKeyExW(k, 0, name, &len, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        if (!RegDeleteTree(k, name))
            break;
    }
    RegCloseKey(k);
    return RegDeleteKeyW(root, key.c_str()) == ERROR_SUCCESS;
}

bool Screenshot(const std::wstring &bmpPath) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = w;
    // A positive height means rows from the bottom up, the order a BMP file has, so the pixels can
    // be written as they lie in memory.
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    void *bits = NULL;
    HBITMAP dib = CreateDIBSection(screen, (BITMAPINFO *)&bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back in a batch; this makes sure the copy is done before the
    // pixels are read directly.
    GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 240 gives 720, and 241 gives 723
    // rounded up to 724.
    DWORD stride = ((DWORD)w * 3 + 3) & ~3u;
    DWORD imageSize = stride * (DWORD)h;
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + imageSize;
    std::string out((const char *)&bf, sizeof(bf));
    out.append((const char *)&bi, sizeof(bi));
    out.append((const char *)bits, imageSize);
    // The bitmap is taken out of the device context first, since one that is still selected cannot
    // be deleted.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    return WriteFileBytes(bmpPath, out);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(NULL);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(NULL, screen);
    return c;
}

// The setting lies in the device's registry and not in this process, so programs on the same
// device can read it too.
void SetPlatformVersion(const wchar_t *version) {
    RegWriteString(HKEY_LOCAL_MACHINE, CE_DEVICE_KEY, L"PlatformVersion", version);
}

// Five separate writes, so a program that reads in between can see new and old values together.
void SetBattery(BYTE acLine, BYTE flag, BYTE percent, DWORD lifeSeconds, DWORD fullLifeSeconds) {
    std::wstring key = std::wstring(CE_DEVICE_KEY) + L"\\Battery";
    RegWriteDword(HKEY_LOCAL_MACHINE, key, L"ACLineStatus", acLine);
    RegWriteDword(HKEY_LOCAL_MACHINE, key, L"BatteryFlag", flag);
    RegWriteDword(HKEY_LOCAL_MACHINE, key, L"BatteryLifePercent", percent);
    RegWriteDword(HKEY_LOCAL_MACHINE, key, L"BatteryLifeTime", lifeSeconds);
    RegWriteDword(HKEY_LOCAL_MACHINE, key, L"BatteryFullLifeTime", fullLifeSeconds);
}

} // namespace wt
