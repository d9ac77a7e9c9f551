// WrenTasks' windows: the task list, the tool strip with its two tool windows and picture,
// their layout, and the commands of the tool bars.
#include "tasklist.h"
#include <commctrl.h>

// Builds the main window's children: the task list, and a strip carrying a picture and two tool
// windows with a two-button bar each. CreateTaskListWindows must run first, because it stores in
// g_tl the handles that LayOutTaskList and ShowMode work on. A button press reaches ToolsProc and
// then OnToolCommand, which changes g_tl.mode, opens help or posts a close; ActOnSelected reads
// that mode.
static const int kLeftCommands[2] = {CMD_RUN, CMD_CLOSE_TASK};
static const int kLeftImages[2] = {0, 1};
static const int kRightCommands[2] = {CMD_HELP, CMD_EXIT};
static const int kRightImages[2] = {2, 3};
static const int kToolImages = 4;
// The strip moves to the bottom when the visible desktop starts this far below the top.
static const int kStripMoveOffset = 13;

// TB_SETSTATE replaces the whole state, so the enabled bit goes along with the pressed one, or the
// button would turn grey. With double taps on, neither button is drawn pressed.
void ShowMode(void) {
    int doubleTap = (g_tl.settings.startFlags & SET26_DOUBLE_TAP) != 0;
    for (int command : kLeftCommands) {
        BYTE state = TBSTATE_ENABLED;
        if (!doubleTap && command == g_tl.mode)
            state |= TBSTATE_PRESSED;
        SendMessageW(g_tl.leftBar, TB_SETSTATE, (WPARAM)command, MAKELPARAM(state, 0));
    }
}

static void OnToolCommand(int command) {
    switch (command) {
    case CMD_RUN:
    case CMD_CLOSE_TASK:
        if (g_tl.acting)
            break;
        g_tl.mode = command;
        ShowMode();
        if (g_tl.settings.startFlags & SET26_DOUBLE_TAP)
            ActOnSelected();
        break;
    case CMD_HELP:
        Nls.HelpGannetD(L"Marlin.htc", NULL);
        break;
    case CMD_EXIT:
        if (!g_tl.acting)
            PostMessageW(g_tl.main, WM_CLOSE, 0, 0);
        break;
    }
}

static LRESULT CALLBACK ToolsProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    // lp is the sending control's window; menu and accelerator commands carry zero and take the
    // default path.
    if (msg == WM_COMMAND && lp) {
        OnToolCommand(LOWORD(wp));
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

static int RegisterToolsClass(void) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ToolsProc;
    wc.hInstance = g_tl.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = TASKS_TOOLS_CLASS;
    return RegisterClassW(&wc) != 0;
}

static HWND MakeTools(int x, const int *commands, const int *images, int id) {
    HWND tools =
        CreateWindowExW(0, TASKS_TOOLS_CLASS, L"", WS_CHILD | WS_VISIBLE, x, 0, TASKS_TOOL_WIDTH,
                        TASKS_STRIP_HEIGHT, g_tl.strip, NULL, g_tl.instance, NULL);
    if (!tools)
        return NULL;
    TBBUTTON buttons[2];
    UINT bitmap = g_tl.color ? IDB_TASK_TOOLS_COLOUR : IDB_TASK_TOOLS_GREY;
    HWND bar = Nls.MakeToolBar(g_tl.instance, 2, buttons, commands, images, tools, id, kToolImages,
                               bitmap, TASKS_ICON_SIZE, TASKS_ICON_SIZE);
    if (!bar)
        return NULL;
    ShowWindow(bar, SW_SHOW);
    wchar_t tips[2][TASK_TEXT_CHARS];
    const wchar_t *texts[2] = {tips[0], tips[1]};
    // One list string holds the tips of both bars: the left bar takes items 0 and 1, the right bar
    // items 2 and 3.
    int first = commands == kLeftCommands ? 0 : 2;
    ListStringItem(STR_TOOL_TIPS, first, tips[0], TASK_TEXT_CHARS);
    ListStringItem(STR_TOOL_TIPS, first + 1, tips[1], TASK_TEXT_CHARS);
    AddToolTips(bar, commands, texts, 2);
    return bar;
}

int CreateTaskListWindows(void) {
    g_tl.list = CreateWindowExW(
        0, WC_LISTVIEWW, L"", WS_CHILD | LVS_ICON | LVS_SINGLESEL | LVS_AUTOARRANGE, 0, 0,
        (int)g_tl.screen[0], 100, g_tl.main, (HMENU)(INT_PTR)IDC_TASK_LIST, g_tl.instance, NULL);
    if (!g_tl.list || !RegisterToolsClass())
        return 0;
    int w = (int)g_tl.screen[0];
    g_tl.strip = CreateWindowExW(0, TASKS_TOOLS_CLASS, L"", WS_CHILD, 0, 0, w, TASKS_STRIP_HEIGHT,
                                 g_tl.main, NULL, g_tl.instance, NULL);
    if (!g_tl.strip)
        return 0;
    g_tl.leftBar = MakeTools(0, kLeftCommands, kLeftImages, IDC_TASK_LEFT_BAR);
    g_tl.rightBar =
        MakeTools(w - TASKS_TOOL_WIDTH, kRightCommands, kRightImages, IDC_TASK_RIGHT_BAR);
    // The width leaves out both tool windows, 2 * 79 = 158. On a screen 240 wide the picture
    // starts at 80 and is given 82. A missing picture does not fail the start, unlike a missing
    // bar.
    g_tl.picture = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, w / 2 - 40,
                                   3, w - 158, TASKS_STRIP_HEIGHT, g_tl.strip,
                                   (HMENU)(INT_PTR)IDC_TASK_PICTURE, g_tl.instance, NULL);
    if (g_tl.picture) {
        HBITMAP picture = LoadBitmapW(g_tl.instance, MAKEINTRESOURCEW(IDB_TASK_PICTURE));
        SendMessageW(g_tl.picture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)picture);
    }
    return g_tl.leftBar && g_tl.rightBar;
}

void LayOutTaskList(void) {
    RECT client, desktop;
    GetClientRect(g_tl.main, &client);
    CeVisibleDesktop(&desktop);
    int stripY = 0;
    if (desktop.top > kStripMoveOffset)
        stripY = (int)g_tl.screen[1] - TASKS_STRIP_HEIGHT - desktop.top;
    SetWindowPos(g_tl.strip, NULL, 0, stripY, (int)g_tl.screen[0], TASKS_STRIP_HEIGHT,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Below a strip at the top; above one at the bottom, from the top of the window.
    int listTop = stripY == 0 ? TASKS_STRIP_HEIGHT : 0;
    int listBottom = stripY == 0 ? client.bottom : stripY;
    SetWindowPos(g_tl.list, NULL, 0, listTop, client.right, listBottom - listTop,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
