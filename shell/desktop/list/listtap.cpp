// Taps on the desktop list: the notifications of the list, tap-and-hold, the edge zone that
// shows the tool control, the tap action of each tap mode, and the keys.
#include "deskstate.h"
#include "deskparts.h"
#include "deskbtn.h"
#include "launch.h"

// Turns taps and keys on the desktop list into actions on the selected item. OnListNotify receives
// the list's notifications; OnItemChanged keeps g.selected in step with the list, and a tap or
// double tap ends in TapAction, which reads the item's record and runs, deletes, edits or cuts it
// according to the tap mode. The hold timer, g.menuShown and g.stylusDown are shared with the
// list's window procedure, which starts the timer when the stylus goes down.
#define PARENT_DELETE_STRING 1387
#define KEY_TOOLS 'T'
#define KEY_DUMP 'D'

// The timer would fire again if it were not killed first. The stylus point is in list coordinates,
// while the menu wants screen coordinates.
void OnHoldTimer(void) {
    KillTimer(g.main, TIMER_HOLD);
    POINT p = g.stylusDown;
    ClientToScreen(g.list, &p);
    ShowContextMenu(p);
}

static int InEdgeZone(int y) {
    RECT r;
    GetClientRect(g.list, &r);
    return g.version3 ? y > r.bottom - EDGE_ZONE : y < EDGE_ZONE;
}

// A tap that ends before the hold time cancels the timer, so no context menu follows. A set
// g.menuShown uses up one click; after that the edge zone goes before the item action.
static void OnClick(NMITEMACTIVATE *a) {
    KillTimer(g.main, TIMER_HOLD);
    if (g.menuShown) {
        g.menuShown = 0;
        return;
    }
    if (InEdgeZone(a->ptAction.y) && ((g.settings.viewerFlags & SET54_TOOL_HIDE) || !ToolShown())) {
        ToggleToolControl();
        return;
    }
    // With double tap chosen, the action waits for NM_DBLCLK.
    if (!(g.settings.startFlags & SET26_DOUBLE_TAP))
        TapAction();
}

static void SetItemState(int i, UINT state, UINT mask) {
    LVITEMW item = {};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(g.list, LVM_SETITEMSTATE, i, (LPARAM)&item);
}

// One item at a time looks cut, so the earlier mark is taken off before the new one is set.
static void MarkCut(int i) {
    if (g.cutIndex >= 0)
        SetItemState(g.cutIndex, 0, LVIS_CUT);
    ButtonNode item, linker;
    if (!BtnItemAt(&gButtons, gButtons.current.self, i, &item, &linker))
        return;
    BtnEmptyJournal(&gButtons);
    BtnCut(&gButtons, item.self);
    SetItemState(i, LVIS_CUT, LVIS_CUT);
    g.cutIndex = i;
}

static void RunItem(ButtonRecord *rec) {
    const ButtonNode *n = &rec->node;
    if (BtnIsFolder(n)) {
        DeskOpenFolder(n->self);
        return;
    }
    switch (n->link) {
    case BTN_KIND_PARENT:
        GoToParent();
        break;
    case BTN_KIND_TOOLBAR:
        ToggleToolControl();
        break;
    case BTN_KIND_PROGRAM: {
        const wchar_t *s[4];
        BtnStringTable(rec, gButtons.colour, s);
        if (RunButton(s[0], s[2]))
            AfterLaunch();
        break;
    }
    case BTN_KIND_TASKS:
    case BTN_KIND_EXPLORER:
    case BTN_KIND_CLOCK:
    case BTN_KIND_HIVEWRIGHT:
        RunSuiteItem((int)n->link);
        break;
    }
}

// The tap action of the modes Delete, Properties and Cut on item s.
static void ChangeItem(UINT mode, int s, const ButtonRecord *rec) {
    switch (mode) {
    case CMD_DELETE:
        // For a folder, link is not compared with the kinds, hence the folder test first. The
        // Parent link itself cannot be deleted.
        if (!BtnIsFolder(&rec->node) && rec->node.link == BTN_KIND_PARENT) {
            Nls.ShowMessageD(0, Nls.GetNLS(PARENT_DELETE_STRING), g.main);
            break;
        }
        BtnEmptyJournal(&gButtons);
        BtnDeleteItem(&gButtons, gButtons.current.self, s, 0);
        RefillDesktop();
        break;
    case CMD_PROPERTIES:
        DeskEditProperties(s);
        break;
    case CMD_CUT:
        MarkCut(s);
        break;
    }
}

void TapAction(void) {
    int s = g.selected;
    if (s < 0 || !gButtons.io)
        return;
    if (g.settings.flags & SET8_SOUND)
        PlayShortcutSound();
    // Being static, the record is overwritten by the next TapAction, so RunItem and ChangeItem
    // must not keep pointers into it.
    static ButtonRecord rec;
    ButtonNode linker;
    if (!BtnItemAt(&gButtons, gButtons.current.self, s, &rec.node, &linker) ||
        !BtnReadRecord(&gButtons, &rec))
        return;
    // A tap mode lasts for one action: it is read first, then set back to Run. The index lives on
    // in s, because the selection is dropped before the action starts.
    UINT mode = CurrentTapMode();
    SetTapMode(CMD_RUN);
    SetItemState(s, 0, LVIS_SELECTED | LVIS_FOCUSED);
    g.selected = -1;
    if (mode == CMD_RUN) {
        RunItem(&rec);
        return;
    }
    // The other modes change the button file: not inside another change.
    if (!BeginButtonFileWork()) {
        MessageBeep(MB_OK);
        return;
    }
    // EndButtonFileWork must follow each successful BeginButtonFileWork; the refused case above
    // returns without it.
    ChangeItem(mode, s, &rec);
    EndButtonFileWork();
}

// Arrow keys move the selection to the nearest item in their direction.
static void OnArrowKey(WORD key) {
    if (g.selected < 0) {
        if (g.itemCount > 0) {
            SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            g.selected = 0;
        }
        return;
    }
    // Ordered like the key codes left, up, right, down (37 to 40): VK_DOWN gives index 3,
    // LVNI_BELOW.
    static const UINT kDirections[4] = {LVNI_TOLEFT, LVNI_ABOVE, LVNI_TORIGHT, LVNI_BELOW};
    int next = (int)SendMessageW(g.list, LVM_GETNEXTITEM, g.selected, kDirections[key - VK_LEFT]);
    // Up or Down with no neighbour tries the item to the right and then item 0; Left and Right
    // leave the selection where it is.
    if (next < 0 && (key == VK_UP || key == VK_DOWN)) {
        next = (int)SendMessageW(g.list, LVM_GETNEXTITEM, g.selected, LVNI_TORIGHT);
        if (next < 0)
            next = 0;
    }
    if (next >= 0 && next != g.selected) {
        SetItemState(g.selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        g.selected = next;
    }
    SendMessageW(g.list, LVM_ENSUREVISIBLE, g.selected, FALSE);
}

int IsDesktopKeyChar(WCHAR c) {
    // CharUpperW takes a single character in place of a pointer when the high part is zero, so 't'
    // comes back as 'T'.
    WCHAR upper = (WCHAR)(UINT_PTR)CharUpperW((LPWSTR)(UINT_PTR)c);
    return upper == KEY_TOOLS || upper == KEY_DUMP;
}

// Answers 1 when the key was used up. DesktopListProc then keeps it from the list, so no
// LVN_KEYDOWN repeats the action, which would switch the tool control straight back.
int OnListKey(WORD key) {
    if (key >= VK_LEFT && key <= VK_DOWN)
        OnArrowKey(key);
    else if (key == KEY_TOOLS)
        ToggleToolControl();
    else if (key == KEY_DUMP)
        DumpTranslation();
    else
        return 0;
    return 1;
}

static void OnItemChanged(NMLISTVIEW *v) {
    if (!(v->uChanged & LVIF_STATE))
        return;
    // An item losing its selection clears g.selected only if it is still the current one: when 5
    // is reported selected before 2 is reported deselected, 5 stays.
    if (v->uNewState & LVIS_SELECTED)
        g.selected = v->iItem;
    else if ((v->uOldState & LVIS_SELECTED) && g.selected == v->iItem)
        g.selected = -1;
}

LRESULT OnListNotify(NMHDR *n) {
    switch (n->code) {
    case NM_CLICK:
        OnClick((NMITEMACTIVATE *)n);
        return 0;
    case NM_DBLCLK:
        if (g.settings.startFlags & SET26_DOUBLE_TAP)
            TapAction();
        return 0;
    case LVN_ITEMCHANGED:
        OnItemChanged((NMLISTVIEW *)n);
        return 0;
    case LVN_KEYDOWN:
        OnListKey(((NMLVKEYDOWN *)n)->wVKey);
        return 0;
    case LVN_BEGINDRAG:
        BeginDrag(((NMLISTVIEW *)n)->iItem);
        return 0;
    case LVN_GETDISPINFOW: {
        LVITEMW *item = &((NMLVDISPINFOW *)n)->item;
        if (item->mask & LVIF_IMAGE)
            item->iImage = ItemImage(item->iItem);
        return 0;
    }
    }
    return 0;
}
