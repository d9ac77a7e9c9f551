// The task box's acts: its tool bar (mode, the shell, the file manager, a capture, closing),
// a tap on a task line, and closing every task after the question.
#include "taskbox.h"
#include <commctrl.h>
#include <shellapi.h>

// Images of the tool bitmap, in the order of the buttons with Capture.
static const int kCommands[] = {CMD_BOX_RUN,      CMD_BOX_CLOSE_TASK, CMD_BOX_MARLIN,
                                CMD_BOX_EXPLORER, CMD_BOX_CAPTURE,    CMD_BOX_CLOSE};
static const int kImages[] = {0, 1, 2, 3, 4, 5};
static const int kToolImages = 6;
static const int kToolImageSize = 16;
// A close request to a task that does not answer is given up after this long.
static const UINT kCloseAllTimeoutMs = 2000;
static const wchar_t kSuitePathKey[] = L"Software\0Quillmoor\0Marlin\0szExePath\0";
static const wchar_t kHandwritingClass[] = L"JotRecoWndClass1";

void SetBoxMode(int mode) {
    g_box.mode = mode;
    int other = mode == CMD_BOX_RUN ? CMD_BOX_CLOSE_TASK : CMD_BOX_RUN;
    SendMessageW(g_box.toolbar, TB_SETSTATE, (WPARAM)mode, MAKELPARAM(6, 0));
    SendMessageW(g_box.toolbar, TB_SETSTATE, (WPARAM)other, MAKELPARAM(4, 0));
}

static void StartSuiteProgram(const wchar_t *file) {
    wchar_t path[MAX_PATH + 16];
    memset(path, 0, sizeof(path));
    DWORD size = MAX_PATH * sizeof(wchar_t);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSuitePathKey, path, &size, REG_SZ, REGDATA_READ) !=
        ERROR_SUCCESS)
        path[0] = 0;
    path[MAX_PATH - 1] = 0;
    if (wcslen(path) + wcslen(file) >= MAX_PATH)
        return;
    wcscat(path, file);
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof(run);
    run.lpVerb = L"open";
    run.fMask = SEE_MASK_FLAG_NO_UI; // a program that does not start is not reported
    run.lpFile = path;
    run.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&run);
}

void OnBoxCommand(int command) {
    switch (command) {
    case CMD_BOX_RUN:
    case CMD_BOX_CLOSE_TASK:
        SetBoxMode(command);
        break;
    case CMD_BOX_MARLIN:
        StartSuiteProgram(L"Marlin.exe");
        break;
    case CMD_BOX_EXPLORER:
        StartSuiteProgram(L"Explorer.exe");
        break;
    case CMD_BOX_CAPTURE: {
        // A capture may come in the middle of another act (its question open): that act
        // stays under way.
        int acting = g_box.acting;
        g_box.acting = 1;
        Nls.CaptureScreen();
        g_box.acting = acting;
        break;
    }
    case CMD_BOX_CLOSE:
        PostMessageW(g_box.box, WM_CLOSE, 0, 0);
        break;
    case BOX_CMD_CLOSE_ALL:
        CloseAllTasks();
        break;
    }
}

// After an act the box closes when the front has gone to another program meanwhile.
static void EndAct(void) {
    g_box.acting = 0;
    HWND front = GetForegroundWindow();
    DWORD pid = 0;
    GetWindowThreadProcessId(front, &pid);
    if (front && pid != GetCurrentProcessId())
        PostMessageW(g_box.box, WM_CLOSE, 0, 0);
}

// The line that holds the caret; the box takes the focus back first.
static int TappedLine(void) {
    DWORD start = 0;
    SendMessageW(g_box.list, EM_GETSEL, (WPARAM)&start, 0);
    return (int)SendMessageW(g_box.list, EM_LINEFROMCHAR, (WPARAM)start, 0);
}

// Empties one line of the list, keeping its line break.
static void ClearLine(int line) {
    wchar_t *at = g_box.text;
    for (int i = 0; i < line; i++) {
        wchar_t *end = wcschr(at, L'\n');
        if (!end)
            return;
        at = end + 1;
    }
    wchar_t *cr = wcschr(at, L'\r');
    if (!cr)
        return;
    memmove(at, cr, (wcslen(cr) + 1) * sizeof(wchar_t));
    SetWindowTextW(g_box.list, g_box.text);
    ScrollListToTop();
}

// A tap while a task is being closed (or a question is open) is dropped: the act in hand
// would otherwise start a second one inside its own wait.
void OnListTapped(void) {
    SetFocus(g_box.toolWindow);
    if (g_box.acting)
        return;
    int line = TappedLine();
    ScrollListToTop();
    if (line < 0 || line >= g_box.taskCount || !g_box.tasks[line])
        return;
    HWND task = g_box.tasks[line];
    if (g_box.mode == CMD_BOX_CLOSE_TASK) {
        g_box.acting = 1;
        Nls.CloseTask(task);
        g_box.tasks[line] = NULL;
        ClearLine(line);
        EndAct();
        return;
    }
    SetForegroundWindow(task);
    PostMessageW(g_box.box, WM_CLOSE, 0, 0);
}

static void OnNukeInit(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Nls.SetNLSChildText(child);
    Nls.SetNLSDlgText(dialog, IDD_BOX_NUKE);
    wchar_t text[256];
    lstrcpynW(text, Nls.GetNLS(STR_CLOSE_ALL_TEXT), 256);
    SetDlgItemTextW(dialog, IDC_BOX_NUKE_TEXT, text);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

static INT_PTR CALLBACK NukeProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        OnNukeInit(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case IDC_BOX_NUKE_IT:
            EndDialog(dialog, 1);
            break;
        case IDCANCEL:
        case IDC_BOX_NUKE_CANCEL_ALT:
            EndDialog(dialog, 0);
            break;
        case IDYES:
        case IDNO:
        case IDC_BOX_NUKE_OTHER:
            EndDialog(dialog, LOWORD(wp));
            break;
        }
        return TRUE;
    }
    return FALSE;
}

// The walk of Close all: every task but the platform's desktop and handwriting windows.
struct CloseAllWalk {
    TaskWalk walk;
    wchar_t desktopClass[TASK_TEXT_CHARS];
};

static BOOL CALLBACK CloseAllProc(HWND window, LPARAM lp) {
    CloseAllWalk *w = (CloseAllWalk *)lp;
    if (!IsTask(&w->walk, window, NULL))
        return TRUE;
    wchar_t cls[TASK_TEXT_CHARS] = L"";
    GetClassNameW(window, cls, TASK_TEXT_CHARS);
    if (wcscmp(cls, w->desktopClass) == 0 || wcscmp(cls, kHandwritingClass) == 0)
        return TRUE;
    DWORD_PTR answer;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kCloseAllTimeoutMs,
                        &answer);
    return TRUE;
}

void CloseAllTasks(void) {
    if (g_box.acting)
        return;
    g_box.acting = 1;
    INT_PTR answer =
        DialogBoxParamW(g_box.instance, MAKEINTRESOURCEW(IDD_BOX_NUKE), g_box.box, NukeProc, 0);
    if (answer != 0) {
        CloseAllWalk w;
        StartTasksWalk(&w.walk, &kTaskBoxRules, g_box.box);
        lstrcpynW(w.desktopClass, Nls.GetNLS(STR_DESKTOP_EXPLORER), TASK_TEXT_CHARS);
        EnumWindows(CloseAllProc, (LPARAM)&w);
    }
    g_box.acting = 0;
    PostMessageW(g_box.box, WM_CLOSE, 0, 0);
}

static LRESULT OnToolNotify(NMHDR *n) {
    if (n->code == TBN_BEGINDRAG)
        g_box.pressed = ((NMTOOLBARW *)n)->iItem;
    else if (n->code == TBN_DRAGOUT && ((NMTOOLBARW *)n)->iItem == CMD_BOX_CLOSE_TASK &&
             g_box.pressed == CMD_BOX_CLOSE_TASK && !g_box.acting) {
        // The question comes once the tool bar has let the stylus go.
        ReleaseCapture();
        PostMessageW(g_box.box, WM_COMMAND, BOX_CMD_CLOSE_ALL, 0);
    }
    return 0;
}

static LRESULT CALLBACK ToolWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        OnBoxCommand(LOWORD(wp));
        return 0;
    case WM_NOTIFY:
        return OnToolNotify((NMHDR *)lp);
    }
    return DefWindowProcW(window, msg, wp, lp);
}

int CreateBoxTools(void) {
    wchar_t cls[TASK_TEXT_CHARS];
    lstrcpynW(cls, Nls.GetNLS(STR_BOX_TOOLS_CLASS), TASK_TEXT_CHARS);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ToolWindowProc;
    wc.hInstance = g_box.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    int capture = (g_box.settings.flags & SET8_CAPTURE) != 0;
    int commands[6], images[6], n = 0;
    for (int i = 0; i < 6; i++) {
        if (kCommands[i] == CMD_BOX_CAPTURE && !capture)
            continue;
        commands[n] = kCommands[i];
        images[n] = kImages[i];
        n++;
    }
    g_box.buttonCount = n;
    g_box.toolWindow = CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, 0, 0, n * 22 + 4, 30,
                                       g_box.box, NULL, g_box.instance, NULL);
    if (!g_box.toolWindow)
        return 0;
    TBBUTTON buttons[6];
    UINT bitmap = g_box.color ? IDB_BOX_TOOLS_COLOUR : IDB_BOX_TOOLS_GREY;
    g_box.toolbar =
        Nls.MakeToolBar(g_box.instance, n, buttons, commands, images, g_box.toolWindow,
                        IDC_BOX_TOOLBAR, kToolImages, bitmap, kToolImageSize, kToolImageSize);
    if (!g_box.toolbar)
        return 0;
    ShowWindow(g_box.toolbar, SW_SHOW);
    // The tips follow the buttons: Capture has its own, and Close keeps "Close".
    wchar_t tips[6][TASK_TEXT_CHARS];
    const wchar_t *texts[6];
    for (int i = 0, item = 0; i < n; i++) {
        if (commands[i] == CMD_BOX_CAPTURE)
            lstrcpynW(tips[i], Nls.GetNLS(STR_CAPTURE_TIP), TASK_TEXT_CHARS);
        else
            ListStringItem(STR_BOX_TIPS, item++, tips[i], TASK_TEXT_CHARS);
        texts[i] = tips[i];
    }
    AddToolTips(g_box.toolbar, commands, texts, n);
    return 1;
}
