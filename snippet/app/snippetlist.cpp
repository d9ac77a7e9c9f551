// The phrase list: a report view without header, filled from the phrase file for the
// current folder and sorted by its prefixed texts; its own button handling acts on taps.
#include "snippet.h"
#include "phrasedisk.h"
#include <commctrl.h>
#include <string.h>

// Fills the list view for one folder and turns a press and release on an item into SnippetTap.
// SnippetMakeList has to run first, because the other functions send their messages to
// g_snip.list. A fill inserts prefixed texts while the control sorts, switches the sort off and
// then takes the prefixes away. Each item carries a number in lParam, and a tap passes on that
// number, not the index or the text.
static const wchar_t kFolderPrefix[] = L"-> ";
static const wchar_t kParentText[] = L"-> ..";
// Must equal the length of kFolderPrefix without its NUL, since it serves as write offset, compare
// length and strip length.
#define PREFIX_CHARS 3
#define TITLE_SHOWN 512

static void InsertItem(const wchar_t *text, int picture, int32_t value) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // An index past the end asks for the last place; while LVS_SORTASCENDING is set, the control
    // picks the place by text instead.
    item.iItem = 0x7FFFFFFF;
    item.pszText = (wchar_t *)text;
    item.iImage = picture;
    item.lParam = (LPARAM)value;
    SendMessageW(g_snip.list, LVM_INSERTITEMW, 0, (LPARAM)&item);
}

static void InsertRecord(void *, const PhraseVisit *visit, int32_t value) {
    // Room for the prefix and TITLE_SHOWN units, NUL included. A folder's title starts at unit 3,
    // so its NUL lands at 514 at the latest, the last unit of the array.
    wchar_t text[PREFIX_CHARS + TITLE_SHOWN];
    size_t at, units, start = 0;
    if (visit->header.folder) {
        wcscpy(text, kFolderPrefix);
        start = PREFIX_CHARS;
    }
    PhraseTitleSpan(visit->record, visit->header.length, &at, &units);
    PhraseCopyUnits(visit->record, at, units, (PhraseUnit *)text + start, TITLE_SHOWN);
    InsertItem(text, visit->header.folder ? PIC_FOLDER : PIC_PHRASE, value);
}

// The prefix that placed the parent link and the folders first comes off again.
static void StripPrefixes(void) {
    int count = (int)SendMessageW(g_snip.list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        wchar_t text[SNIPPET_ITEM_CHARS];
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = SNIPPET_ITEM_CHARS;
        text[0] = 0;
        SendMessageW(g_snip.list, LVM_GETITEMTEXTW, i, (LPARAM)&item);
        if (wcsncmp(text, kFolderPrefix, PREFIX_CHARS) != 0)
            continue;
        wchar_t shown[SNIPPET_ITEM_CHARS];
        if (!wcscmp(text, kParentText))
            lstrcpynW(shown, Nls.GetNLS(STR_PARENT), SNIPPET_ITEM_CHARS);
        else
            wcscpy(shown, text + PREFIX_CHARS);
        item.pszText = shown;
        SendMessageW(g_snip.list, LVM_SETITEMTEXTW, i, (LPARAM)&item);
    }
}

void SnippetFill(void) {
    // The control sorts items as they are inserted, so the style has to be on before the first one
    // goes in.
    Nls.SetWindStyle(g_snip.list, LVS_SORTASCENDING, LVS_SORTASCENDING);
    SendMessageW(g_snip.list, LVM_DELETEALLITEMS, 0, 0);
    // Folder 0 is the top level and has nothing above it, so it gets no parent link.
    if (g_snip.current)
        InsertItem(kParentText, PIC_PARENT, PHRASE_ITEM_PARENT);
    PhraseDisk disk;
    if (PhraseDiskOpen(&disk, g_snip.path))
        PhraseListFolder(&disk, &g_snip.bufferSize, g_snip.current, InsertRecord, NULL,
                         &g_snip.parent);
    PhraseDiskClose(&disk);
    // The order was made with the prefixes on. The sort goes off before StripPrefixes rewrites the
    // texts, so that the new texts play no part in it.
    Nls.SetWindStyle(g_snip.list, LVS_SORTASCENDING, 0);
    StripPrefixes();
}

static void SetItemMarked(int index, int marked) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = marked ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(g_snip.list, LVM_SETITEMSTATE, index, (LPARAM)&item);
}

static void OnListButtonDown(LPARAM lp) {
    LVHITTESTINFO hit = {};
    // The casts keep the sign: a word of 0xFFFF becomes -1, not 65535.
    hit.pt.x = (short)LOWORD(lp);
    hit.pt.y = (short)HIWORD(lp);
    int index = (int)SendMessageW(g_snip.list, LVM_HITTEST, 0, (LPARAM)&hit);
    // A press beside the items stores -1, which makes the following button-up do nothing.
    g_snip.pressed = index >= 0 && (hit.flags & LVHT_ONITEM) ? index : -1;
    if (g_snip.pressed >= 0)
        SetItemMarked(g_snip.pressed, 1);
}

static void OnListButtonUp(void) {
    int index = g_snip.pressed;
    if (index < 0)
        return;
    // Cleared before the tap is handled, because SnippetTap can refill the list and the index
    // would then belong to another item.
    g_snip.pressed = -1;
    SetItemMarked(index, 0);
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (SendMessageW(g_snip.list, LVM_GETITEMW, 0, (LPARAM)&item))
        SnippetTap((int32_t)item.lParam);
}

static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    // Both messages end here without reaching the control's own procedure, which would otherwise
    // take the focus and run its own selection.
    case WM_LBUTTONDOWN:
        OnListButtonDown(lp);
        return 0;
    case WM_LBUTTONUP:
        OnListButtonUp();
        return 0;
    }
    return CallWindowProcW(g_snip.listProc, window, message, wp, lp);
}

// The list's pictures: bitmap 2044, its top-left pixel's colour transparent.
static void GivePictures(void) {
    HBITMAP bitmap = LoadBitmapW(g_snip.instance, MAKEINTRESOURCEW(IDB_ITEMS));
    if (!bitmap)
        return;
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF clear = GetPixel(dc, 0, 0);
    // The bitmap has to leave the device context before the image list can use it and before the
    // context is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    g_snip.pictures = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 6, 6);
    if (g_snip.pictures)
        ImageList_AddMasked(g_snip.pictures, bitmap, clear);
    // ImageList_AddMasked copies the pixels, so the bitmap is no longer needed.
    DeleteObject(bitmap);
    SendMessageW(g_snip.list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)g_snip.pictures);
}

int SnippetMakeList(void) {
    RECT client, bar;
    GetClientRect(g_snip.main, &client);
    GetWindowRect(g_snip.toolbar, &bar);
    MapWindowPoints(NULL, g_snip.main, (POINT *)&bar, 2);
    // Place later moves the tool bar up to y = -3. A bar that now spans 0 to 26 will end at 23,
    // which is where the list begins.
    int top = bar.bottom - 3;
    g_snip.list =
        CreateWindowExW(0, WC_LISTVIEWW, NULL,
                        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                        0, top, client.right - 8, client.bottom - top, g_snip.main,
                        (HMENU)IDC_PHRASES, g_snip.instance, NULL);
    if (!g_snip.list)
        return 0;
    Nls.SubClass(g_snip.main, IDC_PHRASES, &g_snip.listProc, ListProc);
    // A report view shows its items only once it has a column, even with the header hidden.
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = SNIPPET_COLUMN;
    SendMessageW(g_snip.list, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    GivePictures();
    return 1;
}
