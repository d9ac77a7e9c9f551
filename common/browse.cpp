// The Browse dialog: the header with the folder and the filter, the list of one folder (the
// Parent row, folders, filtered files), the name box, OK and Cancel. Every change to the
// caller's path buffer is checked against its size first.
#include "browse.h"
#include "browselist.h"
#include "browseres.h"
#include "dlginit.h"
#include "nlsbind.h"
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

#define STR_DIRECTORY_OF 1031
#define STR_PARENT 1359
#define STR_EXE 1368

#define BROWSE_COLUMN_WIDTH 196
#define BROWSE_IMAGE_SIZE 16
// Room for the header: its label, the path with a blank after every "\", and the filter.
#define BROWSE_HEADER_CHARS (128 + 2 * BROWSE_PATH_CHARS + 2 * BROWSE_EXT_CHARS + 16)

enum BrowseImage { kImageFolder, kImageDocument, kImageParent, kImageProgram };
// The row data of the Parent row; the other rows carry their entry's index.
#define BROWSE_PARENT_ROW_DATA ((LPARAM)-1)

struct BrowseState {
    HINSTANCE module;
    int helpTopic;
    wchar_t *path;                    // the caller's buffer, BROWSE_PATH_CHARS
    wchar_t shown[BROWSE_PATH_CHARS]; // the folder shown; copied to path only on confirmation
    const wchar_t *title;
    wchar_t firstExt[BROWSE_EXT_CHARS + 1];
    wchar_t secondExt[BROWSE_EXT_CHARS + 1];
    int folderMode;
    BrowseListing listing;
    HIMAGELIST images;
    int hasParent;
    int selected; // the row last reported selected, -1 for none
    int filling;  // the list is being refilled: its notifications are not the user's
    DWORD sipState;
};

static void CopyExtension(wchar_t *to, const wchar_t *from) {
    to[0] = 0;
    if (from && wcslen(from) <= BROWSE_EXT_CHARS)
        wcscpy(to, from);
}

// Appends text (and a "\" when asked) to the shown folder: 0, with nothing changed, when the
// result would not fit the caller's buffer.
static int AppendToShown(BrowseState *s, const wchar_t *text, int asFolder) {
    size_t have = wcslen(s->shown), add = wcslen(text) + (asFolder ? 1 : 0);
    if (!text[0] || have + add >= BROWSE_PATH_CHARS)
        return 0;
    wcscpy(s->shown + have, text);
    if (asFolder)
        wcscat(s->shown, L"\\");
    return 1;
}

// The shown folder loses its last folder and keeps its trailing "\".
static void GoUp(BrowseState *s) {
    size_t length = wcslen(s->shown);
    if (length <= 1)
        return;
    size_t at = length - 1; // the trailing "\"
    while (at > 0 && s->shown[at - 1] != L'\\')
        at--;
    s->shown[at] = 0;
    if (!s->shown[0])
        wcscpy(s->shown, L"\\");
}

static void SetHeader(HWND dialog, const BrowseState *s) {
    wchar_t header[BROWSE_HEADER_CHARS];
    lstrcpynW(header, Nls.GetNLS(STR_DIRECTORY_OF), 128);
    size_t n = wcslen(header);
    header[n++] = L'\r';
    header[n++] = L'\n';
    for (const wchar_t *c = s->shown; *c; c++) {
        header[n++] = *c;
        if (*c == L'\\')
            header[n++] = L' ';
    }
    header[n] = 0;
    wcscat(header, L"*.");
    wcscat(header, s->firstExt[0] ? s->firstExt : L"*");
    if (s->firstExt[0] && s->secondExt[0]) {
        wcscat(header, L", *.");
        wcscat(header, s->secondExt);
    }
    SetDlgItemTextW(dialog, IDC_BROWSE_HEADER, header);
}

static void InsertRow(HWND list, int row, const wchar_t *text, int image, LPARAM data) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = (wchar_t *)text;
    item.iImage = image;
    item.lParam = data;
    SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
}

static int EntryImage(const BrowseEntry *e) {
    if (e->attributes & FILE_ATTRIBUTE_DIRECTORY)
        return kImageFolder;
    return BrowseHasExtension(e->name, Nls.GetNLS(STR_EXE)) ? kImageProgram : kImageDocument;
}

static void Fill(HWND dialog, BrowseState *s) {
    HWND list = GetDlgItem(dialog, IDC_BROWSE_LIST);
    s->filling = 1;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SetHeader(dialog, s);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    s->hasParent = wcslen(s->shown) > 1;
    int row = 0;
    if (s->hasParent)
        InsertRow(list, row++, Nls.GetNLS(STR_PARENT), kImageParent, BROWSE_PARENT_ROW_DATA);
    BrowseListFolder(&s->listing, s->shown, s->firstExt, s->secondExt);
    for (DWORD i = 0; i < s->listing.count; i++)
        InsertRow(list, row++, s->listing.entries[i].name, EntryImage(&s->listing.entries[i]), i);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
    SetDlgItemTextW(dialog, IDC_BROWSE_NAME, L"");
    s->selected = -1;
    s->filling = 0;
}

// The entry a row shows, or null for the Parent row and rows that are not there.
static const BrowseEntry *RowEntry(const BrowseState *s, int row) {
    int index = s->hasParent ? row - 1 : row;
    if (row < 0 || index < 0 || (DWORD)index >= s->listing.count)
        return NULL;
    return &s->listing.entries[index];
}

static void AddImage(HIMAGELIST images, HINSTANCE module, int icon) {
    HICON h = (HICON)LoadImageW(module, MAKEINTRESOURCEW(icon), IMAGE_ICON, BROWSE_IMAGE_SIZE,
                                BROWSE_IMAGE_SIZE, 0);
    ImageList_AddIcon(images, h);
    if (h)
        DestroyIcon(h);
}

static void SetUpList(HWND dialog, BrowseState *s) {
    HWND list = GetDlgItem(dialog, IDC_BROWSE_LIST);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = BROWSE_COLUMN_WIDTH;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    s->images =
        ImageList_Create(BROWSE_IMAGE_SIZE, BROWSE_IMAGE_SIZE, ILC_COLOR32 | ILC_MASK, 4, 0);
    static const int icons[] = {IDI_BROWSE_FOLDER, IDI_BROWSE_DOCUMENT, IDI_BROWSE_PARENT,
                                IDI_BROWSE_PROGRAM};
    for (int icon : icons)
        AddImage(s->images, s->module, icon);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)s->images);
}

static INT_PTR OnInitDialog(HWND dialog, BrowseState *s) {
    SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)s);
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    if (s->title && s->title[0])
        SetWindowTextW(dialog, s->title);
    SendDlgItemMessageW(dialog, IDC_BROWSE_NAME, EM_LIMITTEXT, BROWSE_PATH_CHARS - 1, 0);
    SetUpList(dialog, s);
    Fill(dialog, s);
    if (s->folderMode)
        EnableWindow(GetDlgItem(dialog, IDC_BROWSE_NAME), FALSE);
    return TRUE;
}

static void Confirm(HWND dialog, BrowseState *s) {
    wcscpy(s->path, s->shown);
    EndDialog(dialog, 1);
}

// A row activated by a double tap, or by OK (fromOk) while it is selected.
static void ActivateRow(HWND dialog, BrowseState *s, int row, int fromOk) {
    if (s->hasParent && row == 0) {
        GoUp(s);
        Fill(dialog, s);
        return;
    }
    const BrowseEntry *e = RowEntry(s, row);
    if (!e)
        return;
    int isFolder = (e->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!isFolder && s->folderMode) {
        // Only a folder can be chosen: OK takes the folder shown, a double tap nothing.
        if (fromOk)
            Confirm(dialog, s);
        return;
    }
    if (!AppendToShown(s, e->name, isFolder)) {
        MessageBeep(MB_ICONHAND); // the path would not fit the caller's buffer
        return;
    }
    if (isFolder)
        Fill(dialog, s);
    else
        Confirm(dialog, s);
}

static void OnOk(HWND dialog, BrowseState *s) {
    if (s->selected >= 0) {
        ActivateRow(dialog, s, s->selected, 1);
        return;
    }
    if (s->folderMode) {
        Confirm(dialog, s);
        return;
    }
    wchar_t name[BROWSE_PATH_CHARS];
    GetDlgItemTextW(dialog, IDC_BROWSE_NAME, name, BROWSE_PATH_CHARS);
    if (!name[0])
        return;
    if (!AppendToShown(s, name, 0)) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    Confirm(dialog, s);
}

static void OnRowSelected(HWND dialog, BrowseState *s, int row) {
    s->selected = row;
    if (s->folderMode)
        return;
    if (s->hasParent && row == 0) {
        SetDlgItemTextW(dialog, IDC_BROWSE_NAME, L"");
        return;
    }
    const BrowseEntry *e = RowEntry(s, row);
    if (e && !(e->attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetDlgItemTextW(dialog, IDC_BROWSE_NAME, e->name);
}

static INT_PTR OnNotify(HWND dialog, BrowseState *s, const NMHDR *h) {
    if (h->idFrom != IDC_BROWSE_LIST || s->filling)
        return FALSE;
    if (h->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW *n = (const NMLISTVIEW *)h;
        if ((n->uChanged & LVIF_STATE) && (n->uNewState & LVIS_SELECTED) &&
            !(n->uOldState & LVIS_SELECTED))
            OnRowSelected(dialog, s, n->iItem);
    } else if (h->code == NM_DBLCLK) {
        const NMITEMACTIVATE *n = (const NMITEMACTIVATE *)h;
        if (n->iItem >= 0)
            ActivateRow(dialog, s, n->iItem, 0);
    }
    return FALSE;
}

static INT_PTR OnCommand(HWND dialog, BrowseState *s, int id, int code) {
    switch (id) {
    case IDC_BROWSE_OK:
    case IDOK:
        OnOk(dialog, s);
        return TRUE;
    case IDC_BROWSE_CANCEL:
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_BROWSE_NAME:
        if (code == EN_SETFOCUS)
            Nls.SetSipD(1, &s->sipState);
        return TRUE;
    }
    return FALSE;
}

static void OnDestroy(BrowseState *s) {
    Nls.SetSipD(0, &s->sipState);
    BrowseFreeListing(&s->listing);
    if (s->images)
        ImageList_Destroy(s->images);
    s->images = NULL;
}

static INT_PTR CALLBACK BrowseProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    BrowseState *s = (BrowseState *)GetWindowLongPtrW(dialog, DWLP_USER);
    if (message == WM_INITDIALOG)
        return OnInitDialog(dialog, (BrowseState *)lp);
    if (!s)
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return OnNotify(dialog, s, (const NMHDR *)lp);
    case WM_COMMAND:
        return OnCommand(dialog, s, LOWORD(wp), HIWORD(wp));
    case WM_HELP:
        Nls.ContextHelpD(s->module, s->helpTopic);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(s);
        return FALSE;
    }
    return FALSE;
}

// The starting folder as the dialog works with it: within the buffer, never empty, ending
// in "\" (when the caller's text lacks it and it fits).
static void StartFolder(const wchar_t *path, wchar_t *shown) {
    lstrcpynW(shown, path, BROWSE_PATH_CHARS);
    size_t length = wcslen(shown);
    if (!length)
        wcscpy(shown, L"\\");
    else if (shown[length - 1] != L'\\' && length + 1 < BROWSE_PATH_CHARS)
        wcscat(shown, L"\\");
}

int Browse(HINSTANCE module, HWND owner, int helpTopic, wchar_t *path, const wchar_t *title,
           const wchar_t *firstExt, const wchar_t *secondExt, int folderMode) {
    if (!path)
        return 0;
    BrowseState *s = (BrowseState *)calloc(1, sizeof(BrowseState));
    if (!s)
        return 0;
    s->module = module;
    s->helpTopic = helpTopic;
    s->path = path;
    StartFolder(path, s->shown);
    s->title = title;
    CopyExtension(s->firstExt, firstExt);
    CopyExtension(s->secondExt, s->firstExt[0] ? secondExt : NULL);
    s->folderMode = folderMode;
    s->selected = -1;
    INT_PTR answer =
        DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_BROWSE), owner, BrowseProc, (LPARAM)s);
    free(s);
    return answer == 1;
}
