// Trayglyph's actions: the suite's programs started from the installation folder, the task
// helpers and screen capture of the shared library, the control-panel applets, and Exit; and
// the hold menu that offers them all.
#include "trayglyph.h"
#include <shellapi.h>
#include <wchar.h>

static const wchar_t kExePath[] = L"Software\0Quillmoor\0Marlin\0szExePath\0";
static const wchar_t kControlPanel[] = L"\\Windows\\CtlPnl.exe";

// The menu's texts by action (action 7 has no entry: it is never shown).
static const UINT kActionText[TRAY_ACTION_COUNT] = {1072, 1073, 1074, 1075, 1076, 1077,
                                                    1679, 1680, 1684, 1685, 1154};

static void Open(const wchar_t *file, const wchar_t *args) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file;
    info.lpParameters = args;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

// A program of the installation folder ("szExePath" ends with its backslash).
static void OpenSuiteProgram(const wchar_t *name) {
    wchar_t path[MAX_PATH] = L"";
    DWORD size = sizeof(path) - sizeof(wchar_t);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kExePath, path, &size, REG_SZ, REGDATA_READ) !=
        ERROR_SUCCESS)
        path[0] = 0;
    path[MAX_PATH - 1] = 0;
    if (wcslen(path) + wcslen(name) >= MAX_PATH)
        return;
    wcscat(path, name);
    Open(path, NULL);
}

void TrayPerform(int action) {
    if (!TrayActionDoes(action))
        return;
    switch (action) {
    case 0:
        OpenSuiteProgram(L"Marlin.exe");
        break;
    case 1:
        Nls.DoNextTask();
        break;
    case 2:
        OpenSuiteProgram(L"Jobtray.exe");
        break;
    case 3:
        Nls.CaptureScreen();
        break;
    case 4:
        SetTimer(g_tray.window, TRAY_TIMER_CAPTURE, TRAY_CAPTURE_DELAY_MS, NULL);
        break;
    case 5:
        Nls.CloseTask(Nls.GetTopTask());
        break;
    case 6:
        OpenSuiteProgram(L"Snippet.exe");
        break;
    case 8:
        Open(kControlPanel, L"wrensi.cpl");
        break;
    case 9:
        Open(kControlPanel, L"marlin.cpl");
        break;
    case 10:
        DestroyWindow(g_tray.window);
        break;
    }
}

// The window takes the front while its menu is open, so that a tap elsewhere or Esc closes
// the menu as menus close. A window that was never shown may be refused the front; it is then
// shown for as long as the menu is open, one pixel out of sight.
static int TakeFront(void) {
    SetForegroundWindow(g_tray.window);
    if (GetForegroundWindow() == g_tray.window)
        return 0;
    SetWindowPos(g_tray.window, HWND_TOP, -TRAY_MENU_HOST_OFFSET, -TRAY_MENU_HOST_OFFSET, 1, 1,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetForegroundWindow(g_tray.window);
    return 1;
}

// The program that was in front gets the activation back once the menu is gone.
void TrayOpenMenu(void) {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (int action = 0; action < TRAY_ACTION_COUNT; action++)
        if (action != TRAY_ACTION_DISABLED)
            AppendMenuW(menu, MF_STRING, TRAY_CMD_FIRST_ACTION + action,
                        Nls.GetNLS(kActionText[action]));
    HWND front = GetForegroundWindow();
    int shown = TakeFront();
    int chosen = (int)TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD,
                                       (int)g_tray.screen[0], TRAY_MENU_BOTTOM, g_tray.window,
                                       NULL);
    PostMessageW(g_tray.window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (shown)
        ShowWindow(g_tray.window, SW_HIDE);
    if (front && front != g_tray.window && IsWindow(front) &&
        (GetForegroundWindow() == g_tray.window || !GetForegroundWindow()))
        SetForegroundWindow(front);
    if (chosen)
        PostMessageW(g_tray.window, WM_COMMAND, (WPARAM)chosen, 0);
}
