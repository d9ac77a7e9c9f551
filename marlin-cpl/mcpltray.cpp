// The Tray icon page (dialog 279): the action of a single and of a double tap on the tray
// icon, the task box's gauges, and the older stub program restarted after an Apply.
#include "mcpl.h"
#include "mcplres.h"
#include <shellapi.h>

// Edits the tap actions and gauge flags in g_mcpl.settings, the record that the Start-up page
// edits too. OnInit brings the tap word to its current form and keeps a copy; a chosen action goes
// into the record at once, OnApply stores the record, and OnCancel puts the copy back. The row
// selected in the tap list decides which tap the action list shows and changes. Since each row
// also names its action, the tap list is refilled after a choice.
#define MCPL_TRAY_INDEX 2
#define MCPL_TRAY_TOPIC 23
#define MCPL_SINGLE_TAP 1068
#define MCPL_DOUBLE_TAP 1069
#define MCPL_OLD_TASKS_CLASS 1311
#define MCPL_STUB_PROGRAM 1254
#define MCPL_STUB_ARGS 1480
#define MCPL_WAIT_POLLS 30
#define MCPL_WAIT_POLL_MS 100
#define MCPL_WAIT_GRACE_MS 500

// The position in this table is the action number kept in the tap word, and the action list is
// filled in the same order, so its selected index is used as the action unchanged.
static const UINT kActionNames[MCPL_ACTION_COUNT] = {1072, 1073, 1074, 1075,
                                                     1076, 1077, 1679, 1680};

static void FillTaps(HWND page, int selected) {
    HWND taps = GetDlgItem(page, IDC_MCPL_TAP);
    SendMessageW(taps, CB_RESETCONTENT, 0, 0);
    for (int tap = 0; tap < 2; tap++) {
        wchar_t item[MCPL_TEXT_CHARS * 2];
        int action = McplTapAction(g_mcpl.settings.trayActions, tap);
        lstrcpynW(item, Nls.GetNLS(tap ? MCPL_DOUBLE_TAP : MCPL_SINGLE_TAP), MCPL_TEXT_CHARS);
        lstrcatW(item, L" ");
        int used = lstrlenW(item);
        // The tap's name takes at most half of the buffer, which leaves room for the space; the
        // action's name is cut to what remains.
        lstrcpynW(item + used, Nls.GetNLS(kActionNames[action]), MCPL_TEXT_CHARS * 2 - used);
        SendMessageW(taps, CB_ADDSTRING, 0, (LPARAM)item);
    }
    SendMessageW(taps, CB_SETCURSEL, selected, 0);
}

static int SelectedTap(HWND page) {
    int tap = (int)SendDlgItemMessageW(page, IDC_MCPL_TAP, CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR, -1) counts as the single tap.
    return tap == 1 ? 1 : 0;
}

static void ShowTapAction(HWND page) {
    int action = McplTapAction(g_mcpl.settings.trayActions, SelectedTap(page));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so showing an action does not come back through
    // OnCommand as a choice.
    SendDlgItemMessageW(page, IDC_MCPL_ACTION, CB_SETCURSEL, action, 0);
}

static void ShowGauges(HWND page) {
    if (!g_mcpl.watchEnabled)
        g_mcpl.settings.startFlags &= ~MCPL_START_BATTERY;
    McplCheck(page, IDC_MCPL_MEMORY, g_mcpl.settings.startFlags & MCPL_START_MEMORY);
    McplCheck(page, IDC_MCPL_BATTERY, g_mcpl.settings.startFlags & MCPL_START_BATTERY);
    EnableWindow(GetDlgItem(page, IDC_MCPL_BATTERY), g_mcpl.watchEnabled);
}

static INT_PTR OnInit(HWND page) {
    // Has to come before the lists are filled: read unconverted, 0x0082 would show actions 2 and 7
    // instead of 1 and 1.
    g_mcpl.settings.trayActions = McplTapWordCurrent(g_mcpl.settings.trayActions);
    g_mcpl.tapKept = g_mcpl.settings.trayActions;
    HWND actions = GetDlgItem(page, IDC_MCPL_ACTION);
    for (UINT name : kActionNames)
        SendMessageW(actions, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(name));
    FillTaps(page, 0);
    ShowTapAction(page);
    ShowGauges(page);
    return TRUE;
}

static void OnActionChosen(HWND page) {
    int action = (int)SendDlgItemMessageW(page, IDC_MCPL_ACTION, CB_GETCURSEL, 0, 0);
    if (action < 0)
        return;
    int tap = SelectedTap(page);
    g_mcpl.settings.trayActions = McplSetTapAction(g_mcpl.settings.trayActions, tap, action);
    FillTaps(page, tap);
}

// The older stub program reloads only by a restart: closed, waited for, started anew.
static void RestartOldTasks(void) {
    wchar_t name[32];
    lstrcpynW(name, Nls.GetNLS(MCPL_OLD_TASKS_CLASS), 32);
    HWND tasks = FindWindowW(name, NULL);
    if (!tasks)
        return;
    PostMessageW(tasks, WM_CLOSE, 0, 0); // posted: a program that hangs over it is not waited on
    // Waits about three seconds at most (30 polls of 100 ms) and stops early once the window is
    // gone.
    for (int i = 0; i < MCPL_WAIT_POLLS && IsWindow(tasks); i++)
        Sleep(MCPL_WAIT_POLL_MS);
    Sleep(MCPL_WAIT_GRACE_MS);
    // Searched by class again, so that a program still open, or one already started anew, does not
    // get a second copy beside it.
    if (FindWindowW(name, NULL))
        return;
    wchar_t program[MAX_PATH], args[16];
    lstrcpynW(program, Nls.GetNLS(MCPL_STUB_PROGRAM), MAX_PATH);
    lstrcpynW(args, Nls.GetNLS(MCPL_STUB_ARGS), 16);
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof(run);
    run.lpVerb = L"open";
    run.lpFile = program;
    run.lpParameters = args;
    run.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&run);
}

static void OnApply(HWND page) {
    // Unlike the tap actions, the gauge boxes reach the record only here.
    McplCheckInto(page, IDC_MCPL_MEMORY, &g_mcpl.settings.startFlags, MCPL_START_MEMORY);
    McplCheckInto(page, IDC_MCPL_BATTERY, &g_mcpl.settings.startFlags, MCPL_START_BATTERY);
    McplStoreAndNotify();
    // Reads the flag in the record, so a tick on the Start-up page counts only once that page's
    // OnApply has put it there.
    if (g_mcpl.settings.flags & MCPL_FLAG8_HIBERNATE)
        RestartOldTasks();
}

static int OnCommand(HWND page, int id, int code) {
    if (code != CBN_SELCHANGE)
        return 0;
    if (id == IDC_MCPL_TAP)
        ShowTapAction(page);
    else if (id == IDC_MCPL_ACTION)
        OnActionChosen(page);
    else
        return 0;
    return 1;
}

// Cancel leaves the tap actions as the page found them.
static void OnCancel(HWND) {
    g_mcpl.settings.trayActions = g_mcpl.tapKept;
}

const McplPageDef g_mcplTrayPage = {MCPL_TRAY_INDEX, MCPL_TRAY_TOPIC, 0,       OnInit,
                                    OnApply,         OnCommand,       OnCancel};
