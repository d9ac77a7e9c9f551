// WrenTasks' start and end: the single-instance test, the binding of the shared library, the
// settings, the main window and its message loop.
#include "tasklist.h"
#include <commctrl.h>

TaskListState g_tl;

static void OnActivate(WPARAM wp) {
    if (LOWORD(wp) == WA_ACTIVE) {
        Nls.SetSipD(0, NULL);
        if (g_tl.version30)
            HideSipButton(&g_tl.sipButtonShown);
    } else if (LOWORD(wp) == WA_INACTIVE && g_tl.version30) {
        RestoreSipButton(&g_tl.sipButtonShown);
    }
}

static LRESULT OnListNotify(NMHDR *n) {
    int doubleTap = (g_tl.settings.startFlags & SET26_DOUBLE_TAP) != 0;
    switch (n->code) {
    case LVN_ITEMCHANGED: {
        NMLISTVIEW *v = (NMLISTVIEW *)n;
        if ((v->uChanged & LVIF_STATE) && (v->uNewState & LVIS_SELECTED))
            g_tl.selected = v->iItem;
        break;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
        // A tap acts only on an entry; a tap on the free part of the list does nothing.
        NMITEMACTIVATE *a = (NMITEMACTIVATE *)n;
        if (a->iItem < 0 || (n->code == NM_DBLCLK) != (doubleTap != 0))
            break;
        g_tl.selected = a->iItem;
        ActOnSelected();
        break;
    }
    }
    return 0;
}

static LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ACTIVATE:
        OnActivate(wp);
        break;
    case WM_NOTIFY:
        if (((NMHDR *)lp)->idFrom == IDC_TASK_LIST)
            return OnListNotify((NMHDR *)lp);
        break;
    case WM_SIZE:
        if (g_tl.list)
            LayOutTaskList();
        break;
    case WM_CLOSE:
        // A close request while a task is being closed would end its question.
        if (g_tl.acting)
            return 0;
        break;
    case WM_DESTROY:
        RestoreSipButton(&g_tl.sipButtonShown);
        if (g_tl.images)
            ImageList_Destroy(g_tl.images);
        g_tl.images = NULL;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

static int RegisterMainClass(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = g_tl.instance;
    wc.hIcon = LoadIconW(g_tl.instance, MAKEINTRESOURCEW(IDI_TASKS));
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = TASKS_CLASS;
    return RegisterClassW(&wc) != 0;
}

// The main window takes the handheld's default place: from the top of the visible desktop
// (below the platform's task bar) down to the screen's bottom edge, across the screen. Desktop
// Win32 would give a default-sized framed window instead.
static int CreateMainWindow(void) {
    RECT desktop;
    CeVisibleDesktop(&desktop);
    int top = desktop.top > 0 && desktop.top < (int)g_tl.screen[1] ? desktop.top : 0;
    g_tl.main = CreateWindowExW(0, TASKS_CLASS, TASKS_TITLE, WS_POPUP | WS_BORDER, 0, top,
                                (int)g_tl.screen[0], (int)g_tl.screen[1] - top, NULL, NULL,
                                g_tl.instance, NULL);
    if (!g_tl.main)
        return 0;
    ShowWindow(g_tl.main, SW_SHOW);
    return 1;
}

static int RunMessageLoop(void) {
    MSG msg = {};
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}

static int RunTaskList(void) {
    Nls.GetColorModeD(g_tl.screen, &g_tl.color, &g_tl.version211, &g_tl.version30);
    if (!ReadShellSettings(&g_tl.settings))
        return 0;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    if (!RegisterMainClass() || !CreateMainWindow() || !CreateTaskListWindows())
        return 0;
    LayOutTaskList();
    ShowWindow(g_tl.list, SW_SHOW);
    ShowWindow(g_tl.strip, SW_SHOW);
    HideSipButton(&g_tl.sipButtonShown);
    ShowMode();
    FillTaskList();
    return RunMessageLoop();
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND running = FindWindowW(TASKS_CLASS, TASKS_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!BindNls())
        return 0;
    g_tl.instance = instance;
    g_tl.mode = CMD_RUN;
    g_tl.selected = -1;
    g_tl.sipButtonShown = -1;
    int code = 0;
    if (Nls.InitNLS())
        code = RunTaskList();
    if (g_tl.main && IsWindow(g_tl.main))
        DestroyWindow(g_tl.main);
    Nls.CloseNLS();
    ReleaseNls();
    return code;
}
