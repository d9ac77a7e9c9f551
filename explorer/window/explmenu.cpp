// The main menu (built from its table each time it pops up, with the current options
// checked), the tap-and-hold menu of the list and the tree, and the options they switch.
#include "explorer.h"

// Builds the main menu and the tap-and-hold menu from tables, shows them, and posts the chosen id
// to the main window as WM_COMMAND, so the command runs after the menu has been destroyed. Checks
// and grayed items are worked out from g_exp.settings and the selection at each pop-up, so code
// that switches an option only has to change the settings. StartHold, CancelHold and OnHoldTimer
// share one timer and the pane and point noted at stylus-down. The functions at the end restart
// the program and rebuild the tree.
#define HOLD_TIMER 1
#define HOLD_MS 500
#define MENU_UPWARD_FROM 160
#define MENU_DOWN_Y 24
#define STR_RESTART_TEXT 1366
#define STR_RESTART_ARG 1477
#define MESSAGE_RESTART 9

enum MenuKind { ITEM, SUBMENU, SEPARATOR, END_SUBMENU };

// A SUBMENU row opens a level that holds the rows up to its END_SUBMENU, so the two kinds have to
// balance. The id of an item is both its command and the number of its text; a SUBMENU's id is a
// text number only.
struct MenuRow {
    MenuKind kind;
    UINT id;
};

static const MenuRow kMainMenu[] = {
    {SUBMENU, 1172},
    {ITEM, CMD_PROPERTIES},
    {ITEM, CMD_RENAME},
    {ITEM, CMD_DELETE},
    {ITEM, CMD_NEW_FOLDER},
    {SEPARATOR, 0},
    {ITEM, CMD_EDIT_LNK},
    {ITEM, CMD_ASSOCIATE},
    {ITEM, CMD_FIND_FILES},
    {ITEM, CMD_SEND},
    {ITEM, CMD_RECEIVE},
    {ITEM, CMD_ZIP},
    {ITEM, CMD_EXIT},
    {END_SUBMENU, 0},
    {SUBMENU, 1183},
    {ITEM, CMD_CUT},
    {ITEM, CMD_COPY},
    {ITEM, CMD_PASTE},
    {ITEM, CMD_PASTE_SHORTCUT},
    {ITEM, CMD_PASTE_CF_SHORTCUT},
    {SEPARATOR, 0},
    {ITEM, CMD_SELECT_ALL},
    {END_SUBMENU, 0},
    {SUBMENU, 1190},
    {ITEM, CMD_LARGE_ICONS},
    {ITEM, CMD_LIST},
    {ITEM, CMD_DETAILS},
    {SUBMENU, 1194},
    {ITEM, CMD_TREE_TOP},
    {ITEM, CMD_TREE_BOTTOM},
    {ITEM, CMD_TREE_LEFT},
    {ITEM, CMD_TREE_RIGHT},
    {END_SUBMENU, 0},
    {SUBMENU, 1199},
    {ITEM, CMD_WARN_DELETE},
    {ITEM, CMD_WARN_DROP},
    {END_SUBMENU, 0},
    {SUBMENU, 1202},
    {ITEM, CMD_HIDE_APPS},
    {ITEM, CMD_HIDE_DOCS},
    {SEPARATOR, 0},
    {ITEM, CMD_HIDE_ROM},
    {ITEM, CMD_HIDE_RAM},
    {SEPARATOR, 0},
    {ITEM, CMD_HIDE_DIRS},
    {END_SUBMENU, 0},
    {ITEM, CMD_SHOW_ICONS},
    {ITEM, CMD_REFRESH},
    {END_SUBMENU, 0},
};

// The last id, 1607, is shown like the rest, but OnHoldTimer posts no command for it.
static const UINT kHoldMenu[] = {
    CMD_DELETE,     CMD_CUT,        CMD_COPY, CMD_PASTE,    CMD_NEW_FOLDER,
    CMD_PROPERTIES, CMD_FIND_FILES, CMD_HELP, CMD_MENU_TOP, 1607};

// One option kept as a bit of filterFlags. Turning the bit on clears the bits in excludes, which
// keeps opposite filters from being set together.
struct FilterItem {
    UINT id;
    uint16_t bit, excludes;
};

static const FilterItem kFilters[] = {
    {CMD_HIDE_APPS, FILTER_HIDE_APPS, FILTER_HIDE_DOCS},
    {CMD_HIDE_DOCS, FILTER_HIDE_DOCS, FILTER_HIDE_APPS},
    {CMD_HIDE_ROM, FILTER_HIDE_ROM, FILTER_HIDE_RAM},
    {CMD_HIDE_RAM, FILTER_HIDE_RAM, FILTER_HIDE_ROM},
    {CMD_HIDE_DIRS, FILTER_HIDE_DIRS, 0},
    {CMD_WARN_DROP, FILTER_WARN_DROP, 0},
    {CMD_WARN_DELETE, FILTER_NO_DELETE_WARN, 0},
};

static POINT g_holdPoint;
static HWND g_holdPane;

static HMENU BuildMenu(void) {
    // The entry at depth is the menu that rows are added to. The table reaches depth 2, well
    // within the 8 places.
    HMENU stack[8];
    int depth = 0;
    stack[0] = CreatePopupMenu();
    for (const MenuRow &row : kMainMenu) {
        HMENU menu = stack[depth];
        switch (row.kind) {
        case ITEM:
            AppendMenuW(menu, MF_STRING, row.id, Nls.GetNLS(row.id));
            break;
        case SEPARATOR:
            AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
            break;
        case SUBMENU:
            if (depth + 1 < 8) {
                HMENU sub = CreatePopupMenu();
                // Once attached, a submenu belongs to its parent, so destroying the root menu
                // frees the whole tree of menus.
                AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, Nls.GetNLS(row.id));
                stack[++depth] = sub;
            }
            break;
        case END_SUBMENU:
            if (depth > 0)
                depth--;
            break;
        }
    }
    return stack[0];
}

static void Check(HMENU menu, UINT id, int on) {
    // A search by command also goes through the submenus, so callers can pass the root menu for an
    // item at any depth.
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// The extension of the selected entry, without its dot ("" when there is none).
static const wchar_t *SelectedExtension(void) {
    const wchar_t *name = EntryNameAt(g_exp.selected);
    // The last dot counts, so "a.tar.gz" gives "gz".
    const wchar_t *dot = name ? wcsrchr(name, L'.') : NULL;
    return dot ? dot + 1 : L"";
}

static void MarkMenu(HMENU menu) {
    int mode = g_exp.settings.viewMode - 1;
    Check(menu, CMD_LARGE_ICONS, mode == LVS_ICON);
    Check(menu, CMD_LIST, mode == LVS_LIST);
    Check(menu, CMD_DETAILS, mode == LVS_REPORT);
    // The two bits have four combinations, and each belongs to one of the items below, so exactly
    // one is checked. They follow LayoutPanes: no bits means stacked with the tree below.
    uint16_t panes = g_exp.settings.viewFlags & (VIEW_SIDE_BY_SIDE | VIEW_TREE_FIRST);
    Check(menu, CMD_TREE_BOTTOM, panes == 0);
    Check(menu, CMD_TREE_TOP, panes == VIEW_TREE_FIRST);
    Check(menu, CMD_TREE_LEFT, panes == VIEW_SIDE_BY_SIDE);
    Check(menu, CMD_TREE_RIGHT, panes == (VIEW_SIDE_BY_SIDE | VIEW_TREE_FIRST));
    for (const FilterItem &f : kFilters) {
        int set = (g_exp.settings.filterFlags & f.bit) != 0;
        // The delete warning is stored the other way round: its bit turns the warning off, so
        // settings of all zeros show it checked.
        Check(menu, f.id, f.id == CMD_WARN_DELETE ? !set : set);
    }
    Check(menu, CMD_SHOW_ICONS, !(g_exp.settings.viewFlags & VIEW_NO_ICONS));
    const wchar_t *ext = SelectedExtension();
    int lnk = lstrcmpiW(ext, L"lnk") == 0, exe = lstrcmpiW(ext, L"exe") == 0;
    EnableMenuItem(menu, CMD_EDIT_LNK, MF_BYCOMMAND | (lnk ? MF_ENABLED : MF_GRAYED));
    // Needs an extension other than lnk or exe: "notes.txt" enables the item, "readme" and
    // "setup.exe" gray it.
    EnableMenuItem(menu, CMD_ASSOCIATE,
                   MF_BYCOMMAND | ((lnk || exe || !ext[0]) ? MF_GRAYED : MF_ENABLED));
}

void UpdateMenuForSelection(void) {
    // The menu is built afresh, with the selection's state, each time it pops up.
}

void PopUpMainMenu(int fromBar) {
    HMENU menu = BuildMenu();
    MarkMenu(menu);
    UINT flags = TPM_LEFTALIGN | TPM_RETURNCMD;
    int y = MENU_DOWN_Y;
    RECT bar;
    // With the bar low on the screen the menu grows upward from the bar's top edge: a bar at 296
    // gives a bottom-aligned menu at y = 296. Otherwise it opens downward from 24 pixels below the
    // client area's top.
    if (fromBar && g_exp.bar && GetWindowRect(g_exp.bar, &bar) && bar.top >= MENU_UPWARD_FROM) {
        flags |= TPM_BOTTOMALIGN;
        y = bar.top;
    } else {
        POINT p = {0, MENU_DOWN_Y};
        ClientToScreen(g_exp.main, &p);
        y = p.y;
    }
    UINT id = (UINT)TrackPopupMenu(menu, flags, 0, y, 0, g_exp.main, NULL);
    DestroyMenu(menu);
    // An id of 0 means that the menu was closed without a choice.
    if (id)
        PostMessageW(g_exp.main, WM_COMMAND, id, 0);
}

int ToggleOption(UINT id) {
    for (const FilterItem &f : kFilters) {
        if (f.id != id)
            continue;
        // With Hide Docs on, choosing Hide Apps sets its own bit and clears that of Hide Docs.
        // Choosing Hide Apps again clears only its own bit and does not bring the other back. The
        // result is 0 for an id that is not in the table.
        uint16_t flags = g_exp.settings.filterFlags ^ f.bit;
        if (flags & f.bit)
            flags &= (uint16_t)~f.excludes;
        g_exp.settings.filterFlags = flags;
        return 1;
    }
    return 0;
}

// Show Icons: the setting is saved, this window closes, and only then the new Explorer starts
// (so that it cannot take the closing window for a running one).
void ToggleIcons(void) {
    g_exp.settings.viewFlags ^= VIEW_NO_ICONS;
    Nls.ShowMessageD(MESSAGE_RESTART, Nls.GetNLS(STR_RESTART_TEXT), g_exp.main);
    // wWinMain looks at this after its message loop has ended and then calls
    // StartRestartedExplorer.
    g_exp.restartAfterClose = 1;
    PostMessageW(g_exp.main, WM_CLOSE, 0, 0);
}

void StartRestartedExplorer(void) {
    wchar_t folder[MAX_PATH], program[MAX_PATH + 16];
    ProgramFolder(folder, MAX_PATH);
    // The size is in bytes and includes the closing null: a folder of 10 characters gives 22.
    DWORD bytes = (DWORD)((lstrlenW(folder) + 1) * sizeof(wchar_t));
    static const wchar_t kExePath[] = L"Software\0Quillmoor\0Marlin\0szExePath\0";
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, kExePath, folder, &bytes, REG_SZ, REGDATA_WRITE);
    // Nothing is put between folder and file name, so the folder has to end in a backslash.
    wsprintfW(program, L"%sExplorer.exe", folder);
    SHELLEXECUTEINFOW sei = {};
    sei.cbSize = sizeof(sei);
    sei.fMask = SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = L"open";
    sei.lpFile = program;
    sei.lpParameters = Nls.GetNLS(STR_RESTART_ARG);
    sei.nShow = SW_SHOW;
    ShellExecuteExW(&sei);
}

// Refresh: the tree below the root is read again, then the shown folder shown again; when it
// is gone, the nearest folder above it that still stands.
void RefreshAll(void) {
    wchar_t path[PATH_CHARS];
    lstrcpynW(path, g_exp.shown[0] ? g_exp.shown : L"\\", PATH_CHARS);
    g_exp.current = NULL;
    ClearList();
    RefreshNodeChildren(g_exp.root);
    NavigateToPath(path, 1);
}

// Tap and hold: a stylus-down in the list or the tree starts the timer; a plain tap, a
// stylus-up in the tree or a drag cancels it.
void StartHold(HWND pane, LPARAM lp) {
    // The point stays in the pane's client coordinates until the timer fires. A second stylus-down
    // replaces pane and point and restarts the same timer.
    g_holdPane = pane;
    g_holdPoint.x = (short)LOWORD(lp);
    g_holdPoint.y = (short)HIWORD(lp);
    SetTimer(g_exp.main, HOLD_TIMER, HOLD_MS, NULL);
}

void CancelHold(void) {
    KillTimer(g_exp.main, HOLD_TIMER);
}

void OnHoldTimer(void) {
    // A timer repeats until it is killed, and the menu runs its own message loop, so without this
    // a second menu could open over the first.
    CancelHold();
    HMENU menu = CreatePopupMenu();
    for (UINT id : kHoldMenu)
        AppendMenuW(menu, MF_STRING, id, Nls.GetNLS(id));
    POINT p = g_holdPoint;
    ClientToScreen(g_holdPane ? g_holdPane : g_exp.main, &p);
    UINT id =
        (UINT)TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, p.x, p.y, 0, g_exp.main, NULL);
    DestroyMenu(menu);
    if (id && id != 1607)
        PostMessageW(g_exp.main, WM_COMMAND, id, 0);
}
