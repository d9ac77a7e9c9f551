// The file list: its columns, its view modes, and what its notifications do.
#include "explorer.h"

// Sets up the file list's columns and view style, and turns its notifications into sorting,
// opening, dragging and renaming. The item-changed notification records the selected position in
// g_exp.selected, which OpenSelected later reads. A selected folder is opened through its node in
// the tree, so both panes stay on the same folder, while a file goes to OpenEntry.
#define ACTION_KEY 0x86

struct ListColumn {
    UINT text; // 0: no title
    int width;
    int format;
};

static const ListColumn kColumns[] = {
    {0, 17, LVCFMT_LEFT},
    {STR_COL_NAME, 83, LVCFMT_LEFT},
    {STR_COL_SIZE, 40, LVCFMT_RIGHT},
    {STR_COL_MODIFIED, 86, LVCFMT_LEFT},
};

// Runs parallel to kColumns: a tap on the header of column 2 sorts by SORT_SIZE. A new column
// needs an entry in both tables and a change to the bound of 4 in CreateListColumns and
// OnListNotify.
static const SortKey kColumnKeys[] = {SORT_TYPE, SORT_NAME, SORT_SIZE, SORT_DATE};

void CreateListColumns(void) {
    for (int i = 0; i < 4; i++) {
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        c.fmt = kColumns[i].format;
        c.cx = kColumns[i].width;
        c.pszText = (LPWSTR)(kColumns[i].text ? Nls.GetNLS(kColumns[i].text) : L"");
        c.iSubItem = i;
        SendMessageW(g_exp.list, LVM_INSERTCOLUMNW, i, (LPARAM)&c);
    }
}

void SetViewMode(int mode) {
    // An unknown mode falls back to the report view; a stored 0, for instance, reaches this as -1.
    if (mode != LVS_ICON && mode != LVS_LIST && mode != LVS_REPORT)
        mode = LVS_REPORT;
    DWORD style = (DWORD)GetWindowLongW(g_exp.list, GWL_STYLE);
    // The view modes are values of one field and not separate flags, so the whole field is cleared
    // before the new one is put in.
    style = (style & ~LVS_TYPEMASK) | (DWORD)mode | LVS_EDITLABELS;
    SetWindowLongW(g_exp.list, GWL_STYLE, (LONG)style);
    // Stored one higher than the style value, so LVS_ICON (0) is kept as 1. Readers such as
    // MarkMenu subtract the one again.
    g_exp.settings.viewMode = (int16_t)(mode + 1);
    RedrawWindow(g_exp.list, NULL, NULL, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

// A folder of the list opens as the tree's node below the current folder.
static void ShowSubfolder(const wchar_t *name) {
    HTREEITEM node = NULL;
    // The first pass looks among the children already in the tree. If the name is missing, the
    // second expands the parent, since OnExpanding lists the subfolders of each child of an
    // opening node, the current folder among them. The root has no parent and is expanded itself.
    for (int pass = 0; pass < 2 && !node; pass++) {
        if (pass) {
            HTREEITEM parent = TreeView_GetParent(g_exp.tree, g_exp.current);
            TreeView_Expand(g_exp.tree, parent ? parent : g_exp.current, TVE_EXPAND);
        }
        for (HTREEITEM c = TreeView_GetChild(g_exp.tree, g_exp.current); c && !node;
             c = TreeView_GetNextSibling(g_exp.tree, c)) {
            wchar_t text[MAX_PATH] = {};
            TVITEMW it = {};
            it.mask = TVIF_TEXT;
            it.hItem = c;
            it.pszText = text;
            it.cchTextMax = MAX_PATH;
            SendMessageW(g_exp.tree, TVM_GETITEMW, 0, (LPARAM)&it);
            if (lstrcmpW(text, name) == 0)
                node = c;
        }
    }
    if (!node)
        return;
    // Goes before the selection: it makes the node current, so the notification caused by
    // TreeView_SelectItem finds nothing to do and the folder is not loaded twice.
    ShowFolderNode(node);
    TreeView_SelectItem(g_exp.tree, node);
}

void OpenSelected(void) {
    const FolderEntry *e = EntryAt(g_exp.selected);
    if (!e)
        return;
    if (e->attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ShowSubfolder(EntryNameAt(g_exp.selected));
        return;
    }
    wchar_t path[PATH_CHARS];
    EntryPath(g_exp.selected, path, PATH_CHARS);
    OpenEntry(path, L"");
}

static void OnItemChanged(NMLISTVIEW *nm) {
    // Only a change from unselected to selected counts. Deselecting leaves g_exp.selected at the
    // item selected last.
    if (!(nm->uChanged & LVIF_STATE) || !(nm->uNewState & LVIS_SELECTED) ||
        (nm->uOldState & LVIS_SELECTED))
        return;
    g_exp.selected = nm->iItem;
    UpdateMenuForSelection();
}

LRESULT OnListNotify(NMHDR *hdr) {
    switch (hdr->code) {
    case LVN_ITEMCHANGED:
        OnItemChanged((NMLISTVIEW *)hdr);
        break;
    case LVN_COLUMNCLICK: {
        int column = ((NMLISTVIEW *)hdr)->iSubItem;
        if (column >= 0 && column < 4)
            SortAndFill(kColumnKeys[column]);
        break;
    }
    case NM_CLICK:
        // The tap ended, so the timer started at stylus-down must not open the menu any more.
        CancelHold();
        break;
    case NM_DBLCLK:
        CancelHold();
        OpenSelected();
        break;
    case LVN_BEGINDRAG:
        BeginDrag(0, NULL);
        break;
    case LVN_BEGINLABELEDITW: {
        DWORD sip = 0;
        Nls.SetSipD(1, &sip);
        // Comes after the SetSipD call, so that the item is scrolled into view after the input
        // panel has been dealt with. Returning FALSE lets the editing begin.
        ListView_EnsureVisible(g_exp.list, ((NMLVDISPINFOW *)hdr)->item.iItem, FALSE);
        return FALSE;
    }
    case LVN_ENDLABELEDITW: {
        DWORD sip = 0;
        Nls.SetSipD(0, &sip);
        OnRenameEnd((NMLVDISPINFOW *)hdr);
        // FALSE makes the control drop the typed text, so the label changes only through what
        // OnRenameEnd does.
        return FALSE;
    }
    case LVN_KEYDOWN:
        if (((NMLVKEYDOWN *)hdr)->wVKey == ACTION_KEY)
            OpenSelected();
        break;
    case NM_SETFOCUS:
        g_exp.focusPane = PANE_LIST;
        break;
    }
    return 0;
}
