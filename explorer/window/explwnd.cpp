// The main window's procedure: commands, the panes' notifications, layout on resizing and
// on input-panel changes, the input-panel button while active, and closing.
#include "explorer.h"
#include "ceplatform.h"

// Sorts the messages of the main window and hands each to the code that does the work. A command
// passes the busy test, then the file commands, the option toggles and the remaining switch, and
// the first that takes it ends the search; an id that none takes goes on to DefWindowProcW.
// Notifications are told apart by code for tooltips and by control id for the bar, the list and
// the tree. The shared g_exp holds the busy flag, which holds back commands and closing alike, and
// the remembered state of the input-panel button.
static void SelectAll(void) {
    // Index -1 applies the state to all items at once.
    ListView_SetItemState(g_exp.list, -1, LVIS_SELECTED, LVIS_SELECTED);
    SetFocus(g_exp.list);
}

// Commands that act on files and folders; none runs while a zip is being written.
static int OnFileCommand(UINT id) {
    switch (id) {
    case CMD_DELETE:
        DeleteSelection();
        return 1;
    case CMD_RENAME:
        StartRename();
        return 1;
    case CMD_NEW_FOLDER:
        NewFolder();
        return 1;
    case CMD_CUT:
    case CMD_COPY:
        CutOrCopy(id == CMD_CUT);
        return 1;
    case CMD_PASTE:
        Paste();
        return 1;
    case CMD_PASTE_SHORTCUT:
    case CMD_PASTE_CF_SHORTCUT:
        PasteShortcut(id == CMD_PASTE_CF_SHORTCUT);
        return 1;
    case CMD_SEND:
        SendSelected();
        return 1;
    case CMD_RECEIVE:
        ReceiveFiles();
        return 1;
    case CMD_ZIP:
        ZipSelection();
        return 1;
    case CMD_EDIT_LNK:
        ShowEditShortcut();
        return 1;
    case CMD_ASSOCIATE:
        ShowAssociate();
        return 1;
    case CMD_REFRESH:
        RefreshAll();
        return 1;
    }
    return 0;
}

static int OnCommand(HWND window, WPARAM wp) {
    UINT id = LOWORD(wp);
    // Returning 1 reports the command as handled, so while busy it is swallowed here, CMD_EXIT
    // included, and does not reach the default procedure.
    if (g_exp.busy && id != CMD_SHOW_SAVED)
        return 1;
    if (OnFileCommand(id))
        return 1;
    if (ToggleOption(id))
        return 1;
    switch (id) {
    case CMD_MENU_BAR:
    case CMD_MENU_TOP:
        PopUpMainMenu(id == CMD_MENU_BAR);
        return 1;
    case CMD_HELP:
        Nls.HelpGannetD(L"Marlin08.htp", g_exp.instance);
        return 1;
    case CMD_SHOW_ICONS:
        ToggleIcons();
        return 1;
    case CMD_SHOW_SAVED:
        ShowSavedFolder();
        return 1;
    case CMD_PROPERTIES:
        ShowProperties();
        return 1;
    case CMD_FIND_FILES:
        ShowFindFiles();
        return 1;
    case CMD_EXIT:
        // Posted, so that this command has returned before OnClose destroys the window.
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 1;
    case CMD_SELECT_ALL:
        SelectAll();
        return 1;
    case CMD_LARGE_ICONS:
        SetViewMode(LVS_ICON);
        return 1;
    case CMD_LIST:
        SetViewMode(LVS_LIST);
        return 1;
    case CMD_DETAILS:
        SetViewMode(LVS_REPORT);
        return 1;
    case CMD_TREE_TOP:
        SetPaneArrangement(VIEW_TREE_FIRST);
        return 1;
    case CMD_TREE_BOTTOM:
        SetPaneArrangement(0);
        return 1;
    case CMD_TREE_LEFT:
        SetPaneArrangement(VIEW_SIDE_BY_SIDE);
        return 1;
    case CMD_TREE_RIGHT:
        SetPaneArrangement(VIEW_SIDE_BY_SIDE | VIEW_TREE_FIRST);
        return 1;
    }
    return 0;
}

static LRESULT OnNotify(LPARAM lp) {
    NMHDR *hdr = (NMHDR *)lp;
    // Tested by code first, because idFrom here is the id of the tool under the pointer and not
    // that of a pane.
    if (hdr->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW *tip = (NMTTDISPINFOW *)hdr;
        if (const wchar_t *text = BandTip((UINT)hdr->idFrom))
            tip->lpszText = (LPWSTR)text;
        return 0;
    }
    if (hdr->idFrom == ID_BAR && (hdr->code == RBN_ENDDRAG || hdr->code == RBN_HEIGHTCHANGE)) {
        OnBandsChanged();
        return 0;
    }
    if (hdr->idFrom == ID_LIST)
        return OnListNotify(hdr);
    if (hdr->idFrom == ID_TREE)
        return OnTreeNotify(hdr);
    return 0;
}

// While Explorer is active the input-panel button is hidden; its visibility comes back when
// Explorer is left.
static void OnActivate(WPARAM wp) {
    if (!g_exp.version30)
        return;
    // A handle once found is kept; until then each activation or deactivation searches again.
    if (!g_exp.sipButton)
        g_exp.sipButton = FindWindowW(L"MS_SIPBUTTON", NULL);
    if (!g_exp.sipButton)
        return;
    if (LOWORD(wp) != WA_INACTIVE) {
        // The visibility must be read before the hiding, or it would be remembered as hidden.
        g_exp.sipButtonShow = IsWindowVisible(g_exp.sipButton) ? SW_SHOWNA : SW_HIDE;
        ShowWindow(g_exp.sipButton, SW_HIDE);
    } else if (g_exp.sipButtonShow >= 0) {
        ShowWindow(g_exp.sipButton, g_exp.sipButtonShow);
        // -1 means nothing is remembered, so a further deactivation leaves the button alone.
        g_exp.sipButtonShow = -1;
    }
}

// A question or dialog of Explorer's disables the window while it is up: a close asked for
// then (Close Task) waits until it has been answered and the command has gone on with the
// answer, so no question ends without its answer. One asked for while an archive is written
// waits for the archive to be whole (TakeWaitingClose).
static LRESULT OnClose(HWND window) {
    if (g_exp.busy || !IsWindowEnabled(window)) {
        g_exp.closeWaiting = 1;
        return 0;
    }
    if (!(g_exp.settings.viewFlags & VIEW_CLOSE_AFTER))
        Nls.CheckMessages();
    WriteSettings();
    DestroyWindow(window);
    return 0;
}

void TakeWaitingClose(void) {
    if (g_exp.closeWaiting) {
        g_exp.closeWaiting = 0;
        PostMessageW(g_exp.main, WM_CLOSE, 0, 0); // taken once the command has ended
    }
}

static LRESULT OnDestroy(void) {
    FreeFolderModel(); // the icon worker ends first; then the images go, while the list stands
    FreeTree();
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK ExplorerProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(window, wp))
            return 0;
        break;
    case WM_NOTIFY:
        return OnNotify(lp);
    case WM_TIMER:
        OnHoldTimer();
        return 0;
    case WM_MOUSEMOVE:
        if (DragMove(lp))
            return 0;
        break;
    case WM_LBUTTONUP:
        if (DragEnd(lp))
            return 0;
        break;
    case WM_SIZE:
        LayoutPanes();
        return 0;
    case WM_SETTINGCHANGE:
        if (wp == SPI_SETSIPINFO && GetActiveWindow() == window)
            LayoutPanes();
        break;
    case WM_ACTIVATE:
        OnActivate(wp);
        break;
    case WM_ENABLE:
        if (wp)
            TakeWaitingClose();
        break;
    case WM_CLOSE:
        return OnClose(window);
    case WM_DESTROY:
        return OnDestroy();
    }
    return DefWindowProcW(window, message, wp, lp);
}
