// The desktop menu (built from a table of flags and string numbers) and the tap-and-hold
// context menu.
#include "deskstate.h"
#include "deskparts.h"

// Builds the desktop's two pop-up menus and carries a choice to the main window. The full menu is
// made anew from a table at each opening, trimmed of entries that do not apply, given its check
// marks and destroyed after tracking; its choices reach g.main as WM_COMMAND straight from
// TrackPopupMenuEx. The tap-and-hold menu is a flat list that asks for the chosen id instead and
// posts it itself, followed by a made-up list click for the tap modes.
#define MENU_END 255
#define MENU_POPUP 0x10
#define MENU_SEPARATOR 0x20
#define MENU_SLOT_MASK 0x0F
#define MENU_SLOTS 8
#define MENU_TOOL_AT_BOTTOM 160
#define MENU_TOP_Y 24
#define LOCALIZE_FILE L"Localize.txt"
#define NLS_FILE L"Marlin.nls"
#define ENGLISH_STRING 1620

// The low four bits of flags are the slot and the bits above them the kind: 0x11 is a pop-up line
// in slot 1 that opens slot 2. For a plain item, text is both the string number and the command
// id.
struct MenuEntry {
    BYTE flags;
    WORD text;
};

// Slot 0 is the pop-up itself; a pop-up entry with slot s opens slot s + 1.
static const MenuEntry kDesktopMenu[] = {
    {MENU_POPUP | 0, 1136}, // File -> slot 1
    {1, CMD_RUN},
    {1, CMD_DELETE},
    {1, CMD_PROPERTIES},
    {MENU_SEPARATOR | 1, 0},
    {1, CMD_NEW},
    {1, CMD_GRAB_SHORTS},
    {MENU_POPUP | 1, 1141}, // Buttons -> slot 2
    {2, CMD_BACKUP},
    {2, CMD_RESTORE},
    {2, CMD_COMPACT},
    {2, CMD_DELETE_FILE},
    {MENU_POPUP | 2, 1146}, // Create -> slot 3
    {3, CMD_MAKE_CTLPNL},
    {3, CMD_MAKE_EXPLORER},
    {3, CMD_MAKE_RECYCLE},
    {3, CMD_MAKE_TASKS},
    {3, CMD_MAKE_CLOCK},
    {3, CMD_MAKE_TOOLBAR},
    {3, CMD_MAKE_HIVEWRIGHT},
    {1, CMD_UNINSTALL},
    {1, CMD_EXIT},
    {MENU_POPUP | 0, 1155}, // Edit -> slot 1
    {1, CMD_UNDO},
    {MENU_SEPARATOR | 1, 0},
    {1, CMD_CUT},
    {1, CMD_PASTE},
    {MENU_SEPARATOR | 1, 0},
    {1, CMD_LARGE_ICONS},
    {1, CMD_ARRANGE},
    {1, CMD_SYSINFO},
    {1, CMD_SHOW_TIPS},
    {MENU_POPUP | 1, 1468}, // Localize -> slot 2
    {2, CMD_FROM_ANSI},
    {2, CMD_FROM_BIG5},
    {2, CMD_FROM_GB},
    {2, CMD_FROM_HZ},
    {1, CMD_KILL_NLS},
    {MENU_POPUP | 0, 1166}, // Help -> slot 1
    {1, CMD_CONTENTS},
    {1, CMD_REL_NOTES},
    {1, CMD_FAQ},
    {1, CMD_ABOUT},
    {1, CMD_TRANSLATION},
    {MENU_END, 0},
};

static const UINT kContextMenu[] = {CMD_RUN, CMD_DELETE, CMD_PROPERTIES, CMD_CUT,      CMD_PASTE,
                                    CMD_NEW, CMD_UNDO,   CMD_CONTENTS,   CMD_MENU_TOP, CMD_CANCEL};

// Turns the flat table into a menu tree. The caller owns the returned root, and destroying it
// destroys the attached pop-ups too. The end mark is compared as a whole value, because 255 also
// has the pop-up and separator bits set.
static HMENU BuildMenu(const MenuEntry *table) {
    HMENU slots[MENU_SLOTS] = {CreatePopupMenu()};
    for (const MenuEntry *e = table; e->flags != MENU_END; e++) {
        int slot = e->flags & MENU_SLOT_MASK;
        // Index slot + 1 must stay inside the array, so slot 7 is refused, as is a slot that no
        // pop-up line has opened yet.
        if (slot >= MENU_SLOTS - 1 || !slots[slot])
            continue;
        if (e->flags & MENU_POPUP) {
            // Replaces the pop-up last opened at this depth while shallower slots stay: after
            // Create has filled slot 3, an entry for slot 1 lands in File again.
            slots[slot + 1] = CreatePopupMenu();
            AppendMenuW(slots[slot], MF_POPUP | MF_STRING, (UINT_PTR)slots[slot + 1],
                        Nls.GetNLS(e->text));
        } else if (e->flags & MENU_SEPARATOR) {
            AppendMenuW(slots[slot], MF_SEPARATOR, 0, NULL);
        } else {
            AppendMenuW(slots[slot], MF_STRING, e->text, Nls.GetNLS(e->text));
        }
    }
    return slots[0];
}

// Removes the pop-up of the menu tree whose first item has the id `first`.
static int RemovePopupHolding(HMENU menu, UINT first) {
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; i--) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub)
            continue;
        // A pop-up line has no command id to search for, so its first item identifies it.
        if (GetMenuItemID(sub, 0) == first) {
            DeleteMenu(menu, i, MF_BYPOSITION);
            return 1;
        }
        if (RemovePopupHolding(sub, first))
            return 1;
    }
    return 0;
}

// Drops entries whose file is absent, and the translation entry when the language names itself
// English. MF_BYCOMMAND also searches nested pop-ups, so passing the root is enough.
static void AdjustLocalization(HMENU menu) {
    WCHAR path[MAX_PATH];
    SuitePath(path, LOCALIZE_FILE);
    if (!FileExists(path))
        RemovePopupHolding(menu, CMD_FROM_ANSI);
    SuitePath(path, NLS_FILE);
    if (!FileExists(path))
        DeleteMenu(menu, CMD_KILL_NLS, MF_BYCOMMAND);
    if (!lstrcmpW(Nls.GetNLS(ENGLISH_STRING), L"English"))
        DeleteMenu(menu, CMD_TRANSLATION, MF_BYCOMMAND);
}

static void Check(HMENU menu, UINT id, int on) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void ShowDesktopMenu(UINT command) {
    HMENU menu = BuildMenu(kDesktopMenu);
    AdjustLocalization(menu);
    Check(menu, CMD_SHOW_TIPS, (g.settings.flags & SET8_TIPS) != 0);
    static const UINT kModes[] = {CMD_RUN, CMD_DELETE, CMD_PROPERTIES, CMD_CUT};
    for (UINT mode : kModes)
        Check(menu, mode, CurrentTapMode() == mode);
    Check(menu, CMD_LARGE_ICONS, !SmallIcons());
    if (!FreePositions())
        DeleteMenu(menu, CMD_ARRANGE, MF_BYCOMMAND);
    POINT at = {0, MENU_TOP_Y};
    UINT align = TPM_LEFTALIGN | TPM_TOPALIGN;
    HWND bar = g.tool ? g.tool : g.bands;
    if (bar) {
        RECT r;
        GetWindowRect(bar, &r);
        // Opened from a bar low on the screen, the menu grows upwards from the bar's top edge:
        // with r.top at 294 its bottom lies at 294. Otherwise it hangs down from y 24.
        if (r.top >= MENU_TOOL_AT_BOTTOM && command == CMD_MENU_BAR) {
            at.y = r.top;
            align = TPM_LEFTALIGN | TPM_BOTTOMALIGN;
        }
    }
    TrackPopupMenuEx(menu, align, at.x, at.y, g.main, NULL);
    DestroyMenu(menu);
}

void ShowContextMenu(POINT screen) {
    HMENU menu = CreatePopupMenu();
    for (UINT id : kContextMenu)
        AppendMenuW(menu, MF_STRING, id, Nls.GetNLS(id));
    // Set before tracking, which returns only once the menu has closed; OnClick drops one click
    // while this is set.
    g.menuShown = 1;
    UINT choice = (UINT)TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                         screen.x, screen.y, g.main, NULL);
    DestroyMenu(menu);
    if (!choice)
        return;
    PostMessageW(g.main, WM_COMMAND, choice, 0);
    if (choice == CMD_RUN || choice == CMD_DELETE || choice == CMD_PROPERTIES ||
        choice == CMD_CUT) {
        // Static because the posted message carries just the address and is read after this
        // function has returned. It is queued behind the command, and iItem can be -1 since
        // TapAction works on g.selected.
        static NMITEMACTIVATE click;
        click.hdr.hwndFrom = g.list;
        click.hdr.idFrom = DESK_LIST_ID;
        click.hdr.code = NM_CLICK;
        click.iItem = -1;
        click.ptAction.x = 0;
        click.ptAction.y = 50; // away from the edge zones
        PostMessageW(g.main, WM_NOTIFY, DESK_LIST_ID, (LPARAM)&click);
    }
}
