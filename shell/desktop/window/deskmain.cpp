// The desktop's start-up: single instance, the shared library, settings, folders of the
// installation, the tool control, the desktop list, the button file, the first-run colours,
// the tray launcher and the tip of the day; then the message loop.
#include "deskstate.h"
#include "deskparts.h"
#include "deskwalk.h"
#include "listicon.h"
#include <shlobj.h>
#include <stdlib.h>

DeskState g;

static const UINT kInstallFolderStrings[] = {1654, 1688, 1694, 1719};
static const UINT kTmpFolderString = 1688;
#define TMP_WALK_FOLDERS 1000 // folders the cleanup of "Tmp" lists at most

// Step 5: the battery watch, when the stub record asks for it.
static void StartBatteryWatch(void) {
    StubInfo stub;
    Nls.GetStubInfo(&stub);
    if (!(stub.flags & 1))
        return;
    SHELLEXECUTEINFOW sei = {sizeof(sei)};
    sei.lpVerb = L"open";
    sei.lpFile = L"\\Windows\\Voltmind.exe";
    sei.nShow = SW_SHOW;
    if (FileExists(sei.lpFile))
        ShellExecuteExW(&sei);
}

// The device's special folders. The device keeps them where the handheld does; the host's
// shell answers with its own places, which the device does not use.
static void DeviceFolderPath(int csidl, WCHAR *out) {
    switch (csidl) {
    case CSIDL_STARTMENU:
        lstrcpyW(out, L"\\Windows\\Start Menu");
        return;
    case CSIDL_STARTUP:
        lstrcpyW(out, L"\\Windows\\StartUp");
        return;
    case CSIDL_PROGRAMS:
        lstrcpyW(out, L"\\Windows\\Start Menu\\Programs");
        return;
    default:
        lstrcpyW(out, L"\\My Documents");
        return;
    }
}

static void StoreSpecialFolder(int csidl, const WCHAR *name) {
    WCHAR path[MAX_PATH] = {0};
    LPITEMIDLIST pidl = NULL;
    if (SHGetSpecialFolderLocation(NULL, csidl, &pidl) == S_OK && pidl) {
        SHGetPathFromIDListW(pidl, path);
        CoTaskMemFree(pidl);
    }
    if (!path[0] || path[1] == L':')
        DeviceFolderPath(csidl, path);
    WriteSuiteString(name, path);
}

// Step 6: the path of My Documents is known afterwards.
static void EnsureSpecialFolders(void) {
    WCHAR docs[MAX_PATH];
    if (ReadSuiteString(L"szMyDocuments", docs, MAX_PATH))
        return;
    StoreSpecialFolder(CSIDL_STARTMENU, L"szStartMenu");
    StoreSpecialFolder(CSIDL_STARTUP, L"szStartUp");
    StoreSpecialFolder(CSIDL_PROGRAMS, L"szStartProgs");
    StoreSpecialFolder(CSIDL_PERSONAL, L"szMyDocuments");
}

// Deletes every file below a folder (the folders stay), through the shell's folder walker.
static int DeleteWalkedFile(void *, const WCHAR *folder, const WIN32_FIND_DATAW *entry) {
    WCHAR path[MAX_PATH];
    if (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ||
        lstrlenW(folder) + lstrlenW(entry->cFileName) >= MAX_PATH)
        return 1;
    lstrcpyW(path, folder);
    lstrcatW(path, entry->cFileName);
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
    return 1;
}

static void EmptyFolderTree(const WCHAR *root) {
    WalkFolderTree(root, DeleteWalkedFile, NULL, 0, TMP_WALK_FOLDERS);
}

// Step 8: the installation's folders, and an empty "Tmp".
static void MakeInstallFolders(void) {
    for (UINT i = 0; i < sizeof(kInstallFolderStrings) / sizeof(kInstallFolderStrings[0]); i++) {
        WCHAR path[MAX_PATH];
        SuitePathOf(path, kInstallFolderStrings[i]);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW(path, &fd);
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
        else
            CreateDirectoryW(path, NULL);
    }
    WCHAR tmp[MAX_PATH];
    SuitePathOf(tmp, kTmpFolderString);
    EmptyFolderTree(tmp);
}

// Step 9 (and at close): "szExePath" names the installation folder.
void CheckExePath(void) {
    WCHAR stored[MAX_PATH];
    if (ReadSuiteString(L"szExePath", stored, MAX_PATH) && !lstrcmpiW(stored, g.exePath))
        return;
    WriteSuiteString(L"szExePath", g.exePath);
}

// The folder of the program, without a drive: device paths start at the root.
static void FindInstallFolder(void) {
    Nls.GetOurPathD(g.exePath, NULL);
    if (g.exePath[0] && g.exePath[1] == L':')
        memmove(g.exePath, g.exePath + 2, (lstrlenW(g.exePath + 2) + 1) * sizeof(WCHAR));
}

// Step 18: on a first run with a black desktop, give the platform and the suite colours.
// "SysColor" is written back only when all of its 27 colours were read.
static void FirstRunColours(void) {
    enum { kColours = 27, kBytes = kColours * 4, kDesktopEntry = 1 };
    const DWORD kTeal = 0x808000;
    if (g.settings.viewFlags & SET58_NO_FIRST_COLOURS)
        return;
    if (GetSysColor(COLOR_BACKGROUND) != 0)
        return;
    WCHAR list[64]; // the registry path "SYSTEM", "GWE", "SysColor"
    if (!CopyListString(list, 64, 1695))
        return;
    DWORD colours[kColours];
    DWORD size = kBytes;
    LONG rc =
        Nls.GetSetDelRegData(HKEY_LOCAL_MACHINE, list, colours, &size, REG_BINARY, REGDATA_READ);
    memset(g.settings.colors, 0, sizeof(g.settings.colors));
    g.settings.background = kTeal;
    WriteSettings();
    if (rc != 0 || size != kBytes)
        return;
    colours[kDesktopEntry] = kTeal;
    size = kBytes;
    Nls.GetSetDelRegData(HKEY_LOCAL_MACHINE, list, colours, &size, REG_BINARY, REGDATA_WRITE);
}

// The window class and title of the string table, cut to what a class name can hold.
#define DESK_NAME_CHARS 256
static WCHAR gDeskClass[DESK_NAME_CHARS], gDeskTitle[DESK_NAME_CHARS];

static int RegisterDeskClass(void) {
    lstrcpynW(gDeskClass, Nls.GetNLS(DESK_CLASS_STRING), DESK_NAME_CHARS);
    lstrcpynW(gDeskTitle, Nls.GetNLS(DESK_TITLE_STRING), DESK_NAME_CHARS);
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DeskWindowProc;
    wc.hInstance = g.instance;
    wc.hIcon = BuiltinIconOf(DESK_ICON);
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = gDeskClass;
    return RegisterClassW(&wc) != 0;
}

static int CreateDeskWindow(void) {
    g.main = CreateWindowExW(0, gDeskClass, gDeskTitle, WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, g.instance, NULL);
    if (!g.main)
        return 0;
    // The desktop window has no frame: the border it was created with goes, and so does the
    // caption that desktop Win32 adds to every overlapped window.
    if (!Nls.SetWindStyle(g.main, WS_CAPTION, 0))
        SetWindowLongW(g.main, GWL_STYLE, GetWindowLongW(g.main, GWL_STYLE) & ~WS_CAPTION);
    SetWindowPos(g.main, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 1;
}

static void InitCommonControlClasses(void) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), 0x52F};
    InitCommonControlsEx(&icc);
}

static int RunMessageLoop(void) {
    MSG msg = {};
    while (GetMessageW(&msg, NULL, 0, 0) == 1) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    g.instance = instance;
    srand(GetTickCount());
    g.selected = -1;
    g.dropTarget = -1;
    g.cutIndex = -1;
    g.sipButtonShown = -1;
    if (HWND running = FindWindowW(L"Mrl", L"Marlin")) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!BindNls())
        return 0;
    Nls.InitNLS();
    Nls.GetColorModeD(g.screen, &g.color, &g.version211, &g.version3);
    Nls.GetSettingsD(&g.settings);
    FindInstallFolder();
    if (!RegisterDeskClass())
        return 0;
    StartBatteryWatch();
    EnsureSpecialFolders();
    if (!CreateDeskWindow())
        return 0;
    MakeInstallFolders();
    CheckExePath();
    CreateToolControl();
    Nls.SetSipD(0, &g.sipState);
    InitCommonControlClasses();
    Nls.LoadFontNamesD(NULL);
    Nls.MakeMarlinFontsD(g.fonts);
    CreateDesktopList();
    LayoutDesktop();
    OpenButtonFileAtStart();
    WCHAR zip[MAX_PATH];
    SuitePathOf(zip, 1674);
    g.haveZip = FileExists(zip);
    LoadCurrentWallpaper();
    LoadIconPositions();
    g.showTips = (g.settings.flags & SET8_TIPS) != 0;
    g.tapMode = CMD_RUN;
    FirstRunColours();
    // The list is shown before it is filled: the platform's list places icons of a hidden
    // list anew when it first appears.
    ShowWindow(g.list, SW_SHOW);
    SetFocus(g.list);
    FillDesktop();
    StartInstalled(L"Trayglyph.exe");
    if (g.showTips)
        ShowTipOfTheDay();
    int code = RunMessageLoop();
    Nls.CloseNLS();
    ReleaseNls();
    return code;
}
