// Drag and drop with the stylus: list items or a tree folder dragged onto a folder of the
// list or the tree (moved there) or onto a program of the list (opened with it).
#include "ops.h"

// Carries a single drag from start to drop, with its state in g_drag. BeginDrag checks whether a
// drag may start, builds the image and captures the stylus for the main window; DragMove then
// moves the image and marks the target, and DragEnd finds the target again, cleans up and acts on
// it. DragMove and DragEnd return 0 when no drag is active and 1 when they used the message. A
// drop either opens items with a program or moves the source into a folder.
#define STR_DROP_QUESTION 1388

// At most one of targetItem and targetNode is set, because FindTarget clears both before it looks.
// The image may be NULL, and then the drag runs without one.
struct DragState {
    int active;
    int fromTree;
    HTREEITEM node; // the dragged tree folder
    HIMAGELIST image;
    int targetItem; // list item under the stylus, or -1
    HTREEITEM targetNode;
};

static DragState g_drag = {0, 0, NULL, NULL, -1, NULL};

#define STR_EXE 1212

// A program of the list: a name whose last extension is ".exe".
static int IsProgramName(const wchar_t *name) {
    // The last dot decides: "a.exe.txt" is no program.
    const wchar_t *dot = name ? wcsrchr(name, L'.') : NULL;
    return dot && lstrcmpiW(dot, Nls.GetNLS(STR_EXE)) == 0;
}

void BeginDrag(int fromTree, HTREEITEM node) {
    CancelHold();
    if (WorkerRunning() || g_drag.active || g_exp.busy)
        return;
    g_drag.fromTree = fromTree;
    g_drag.node = node;
    g_drag.targetItem = -1;
    g_drag.targetNode = NULL;
    if (fromTree) {
        if (!node || node == g_exp.root)
            return;
        // Just the selected look moves to the dragged node; g_exp.current still names the folder
        // on show.
        if (g_exp.current)
            TreeView_SetItemState(g_exp.tree, g_exp.current, 0, TVIS_SELECTED);
        TreeView_SetItemState(g_exp.tree, node, TVIS_SELECTED, TVIS_SELECTED);
        // Merging an icon with itself gives a new list holding that one image. The drag owns it
        // and EndDragImage destroys it, while the source image list stays untouched.
        g_drag.image = ImageList_Merge(g_exp.treeImages, 0, g_exp.treeImages, 0, 0, 0);
    } else {
        const FolderEntry *e = EntryAt(g_exp.selected);
        if (!e)
            return;
        g_drag.image = g_exp.small ? ImageList_Merge(g_exp.small, (int)e->icon, g_exp.small,
                                                     (int)e->icon, 0, 0)
                                   : NULL;
    }
    // Set after the last early return, so a refused start leaves DragMove and DragEnd idle.
    g_drag.active = 1;
    SetCapture(g_exp.main);
    if (g_drag.image) {
        POINT p;
        GetCursorPos(&p);
        ImageList_BeginDrag(g_drag.image, 0, 8, 8);
        // With NULL as the window, positions are screen coordinates, which is why DragMove
        // converts its point before moving the image.
        ImageList_DragEnter(NULL, p.x, p.y);
    }
}

static void ClearHighlight(void) {
    if (g_drag.targetItem >= 0)
        MarkListItem(&g_exp.dropMark, -1);
    if (g_drag.targetNode)
        TreeView_SelectDropTarget(g_exp.tree, NULL);
    g_drag.targetItem = -1;
    g_drag.targetNode = NULL;
}

// The pane under a screen point: the list, the tree or none.
static HWND PaneAt(POINT screen) {
    RECT r;
    GetWindowRect(g_exp.list, &r);
    if (PtInRect(&r, screen))
        return g_exp.list;
    GetWindowRect(g_exp.tree, &r);
    if (PtInRect(&r, screen))
        return g_exp.tree;
    return NULL;
}

static void FindTarget(POINT screen) {
    ClearHighlight();
    HWND pane = PaneAt(screen);
    POINT p = screen;
    if (pane == g_exp.list) {
        ScreenToClient(g_exp.list, &p);
        LVHITTESTINFO hit = {};
        hit.pt = p;
        int item = ListView_HitTest(g_exp.list, &hit);
        const FolderEntry *e = EntryAt(item);
        if (e && ((e->attributes & FILE_ATTRIBUTE_DIRECTORY) || IsProgramName(EntryNameAt(item)))) {
            g_drag.targetItem = item;
            MarkListItem(&g_exp.dropMark, item);
        }
    } else if (pane == g_exp.tree) {
        ScreenToClient(g_exp.tree, &p);
        TVHITTESTINFO hit = {};
        hit.pt = p;
        g_drag.targetNode = TreeView_HitTest(g_exp.tree, &hit);
        if (g_drag.targetNode)
            TreeView_SelectDropTarget(g_exp.tree, g_drag.targetNode);
    }
}

int DragMove(LPARAM lp) {
    if (!g_drag.active)
        return 0;
    // With the stylus captured, a point left of or above the window is negative. The casts keep
    // the sign: 0xFFFB becomes -5, not 65531.
    POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
    ClientToScreen(g_exp.main, &p);
    if (g_drag.image)
        ImageList_DragMove(p.x, p.y);
    // The image is hidden while highlights are repainted beneath it; otherwise the repaint and the
    // drag image would spoil each other.
    if (g_drag.image)
        ImageList_DragShowNolock(FALSE);
    FindTarget(p);
    if (g_drag.image)
        ImageList_DragShowNolock(TRUE);
    return 1;
}

static void EndDragImage(void) {
    if (g_drag.image) {
        ImageList_DragLeave(NULL);
        ImageList_EndDrag();
        ImageList_Destroy(g_drag.image);
        g_drag.image = NULL;
    }
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so the drag already
    // counts as over by then.
    g_drag.active = 0;
    if (GetCapture() == g_exp.main)
        ReleaseCapture();
}

// Each dropped list item opened with the program the drop landed on; folders are shown.
static void DropOntoProgram(const wchar_t *program) {
    for (int i = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(g_exp.list, i, LVNI_SELECTED)) {
        wchar_t path[PATH_CHARS];
        if (!EntryPath(i, path, PATH_CHARS - 1))
            continue;
        const FolderEntry *e = EntryAt(i);
        if (e && (e->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            lstrcatW(path, L"\\"); // room kept above
            NavigateToPath(path);
            return;
        }
        OpenEntry(program, path);
    }
}

static void DropInto(const wchar_t *folder) {
    int answer = ANSWER_NONE, folders = 0;
    if (g_drag.fromTree) {
        wchar_t source[PATH_CHARS];
        if (NodePath(g_drag.node, source, PATH_CHARS)) {
            source[lstrlenW(source) - 1] = 0;
            folders |= TransferItem(source, folder, 0, &answer);
        }
    } else {
        // The paths are taken first: a transfer does not change the list until the reload.
        for (int i = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(g_exp.list, i, LVNI_SELECTED)) {
            wchar_t source[PATH_CHARS];
            if (EntryPath(i, source, PATH_CHARS))
                folders |= TransferItem(source, folder, 0, &answer);
            ListView_SetItemState(g_exp.list, i, 0, LVIS_SELECTED);
        }
    }
    if (folders)
        RefreshAll();
    else
        ReloadCurrentFolder();
}

int DragEnd(LPARAM lp) {
    if (!g_drag.active)
        return 0;
    POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
    ClientToScreen(g_exp.main, &p);
    FindTarget(p);
    HWND pane = PaneAt(p);
    int item = g_drag.targetItem;
    HTREEITEM node = g_drag.targetNode;
    ClearHighlight();
    EndDragImage();
    if (!pane)
        return 1;
    if (g_exp.settings.filterFlags & FILTER_WARN_DROP) {
        // The question lets messages through: a hand-over that refilled the list meanwhile
        // leaves the item and the selection taken at the drop meaning other entries.
        wchar_t shown[PATH_CHARS];
        lstrcpynW(shown, g_exp.shown, PATH_CHARS);
        if (Nls.ShowMessageD(MESSAGE_YES_NO, Nls.GetNLS(STR_DROP_QUESTION), g_exp.main) != IDYES ||
            lstrcmpW(shown, g_exp.shown) != 0)
            return 1;
    }
    wchar_t folder[PATH_CHARS];
    if (pane == g_exp.list && item >= 0) {
        if (!EntryPath(item, folder, PATH_CHARS))
            return 1;
        const FolderEntry *e = EntryAt(item);
        if (e && !(e->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (!g_drag.fromTree)
                DropOntoProgram(folder);
            return 1;
        }
    } else if (pane == g_exp.list) {
        if (!CurrentFolder(folder, PATH_CHARS))
            return 1;
    } else if (node) {
        if (!NodePath(node, folder, PATH_CHARS))
            return 1; // a folder too deep to name takes nothing
    } else {
        lstrcpyW(folder, L"\\");
    }
    DropInto(folder);
    return 1;
}
