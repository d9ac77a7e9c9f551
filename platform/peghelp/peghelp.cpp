// PegHelp.exe, the device's help viewer: "file.htm#page" opens the page (a file of the
// Windows folder or the suite's folder) and shows its text; without a page it opens the help
// contents (a contents file, ".htc", of the Windows folder, else of the suite's folder). Every
// request is recorded in the device's settings ("Help" key: "LastRequest", "LastPage", "Requests");
// a second start hands its request to the open viewer and ends.
#include <windows.h>
#include <wchar.h>
#include "ceplatform.h"
#include "helppage.h"

// Runs a single-window help viewer. wWinMain looks for an open viewer and, if there is one, passes
// the command line over by WM_COPYDATA; otherwise it creates the window and handles the request
// itself. Both ways end in ShowRequest, which extracts the page name, finds and loads the file
// into the shared g_page, puts the text into the edit control and records the request. The page
// and its path are globals that each request overwrites, so requests are handled one after another
// on the window's thread.
#define HELP_CLASS L"PegHelp"
#define HELP_TITLE L"Help"
#define HELP_TEXT_ID 100
static const wchar_t kHelpKey[] = CE_DEVICE_KEY L"\\Help";
static const wchar_t kWindowsFolder[] = L"\\Windows\\";
static const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
// The largest page file read, in bytes.
static const DWORD kPageFileMax = 65536;

static HelpPage g_page;
static wchar_t g_pagePath[MAX_PATH];

static void StoreRequest(const wchar_t *request, const wchar_t *pagePath) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHelpKey, 0, NULL, 0, KEY_READ | KEY_WRITE, NULL, &key,
                        NULL) != ERROR_SUCCESS)
        return;
    // The count goes up last: whoever sees it risen finds the request and page already there.
    RegSetValueExW(key, L"LastRequest", 0, REG_SZ, (const BYTE *)request,
                   (DWORD)((wcslen(request) + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"LastPage", 0, REG_SZ, (const BYTE *)pagePath,
                   (DWORD)((wcslen(pagePath) + 1) * sizeof(wchar_t)));
    DWORD count = 0, size = sizeof(count);
    RegQueryValueExW(key, L"Requests", NULL, NULL, (BYTE *)&count, &size);
    count++;
    RegSetValueExW(key, L"Requests", 0, REG_DWORD, (const BYTE *)&count, sizeof(count));
    RegCloseKey(key);
}

// The page a request names: the part behind "#", or the file itself when there is none.
static void PageName(const wchar_t *request, wchar_t *name, size_t chars) {
    while (*request == L' ' || *request == L'"')
        request++;
    const wchar_t *hash = wcschr(request, L'#');
    // "guide.htm#setup.htm" gives "setup.htm". With nothing behind the "#", as in "guide.htm#",
    // the start stays at the file and the loop below stops at the "#", giving "guide.htm".
    const wchar_t *start = (hash && hash[1]) ? hash + 1 : request;
    size_t n = 0;
    while (start[n] && start[n] != L'"' && (start + n != hash) && n + 1 < chars)
        n++;
    while (n > 0 && start[n - 1] == L' ')
        n--;
    wcsncpy(name, start, n);
    // wcsncpy adds no terminator when it copies exactly n characters.
    name[n] = 0;
}

// Joins folder and name without adding a separator, so the folder must end in a backslash or be
// empty. The path buffer must hold MAX_PATH characters; a joined name that would not fit counts as
// not found.
static BOOL TryFolder(const wchar_t *folder, const wchar_t *name, wchar_t *path) {
    if (wcslen(folder) + wcslen(name) + 1 > MAX_PATH)
        return FALSE;
    wcscpy(path, folder);
    wcscat(path, name);
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The suite's folder ("szExePath", with its closing backslash), or an empty text.
static void SuiteFolder(wchar_t *suite) {
    suite[0] = 0;
    DWORD size = (MAX_PATH - 1) * sizeof(wchar_t);
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        if (RegQueryValueExW(key, L"szExePath", NULL, NULL, (BYTE *)suite, &size) != ERROR_SUCCESS)
            suite[0] = 0;
        RegCloseKey(key);
    }
    suite[MAX_PATH - 1] = 0;
}

static BOOL FindPage(const wchar_t *name, wchar_t *path) {
    path[0] = 0;
    if (!name[0])
        return FALSE;
    if (name[0] == L'\\')
        return TryFolder(L"", name, path);
    if (TryFolder(kWindowsFolder, name, path))
        return TRUE;
    wchar_t suite[MAX_PATH];
    SuiteFolder(suite);
    if (suite[0] && TryFolder(suite, name, path))
        return TRUE;
    path[0] = 0;
    return FALSE;
}

// The first contents file (".htc") of a folder, by name, into path.
static BOOL FindContentsIn(const wchar_t *folder, wchar_t *path) {
    wchar_t pattern[MAX_PATH];
    if (!folder[0] || !TryFolder(folder, L"", pattern) || wcslen(pattern) + 5 >= MAX_PATH)
        return FALSE;
    wcscat(pattern, L"*.htc");
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    wchar_t first[MAX_PATH] = L"";
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!first[0] || _wcsicmp(found.cFileName, first) < 0)
            lstrcpynW(first, found.cFileName, MAX_PATH);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return first[0] && TryFolder(folder, first, path);
}

// The help contents: the Windows folder's contents file, else the suite's.
static BOOL FindContents(wchar_t *path) {
    wchar_t suite[MAX_PATH];
    SuiteFolder(suite);
    if (FindContentsIn(kWindowsFolder, path) || FindContentsIn(suite, path))
        return TRUE;
    path[0] = 0;
    return FALSE;
}

static BOOL LoadPage(const wchar_t *path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    // Static because the two buffers take about 192 KB together, a lot for a stack. A longer file
    // is cut at kPageFileMax.
    static char bytes[kPageFileMax + 2];
    static wchar_t wide[kPageFileMax + 1];
    DWORD got = 0;
    BOOL ok = ReadFile(file, bytes, kPageFileMax, &got, NULL);
    CloseHandle(file);
    if (!ok)
        return FALSE;
    size_t units;
    // The bytes FF FE mark UTF-16 little-endian text. The mark is skipped and an odd last byte
    // dropped: 7 bytes read give (7 - 2) / 2 = 2 units. Files without the mark are converted from
    // the ANSI code page, which yields at most one unit per byte, so the buffer suffices.
    if (got >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
        units = (got - 2) / 2;
        memcpy(wide, bytes + 2, units * 2);
    } else {
        units = (size_t)MultiByteToWideChar(CP_ACP, 0, bytes, (int)got, wide, kPageFileMax);
    }
    wide[units] = 0;
    return HelpPageFromHtml(wide, units, &g_page);
}

static void ShowRequest(HWND window, const wchar_t *request) {
    wchar_t name[MAX_PATH];
    PageName(request, name, MAX_PATH);
    int found = name[0] ? FindPage(name, g_pagePath) : FindContents(g_pagePath);
    if (!found || !LoadPage(g_pagePath)) {
        g_pagePath[0] = 0;
        if (name[0])
            _snwprintf(g_page.text, HELP_TEXT_MAX, L"Cannot find the help page %ls.", name);
        else
            lstrcpynW(g_page.text, L"No help contents are installed on this device.",
                      HELP_TEXT_MAX);
        g_page.text[HELP_TEXT_MAX - 1] = 0;
    }
    if (window)
        SetDlgItemTextW(window, HELP_TEXT_ID, g_page.text);
    StoreRequest(request, g_pagePath);
}

// Runs inside CreateWindowExW, before wWinMain calls ShowRequest, so the control starts empty and
// gets its text afterwards.
static void OnCreate(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    CreateWindowExW(0, L"EDIT", g_page.text,
                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0, r.right,
                    r.bottom, window, (HMENU)HELP_TEXT_ID, GetModuleHandleW(NULL), NULL);
}

static void OnSize(HWND window, int width, int height) {
    MoveWindow(GetDlgItem(window, HELP_TEXT_ID), 0, 0, width, height, TRUE);
}

static void OnCopyData(HWND window, const COPYDATASTRUCT *data) {
    static wchar_t request[1024];
    // The sender's block is valid only while the message is handled, so the text is copied. It is
    // cut at 1023 characters to leave room for the terminator added here.
    size_t units = data->cbData / sizeof(wchar_t);
    if (units >= 1024)
        units = 1023;
    memcpy(request, data->lpData, units * sizeof(wchar_t));
    request[units] = 0;
    ShowRequest(window, request);
}

static LRESULT CALLBACK HelpWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SIZE:
        OnSize(window, LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_COPYDATA:
        OnCopyData(window, (const COPYDATASTRUCT *)lp);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

static int HandOver(HWND open, const wchar_t *request) {
    COPYDATASTRUCT data = {};
    data.cbData = (DWORD)((wcslen(request) + 1) * sizeof(wchar_t));
    data.lpData = (void *)request;
    DWORD_PTR result;
    // WM_COPYDATA has to be sent, not posted, as the data must stay valid until the receiver is
    // done. The timeout keeps this process from waiting forever on a viewer that does not respond.
    SendMessageTimeoutW(open, WM_COPYDATA, 0, (LPARAM)&data, SMTO_ABORTIFHUNG, 5000, &result);
    SetForegroundWindow(open);
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    HWND open = FindWindowW(HELP_CLASS, HELP_TITLE);
    if (open)
        return HandOver(open, commandLine);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelpWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = HELP_CLASS;
    if (!RegisterClassW(&wc))
        return 1;
    // The viewer fills the visible desktop: its caption and close box below the task bar.
    RECT area;
    CeVisibleDesktop(&area);
    HWND window = CreateWindowExW(
        0, HELP_CLASS, HELP_TITLE, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, area.left,
        area.top, area.right - area.left, area.bottom - area.top, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    // The window exists before the request is recorded, so a later start finds it.
    ShowRequest(window, commandLine);
    ShowWindow(window, show);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
