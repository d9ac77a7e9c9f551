// Explorer's start and end: the folder of the command line, the hand-over to a running
// Explorer, the binding of the shared library, the window with its panes, and the loop.
#include "explorer.h"
#include "cmdline.h"
#include "model/namefold.h"

ExplorerState g_exp;

LRESULT CALLBACK ExplorerProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

// A folder on the command line becomes the remembered folder, so that whichever Explorer
// shows it (this one or the one running) opens it.
static void TakeCommandLine(const wchar_t *commandLine) {
    wchar_t path[PATH_CHARS];
    // A switch (the restart's "/m") names no folder and leaves the remembered one as it is.
    if (!PathFromCommandLine(commandLine, path, PATH_CHARS - 1) || path[0] == L'/')
        return;
    int n = lstrlenW(path);
    if (path[n - 1] != L'\\') {
        path[n] = L'\\';
        path[n + 1] = 0;
    }
    WriteSavedPath(path);
}

// The platform's case folding: every letter it knows, accented ones too.
static wchar_t PlatformFold(wchar_t c) {
    return (wchar_t)(UINT_PTR)CharLowerW((LPWSTR)(UINT_PTR)c);
}

static int HandOver(void) {
    HWND running = FindWindowW(EXPLORER_CLASS, EXPLORER_TITLE);
    if (!running)
        return 0;
    PostMessageW(running, WM_COMMAND, CMD_SHOW_SAVED, 0);
    SetForegroundWindow(running);
    return 1;
}

static void MakeFonts(void) {
    FontFaceList faces = {};
    if (Nls.LoadFontNamesD(&faces) && faces.faces)
        LocalFree(faces.faces);
    Nls.MakeMarlinFontsD(g_exp.fonts);
}

static int CreateMainWindow(void) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ExplorerProc;
    wc.hInstance = g_exp.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = EXPLORER_CLASS;
    if (!RegisterClassW(&wc) || !RegisterSplitterClass())
        return 0;
    // The window takes the screen below what the platform keeps for itself (its task bar at
    // the top), down to the bottom, where the command bar may go.
    RECT visible;
    int top = VisibleDesktop(&visible) && visible.top > 0 && visible.top < g_exp.screenH / 2
                  ? visible.top
                  : 0;
    g_exp.main =
        CreateWindowExW(0, EXPLORER_CLASS, EXPLORER_TITLE, WS_POPUP | WS_BORDER, 0, top,
                        g_exp.screenW, g_exp.screenH - top, NULL, NULL, g_exp.instance, NULL);
    if (!g_exp.main)
        return 0;
    Nls.SetWindStyle(g_exp.main, WS_BORDER, 0);
    SetWindowPos(g_exp.main, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    DWORD sip = 0;
    Nls.SetSipD(0, &sip);
    MakeFonts();
    return 1;
}

static WNDPROC g_listProc, g_treeProc;

// The list: a stylus-down starts tap and hold; Ctrl+A selects every item.
static LRESULT CALLBACK ListKeysProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_LBUTTONDOWN)
        StartHold(window, lp);
    if (message == WM_KEYDOWN && wp == 'A' && GetKeyState(VK_CONTROL) < 0) {
        PostMessageW(g_exp.main, WM_COMMAND, CMD_SELECT_ALL, 0);
        return 0;
    }
    if (message == WM_CHAR && wp == 1) // the control character of Ctrl+A
        return 0;
    return CallWindowProcW(g_listProc, window, message, wp, lp);
}

// The tree: a stylus-down starts tap and hold, a stylus-up ends it.
static LRESULT CALLBACK TreeHoldProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_LBUTTONDOWN)
        StartHold(window, lp);
    else if (message == WM_LBUTTONUP)
        CancelHold();
    return CallWindowProcW(g_treeProc, window, message, wp, lp);
}

static int CreatePanes(void) {
    // The list only borrows the model's image lists: Explorer frees them itself.
    // It asks for each row as it shows it (owner data): a folder of any size costs its rows
    // on the screen, not its entries.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_SHOWSELALWAYS | LVS_EDITLABELS |
                  LVS_SHAREIMAGELISTS | LVS_OWNERDATA;
    g_exp.list = CreateWindowExW(0, WC_LISTVIEWW, NULL, style | LVS_REPORT, 0, 0, 10, 10,
                                 g_exp.main, (HMENU)ID_LIST, g_exp.instance, NULL);
    g_exp.tree = CreateWindowExW(0, WC_TREEVIEWW, NULL,
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | TVS_HASBUTTONS |
                                     TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                 0, 0, 10, 10, g_exp.main, (HMENU)ID_TREE, g_exp.instance, NULL);
    if (!g_exp.list || !g_exp.tree)
        return 0;
    HFONT listFont = g_exp.fonts[4 - FONT_USAGE_FIRST_SUITE];
    HFONT treeFont = g_exp.fonts[5 - FONT_USAGE_FIRST_SUITE];
    if (listFont)
        SendMessageW(g_exp.list, WM_SETFONT, (WPARAM)listFont, 0);
    if (treeFont)
        SendMessageW(g_exp.tree, WM_SETFONT, (WPARAM)treeFont, 0);
    Nls.SubClass(g_exp.main, ID_LIST, &g_listProc, ListKeysProc);
    Nls.SubClass(g_exp.main, ID_TREE, &g_treeProc, TreeHoldProc);
    ListView_SetTextColor(g_exp.list, (COLORREF)g_exp.settings.textColor);
    ListView_SetExtendedListViewStyle(g_exp.list, LVS_EX_FULLROWSELECT);
    ListView_SetCallbackMask(g_exp.list, LVIS_CUT | LVIS_DROPHILITED);
    g_exp.splitter = CreateSplitter();
    return g_exp.splitter != NULL;
}

static int StartWindow(void) {
    if (!CreateMainWindow() || !CreatePanes())
        return 0;
    CreateCommandBar();
    CreateListColumns();
    CreateTreeRoot();
    LayoutPanes();
    ShowSavedFolder();
    SetViewMode(g_exp.settings.viewMode - 1);
    ShowWindow(g_exp.list, SW_SHOW);
    ShowWindow(g_exp.tree, SW_SHOW);
    ShowWindow(g_exp.splitter, SW_SHOW);
    ShowWindow(g_exp.main, SW_SHOW);
    UpdateWindow(g_exp.main);
    return 1;
}

static int RunLoop(void) {
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES |
                                                           ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    if (!InitCommonControlsEx(&controls) || !BindNls())
        return 0;
    int code = 0;
    SetNameFold(PlatformFold);
    if (Nls.InitNLS()) {
        TakeCommandLine(commandLine);
        if (!HandOver()) {
            g_exp.instance = instance;
            g_exp.selected = -1;
            g_exp.cutMark = g_exp.dropMark = -1;
            g_exp.sipButtonShow = -1;
            g_exp.screenW = GetSystemMetrics(SM_CXSCREEN);
            g_exp.screenH = GetSystemMetrics(SM_CYSCREEN);
            DWORD size[2] = {0, 0};
            g_exp.bitsPixel =
                Nls.GetColorModeD(size, &g_exp.color, &g_exp.version211, &g_exp.version30);
            ReadSettings();
            PrepareIconTexts();
            if (StartWindow())
                code = RunLoop();
            if (g_exp.restartAfterClose)
                StartRestartedExplorer();
            JoinIconWorker();
            FreeFolderModel();
            FreeCommandBar();
        }
        Nls.CloseNLS();
    }
    ReleaseNls();
    return code;
}
