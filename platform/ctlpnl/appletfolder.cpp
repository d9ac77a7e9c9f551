// The folder of the device's applets: a list of large icons, one for each applet that names
// itself, filled by asking each applet file about its applets (and letting it go again).
#include "appletfolder.h"
#include "cplhost.h"
#include <commctrl.h>
#include <wchar.h>

#define IDC_APPLET_LIST 100
#define APPLET_ICON_SIZE 32

struct FolderEntry {
    wchar_t file[MAX_PATH]; // device path of the applet file
    int applet;             // its number within the file
    HANDLE host;            // the host last started for it, while it may run
};

static FolderEntry g_entries[APPLET_FOLDER_MAX];
static int g_entryCount;
static HWND g_list;
static HIMAGELIST g_images;

struct FillContext {
    const wchar_t *file;
};

static void AddApplet(void *context, int applet, const NEWCPLINFOW *info) {
    const FillContext *fill = (const FillContext *)context;
    if (g_entryCount >= APPLET_FOLDER_MAX || !info->szName[0])
        return;
    FolderEntry *e = &g_entries[g_entryCount];
    lstrcpynW(e->file, fill->file, MAX_PATH);
    e->applet = applet;
    int image = info->hIcon ? ImageList_AddIcon(g_images, info->hIcon) : -1;
    wchar_t name[32];
    lstrcpynW(name, info->szName, 32);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = g_entryCount;
    item.pszText = name;
    item.iImage = image;
    item.lParam = g_entryCount;
    if (SendMessageW(g_list, LVM_INSERTITEMW, 0, (LPARAM)&item) >= 0)
        g_entryCount++;
}

// Every applet file of a folder (a device path ending with its backslash); links are passed
// over, never followed.
static void AddFolder(const wchar_t *folder) {
    wchar_t pattern[MAX_PATH];
    if (_snwprintf(pattern, MAX_PATH, L"%ls*.cpl", folder) >= MAX_PATH - 1)
        return;
    pattern[MAX_PATH - 1] = 0;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        wchar_t file[MAX_PATH], load[MAX_PATH + 2];
        int n = _snwprintf(file, MAX_PATH, L"%ls%ls", folder, found.cFileName);
        if (n < 0 || n >= MAX_PATH)
            continue;
        CplLoadPath(file, load, MAX_PATH + 2);
        FillContext fill = {file};
        CplInquire(load, AddApplet, &fill);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// The suite's folder, when it is another than the Windows folder.
static void AddSuiteFolder(void) {
    wchar_t folder[MAX_PATH];
    if (CplSuiteFolder(folder, MAX_PATH) && _wcsicmp(folder, L"\\Windows\\") != 0)
        AddFolder(folder);
}

// The shown top-level window of a process brought to the front; 1 when there was one.
struct FrontSearch {
    DWORD process;
    HWND found;
};

static BOOL CALLBACK FindShownOf(HWND w, LPARAM lp) {
    FrontSearch *search = (FrontSearch *)lp;
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process != search->process || !IsWindowVisible(w))
        return TRUE;
    search->found = w;
    return FALSE;
}

// An applet whose host still runs (a second tap, a double tap) is brought to the front rather
// than opened twice, which would give it two sheets each keeping its own settings.
static int BringHostForward(FolderEntry *e) {
    if (!e->host)
        return 0;
    if (WaitForSingleObject(e->host, 0) != WAIT_TIMEOUT) {
        CloseHandle(e->host);
        e->host = NULL;
        return 0;
    }
    FrontSearch search = {GetProcessId(e->host), NULL};
    EnumWindows(FindShownOf, (LPARAM)&search);
    if (search.found)
        SetForegroundWindow(search.found);
    return 1;
}

static void OpenEntry(int index) {
    if (index < 0 || index >= g_entryCount)
        return;
    FolderEntry *e = &g_entries[index];
    if (BringHostForward(e))
        return;
    wchar_t self[MAX_PATH], command[2 * MAX_PATH + 32];
    if (!GetModuleFileNameW(NULL, self, MAX_PATH))
        return;
    int n = _snwprintf(command, 2 * MAX_PATH + 32, L"\"%ls\" \"%ls\",%d", self, e->file, e->applet);
    if (n < 0 || n >= 2 * MAX_PATH + 32)
        return;
    STARTUPINFOW start = {};
    start.cb = sizeof(start);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(self, command, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) {
        CloseHandle(process.hThread);
        e->host = process.hProcess;
    }
}

static void OnCreate(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    g_list = CreateWindowExW(
        0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE | LVS_SINGLESEL, 0,
        0, r.right, r.bottom, window, (HMENU)IDC_APPLET_LIST, GetModuleHandleW(NULL), NULL);
    g_images = ImageList_Create(APPLET_ICON_SIZE, APPLET_ICON_SIZE, ILC_COLOR32 | ILC_MASK, 8, 8);
    SendMessageW(g_list, LVM_SETIMAGELIST, LVSIL_NORMAL, (LPARAM)g_images);
    AddFolder(L"\\Windows\\");
    AddSuiteFolder();
}

static LRESULT OnNotify(const NMHDR *n) {
    if (n->idFrom != IDC_APPLET_LIST)
        return 0;
    if (n->code == NM_CLICK || n->code == LVN_ITEMACTIVATE) {
        const NMITEMACTIVATE *a = (const NMITEMACTIVATE *)n;
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = a->iItem;
        if (a->iItem >= 0 && SendMessageW(g_list, LVM_GETITEMW, 0, (LPARAM)&item))
            OpenEntry((int)item.lParam);
    }
    return 0;
}

static LRESULT CALLBACK FolderProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SIZE:
        MoveWindow(g_list, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_NOTIFY:
        return OnNotify((const NMHDR *)lp);
    case WM_DESTROY:
        if (g_images)
            ImageList_Destroy(g_images);
        g_images = NULL;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

// Below the platform's task bar when it runs, to the bottom of the screen.
static int FolderTop(void) {
    HWND bar = FindWindowW(L"HHTaskBar", NULL);
    RECT r;
    return bar && IsWindowVisible(bar) && GetWindowRect(bar, &r) ? r.bottom : 0;
}

int ShowAppletFolder(HINSTANCE instance) {
    HWND open = FindWindowW(APPLET_FOLDER_CLASS, APPLET_FOLDER_TITLE);
    if (open) {
        SetForegroundWindow(open);
        return 1;
    }
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FolderProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = APPLET_FOLDER_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    int top = FolderTop();
    HWND window =
        CreateWindowExW(0, APPLET_FOLDER_CLASS, APPLET_FOLDER_TITLE,
                        WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, top, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN) - top, NULL, NULL, instance, NULL);
    if (!window)
        return 0;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 1;
}
