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

// A folder of the list opens as the tree's node below the shown folder (its subfolders are
// read first when the tree has not read them yet).
static void ShowSubfolder(const wchar_t *name) {
    if (!g_exp.current)
        return;
    EnumerateChildren(g_exp.current);
    HTREEITEM node = FindChildNode(g_exp.current, name, 1);
    if (!node)
        return;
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
    if (EntryPath(g_exp.selected, path, PATH_CHARS))
        OpenEntry(path, L"");
}

// A newly selected item becomes the selected position; when the selected position loses its
// selection (a tap on empty space clears them all), another selected item takes its place, or
// none: no command acts on an item that does not look selected.
static void OnItemChanged(NMLISTVIEW *nm) {
    if (!(nm->uChanged & LVIF_STATE))
        return;
    int now = (nm->uNewState & LVIS_SELECTED) != 0, before = (nm->uOldState & LVIS_SELECTED) != 0;
    if (now && !before && nm->iItem >= 0) {
        g_exp.selected = nm->iItem;
    } else if (!now && before && (nm->iItem == g_exp.selected || nm->iItem < 0)) {
        g_exp.selected = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED);
    } else {
        return;
    }
    UpdateMenuForSelection();
}

void MarkListItem(int *mark, int position) {
    int old = *mark;
    *mark = position;
    if (old >= 0)
        ListView_RedrawItems(g_exp.list, old, old);
    if (position >= 0 && position != old)
        ListView_RedrawItems(g_exp.list, position, position);
}

static void OnGetDispInfo(NMLVDISPINFOW *info) {
    LVITEMW *it = &info->item;
    if ((it->mask & LVIF_TEXT) && it->pszText && it->cchTextMax > 0)
        RowText(it->iItem, it->iSubItem, it->pszText, it->cchTextMax);
    if (it->mask & LVIF_IMAGE)
        it->iImage = RowImage(it->iItem);
    if (it->mask & LVIF_STATE) {
        UINT state = 0;
        if (it->iItem == g_exp.cutMark)
            state |= LVIS_CUT;
        if (it->iItem == g_exp.dropMark)
            state |= LVIS_DROPHILITED;
        it->state = (it->state & ~(it->stateMask & (LVIS_CUT | LVIS_DROPHILITED))) |
                    (state & it->stateMask);
    }
}

// A range of rows changed its selection at once (owner data tells so in one notification).
static void OnRangeChanged(void) {
    if (g_exp.selected < 0 ||
        !(ListView_GetItemState(g_exp.list, g_exp.selected, LVIS_SELECTED) & LVIS_SELECTED))
        g_exp.selected = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED);
    UpdateMenuForSelection();
}

// A name that starts with the text, letter case aside.
static int StartsWith(const wchar_t *name, const wchar_t *text) {
    int n = lstrlenW(text);
    return n > 0 && lstrlenW(name) >= n &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, n, text, n) == CSTR_EQUAL;
}

// The list holds no rows, so it asks where a name is (type-ahead by letter, LVM_FINDITEM):
// the first row from the start position whose name is the text (or starts with it), going
// round to the top when asked to; -1 when none.
static LRESULT OnFindItem(NMLVFINDITEMW *find) {
    const LVFINDINFOW *f = &find->lvfi;
    int count = (int)g_exp.model.count;
    if (!(f->flags & (LVFI_STRING | LVFI_PARTIAL)) || !f->psz || count <= 0)
        return -1;
    int start = find->iStart >= 0 && find->iStart < count ? find->iStart : 0;
    int rounds = (f->flags & LVFI_WRAP) ? count : count - start;
    for (int i = 0; i < rounds; i++) {
        int at = (start + i) % count;
        const wchar_t *name = EntryNameAt(at);
        if (!name)
            continue;
        if ((f->flags & LVFI_PARTIAL) ? StartsWith(name, f->psz) : !lstrcmpiW(name, f->psz))
            return at;
    }
    return -1;
}

LRESULT OnListNotify(NMHDR *hdr) {
    switch (hdr->code) {
    case LVN_GETDISPINFOW:
        OnGetDispInfo((NMLVDISPINFOW *)hdr);
        break;
    case LVN_ODSTATECHANGED:
        OnRangeChanged();
        break;
    case LVN_ODFINDITEMW:
        return OnFindItem((NMLVFINDITEMW *)hdr);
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
        OnRenameBegin(((NMLVDISPINFOW *)hdr)->item.iItem);
        Nls.SetSipD(1, &sip);
        ListView_EnsureVisible(g_exp.list, ((NMLVDISPINFOW *)hdr)->item.iItem, FALSE);
        return FALSE;
    }
    case LVN_ENDLABELEDITW: {
        DWORD sip = 0;
        Nls.SetSipD(0, &sip);
        OnRenameEnd((NMLVDISPINFOW *)hdr);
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
