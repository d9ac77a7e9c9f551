// The fixture of Explorer's window tests.
#include "explorer_fixture.h"
#include <commctrl.h>

namespace ex {

// Prepares files and registry values, starts Explorer as a separate process and drives it with
// window messages and injected mouse input. Start fills in main, list and tree, and the methods
// that use those handles need it to have succeeded. Command waits for the handler while Post only
// queues, and results are then polled, with wt::Pump between the looks. Structures passed by
// address in list messages go through a wt::RemoteBuffer, because a pointer of this process means
// nothing in Explorer's.
const wchar_t kExplorerKey[] = L"Software\\Quillmoor\\Explorer";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";

static void SetAge(const std::wstring &path, int age, bool folder) {
    // Changing times needs no more than FILE_WRITE_ATTRIBUTES, and CreateFileW opens a folder only
    // with FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           NULL, OPEN_EXISTING, folder ? FILE_FLAG_BACKUP_SEMANTICS : 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return;
    // Noon on 1 June 2024: the third member is the day of the week, which SystemTimeToFileTime
    // ignores.
    SYSTEMTIME st = {2024, 6, 0, 1, 12, 0, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    ULARGE_INTEGER t = {{ft.dwLowDateTime, ft.dwHighDateTime}};
    // A FILETIME counts units of 100 ns, 10,000,000 to the second, so an age of 1 takes off
    // 864,000,000,000.
    t.QuadPart -= (ULONGLONG)age * 24 * 3600 * 10000000ull;
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    SetFileTime(f, NULL, NULL, &ft);
    CloseHandle(f);
}

void MakeTree(const std::wstring &root, const std::vector<FixtureFile> &files) {
    // Paths are joined without a separator, so root must end in a backslash. CreateDirectoryW
    // makes one level at a time, so a folder must be listed before what it holds.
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
        if (path.back() == L'\\')
            SetAge(path.substr(0, path.size() - 1), f.age, true);
    }
}

bool Shot(const std::wstring &name) {
    wchar_t dir[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"WREN_SHOTS", dir, MAX_PATH))
        wt::Screenshot(std::wstring(dir) + L"\\" + name);
    return wt::Screenshot(L"C:\\" + name);
}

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
        // A window that exists but isn't shown yet is dropped again, so the loop goes on until it
        // is visible or ten seconds are counted.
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

bool Explorer::WaitCount(int count, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        // A list that already has count items passes at once, so a count equal to the old one says
        // nothing about a refresh.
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

void Explorer::Command(UINT id) const {
    // Returns only when Explorer has handled the command; one that opens a modal dialog would hold
    // the test here, so it needs Post.
    SendMessageW(main, WM_COMMAND, id, 0);
}

bool Explorer::Close() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    bool gone = program.Wait(10000) != STILL_ACTIVE;
    // Cleared even when the wait ran out, so the destructor posts no second WM_CLOSE but still
    // waits and kills.
    main = NULL;
    return gone;
}

HWND Explorer::WaitDialog(const wchar_t *title, DWORD ms) const {
    for (DWORD waited = 0; waited < ms; waited += 50) {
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
    MapWindowPoints(NULL, main, (POINT *)&r, 2);
    return r;
}

} // namespace ex

namespace ex {

void Explorer::Select(const std::vector<int> &items) const {
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW it = {};
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = 0;
    remote.Write(&it, sizeof(it));
    // Index -1 addresses the whole list, which clears the old selection first. For the same reason
    // the positions in items must be real: IndexOf gives -1 for a missing name.
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote.address);
    for (int i : items) {
        it.state = LVIS_SELECTED | LVIS_FOCUSED;
        remote.Write(&it, sizeof(it));
        SendMessageW(list, LVM_SETITEMSTATE, i, (LPARAM)remote.address);
    }
}

int Explorer::IndexOf(const std::wstring &name) const {
    std::vector<std::wstring> names = Column(0);
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == name)
            return (int)i;
    return -1;
}

bool Explorer::Show(const std::wstring &folder, int count) {
    // The folder travels through the registry, so it must be written before the command makes
    // Explorer look there.
    if (!wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExpPath", folder))
        return false;
    Command(41001);
    return WaitCount(count);
}

void Explorer::Post(UINT id) const {
    PostMessageW(main, WM_COMMAND, id, 0);
}

void WriteViewRecord(unsigned short viewFlags, unsigned short filterFlags) {
    unsigned char record[20] = {};
    // Words are stored low byte first: 0x0080 becomes 80 00.
    record[0] = (unsigned char)viewFlags, record[1] = (unsigned char)(viewFlags >> 8);
    record[2] = (unsigned char)filterFlags, record[3] = (unsigned char)(filterFlags >> 8);
    record[4] = 160; // splitter
    record[6] = 2;   // details
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kExplorerKey, L"riRegInfo", REG_BINARY, record,
                                  sizeof(record)));
}

void Mouse(int x, int y, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the screen, so the last pixel maps to 65535; on a
    // screen 240 wide, x = 120 gives 32904.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof(in));
    wt::Pump(30);
}

void DragTo(POINT from, POINT to) {
    Mouse(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
    // Moves in between let the target see a drag and not a jump: from x = 10 to 50 they go 15, 20
    // and so on, and the eighth lands exactly on the end.
    for (int step = 1; step <= 8; step++)
        Mouse(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8, 0);
    Mouse(to.x, to.y, MOUSEEVENTF_LEFTUP);
}

std::wstring ControlText(HWND control) {
    wchar_t text[1024] = {};
    // Windows itself carries WM_GETTEXT between processes, so a local buffer works here; longer
    // texts are cut to 1023 characters.
    SendMessageW(control, WM_GETTEXT, 1024, (LPARAM)text);
    return text;
}

static BOOL CALLBACK AddStatic(HWND child, LPARAM lp) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Static") == 0) {
        std::wstring *all = (std::wstring *)lp;
        std::wstring text = ControlText(child);
        if (!text.empty())
            *all += (all->empty() ? L"" : L"\n") + text;
    }
    return TRUE;
}

std::wstring DialogText(HWND dialog) {
    std::wstring all;
    EnumChildWindows(dialog, AddStatic, (LPARAM)&all);
    return all;
}

void Press(HWND dialog, int id) {
    // Posted, since a button may open a further dialog and a sent message would wait for that one
    // to close.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

} // namespace ex
