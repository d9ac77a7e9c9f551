// The Find Files dialog: a search by name template below the current folder, its results
// with size and date, opening a result or going to the folder that holds it.
#include "explorer.h"
#include "dlgcommon.h"
#include "folderwalk.h"
#include "model/namematch.h"
#include "datetext.h"
#include "sizetext.h"

#define DLG_FIND 1055
#define ID_SCOPE 1056
#define ID_FIND 1058
#define ID_STOP 1059
#define ID_LOCATE 1060
#define ID_QUIT 1061
#define ID_TEXT 2099
#define ID_RESULTS 2098
#define ID_OK 1606
#define ID_CANCEL 1607
#define HELP_FIND 16
#define STR_SEARCHING 1394
#define STR_IN 1395
#define STR_SEARCH_CUT 1094
#define STR_LINKS_NOT_SEARCHED 1096

struct FindState {
    HWND dialog;
    RecBuf results; // full paths of the hits
    NameMatcher matcher;
    int walking;
    int closeAfterWalk;
    int dropped;                // a hit whose path is too long to keep was left out
    wchar_t folder[PATH_CHARS]; // the searched folder, without trailing backslash
};

static FindState g_find;
// Kept outside g_find, which is cleared at each opening, so the last search text comes back the
// next time.
static wchar_t g_lastSearch[NAMEMATCH_TEXT_CHARS] = L"*.*";

static const int kTexts[] = {1057, ID_FIND, ID_STOP, ID_LOCATE, ID_QUIT, 0};

static HWND Results(void) {
    return GetDlgItem(g_find.dialog, ID_RESULTS);
}

#define SCOPE_CHARS (PATH_CHARS + 32)

// The scope text: a text of the string table (of any length in a translation) and a path,
// cut to the room of out.
static void JoinScope(wchar_t *out, const wchar_t *lead, const wchar_t *path, const wchar_t *end) {
    const wchar_t *parts[] = {lead, path, end};
    int at = 0;
    // The last place is kept for the ending 0; once out is full, the remaining parts add nothing.
    for (const wchar_t *part : parts)
        for (const wchar_t *c = part; *c && at + 1 < SCOPE_CHARS; c++)
            out[at++] = *c;
    out[at] = 0;
}

static void ShowScope(void) {
    wchar_t text[SCOPE_CHARS];
    JoinScope(text, Nls.GetNLS(STR_IN), g_find.folder, L"\\");
    SetDlgItemTextW(g_find.dialog, ID_SCOPE, text);
}

static void AddColumns(void) {
    // The order is fixed: AddHit fills the size as subitem 1 and the date as subitem 2.
    static const struct {
        UINT text;
        int width, format;
    } kColumns[] = {{STR_COL_NAME, 100, LVCFMT_LEFT},
                    {STR_COL_SIZE, 40, LVCFMT_RIGHT},
                    {STR_COL_MODIFIED, 86, LVCFMT_LEFT}};
    for (int i = 0; i < 3; i++) {
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        c.fmt = kColumns[i].format;
        c.cx = kColumns[i].width;
        c.pszText = (LPWSTR)Nls.GetNLS(kColumns[i].text);
        c.iSubItem = i;
        SendMessageW(Results(), LVM_INSERTCOLUMNW, i, (LPARAM)&c);
    }
    ListView_SetExtendedListViewStyle(Results(), LVS_EX_FULLROWSELECT);
}

static void FreeResults(void) {
    // The rows go first, since each holds a position in the buffer freed next.
    ListView_DeleteAllItems(Results());
    RecFree(&g_find.results);
}

static void AddHit(const wchar_t *folder, const WIN32_FIND_DATAW *f) {
    wchar_t path[PATH_CHARS];
    if (lstrlenW(folder) + lstrlenW(f->cFileName) + 1 >= PATH_CHARS) {
        g_find.dropped = 1;
        return;
    }
    wsprintfW(path, L"%s\\%s", folder, f->cFileName);
    uint32_t at = RecAppendText(&g_find.results, path);
    if (at == RECBUF_NONE)
        return;
    LVITEMW it = {};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = ListView_GetItemCount(Results());
    it.pszText = (LPWSTR)f->cFileName;
    it.lParam = (LPARAM)at;
    int row = (int)SendMessageW(Results(), LVM_INSERTITEMW, 0, (LPARAM)&it);
    wchar_t text[64];
    SizeText(f->nFileSizeLow, text, 64);
    LVITEMW sub = {};
    sub.iSubItem = 1;
    sub.pszText = text;
    SendMessageW(Results(), LVM_SETITEMTEXTW, row, (LPARAM)&sub);
    DateText(&f->ftLastWriteTime, text, 64);
    sub.iSubItem = 2;
    SendMessageW(Results(), LVM_SETITEMTEXTW, row, (LPARAM)&sub);
}

static void OnWalkEntry(void *, const wchar_t *folder, const WIN32_FIND_DATAW *f) {
    if (!(f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        NameMatches(&g_find.matcher, f->cFileName))
        AddHit(folder, f);
}

static void OnWalkList(void *, const wchar_t *pattern) {
    wchar_t text[SCOPE_CHARS];
    JoinScope(text, Nls.GetNLS(STR_SEARCHING), pattern, L"");
    SetDlgItemTextW(g_find.dialog, ID_SCOPE, text);
    // Painted at once, before the folder is listed, because the walk is still running inside
    // OnFind.
    UpdateWindow(GetDlgItem(g_find.dialog, ID_SCOPE));
}

// While a walk runs only Stop can be used: nothing may free or reuse what the walk uses.
static void EnableDuringWalk(int walking) {
    static const int kIdle[] = {ID_FIND, ID_LOCATE, ID_QUIT, ID_TEXT};
    for (int id : kIdle)
        EnableWindow(GetDlgItem(g_find.dialog, id), !walking);
    EnableWindow(GetDlgItem(g_find.dialog, ID_STOP), walking);
}

static void OnFind(void) {
    if (g_find.walking)
        return;
    FreeResults();
    wchar_t text[NAMEMATCH_TEXT_CHARS];
    GetDlgItemTextW(g_find.dialog, ID_TEXT, text, NAMEMATCH_TEXT_CHARS);
    lstrcpynW(g_lastSearch, text, NAMEMATCH_TEXT_CHARS);
    NameMatchPrepare(&g_find.matcher, text);
    g_find.walking = 1;
    g_find.dropped = 0;
    EnableDuringWalk(1);
    WalkResult r;
    WalkTree(g_find.folder, WALK_STACK_CHARS, OnWalkEntry, OnWalkList, NULL, &r);
    g_find.walking = 0;
    EnableDuringWalk(0);
    ShowScope();
    if (g_find.closeAfterWalk) {
        FreeResults();
        EndDialog(g_find.dialog, 0);
        return;
    }
    if (r.cut || g_find.dropped)
        Nls.ShowMessageD(0, Nls.GetNLS(STR_SEARCH_CUT), g_find.dialog);
    if (r.links)
        Nls.ShowMessageD(0, Nls.GetNLS(STR_LINKS_NOT_SEARCHED), g_find.dialog);
}

// The path lies in the results buffer, so it must be copied before FreeResults runs. NULL when no
// row is selected (row -1).
static const wchar_t *ResultPath(int row) {
    LVITEMW it = {};
    it.mask = LVIF_PARAM;
    it.iItem = row;
    if (row < 0 || !ListView_GetItem(Results(), &it))
        return NULL;
    return (const wchar_t *)RecAt(&g_find.results, (uint32_t)it.lParam);
}

static int SelectedRow(void) {
    return ListView_GetNextItem(Results(), -1, LVNI_SELECTED);
}

static void Close(void) {
    if (g_find.walking) {
        // The flag makes the walk end at its next entry; freeing now would take the buffer from
        // under it.
        StopWalk();
        g_find.closeAfterWalk = 1;
        return;
    }
    FreeResults();
    EndDialog(g_find.dialog, 0);
}

static void OnLocate(void) {
    const wchar_t *path = ResultPath(SelectedRow());
    if (!path)
        return;
    wchar_t folder[PATH_CHARS];
    lstrcpynW(folder, path, PATH_CHARS);
    // The backslash stays: \Docs\a.txt gives \Docs\.
    if (wchar_t *slash = wcsrchr(folder, L'\\'))
        slash[1] = 0;
    Close();
    NavigateToPath(folder);
}

static void OnOpenResult(void) {
    const wchar_t *path = ResultPath(SelectedRow());
    if (!path)
        return;
    // Close frees the buffer that path points into.
    wchar_t copy[PATH_CHARS];
    lstrcpynW(copy, path, PATH_CHARS);
    Close();
    OpenEntry(copy, L"");
}

static INT_PTR OnNotify(NMHDR *hdr) {
    if (hdr->idFrom != ID_RESULTS || g_find.walking)
        return FALSE;
    if (hdr->code == LVN_ITEMCHANGED) {
        NMLISTVIEW *nm = (NMLISTVIEW *)hdr;
        // A change of selection is also reported for the row that loses it; only the newly
        // selected row shows its path.
        if ((nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
            if (const wchar_t *path = ResultPath(nm->iItem))
                SetDlgItemTextW(g_find.dialog, ID_SCOPE, path);
    } else if (hdr->code == NM_DBLCLK) {
        OnOpenResult();
    }
    return FALSE;
}

static void OnInit(HWND dialog) {
    // Comes first: Results and ShowScope find their controls through it.
    g_find.dialog = dialog;
    PrepareDialog(dialog, kTexts);
    SetWindowTextW(dialog, Nls.GetNLS(CMD_FIND_FILES));
    AddColumns();
    ShowScope();
    // OnFind's buffer has one more place for the ending 0.
    SendDlgItemMessageW(dialog, ID_TEXT, EM_LIMITTEXT, NAMEMATCH_TEXT_CHARS - 1, 0);
    SetDlgItemTextW(dialog, ID_TEXT, g_lastSearch);
    SendDlgItemMessageW(dialog, ID_TEXT, EM_SETSEL, 0, -1);
    EnableDuringWalk(0);
    SetFocus(GetDlgItem(dialog, ID_TEXT));
}

static INT_PTR CALLBACK FindProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        // FALSE keeps the focus that OnInit has set itself.
        return FALSE;
    case WM_ACTIVATE: {
        DWORD sip = 0;
        Nls.SetSipD(LOWORD(wp) != WA_INACTIVE, &sip);
        break;
    }
    case WM_HELP:
        ShowHelpTopic();
        return TRUE;
    case WM_NOTIFY:
        return OnNotify((NMHDR *)lp);
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_FIND:
            OnFind();
            return TRUE;
        case ID_STOP:
            // With no walk running this has no lasting effect, as WalkTree clears the flag when it
            // starts.
            StopWalk();
            return TRUE;
        case ID_LOCATE:
            if (!g_find.walking)
                OnLocate();
            return TRUE;
        case ID_QUIT:
        case ID_OK:
        case ID_CANCEL:
        case IDOK:
        case IDCANCEL:
            Close();
            return TRUE;
        }
        break;
    case WM_CLOSE:
        Close();
        return TRUE;
    case WM_DESTROY: {
        DWORD sip = 0;
        Nls.SetSipD(0, &sip);
        break;
    }
    }
    return FALSE;
}

void ShowFindFiles(void) {
    memset(&g_find, 0, sizeof(g_find));
    wchar_t path[PATH_CHARS];
    if (!CurrentFolder(path, PATH_CHARS))
        return; // no folder is shown
    path[lstrlenW(path) - 1] = 0;
    lstrcpynW(g_find.folder, path, PATH_CHARS);
    SetHelpTopic(HELP_FIND);
    DialogBoxParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_FIND), g_exp.main, FindProc, 0);
}
