// The main window's commands: tap modes, the button file's operations, the special items,
// the programs of the suite, help, tips, About, uninstall and the messages from the other
// programs (43014 hide the desktop, 43015 settings changed).
#include "deskstate.h"
#include "deskparts.h"
#include "deskimport.h"
#include "deskbtn.h"

static void OnTapModeCommand(UINT mode) {
    SetTapMode(mode);
    if ((g.settings.startFlags & SET26_DOUBLE_TAP) && g.selected >= 0)
        TapAction();
}

static void OnCreateSpecial(UINT id) {
    static const struct {
        UINT command;
        BtnSpecial which;
    } kSpecials[] = {
        {CMD_MAKE_CTLPNL, BTN_SPECIAL_CONTROL_PANEL},  {CMD_MAKE_EXPLORER, BTN_SPECIAL_EXPLORER},
        {CMD_MAKE_RECYCLE, BTN_SPECIAL_RECYCLE_BIN},   {CMD_MAKE_TASKS, BTN_SPECIAL_TASKS},
        {CMD_MAKE_CLOCK, BTN_SPECIAL_CLOCK},           {CMD_MAKE_TOOLBAR, BTN_SPECIAL_TOOLBAR},
        {CMD_MAKE_HIVEWRIGHT, BTN_SPECIAL_HIVEWRIGHT},
    };
    for (const auto &s : kSpecials)
        if (s.command == id)
            DeskCreateSpecial(s.which);
    RefillDesktop();
}

// 43014: the desktop goes behind the other programs, or hibernates.
static void HideDesktop(void) {
    if (g.settings.flags & SET8_HIBERNATE) {
        SendMessageW(g.main, WM_HIBERNATE, 0, 0);
        return;
    }
    SetWindowPos(g.main, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Nls.GoToTask(1);
}

// 43015: another program stored a changed settings record.
static void ReloadSettings(void) {
    ShellSettings fresh;
    DWORD size = SHELL_SETTINGS_SIZE;
    if (!ReadSuiteBinary(L"riRegInfo", &fresh, &size) || size != SHELL_SETTINGS_SIZE)
        return;
    g.settings = fresh;
    // The desktop shows the new colours at once, not only at its next refill.
    if (g.list) {
        SetListColours();
        InvalidateRect(g.list, NULL, TRUE);
    }
}

static void StartControlPanel(const WCHAR *applet) {
    StartProgram(L"\\Windows\\CtlPnl.exe", applet);
}

static void OnShowTips(void) {
    g.showTips = !g.showTips;
    if (g.showTips)
        g.settings.flags |= SET8_TIPS;
    else
        g.settings.flags &= ~SET8_TIPS;
}

static void OnExit(void) {
    g.settings.flags &= ~SET8_SELF_CLOSED;
    PostMessageW(g.main, WM_CLOSE, 0, 0);
}

static int IsButtonCommand(UINT id) {
    switch (id) {
    case CMD_NEW:
    case CMD_BACKUP:
    case CMD_RESTORE:
    case CMD_COMPACT:
    case CMD_DELETE_FILE:
    case CMD_UNDO:
    case CMD_PASTE:
    case CMD_ARRANGE:
    case CMD_UNINSTALL:
        return 1;
    }
    return (id >= CMD_MAKE_CTLPNL && id <= CMD_MAKE_TOOLBAR) || id == CMD_MAKE_HIVEWRIGHT;
}

static void RunButtonCommand(UINT id) {
    switch (id) {
    case CMD_NEW:
        DeskNewButton();
        return;
    case CMD_BACKUP:
        DeskBackup();
        return;
    case CMD_RESTORE:
        DeskRestore();
        return;
    case CMD_COMPACT:
        DeskCompact();
        return;
    case CMD_DELETE_FILE:
        DeskDeleteFile();
        return;
    case CMD_UNDO:
        DeskUndo();
        return;
    case CMD_PASTE:
        DeskPaste();
        return;
    case CMD_ARRANGE:
        ArrangeIcons();
        return;
    case CMD_UNINSTALL:
        Uninstall();
        return;
    }
    OnCreateSpecial(id);
}

// Commands of the button file and its items; 1 when id was one of them. Each runs as one
// unit: while an import or another change is under way (its questions and dialogs let
// messages through) it is not started.
static int OnButtonCommand(UINT id) {
    if (!IsButtonCommand(id))
        return 0;
    if (!BeginButtonFileWork()) {
        MessageBeep(MB_OK);
        return 1;
    }
    RunButtonCommand(id);
    EndButtonFileWork();
    return 1;
}

int OnDeskCommand(UINT id) {
    if (OnButtonCommand(id))
        return 1;
    switch (id) {
    case CMD_RUN:
    case CMD_DELETE:
    case CMD_PROPERTIES:
    case CMD_CUT:
        OnTapModeCommand(id);
        return 1;
    case CMD_EXIT:
        OnExit();
        return 1;
    case CMD_HIBERNATE_BUTTON:
        SendMessageW(g.main, WM_HIBERNATE, 0, 0);
        return 1;
    case CMD_LARGE_ICONS:
        ToggleSmallIcons();
        return 1;
    case CMD_SYSINFO:
        StartControlPanel(L"wrensi.cpl");
        return 1;
    case CMD_SHOW_TIPS:
        OnShowTips();
        return 1;
    case CMD_CONTENTS:
        Nls.HelpGannetD(L"Marlin.htc", g.instance);
        return 1;
    case CMD_REL_NOTES:
        Nls.HelpGannetD(L"Marlin29.htp", g.instance);
        return 1;
    case CMD_FAQ:
        Nls.HelpGannetD(L"Marlin30.htp", g.instance);
        return 1;
    case CMD_ABOUT:
        ShowAbout();
        return 1;
    case CMD_MENU_BAR:
    case CMD_MENU_TOP:
        ShowDesktopMenu(id);
        return 1;
    case CMD_FROM_BIG5:
    case CMD_FROM_GB:
    case CMD_FROM_HZ:
    case CMD_FROM_ANSI:
        CompileTranslation(id);
        return 1;
    case CMD_KILL_NLS:
        KillTranslation();
        return 1;
    case CMD_GRAB_SHORTS:
        ShowImportDialog();
        return 1;
    case CMD_TRANSLATION:
    case CMD_CANCEL:
        return 1;
    case CMD_HIDE_DESKTOP:
        HideDesktop();
        return 1;
    case CMD_RELOAD_SETTINGS:
        ReloadSettings();
        return 1;
    }
    return 0;
}
