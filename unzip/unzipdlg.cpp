// The Zip Extract dialog: the archive's current folder as a list of name, size and date
// (a Parent row below the root), double taps to move between folders, Extract and View.
#include "unzip.h"
#include "browseres.h"
#include "datetext.h"
#include "dlginit.h"
#include "sizetext.h"
#include <commctrl.h>
#include <stdlib.h>

// Shows one archive folder at a time in a list view and turns taps and buttons into moves,
// extraction or View. g_unzip.folder and g_unzip.depth say where the user is; Refresh empties the
// list and ListFolder refills it from UnzipListFolder. Each entry row carries its record's index
// in g_unzip.listing as item data, so rows and listing must be replaced together. RowRecord turns
// a row back into its record, and g_unzip.busy holds back input while a command runs.
#define UNZIP_NAME_WIDTH 84
#define UNZIP_SIZE_WIDTH 40
#define UNZIP_DATE_WIDTH 86
#define UNZIP_IMAGE_SIZE 16
// The row data of the Parent row; the other rows carry their record's index.
#define UNZIP_PARENT_ROW_DATA ((LPARAM)-1)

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

static void MakeImages(HWND list) {
    // Refresh calls this again for each folder change, so the earlier image list is destroyed
    // before its handle is overwritten.
    if (g_unzip.images)
        ImageList_Destroy(g_unzip.images);
    g_unzip.images =
        ImageList_Create(UNZIP_IMAGE_SIZE, UNZIP_IMAGE_SIZE, ILC_COLOR32 | ILC_MASK, 4, 0);
    // The order must match enum UnzipImage, since AddRow passes those values as image indexes: the
    // folder icon is 0, the parent icon 2.
    static const int icons[] = {IDI_BROWSE_FOLDER, IDI_BROWSE_DOCUMENT, IDI_BROWSE_PARENT,
                                IDI_BROWSE_PROGRAM};
    for (int icon : icons) {
        HICON h = (HICON)LoadImageW(g_unzip.instance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                    UNZIP_IMAGE_SIZE, UNZIP_IMAGE_SIZE, 0);
        ImageList_AddIcon(g_unzip.images, h);
        // LoadImageW was called without LR_SHARED, so the icon belongs to this code; the image
        // list keeps its own copy.
        if (h)
            DestroyIcon(h);
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)g_unzip.images);
}

static int AddRow(HWND list, int row, const wchar_t *name, int image, LPARAM data,
                  const wchar_t *size, const wchar_t *date) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = (wchar_t *)name;
    item.iImage = image;
    item.lParam = data;
    int at = (int)SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
    if (at < 0)
        return 0;
    item.mask = LVIF_TEXT;
    // The control answers with the index where the row really landed, and the size and date must
    // go to that row.
    item.iItem = at;
    item.iSubItem = 1;
    item.pszText = (wchar_t *)size;
    SendMessageW(list, LVM_SETITEMW, 0, (LPARAM)&item);
    item.iSubItem = 2;
    item.pszText = (wchar_t *)date;
    SendMessageW(list, LVM_SETITEMW, 0, (LPARAM)&item);
    return 1;
}

static void ListFolder(void) {
    HWND list = List();
    int row = 0;
    if (g_unzip.depth != 0)
        AddRow(list, row++, Nls.GetNLS(STR_PARENT), kUnzipImageParent, UNZIP_PARENT_ROW_DATA,
               Nls.GetNLS(STR_FOLD), L"");
    // The result can be ignored: UnzipListFolder empties the listing first and leaves its count at
    // 0 on failure, so the loop adds nothing and only a Parent row may remain.
    UnzipListFolder(&g_unzip.listing);
    for (DWORD i = 0; i < g_unzip.listing.count; i++) {
        const UnzipRecord *r = &g_unzip.listing.records[i];
        int folder = (r->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        wchar_t size[SIZE_TEXT_CHARS], date[DATE_TEXT_CHARS];
        if (folder)
            lstrcpynW(size, Nls.GetNLS(STR_FOLD), SIZE_TEXT_CHARS);
        else
            SizeText(r->sizeLow, size, SIZE_TEXT_CHARS);
        if (!DateText(&r->created, date, DATE_TEXT_CHARS))
            date[0] = 0;
        AddRow(list, row++, r->name, folder ? kUnzipImageFolder : kUnzipImageFile, i, size, date);
    }
    g_unzip.selected = -1;
}

static void Refresh(void) {
    HWND list = List();
    // Rows go before the listing is freed, because their item data are indexes into its records.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    MakeImages(list);
    UnzipFreeListing(&g_unzip.listing);
    ListFolder();
}

// The record a row shows, or null for the Parent row.
static const UnzipRecord *RowRecord(int row) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !SendMessageW(List(), LVM_GETITEMW, 0, (LPARAM)&item))
        return NULL;
    // The Parent row's -1 is no index, and the bound keeps out an index that the present listing
    // does not reach.
    if (item.lParam == UNZIP_PARENT_ROW_DATA || (DWORD)item.lParam >= g_unzip.listing.count)
        return NULL;
    return &g_unzip.listing.records[item.lParam];
}

static int IsParentRow(int row) {
    return g_unzip.depth != 0 && row == 0;
}

static void LeaveFolder(void) {
    size_t length = wcslen(g_unzip.folder);
    if (length <= 1)
        return;
    // Starts at the closing "\" and walks back to just after the one before it. For "\docs\img\"
    // the length is 10, at goes from 9 to 6, and cutting there leaves "\docs\". The root, of
    // length 1, has returned above.
    size_t at = length - 1;
    while (at > 0 && g_unzip.folder[at - 1] != L'\\')
        at--;
    g_unzip.folder[at] = 0;
    g_unzip.depth--;
}

static void EnterFolder(const wchar_t *name) {
    size_t length = wcslen(g_unzip.folder);
    // The 2 covers the added "\" and the NUL. From the root, a name of 257 characters just fills
    // the 260 of MAX_PATH; one of 258 is refused and the folder stays as it was.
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
    const UnzipRecord *r = RowRecord(row);
    if (!r || !(r->attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    // The name points into the listing's block, which Refresh frees, so it must be appended to the
    // folder first.
    EnterFolder(r->name);
    Refresh();
}

static void OnExtract(void) {
    BYTE *selection = UnzipBuildSelection(List());
    if (!selection)
        return;
    // A size of 0 ends the selection list, so a 0 in the first record means that nothing was
    // selected; the block must still be freed.
    if (*(const DWORD *)selection == 0) {
        free(selection);
        return;
    }
    lstrcpyW(g_unzip.extractTo, L"\\");
    // WM_HELP reads g_unzip.helpTopic, so the topic is switched while the folder chooser is open
    // and put back whatever the answer.
    int previous = g_unzip.helpTopic;
    g_unzip.helpTopic = HELP_UNZIP_BROWSE;
    int chosen = Browse(g_unzip.instance, g_unzip.dialog, HELP_UNZIP_BROWSE, g_unzip.extractTo,
                        Nls.GetNLS(STR_EXTRACT_TO), NULL, NULL, 1);
    g_unzip.helpTopic = previous;
    // UnzipExtract walks the records in place and returns when it is over, so the selection is
    // freed only after it.
    if (chosen)
        UnzipExtract(selection);
    free(selection);
}

// View takes the first selected row: a file of the current folder, nothing else.
static void OnView(void) {
    // Starting from -1 searches from the first row. With no selection the answer is -1 too, which
    // RowRecord turns into null, so View only beeps.
    int row = (int)SendMessageW(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    const UnzipRecord *r = IsParentRow(row) ? NULL : RowRecord(row);
    if (!r || (r->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    UnzipView(r->name);
}

static INT_PTR OnInitDialog(HWND dialog) {
    // Must come first: List() finds the control through g_unzip.dialog.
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
    if (h->idFrom != IDC_UNZIP_LIST || g_unzip.busy)
        return FALSE;
    if (h->code == NM_DBLCLK) {
        const NMITEMACTIVATE *n = (const NMITEMACTIVATE *)h;
        // A double tap on the empty part of the list arrives with iItem -1.
        if (n->iItem >= 0)
            OnDoubleTap(n->iItem);
    } else if (h->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW *n = (const NMLISTVIEW *)h;
        // Only a row gaining the selection is noted; one losing it leaves the earlier value in
        // place.
        if ((n->uChanged & LVIF_STATE) && (n->uNewState & LVIS_SELECTED))
            g_unzip.selected = n->iItem;
    }
    return FALSE;
}

static void EndMain(HWND dialog) {
    if (g_unzip.images)
        ImageList_Destroy(g_unzip.images);
    // Cleared so that a second call or a later MakeImages does not destroy the same image list
    // again.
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
        return TRUE;
    case IDC_UNZIP_VIEW:
        OnView();
        return TRUE;
    // OK, which the Enter key can send, closes the dialog just as Cancel does.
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
        // A close request during a command is answered but not remembered; the user has to close
        // again afterwards.
        if (!g_unzip.busy)
            EndMain(dialog);
        return TRUE;
    }
    return FALSE;
}
