// The Themes page: the colour table edited entry by entry (combo, preview taps, hue,
// saturation and value strips, recent colours), themes listed, loaded, saved and their
// information shown, the element chooser, and Apply.
#include "nametext.h"
#include "themespage.h"
#include "folderenum.h"
#include "zipbind.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <initializer_list>

#define INFO_MAX 512
static const wchar_t kNoInformation[] = L"This Theme has no information";
static const wchar_t kSoftReset[] =
    L"You have to shut down all programs, and do a soft reset for these changes to be recognized.";

ThemesPage g_tp;

// The colour entry each name of list 1693 edits.
static const int kNameEntries[COLOR_TABLE_SIZE] = {
    1,  25, 26, 17, 2,  9,  3,  19, 4,  7,  13, 14, 5,  8,  22, 15, 18, 16, 21,
    20, 0,  6,  10, 11, 12, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
static const int kRecentStart[RECENT_COUNT] = {5, 2, 3, 13, 15, 17, 26};
// A bit and the check box at the same index of kChooserBoxes belong together; the two lists keep
// one order, or a tick would choose another element.
static const unsigned kChooserBits[8] = {ELEMENT_COLORS,    ELEMENT_FONTS,     ELEMENT_SOUNDS,
                                         ELEMENT_WALLPAPER, ELEMENT_SLIDESHOW, ELEMENT_SYSTEM,
                                         ELEMENT_ICONS,     ELEMENT_SKIN};
static const int kChooserBoxes[8] = {1711, 1712, 1713, 1714, 1715, 1716, 1718, CHOOSER_SKIN};

static HWND Item(int id) {
    return GetDlgItem(g_tp.page, id);
}

static void Redraw(int id) {
    InvalidateRect(Item(id), NULL, FALSE);
}

// infoButton goes with the label because OnCommand chooses by it between showing the information
// and saving. Edits of the colours pass 0: the table is then no longer the package's, and saving
// is what is offered.
static void SetButton(int info) {
    g_tp.infoButton = info;
    wchar_t text[32];
    CopyText(info ? STR_INFO : STR_SAVE, text, 32);
    SetWindowTextW(Item(IDC_SAVE_INFO), text);
}

static void ShowRgbText(void) {
    wchar_t text[48];
    uint32_t c = g_tp.table[g_tp.entry];
    // Red is the low byte: 0x00FF8000 is shown as 0, 128 and 255, one to a line.
    swprintf(text, 48, L"%d\r\n%d\r\n%d", (int)(c & 0xFF), (int)((c >> 8) & 0xFF),
             (int)((c >> 16) & 0xFF));
    SetWindowTextW(Item(IDC_COLOR_TEXT), text);
}

static void RedrawColour(void) {
    for (int id : {IDC_SWATCH, IDC_HUE, IDC_SAT, IDC_VAL, IDC_PREVIEW, IDC_RECENT})
        Redraw(id);
    ShowRgbText();
}

// The entry takes the colour of the editor's hue, saturation and value.
static void TakeEditedColour(void) {
    // The editor's values lead and the table follows. They are not computed back from the stored
    // colour, so a hue outlives a saturation drawn down to grey.
    g_tp.table[g_tp.entry] = HsvToColor(g_tp.hsv);
    RedrawColour();
    SetButton(0);
}

static void AddRecent(uint32_t colour) {
    for (int i = 0; i < RECENT_COUNT; i++)
        if (g_tp.recent[i] == colour)
            return;
    // A colour already in the row left it as it was; a new one goes in front and the last of the
    // seven drops out. The ranges overlap, hence memmove.
    memmove(g_tp.recent + 1, g_tp.recent, (RECENT_COUNT - 1) * sizeof(uint32_t));
    g_tp.recent[0] = colour;
}

// Another entry is edited; the colour left is kept among the recent ones.
static void SelectEntry(int entry, int keepLeft) {
    if (keepLeft)
        AddRecent(g_tp.table[g_tp.entry]);
    g_tp.entry = entry;
    Hsv hsv = ColorToHsv(g_tp.table[entry]);
    if (!hsv.sat)
        hsv.hue = g_tp.hsv.hue; // a grey keeps the hue last set
    g_tp.hsv = hsv;
    HWND names = Item(IDC_COLOR_NAMES);
    int count = (int)SendMessageW(names, CB_GETCOUNT, 0, 0);
    // The combo's order is not the table's, so the item is found by its data. CB_SETCURSEL sends
    // no CBN_SELCHANGE, and OnCommand is not entered again.
    for (int i = 0; i < count; i++)
        if ((int)SendMessageW(names, CB_GETITEMDATA, i, 0) == entry)
            SendMessageW(names, CB_SETCURSEL, i, 0);
    RedrawColour();
}

static void FillColourNames(void) {
    HWND names = Item(IDC_COLOR_NAMES);
    const wchar_t *name = Nls.GetNLS(STR_COLOR_NAMES);
    for (int i = 0; i < COLOR_TABLE_SIZE && *name; i++, name += wcslen(name) + 1) {
        int at = (int)SendMessageW(names, CB_ADDSTRING, 0, (LPARAM)name);
        // Set at the index CB_ADDSTRING returned, which in a sorted combo need not be i. The first
        // name, for one, edits entry 1.
        SendMessageW(names, CB_SETITEMDATA, at, kNameEntries[i]);
    }
}

// Room for one more listed file; 0 when memory ran out.
static int RoomForFile(void) {
    if (g_tp.files < g_tp.fileRoom)
        return 1;
    int room = g_tp.fileRoom ? g_tp.fileRoom * 2 : 64;
    // The room grows 64, 128, 256. When realloc fails the old block stays valid and in g_tp.file,
    // so the themes listed so far stay usable.
    void *grown = realloc(g_tp.file, room * sizeof(*g_tp.file));
    if (!grown)
        return 0;
    g_tp.file = (wchar_t(*)[MAX_PATH])grown;
    g_tp.fileRoom = room;
    return 1;
}

// The theme files of one kind. Links are not followed: a theme is a file of the folder.
static void ListPattern(const wchar_t *folder, const wchar_t *extension) {
    wchar_t pattern[MAX_PATH];
    // The "*", a four-character extension and the terminator take the 6. The folder has to end in
    // a backslash, as names are put right behind it.
    if (wcslen(folder) + 6 >= MAX_PATH)
        return;
    swprintf(pattern, MAX_PATH, L"%ls*%ls", folder, extension);
    FolderEnum e;
    WIN32_FIND_DATAW found;
    HWND list = Item(IDC_THEME_LIST);
    for (int more = FolderEnumFirst(&e, pattern, &found); more && RoomForFile();
         more = FolderEnumNext(&e, &found)) {
        size_t n = wcslen(found.cFileName);
        // The name is tested itself and not left to the pattern: "a.thmx" is passed over, and so
        // is ".thm" with nothing before it. The test of the joined length keeps room for the
        // terminator.
        if (n <= 4 || _wcsicmp(found.cFileName + n - 4, extension) ||
            wcslen(folder) + n >= MAX_PATH ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        swprintf(g_tp.file[g_tp.files], MAX_PATH, L"%ls%ls", folder, found.cFileName);
        // The path is stored whole, then the name shown loses its extension: "Blue.thm" has n 8
        // and is cut at 4.
        found.cFileName[n - 4] = 0;
        int at = (int)SendMessageW(list, CB_ADDSTRING, 0, (LPARAM)found.cFileName);
        if (at < 0)
            break;
        // The data is the index into g_tp.file, not the combo position, so sorting cannot part a
        // name from its path. files grows only once the item is in.
        SendMessageW(list, CB_SETITEMDATA, at, g_tp.files++);
    }
    FolderEnumClose(&e);
}

// Every ".thm", then every ".zip" of the theme folder; a name in both forms shows twice.
static void ListThemes(void) {
    HWND list = Item(IDC_THEME_LIST);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    g_tp.files = 0;
    wchar_t folder[MAX_PATH];
    if (ThemeFolder(folder, MAX_PATH)) {
        ListPattern(folder, L".thm");
        ListPattern(folder, L".zip");
    }
    wchar_t text[64];
    CopyText(STR_CURRENT_THEME, text, 64);
    SetWindowTextW(list, text);
}

static void OnThemeChosen(void) {
    HWND list = Item(IDC_THEME_LIST);
    int at = (int)SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    int file = (int)SendMessageW(list, CB_GETITEMDATA, at, 0);
    if (file < 0 || file >= g_tp.files)
        return;
    if (LoadThemeFile(g_tp.file[file], g_tp.theme) != THEME_READ_OK) {
        ShowCantProcess(g_tp.page, g_tp.file[file]);
        GatherLook(&g_tp.theme->look, g_tp.table);
        SetButton(0);
        return;
    }
    // A package without a record leaves the colours as they are.
    if (g_tp.theme->hasRecord)
        memcpy(g_tp.table, g_tp.theme->look.colors, sizeof(g_tp.theme->look.colors));
    // Passes 0, since a theme's record has already overwritten the table: the colour left is gone,
    // and the new one would go into the recent row.
    SelectEntry(g_tp.entry, 0);
    SetButton(g_tp.theme->package);
}

// The package's "Info.txt", at most INFO_MAX bytes with every read checked: its length,
// INFO_ABSENT without the member, INFO_DAMAGED when it cannot be read.
#define INFO_ABSENT (-1)
#define INFO_DAMAGED (-2)
static int ReadInformation(char *bytes) {
    if (!BindZip(g_tp.page))
        return INFO_DAMAGED;
    HANDLE a = Zip.ZipCreate(g_tp.theme->path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             0, NULL);
    if (a == INVALID_HANDLE_VALUE)
        return INFO_DAMAGED;
    // INFO_ABSENT stands only if opening the member fails with ERROR_FILE_NOT_FOUND; any other
    // failure ends as INFO_DAMAGED. An empty member gives 0, which shows an empty message.
    int total = INFO_ABSENT;
    HANDLE m = Zip.ZipCreateFile(a, L"Info.txt", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                 0, NULL);
    if (m != INVALID_HANDLE_VALUE) {
        total = 0;
        DWORD got = 0;
        // A read may bring less than asked, so reading goes on until nothing comes or 512 bytes
        // are in; of a 700-byte text the first 512 are shown.
        while (total < INFO_MAX) {
            if (!Zip.ZipReadFile(m, bytes + total, INFO_MAX - total, &got, NULL)) {
                total = INFO_DAMAGED;
                break;
            }
            if (!got)
                break;
            total += (int)got;
        }
        Zip.ZipCloseHandle(m);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        total = INFO_DAMAGED;
    }
    Zip.ZipCloseHandle(a);
    return total;
}

static void ShowInformation(void) {
    char bytes[INFO_MAX + 1];
    int total = ReadInformation(bytes);
    if (total == INFO_DAMAGED) {
        ShowCantProcess(g_tp.page, Nls.GetFileName(g_tp.theme->path));
        return;
    }
    if (total == INFO_ABSENT) {
        Nls.ShowMessageD(STR_FYI_KIND, kNoInformation, g_tp.page);
        return;
    }
    wchar_t text[INFO_MAX + 1];
    // With a length given, the text is not terminated, so that is done next; a length of 0 would
    // count as an error and is not passed. The bytes make at most as many characters, so INFO_MAX
    // + 1 is enough.
    int n = total ? MultiByteToWideChar(CP_ACP, 0, bytes, total, text, INFO_MAX) : 0;
    text[n > 0 ? n : 0] = 0;
    Nls.ShowMessageD(STR_FYI_KIND, text, g_tp.page);
}

static void SaveCurrent(void) {
    wchar_t name[80];
    GetWindowTextW(Item(IDC_THEME_LIST), name, 80);
    // A look of its own, so that the loaded theme, which Apply works from, is not changed by
    // saving.
    ThemeLook *look = (ThemeLook *)malloc(sizeof(ThemeLook));
    if (!look)
        return;
    GatherLook(look, g_tp.table);
    int saved = SaveTheme(name, look);
    free(look);
    if (!saved) {
        ShowCantProcess(g_tp.page, name);
        return;
    }
    ListThemes();
    // ListThemes put its prompt into the box; the name just saved goes back.
    SetWindowTextW(Item(IDC_THEME_LIST), name);
}

// The element chooser: a small window beside its button that closes when it loses the
// activation. Its check boxes go into the element bits before the window is destroyed; a
// window destroyed while it loses the activation does not reach its own WM_DESTROY here.
static void CloseChooser(HWND chooser) {
    for (int i = 0; i < 8; i++) {
        if (IsDlgButtonChecked(chooser, kChooserBoxes[i]))
            g_app.settings.viewerFlags |= (uint16_t)kChooserBits[i];
        else
            g_app.settings.viewerFlags &= (uint16_t)~kChooserBits[i];
    }
    // Cleared first: destroying the window deactivates it, and ChooserProc would otherwise close
    // it a second time from WM_ACTIVATE.
    g_tp.chooser = NULL;
    DestroyWindow(chooser);
}

static INT_PTR CALLBACK ChooserProc(HWND chooser, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        Nls.SetDlgChildFonts(chooser);
        for (HWND c = GetWindow(chooser, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            Nls.SetNLSChildText(c);
        for (int i = 0; i < 8; i++)
            CheckDlgButton(chooser, kChooserBoxes[i],
                           (g_app.settings.viewerFlags & kChooserBits[i]) ? BST_CHECKED : 0);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE && g_tp.chooser == chooser)
            CloseChooser(chooser);
        return FALSE;
    case WM_COMMAND:
        if ((LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) && g_tp.chooser == chooser)
            CloseChooser(chooser);
        return TRUE;
    }
    return FALSE;
}

static void OpenChooser(void) {
    if (g_tp.chooser)
        return;
    g_tp.chooser = CreateDialogParamW(g_app.instance, MAKEINTRESOURCEW(IDD_CHOOSER), g_tp.page,
                                      ChooserProc, 0);
    if (!g_tp.chooser)
        return;
    RECT button, box;
    GetWindowRect(Item(IDC_CHOOSER), &button);
    GetWindowRect(g_tp.chooser, &box);
    int w = box.right - box.left, h = box.bottom - box.top;
    // Left of the button when there is room, else right of it: with a box 100 wide, a button at
    // 150 gives x 50, one at 80 gives the button's right edge.
    int x = button.left - w > 0 ? button.left - w : button.right;
    int y = button.bottom - h > 0 ? button.bottom - h : 0;
    SetWindowPos(g_tp.chooser, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

static INT_PTR OnInit(HWND page) {
    g_tp.page = page;
    PageInit(page);
    // Zeroed, so the theme has no package and no record until one is loaded. Without memory the
    // page still opens, but commands and taps do nothing and OnApply applies no theme.
    g_tp.theme = (LoadedTheme *)calloc(1, sizeof(LoadedTheme));
    ReadColorTable(g_tp.table, &g_app.settings);
    FillColourNames();
    ListThemes();
    for (int i = 0; i < RECENT_COUNT; i++)
        g_tp.recent[i] = g_tp.table[kRecentStart[i]];
    if (g_tp.theme)
        GatherLook(&g_tp.theme->look, g_tp.table);
    SetButton(0);
    SelectEntry(1, 0);
    return TRUE;
}

// Runs on OK, on Cancel and again on WM_DESTROY; the pointers are cleared so that a second run
// finds nothing to free.
static void Release(void) {
    if (g_tp.chooser)
        CloseChooser(g_tp.chooser);
    free(g_tp.theme);
    free(g_tp.file);
    g_tp.theme = NULL;
    g_tp.file = NULL;
    g_tp.files = g_tp.fileRoom = 0;
    FreePreview();
}

static void OnApply(void) {
    // lastPage tells which page was shown last: after OK on another page no theme is applied,
    // while the settings are stored all the same.
    if (g_app.settings.lastPage == PAGE_THEMES && g_tp.theme) {
        ThemeProblems problems;
        ApplyTheme(g_tp.theme, g_app.settings.viewerFlags, g_tp.table, &g_app.settings, &problems);
        SetCursor(NULL);
        if (problems.names[0])
            ShowCantProcess(g_tp.page, problems.names);
        Nls.ShowMessageD(STR_FYI_KIND, kSoftReset, g_tp.page);
    }
    // Comes before storing: an open chooser is closed here, and its boxes go into the viewerFlags
    // that StoreSettings writes.
    Release();
    StoreSettings(&g_app.settings, &g_app.opened);
}

static INT_PTR OnNotify(const NMHDR *n) {
    switch (n->code) {
    case PSN_SETACTIVE:
        PageActivated(PAGE_THEMES, HELP_THEMES, 0);
        return FALSE;
    case PSN_APPLY:
        OnApply();
        return FALSE;
    case PSN_QUERYCANCEL:
        Release();
        return FALSE;
    case PSN_HELP:
        PageHelp();
        return FALSE;
    }
    return FALSE;
}

static void OnCommand(WPARAM wp) {
    int id = LOWORD(wp), code = HIWORD(wp);
    if (!g_tp.theme)
        return;
    if (id == IDC_COLOR_NAMES && code == CBN_SELCHANGE) {
        int at = (int)SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
        if (at >= 0)
            SelectEntry((int)SendMessageW(Item(id), CB_GETITEMDATA, at, 0), 1);
    } else if (id == IDC_THEME_LIST && code == CBN_SELCHANGE) {
        OnThemeChosen();
    } else if (id == IDC_THEME_LIST && code == CBN_EDITCHANGE) {
        SetButton(0);
    } else if (id == IDC_THEME_LIST && (code == CBN_SETFOCUS || code == CBN_KILLFOCUS)) {
        Nls.SetSipD(code == CBN_SETFOCUS, &g_app.sipState);
    } else if (id == IDC_SAVE_INFO && code == BN_CLICKED) {
        if (g_tp.infoButton)
            ShowInformation();
        else
            SaveCurrent();
    } else if (id == IDC_CHOOSER && code == BN_CLICKED) {
        OpenChooser();
    }
}

// The control of the page under a point of the page, among the tapped ones.
static int TappedControl(POINT at, POINT *inside, int *height, int *width) {
    for (int id : {IDC_HUE, IDC_SAT, IDC_VAL, IDC_PREVIEW, IDC_RECENT}) {
        RECT r;
        GetWindowRect(Item(id), &r);
        MapWindowPoints(NULL, g_tp.page, (POINT *)&r, 2);
        if (PtInRect(&r, at)) {
            inside->x = at.x - r.left;
            inside->y = at.y - r.top;
            *height = r.bottom - r.top;
            *width = r.right - r.left;
            return id;
        }
    }
    return 0;
}

static void StripAt(int id, int y, int height) {
    int rows = StripRows(height);
    StripKind kind = id == IDC_HUE ? STRIP_HUE : id == IDC_SAT ? STRIP_SAT : STRIP_VAL;
    // The point is scaled to a row: with 30 rows on a height of 60, y 20 is row 10. A height of 0
    // gives row 0 instead of a division by zero. While dragging, y may lie above or below the
    // strip.
    g_tp.hsv = StripTap(g_tp.hsv, kind, height > 0 ? y * rows / height : 0, rows);
    TakeEditedColour();
}

static void OnButtonDown(LPARAM lp) {
    POINT at = {(short)LOWORD(lp), (short)HIWORD(lp)}, inside;
    int height = 0, width = 0;
    int id = TappedControl(at, &inside, &height, &width);
    if (!g_tp.theme || !id)
        return;
    if (id == IDC_PREVIEW) {
        int entry = PreviewEntryAt(Item(IDC_PREVIEW), inside);
        if (entry >= 0)
            SelectEntry(entry, 1);
    } else if (id == IDC_RECENT) {
        // Swatches are 16 wide: x 37 is number 2. The test below keeps a tap to the right of the
        // seventh, at 112 or more, off the array.
        int i = inside.x / RECENT_SIZE;
        if (i >= 0 && i < RECENT_COUNT) {
            g_tp.table[g_tp.entry] = g_tp.recent[i];
            SelectEntry(g_tp.entry, 0);
            SetButton(0);
        }
    } else {
        g_tp.dragging = id;
        // The capture brings the moves and the release to the page even when the stylus leaves it;
        // without it a drag could stay on after the release.
        SetCapture(g_tp.page);
        StripAt(id, inside.y, height);
    }
}

static void OnMouseMove(LPARAM lp) {
    if (!g_tp.dragging)
        return;
    RECT r;
    GetWindowRect(Item(g_tp.dragging), &r);
    MapWindowPoints(NULL, g_tp.page, (POINT *)&r, 2);
    // The coordinate is signed: above the page the word 0xFFFB means -5, and unsigned it would be
    // 65531.
    StripAt(g_tp.dragging, (short)HIWORD(lp) - r.top, r.bottom - r.top);
}

INT_PTR CALLBACK ThemesPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(page);
    case WM_NOTIFY:
        return OnNotify((const NMHDR *)lp);
    case WM_COMMAND:
        OnCommand(wp);
        return TRUE;
    case WM_DRAWITEM:
        ThemesDrawItem((const DRAWITEMSTRUCT *)lp);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnButtonDown(lp);
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(lp);
        return TRUE;
    case WM_LBUTTONUP:
        if (g_tp.dragging)
            ReleaseCapture();
        g_tp.dragging = 0;
        return TRUE;
    case WM_DESTROY:
        Release();
        return FALSE;
    }
    return FALSE;
}
