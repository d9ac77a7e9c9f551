// The Fonts page: the seventeen font usages (face, size, weight, italics), the defaults,
// moving ".fnt" files between the font folders, and the offer to restart the shell.
#include "themesapp.h"
#include "folderenum.h"
#include "nametext.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#define IDC_FACE 2100
#define IDC_FONT_SIZE 2101
#define IDC_USAGE 2102
#define IDC_WEIGHT 2103
#define IDC_DEFAULTS 1116
#define IDC_ITALICS 1117
#define IDC_MOVE 1119
#define IDC_TO_WINDOWS 1120
#define IDC_TO_FONTS 1121
#define STR_FIRST_USAGE 1431
#define STR_LIGHT 1428
#define STR_WINDOWS 1344
#define STR_FONTS_FOLDER 1448
#define STR_FNT 1449
#define STR_RESTART 1450
#define RESTART_KIND 8
#define MOVE_TO_WINDOWS 0x0800 // settings word at 26
#define MOVE_TO_FONTS 0x1000
// Fifty steps of 100 ms let RestartShell wait about five seconds for the old shell window to go.
#define SHELL_WAIT_STEPS 50

static SysFontSetting g_fonts[SYS_FONT_COUNT];
// The usages the user changed on this page: only these are written back, so a theme's fonts
// applied by the Themes page meanwhile stay.
static int g_changed[SYS_FONT_COUNT];
static HWND g_page;
// Indexed by the position in the weight combo, so the order must match the three names OnInit adds
// from STR_LIGHT on.
static const int kWeights[3] = {300, 400, 700};
// Paired by index with kHeights: 9 points is stored as height 14, 12 points as height 18.
static const int kSizes[5] = {8, 9, 10, 12, 14};
static const int kHeights[5] = {13, 14, 15, 18, 20};

static LRESULT Send(int id, UINT message, WPARAM wp, LPARAM lp) {
    return SendDlgItemMessageW(g_page, id, message, wp, lp);
}

// With nothing selected CB_GETCURSEL gives -1 and usage 0 is taken, so the result can index
// g_fonts without another check.
static int Usage(void) {
    int u = (int)Send(IDC_USAGE, CB_GETCURSEL, 0, 0);
    return u >= 0 && u < SYS_FONT_COUNT ? u : 0;
}

// The label is the point size and the item data the height that gets stored. A label already
// listed is dropped, so when two heights round to the same points the first one added stays.
static void AddSize(int points, int height) {
    wchar_t text[8];
    swprintf(text, 8, L"%d", points);
    if (Send(IDC_FONT_SIZE, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text) >= 0)
        return;
    int at = (int)Send(IDC_FONT_SIZE, CB_ADDSTRING, 0, (LPARAM)text);
    Send(IDC_FONT_SIZE, CB_SETITEMDATA, at, height);
}

// A face of fixed sizes: one entry a size, in points.
static int CALLBACK AddFixedSize(const LOGFONTW *, const TEXTMETRICW *metrics, DWORD, LPARAM) {
    // The cell height less the internal leading is the character height, and 0.75 turns pixels
    // into points at 96 dpi. A height of 16 with leading 3 gives 13 * 0.75 + 0.5 = 10.25, shown as
    // 10. The full height of 16 is what is kept as item data.
    int height = metrics->tmHeight;
    AddSize((int)((height - metrics->tmInternalLeading) * 0.75 + 0.5), height);
    // A nonzero result keeps the enumeration going to the next size.
    return 1;
}

// The sizes of the face shown: the five scalable sizes, or the sizes a fixed face has; the
// first one at least as high as height is chosen.
static void FillSizes(int height) {
    Send(IDC_FONT_SIZE, CB_RESETCONTENT, 0, 0);
    // With no face selected the scalable sizes are offered, so the list is not left empty.
    int face = (int)Send(IDC_FACE, CB_GETCURSEL, 0, 0);
    int trueType = face < 0 || Send(IDC_FACE, CB_GETITEMDATA, face, 0);
    if (trueType) {
        for (int i = 0; i < 5; i++)
            AddSize(kSizes[i], kHeights[i]);
    } else {
        // The default character set makes the enumeration report the face once for each character
        // set it has, so the same size can come more than once; AddSize drops the repeats.
        LOGFONTW font = {};
        font.lfCharSet = DEFAULT_CHARSET;
        Send(IDC_FACE, CB_GETLBTEXT, face, (LPARAM)font.lfFaceName);
        HDC dc = GetDC(NULL);
        EnumFontFamiliesExW(dc, &font, (FONTENUMPROCW)AddFixedSize, 0, 0);
        ReleaseDC(NULL, dc);
    }
    // The last entry is the fallback when none is high enough. An empty list gives -1, which
    // clears the selection.
    int count = (int)Send(IDC_FONT_SIZE, CB_GETCOUNT, 0, 0), chosen = count - 1;
    // Going down from the end leaves the lowest matching index in chosen. With the heights 13, 14,
    // 15, 18 and 20, a height of 16 ends on 18, shown as 12 points.
    for (int i = count - 1; i >= 0; i--)
        if ((int)Send(IDC_FONT_SIZE, CB_GETITEMDATA, i, 0) >= height)
            chosen = i;
    Send(IDC_FONT_SIZE, CB_SETCURSEL, chosen, 0);
}

// Loads the controls from the selected usage and is the counterpart of TakeControls. It changes
// only the controls, not g_fonts.
static void ShowUsage(void) {
    const SysFontSetting &f = g_fonts[Usage()];
    int face = (int)Send(IDC_FACE, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)f.face);
    if (face < 0)
        return;
    // The face has to be selected before FillSizes runs, because FillSizes reads the face combo to
    // decide which sizes to list.
    Send(IDC_FACE, CB_SETCURSEL, face, 0);
    FillSizes(f.height);
    // Weights between the three offered ones go down to the nearest: 600 shows as the middle
    // entry, 399 as the light one.
    Send(IDC_WEIGHT, CB_SETCURSEL, f.weight < 400 ? 0 : f.weight < 700 ? 1 : 2, 0);
    CheckDlgButton(g_page, IDC_ITALICS, f.italic ? BST_CHECKED : 0);
}

// The shown usage takes what the controls show.
static void TakeControls(int id) {
    g_changed[Usage()] = 1;
    SysFontSetting &f = g_fonts[Usage()];
    if (id == IDC_FACE) {
        int at = (int)Send(IDC_FACE, CB_GETCURSEL, 0, 0);
        if (at >= 0 && Send(IDC_FACE, CB_GETLBTEXTLEN, at, 0) < SYS_FONT_FACE_CHARS)
            Send(IDC_FACE, CB_GETLBTEXT, at, (LPARAM)f.face);
        FillSizes(f.height);
    }
    int size = (int)Send(IDC_FONT_SIZE, CB_GETCURSEL, 0, 0);
    if (size >= 0)
        f.height = (int32_t)Send(IDC_FONT_SIZE, CB_GETITEMDATA, size, 0);
    int weight = (int)Send(IDC_WEIGHT, CB_GETCURSEL, 0, 0);
    if (weight >= 0 && weight < 3)
        f.weight = kWeights[weight];
    f.italic = IsDlgButtonChecked(g_page, IDC_ITALICS) == BST_CHECKED;
}

static void OnDefaults(void) {
    for (int i = 0; i < SYS_FONT_COUNT; i++) {
        g_changed[i] = 1;
        memset(&g_fonts[i], 0, sizeof(g_fonts[i]));
        lstrcpyW((wchar_t *)g_fonts[i].face, L"Tahoma");
        g_fonts[i].weight = 400;
        g_fonts[i].height = i < 4 ? 14 : 13;
    }
    g_fonts[1].weight = g_fonts[2].weight = 700;
    g_fonts[7].height = 16;
    g_fonts[7].weight = 700;
    ShowUsage();
}

// The direction buttons keep their choice while disabled, so ticking the box again brings it back.
static void EnableMoves(void) {
    BOOL on = IsDlgButtonChecked(g_page, IDC_MOVE) == BST_CHECKED;
    EnableWindow(GetDlgItem(g_page, IDC_TO_WINDOWS), on);
    EnableWindow(GetDlgItem(g_page, IDC_TO_FONTS), on);
}

static INT_PTR OnInit(HWND page) {
    g_page = page;
    PageInit(page);
    for (int i = 0; i < SYS_FONT_COUNT; i++) {
        g_changed[i] = 0;
        Nls.GetSetSysFontID(i, &g_fonts[i], 0);
        Send(IDC_USAGE, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_FIRST_USAGE + i));
    }
    FontFaceList faces = {}; // the library keeps the table
    if (Nls.LoadFontNamesD(&faces) && faces.faces) {
        for (DWORD i = 0; i < faces.count && i < FONT_FACE_MAX; i++) {
            const wchar_t *entry = faces.faces + i * FONT_FACE_ENTRY_CHARS;
            int at = (int)Send(IDC_FACE, CB_ADDSTRING, 0, (LPARAM)(entry + 1));
            Send(IDC_FACE, CB_SETITEMDATA, at, entry[0]); // 1 for a scalable face
        }
    }
    for (int i = 0; i < 3; i++)
        Send(IDC_WEIGHT, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_LIGHT + i));
    uint16_t moves = g_app.settings.startFlags;
    CheckDlgButton(page, IDC_MOVE, (moves & (MOVE_TO_WINDOWS | MOVE_TO_FONTS)) ? BST_CHECKED : 0);
    CheckRadioButton(page, IDC_TO_WINDOWS, IDC_TO_FONTS,
                     (moves & MOVE_TO_FONTS) ? IDC_TO_FONTS : IDC_TO_WINDOWS);
    EnableMoves();
    Send(IDC_USAGE, CB_SETCURSEL, 0, 0);
    ShowUsage();
    return TRUE;
}

// folder and name joined into out (MAX_PATH characters): 0 when the path does not fit, and
// then nothing is cut into another path.
static int JoinPath(const wchar_t *folder, const wchar_t *name, wchar_t *out) {
    size_t f = wcslen(folder), n = wcslen(name);
    if (f + n >= MAX_PATH)
        return 0;
    wmemcpy(out, folder, f);
    wmemcpy(out + f, name, n + 1);
    return 1;
}

// Moves every "*.fnt" that is not in read-only memory from one font folder to the other. A
// link, a path too long to name and a file that would not move are left where they are, and
// their names go into skipped.
static void MoveFonts(int toWindows, wchar_t *skipped, size_t room) {
    wchar_t folder[MAX_PATH], to[MAX_PATH], pattern[MAX_PATH];
    // Each text is copied before the next is asked for: the library reuses its buffer.
    if (!JoinPath(Nls.GetNLS(toWindows ? STR_FONTS_FOLDER : STR_WINDOWS), L"", folder) ||
        !JoinPath(Nls.GetNLS(toWindows ? STR_WINDOWS : STR_FONTS_FOLDER), L"", to) ||
        !JoinPath(folder, Nls.GetNLS(STR_FNT), pattern)) {
        AppendNameList(skipped, room, Nls.GetNLS(STR_FNT));
        return;
    }
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        // Read-only memory stays; a folder is not a font file of this folder.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            continue;
        wchar_t a[MAX_PATH], b[MAX_PATH];
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
            !JoinPath(folder, found.cFileName, a) || !JoinPath(to, found.cFileName, b) ||
            !MoveFileW(a, b))
            AppendNameList(skipped, room, found.cFileName);
    }
    FolderEnumClose(&e);
}

// Closes the running shell, waits for its window to go and starts it again from the suite's
// folder. When no shell window is found it goes straight to the start.
static void RestartShell(void) {
    wchar_t cls[16], title[16], path[MAX_PATH];
    CopyText(STR_SHELL_CLASS, cls, 16);
    CopyText(STR_SHELL_TITLE, title, 16);
    HWND shell = FindWindowW(cls, title);
    if (shell) {
        // The message is posted, so the call returns at once and the loop has to watch for the
        // window's end. After the last step the new process is started even if the old window is
        // still there.
        PostMessageW(shell, WM_CLOSE, 0, 0);
        for (int i = 0; i < SHELL_WAIT_STEPS && IsWindow(shell); i++)
            Sleep(100);
        Sleep(100);
    }
    // The name appended has 10 characters and a terminator, so a margin of 12 is enough. The
    // folder must already end in a separator.
    if (!SuiteFolder(path, MAX_PATH) || wcslen(path) + 12 >= MAX_PATH)
        return;
    wcscat(path, L"Marlin.exe");
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi;
    if (CreateProcessW(path, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        // Closing the handles does not end the new process; it only gives up the applet's hold on
        // it.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

static void OnApply(void) {
    uint16_t &flags = g_app.settings.startFlags;
    flags &= (uint16_t) ~(MOVE_TO_WINDOWS | MOVE_TO_FONTS);
    if (IsDlgButtonChecked(g_page, IDC_MOVE) == BST_CHECKED)
        flags |= IsDlgButtonChecked(g_page, IDC_TO_FONTS) ? MOVE_TO_FONTS : MOVE_TO_WINDOWS;
    if (flags & (MOVE_TO_WINDOWS | MOVE_TO_FONTS)) {
        wchar_t skipped[THEME_PROBLEM_CHARS] = L"";
        MoveFonts((flags & MOVE_TO_WINDOWS) != 0, skipped, THEME_PROBLEM_CHARS);
        if (skipped[0])
            ShowCantProcess(g_page, skipped);
    }
    // The Themes page may have stored the record before: only this page's changes are added.
    StoreSettings(&g_app.settings, &g_app.opened);
    for (int i = 0; i < SYS_FONT_COUNT; i++)
        if (g_changed[i])
            Nls.GetSetSysFontID(i, &g_fonts[i], 1);
    if (Nls.ShowMessageD(RESTART_KIND, Nls.GetNLS(STR_RESTART), g_page) == IDYES)
        RestartShell();
}

// Selections set by code send no CBN_SELCHANGE, so ShowUsage and FillSizes can change the combos
// without coming back here.
static void OnCommand(WPARAM wp) {
    int id = LOWORD(wp), code = HIWORD(wp);
    if (id == IDC_USAGE && code == CBN_SELCHANGE)
        ShowUsage();
    else if ((id == IDC_FACE || id == IDC_FONT_SIZE || id == IDC_WEIGHT) && code == CBN_SELCHANGE)
        TakeControls(id);
    else if (id == IDC_ITALICS && code == BN_CLICKED)
        TakeControls(id);
    else if (id == IDC_DEFAULTS && code == BN_CLICKED)
        OnDefaults();
    else if (id == IDC_MOVE && code == BN_CLICKED)
        EnableMoves();
}

INT_PTR CALLBACK FontsPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(page);
    case WM_COMMAND:
        OnCommand(wp);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR *n = (const NMHDR *)lp;
        if (n->code == PSN_SETACTIVE)
            PageActivated(PAGE_FONTS, HELP_FONTS, 0);
        else if (n->code == PSN_APPLY)
            OnApply();
        else if (n->code == PSN_HELP)
            PageHelp();
        return FALSE;
    }
    }
    return FALSE;
}
