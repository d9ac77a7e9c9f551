// The Zip Extract dialog: the archive's current folder as a list of name, size and date
// (a Parent row below the root), double taps to move between folders, Extract and View. The
// list holds no rows of its own: it asks for each row it shows, so a folder of 65,535
// entries is shown at once.
#include "unzip.h"
#include "browseres.h"
#include "datetext.h"
#include "dlginit.h"
#include "sizetext.h"
#include <commctrl.h>
#include <stdlib.h>

// Column widths in pixels: 84 + 40 + 86 makes 210 across the three columns. The image size serves
// both the image list and the icons loaded into it, so the two stay equal.
#define UNZIP_NAME_WIDTH 84
#define UNZIP_SIZE_WIDTH 40
#define UNZIP_DATE_WIDTH 86
#define UNZIP_IMAGE_SIZE 16

static HWND List(void) {
    return GetDlgItem(g_unzip.dialog, IDC_UNZIP_LIST);
}

static void AddColumn(HWND list, int index, int text, int width, int format) {
    LVCOLUMNW c = {};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = format;
    c.cx = width;
    c.pszText = (wchar_t *)Nls.GetNLS(text);
    SendMessageW(list, LVM_INSERTCOLUMNW, index, (LPARAM)&c);
}

// ShowRow hands the list UnzipImage values as image indexes, so the icon array must keep the order
// of that enum: folder 0, file 1, parent 2, program 3. An earlier image list is destroyed first,
// since Refresh calls this for every folder change.
static void MakeImages(HWND list) {
    if (g_unzip.images)
        ImageList_Destroy(g_unzip.images);
    g_unzip.images =
        ImageList_Create(UNZIP_IMAGE_SIZE, UNZIP_IMAGE_SIZE, ILC_COLOR32 | ILC_MASK, 4, 0);
    static const int icons[] = {IDI_BROWSE_FOLDER, IDI_BROWSE_DOCUMENT, IDI_BROWSE_PARENT,
                                IDI_BROWSE_PROGRAM};
    for (int icon : icons) {
        HICON h = (HICON)LoadImageW(g_unzip.instance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                    UNZIP_IMAGE_SIZE, UNZIP_IMAGE_SIZE, 0);
        ImageList_AddIcon(g_unzip.images, h);
        // The image list keeps its own copy of the icon, so the loaded handle still has to be
        // destroyed here.
        if (h)
            DestroyIcon(h);
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)g_unzip.images);
}

// Rows before the records: the Parent row below the root.
static int LeadingRows(void) {
    return g_unzip.depth != 0 ? 1 : 0;
}

const UnzipRecord *UnzipRowRecord(int row) {
    // Below the root with 3 records, row 0 gives index -1 (the Parent row, null), row 1 gives
    // record 0, row 3 gives record 2 and row 4 is null again. The pointer returned lies within the
    // listing and is dead once Refresh frees it.
    int index = row - LeadingRows();
    if (row < 0 || index < 0 || (DWORD)index >= g_unzip.listing.count)
        return NULL;
    return &g_unzip.listing.records[index];
}

static void ListFolder(void) {
    HWND list = List();
    UnzipListFolder(&g_unzip.listing);
    // The list is given only a row count; the texts and images are fetched later through ShowRow.
    SendMessageW(list, LVM_SETITEMCOUNT, LeadingRows() + g_unzip.listing.count, 0);
    g_unzip.selected = -1;
}

static void Refresh(void) {
    HWND list = List();
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Item -1 addresses every row, and the zero state under this mask clears both selection and
    // focus.
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&none);
    // The count drops to 0 before the listing is freed, so the list has no rows to ask for while
    // the records are gone.
    SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
    MakeImages(list);
    UnzipFreeListing(&g_unzip.listing);
    ListFolder();
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    InvalidateRect(list, NULL, TRUE);
}

// The text and image of a row the list is about to show.
static void ShowRow(NMLVDISPINFOW *info) {
    LVITEMW *item = &info->item;
    const UnzipRecord *r = UnzipRowRecord(item->iItem);
    int parent = !r && item->iItem == 0 && LeadingRows();
    if (!r && !parent)
        return;
    // The parent test comes first because r is null for that row.
    int folder = parent || (r->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (item->mask & LVIF_IMAGE)
        item->iImage = parent ? kUnzipImageParent : folder ? kUnzipImageFolder : kUnzipImageFile;
    if (!(item->mask & LVIF_TEXT) || !item->pszText || item->cchTextMax <= 0)
        return;
    wchar_t text[SIZE_TEXT_CHARS + DATE_TEXT_CHARS];
    // The empty text stays for the date of the Parent row and wherever SizeText or DateText
    // returns 0.
    const wchar_t *shown = L"";
    if (item->iSubItem == 0)
        shown = parent ? Nls.GetNLS(STR_PARENT) : r->name;
    else if (item->iSubItem == 1 && folder)
        shown = Nls.GetNLS(STR_FOLD);
    else if (item->iSubItem == 1 && SizeText(r->sizeLow, text, SIZE_TEXT_CHARS))
        shown = text;
    else if (item->iSubItem == 2 && !parent && DateText(&r->created, text, DATE_TEXT_CHARS))
        shown = text;
    lstrcpynW(item->pszText, shown, item->cchTextMax);
}

// The name a row shows in its first column.
static const wchar_t *RowName(int row) {
    const UnzipRecord *r = UnzipRowRecord(row);
    if (r)
        return r->name;
    return row == 0 && LeadingRows() ? Nls.GetNLS(STR_PARENT) : NULL;
}

// A partial search compares only as many characters as were typed, ignoring case, so "re" matches
// "Readme"; otherwise the whole name must match.
static int NameMatches(const wchar_t *name, const LVFINDINFOW *find) {
    if (!name || !find->psz)
        return 0;
    if (find->flags & LVFI_PARTIAL) {
        int length = lstrlenW(find->psz), own = lstrlenW(name);
        // The length test must come before the comparison, which would otherwise read past the end
        // of a shorter name.
        return own >= length && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, length,
                                               find->psz, length) == CSTR_EQUAL;
    }
    return lstrcmpiW(name, find->psz) == 0;
}

// The row a typed name points to (the list's type-ahead): from the start row on, around to
// the top when asked; -1 when no row matches.
static int FindRow(const NMLVFINDITEMW *n) {
    if (!(n->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)))
        return -1;
    int rows = LeadingRows() + (int)g_unzip.listing.count;
    if (rows <= 0)
        return -1;
    int start = n->iStart < 0 || n->iStart >= rows ? 0 : n->iStart;
    int wrap = (n->lvfi.flags & LVFI_WRAP) != 0;
    // With 5 rows and start 3, a wrapping search visits rows 3, 4, 0, 1, 2; without wrapping it
    // makes 5 - 3 = 2 steps and visits 3 and 4.
    for (int i = 0, ends = wrap ? rows : rows - start; i < ends; i++) {
        int row = (start + i) % rows;
        if (NameMatches(RowName(row), &n->lvfi))
            return row;
    }
    return -1;
}

static int IsParentRow(int row) {
    return g_unzip.depth != 0 && row == 0;
}

// Cuts the last part off the path and keeps the backslash before it: in "\docs\img\" the scan goes
// back from index 9 to 6, which leaves "\docs\". At the root nothing changes, depth included.
static void LeaveFolder(void) {
    size_t length = wcslen(g_unzip.folder);
    if (length <= 1)
        return;
    size_t at = length - 1;
    while (at > 0 && g_unzip.folder[at - 1] != L'\\')
        at--;
    g_unzip.folder[at] = 0;
    g_unzip.depth--;
}

static void EnterFolder(const wchar_t *name) {
    size_t length = wcslen(g_unzip.folder);
    // The 2 covers the closing backslash and the terminator. When the path would not fit, folder
    // and depth both stay as they were; they must change together, since depth decides whether
    // there is a Parent row.
    if (length + wcslen(name) + 2 > UNZIP_PATH_CHARS) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    wcscat(g_unzip.folder, name);
    wcscat(g_unzip.folder, L"\\");
    g_unzip.depth++;
}

static void OnDoubleTap(int row) {
    if (IsParentRow(row)) {
        LeaveFolder();
        Refresh();
        return;
    }
    const UnzipRecord *r = UnzipRowRecord(row);
    if (!r || !(r->attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    // The name lies in the listing's block, so it must be copied into the path before Refresh
    // frees that block.
    EnterFolder(r->name);
    Refresh();
}

static void OnExtract(void) {
    BYTE *selection = UnzipBuildSelection(List());
    if (!selection)
        return;
    // A first size of 0 is the end mark, so the selection is empty.
    if (*(const DWORD *)selection == 0) {
        free(selection);
        return;
    }
    lstrcpyW(g_unzip.extractTo, L"\\");
    int previous = g_unzip.helpTopic;
    g_unzip.helpTopic = HELP_UNZIP_BROWSE;
    // A close asked for while the folder is chosen waits for the answer, then ends the dialog.
    g_unzip.busy = 1;
    int chosen = Browse(g_unzip.instance, g_unzip.dialog, HELP_UNZIP_BROWSE, g_unzip.extractTo,
                        Nls.GetNLS(STR_EXTRACT_TO), NULL, NULL, 1);
    g_unzip.busy = 0;
    g_unzip.helpTopic = previous;
    if (chosen && !g_unzip.closing)
        UnzipExtract(selection);
    free(selection);
}

// View takes the first selected row: a file of the current folder, nothing else.
static void OnView(void) {
    // With no row selected this gives -1, which UnzipRowRecord turns into null, as it does the
    // Parent row.
    int row = (int)SendMessageW(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    const UnzipRecord *r = UnzipRowRecord(row);
    if (!r || (r->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    UnzipView(r->name);
}

static INT_PTR OnInitDialog(HWND dialog) {
    // Set before anything else, because List() finds the control through it.
    g_unzip.dialog = dialog;
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    SetWindowTextW(dialog, Nls.GetFileName(g_unzip.archivePath));
    HWND list = List();
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    AddColumn(list, 0, STR_NAME, UNZIP_NAME_WIDTH, LVCFMT_LEFT);
    AddColumn(list, 1, STR_SIZE, UNZIP_SIZE_WIDTH, LVCFMT_RIGHT);
    AddColumn(list, 2, STR_MODIFIED, UNZIP_DATE_WIDTH, LVCFMT_LEFT);
    MakeImages(list);
    ListFolder();
    return TRUE;
}

static INT_PTR OnNotify(const NMHDR *h) {
    if (h->idFrom != IDC_UNZIP_LIST)
        return FALSE;
    // Row texts and type-ahead are answered even while busy, so the list can still paint; the
    // double tap below is not, so the folder cannot change under a running extraction.
    if (h->code == LVN_GETDISPINFOW) {
        ShowRow((NMLVDISPINFOW *)h);
        return TRUE;
    }
    if (h->code == LVN_ODFINDITEMW) {
        // A dialog procedure passes a notification's result through DWLP_MSGRESULT; the TRUE
        // returned only says that it was handled.
        SetWindowLongPtrW(g_unzip.dialog, DWLP_MSGRESULT, FindRow((const NMLVFINDITEMW *)h));
        return TRUE;
    }
    if (g_unzip.busy)
        return FALSE;
    if (h->code == NM_DBLCLK) {
        const NMITEMACTIVATE *n = (const NMITEMACTIVATE *)h;
        // The item is -1 when the tap hits no row.
        if (n->iItem >= 0)
            OnDoubleTap(n->iItem);
    } else if (h->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW *n = (const NMLISTVIEW *)h;
        if ((n->uChanged & LVIF_STATE) && (n->uNewState & LVIS_SELECTED))
            g_unzip.selected = n->iItem;
    }
    return FALSE;
}

// Ending the dialog lets DialogBoxW return in RunArchive, which then closes the archive and frees
// the listing.
static void EndMain(HWND dialog) {
    if (g_unzip.images)
        ImageList_Destroy(g_unzip.images);
    g_unzip.images = NULL;
    EndDialog(dialog, 0);
}

// Commands that arrive while an extraction or View runs (its messages are processed between
// blocks) wait: nothing starts a second one or ends the dialog under it.
static INT_PTR OnCommand(HWND dialog, int id) {
    if (g_unzip.busy)
        return TRUE;
    switch (id) {
    case IDC_UNZIP_EXTRACT:
        OnExtract();
        // A close that came in during the command only set the flag; the dialog ends here, once
        // the command has returned.
        if (g_unzip.closing)
            EndMain(dialog);
        return TRUE;
    case IDC_UNZIP_VIEW:
        OnView();
        if (g_unzip.closing)
            EndMain(dialog);
        return TRUE;
    case IDC_UNZIP_CANCEL:
    case IDCANCEL:
    case IDOK:
        EndMain(dialog);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK UnzipMainProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_NOTIFY:
        return OnNotify((const NMHDR *)lp);
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wp));
    case WM_HELP:
        Nls.ContextHelpD(g_unzip.instance, g_unzip.helpTopic);
        return TRUE;
    case WM_CLOSE:
        if (g_unzip.busy)
            UnzipRequestClose();
        else
            EndMain(dialog);
        return TRUE;
    }
    return FALSE;
}
