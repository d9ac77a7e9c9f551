// The Button Properties dialog for New: it fills a button descriptor from a Start-Menu
// shortcut, "->NewFolder", the Browse dialog (application, document) and the fields, and on
// OK makes the record in the current folder. A document path chosen with Browse stays the
// document until the user types into its field.
#include "deskprops.h"
#include "browse.h"
#include "deskassoc.h"
#include "deskbtn.h"
#include "deskparts.h"
#include "deskpropsres.h"
#include "deskstate.h"
#include "deskwalk.h"
#include "btnwalk.h"
#include "dlginit.h"
#include "launch.h"
#include "listicon.h"
#include "picture.h"
#include "shortcut.h"
#include "shortcutfile.h"
#include <stdlib.h>
#include <wchar.h>

#define STR_NEW_FOLDER_ENTRY 1393 // "->NewFolder"
#define STR_FOLDER_PATH 1407      // "<Folder>"
#define STR_NEW_FOLDER_NAME 1244  // "New Folder"
#define STR_START_MENU 1252
#define STR_BROWSE_APPS 1626
#define STR_BROWSE_DOCS 1630
#define STR_EXE 1368
#define STR_CPL 1371
#define STR_CTLPNL 1347
#define STR_INTERNAL 1406
#define STR_LNK 1367
#define HELP_PROPS_NEW 11
#define HELP_PROPS_EDIT 10
#define HELP_BROWSE_ICONS 5
#define HELP_BROWSE_BITMAPS 6
#define STR_RECYCLE 1362
#define STR_CONTROL_PANEL 1363
#define STR_WALLPAPER_LABEL 1417
#define STR_BROWSE_BITMAPS 1628
#define STR_BROWSE_ICONS 1629
#define STR_BMP 1275
#define STR_2BP 1274
#define STR_ICO 1418
#define HELP_BROWSE_APPS 4
#define HELP_BROWSE_DOCS 7
#define PROPS_WALK_FOLDERS 1000
// A walk that left part of the Start Menu out of the shortcut list is reported with
// "I'm Sorry.".
#define PROPS_INCOMPLETE_KIND 2
#define PROPS_INCOMPLETE_MESSAGE                                                                   \
    L"Part of the Start Menu is not listed: some of its folders nest too deep or have names "      \
    L"too long to be walked."
#define PROPS_ICON_SIZE 32

struct PropsState {
    ButtonDescriptor *d;
    HWND dialog;
    int editing;   // an existing item is edited
    int marker;    // the item is the Recycle Bin or the control-panel folder
    uint32_t link; // the item's link field: its kind, or a folder's first item
    HBITMAP preview;
    int settingText; // the dialog is writing a field: its change is not the user's
    int typedDocument;
    uint32_t made; // the offset of the record an edit made
};

static PropsState p;

static void SetField(int id, const WCHAR *text) {
    p.settingText = 1;
    SetDlgItemTextW(p.dialog, id, text);
    p.settingText = 0;
}

static const WCHAR *FileNameOf(const WCHAR *path) {
    const WCHAR *slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

// The name a file gives a button: its file name without extension, first letter in capitals.
static void NameFromFile(const WCHAR *path) {
    lstrcpynW(p.d->name, FileNameOf(path), BTN_NAME_CHARS + 1);
    WCHAR *dot = wcsrchr(p.d->name, L'.');
    if (dot && dot != p.d->name)
        *dot = 0;
    CharUpperBuffW(p.d->name, 1);
    SetField(IDC_PROPS_NAME, p.d->name);
}

static int ExtensionIs(const WCHAR *path, UINT text, int ignoreCase) {
    const WCHAR *dot = wcsrchr(FileNameOf(path), L'.');
    if (!dot)
        return 0;
    return ignoreCase ? !lstrcmpiW(dot + 1, Nls.GetNLS(text)) : !wcscmp(dot + 1, Nls.GetNLS(text));
}

// The icon preview --------------------------------------------------------------------------

static void DropIcon(void) {
    if (p.d->icon)
        DestroyIcon((HICON)p.d->icon);
    p.d->icon = NULL;
}

static void ShowIcon(void) {
    if (!p.d->icon) {
        const WCHAR *source = ExtensionIs(p.d->params, STR_CPL, 0) ? p.d->params : p.d->path;
        if (source[0])
            p.d->icon = CaptureIcon(p.d, source, NULL);
    }
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, PROPS_ICON_SIZE, PROPS_ICON_SIZE);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r = {0, 0, PROPS_ICON_SIZE, PROPS_ICON_SIZE};
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &r, back);
    DeleteObject(back);
    if (p.d->icon)
        DrawIconEx(dc, 0, 0, (HICON)p.d->icon, PROPS_ICON_SIZE, PROPS_ICON_SIZE, 0, NULL,
                   DI_NORMAL);
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP replaced = (HBITMAP)SendDlgItemMessageW(p.dialog, IDC_PROPS_ICON, STM_SETIMAGE,
                                                    IMAGE_BITMAP, (LPARAM)bitmap);
    if (replaced && replaced != bitmap)
        DeleteObject(replaced);
    if (p.preview && p.preview != replaced)
        DeleteObject(p.preview);
    p.preview = bitmap;
}

// A 32-pixel icon of a picture: scaled to fit, centred, clear around it.
static HICON PictureIcon(const WCHAR *path) {
    HDC screen = GetDC(NULL);
    HBITMAP picture = PicLoadFile(path, 24, screen, NULL, NULL);
    ReleaseDC(NULL, screen);
    if (!picture)
        return NULL;
    BITMAP info;
    GetObjectW(picture, sizeof(info), &info);
    int longest = info.bmWidth > info.bmHeight ? info.bmWidth : info.bmHeight;
    if (longest <= 0) {
        DeleteObject(picture);
        return NULL;
    }
    double f = (double)PROPS_ICON_SIZE / longest;
    int w = (int)(info.bmWidth * f + 0.5), h = (int)(info.bmHeight * f + 0.5);
    int x = (PROPS_ICON_SIZE - w) / 2, y = (PROPS_ICON_SIZE - h) / 2;
    screen = GetDC(NULL);
    HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, PROPS_ICON_SIZE, PROPS_ICON_SIZE);
    HBITMAP mask = CreateBitmap(PROPS_ICON_SIZE, PROPS_ICON_SIZE, 1, 1, NULL);
    ReleaseDC(NULL, screen);
    HGDIOBJ oldSrc = SelectObject(src, picture);
    HGDIOBJ oldDst = SelectObject(dst, colour);
    RECT all = {0, 0, PROPS_ICON_SIZE, PROPS_ICON_SIZE};
    FillRect(dst, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, x, y, w, h, src, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(dst, mask);
    FillRect(dst, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT inner = {x, y, x + w, y + h};
    FillRect(dst, &inner, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(picture);
    ICONINFO ii = {TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// The Start-Menu shortcuts -------------------------------------------------------------------

struct ShortcutWalk {
    int sequence;          // files met so far
    int wanted;            // the file looked for, or 0 to fill the combo
    const WCHAR *listed;   // the name the list shows for the file looked for
    WCHAR found[MAX_PATH]; // that file, when it is still the shortcut the list shows
};

// The name the list shows for a shortcut file (its name before the first "."); 0 when the
// file is not listed.
static int ListedName(const WIN32_FIND_DATAW *e, WCHAR *name) {
    if (e->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    const WCHAR *dot = wcschr(e->cFileName, L'.');
    if (!dot || !wcsstr(dot + 1, Nls.GetNLS(STR_LNK)))
        return 0;
    lstrcpynW(name, e->cFileName, (int)(dot - e->cFileName) + 1);
    return 1;
}

static int OnMenuEntry(void *ctx, const WCHAR *folder, const WIN32_FIND_DATAW *e) {
    ShortcutWalk *w = (ShortcutWalk *)ctx;
    if (e->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 1;
    int n = ++w->sequence;
    WCHAR name[MAX_PATH];
    int listed = ListedName(e, name);
    if (w->wanted) {
        if (n != w->wanted)
            return 1;
        // Another program may have changed the Start Menu since the list was filled.
        if (listed && !lstrcmpW(name, w->listed) &&
            wcslen(folder) + wcslen(e->cFileName) < MAX_PATH) {
            wcscpy(w->found, folder);
            wcscat(w->found, e->cFileName);
        }
        return 0;
    }
    if (!listed)
        return 1;
    HWND combo = GetDlgItem(p.dialog, IDC_PROPS_SHORTCUTS);
    LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)name);
    if (at >= 0)
        SendMessageW(combo, CB_SETITEMDATA, at, n);
    return 1;
}

static void StartMenuFolder(WCHAR *menu) {
    if (!ReadSuiteString(L"szStartMenu", menu, MAX_PATH))
        lstrcpynW(menu, Nls.GetNLS(STR_START_MENU), MAX_PATH);
}

static void FillShortcuts(void) {
    HWND combo = GetDlgItem(p.dialog, IDC_PROPS_SHORTCUTS);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_NEW_FOLDER_ENTRY));
    SendMessageW(combo, CB_SETITEMDATA, at, 0);
    WCHAR menu[MAX_PATH];
    StartMenuFolder(menu);
    ShortcutWalk w = {};
    // Said only where the list can be used: new buttons and program buttons.
    int usable = !p.editing || p.link == BTN_KIND_PROGRAM;
    if (!WalkFolderTree(menu, OnMenuEntry, &w, 0, PROPS_WALK_FOLDERS) && usable)
        Nls.ShowMessageD(PROPS_INCOMPLETE_KIND, PROPS_INCOMPLETE_MESSAGE, p.dialog);
}

// The document's program, from its type's association; 0 when it has none.
static int TakeAssociation(const WCHAR *document) {
    WCHAR program[MAX_PATH], params[MAX_PATH];
    if (!ProgramForDocument(document, program, params))
        return 0;
    lstrcpynW(p.d->path, program, BTN_PATH_CHARS + 1);
    lstrcpynW(p.d->params, params, BTN_PARAMS_CHARS + 1);
    SetField(IDC_PROPS_APP, FileNameOf(p.d->path));
    NameFromFile(document);
    return 1;
}

static void OnNewFolderChosen(void) {
    lstrcpynW(p.d->path, Nls.GetNLS(STR_FOLDER_PATH), BTN_PATH_CHARS + 1);
    p.d->reserved[0] = 0;
    p.d->params[0] = 0;
    lstrcpynW(p.d->name, Nls.GetNLS(STR_NEW_FOLDER_NAME), BTN_NAME_CHARS + 1);
    p.d->ownImage = 0;
    SetField(IDC_PROPS_APP, p.d->path);
    SetField(IDC_PROPS_DOC, L"");
    SetField(IDC_PROPS_NAME, p.d->name);
    p.typedDocument = 0;
    DropIcon();
    ShowIcon();
}

static void OnShortcutChosen(int sequence, const WCHAR *comboText) {
    WCHAR menu[MAX_PATH];
    StartMenuFolder(menu);
    static ShortcutWalk w;
    memset(&w, 0, sizeof(w));
    w.wanted = sequence;
    w.listed = comboText;
    WalkFolderTree(menu, OnMenuEntry, &w, 0, PROPS_WALK_FOLDERS);
    if (!w.found[0]) {
        // The list no longer shows the Start Menu as it is: nothing is taken, the list is
        // filled anew.
        MessageBeep(MB_ICONHAND);
        FillShortcuts();
        return;
    }
    p.d->path[0] = 0;
    p.d->params[0] = 0;
    WCHAR target[SHORTCUT_COMMAND_CHARS], params[MAX_PATH];
    if (ExtensionIs(w.found, STR_LNK, 1)) {
        if (ReadShortcutCommand(w.found, target, SHORTCUT_COMMAND_CHARS)) {
            if (SplitShortcutTarget(target, p.d->path, params))
                lstrcpynW(p.d->params, params, BTN_PARAMS_CHARS + 1);
            else
                p.d->path[0] = 0; // a cut command is never taken
        }
    } else {
        lstrcpynW(p.d->path, w.found, BTN_PATH_CHARS + 1);
    }
    if (p.d->path[0] && !ExtensionIs(p.d->path, STR_EXE, 1)) {
        WCHAR document[MAX_PATH];
        lstrcpynW(document, p.d->path, MAX_PATH);
        if (!TakeAssociation(document))
            p.d->params[0] = 0;
    }
    SetField(IDC_PROPS_APP, FileNameOf(p.d->path));
    SetField(IDC_PROPS_DOC, FileNameOf(p.d->params));
    p.typedDocument = 0;
    lstrcpynW(p.d->name, comboText, BTN_NAME_CHARS + 1);
    SetField(IDC_PROPS_NAME, p.d->name);
    DropIcon();
    ShowIcon();
}

static void OnShortcutSelection(void) {
    HWND combo = GetDlgItem(p.dialog, IDC_PROPS_SHORTCUTS);
    LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    int sequence = (int)SendMessageW(combo, CB_GETITEMDATA, at, 0);
    if (sequence == 0) {
        OnNewFolderChosen();
        return;
    }
    WCHAR text[MAX_PATH];
    if (SendMessageW(combo, CB_GETLBTEXTLEN, at, 0) >= MAX_PATH)
        return;
    SendMessageW(combo, CB_GETLBTEXT, at, (LPARAM)text);
    OnShortcutChosen(sequence, text);
}

// Browsing -------------------------------------------------------------------------------------

// Runs the Browse dialog from the last browse folder; on OK remembers the chosen file's folder.
static int BrowseFrom(UINT title, const WCHAR *ext, int help, WCHAR *choice,
                      const WCHAR *secondExt = NULL) {
    WCHAR start[BROWSE_PATH_CHARS];
    DWORD attributes;
    if (!ReadSuiteString(L"szBrowsePath", start, BROWSE_PATH_CHARS) || start[0] != L'\\' ||
        (attributes = GetFileAttributesW(start)) == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        lstrcpyW(start, L"\\");
    lstrcpyW(choice, start);
    int ok = Browse(g.instance, p.dialog, help, choice, Nls.GetNLS(title), ext, secondExt, 0);
    if (!ok)
        return 0;
    WCHAR folder[BROWSE_PATH_CHARS];
    lstrcpyW(folder, choice);
    WCHAR *slash = wcsrchr(folder, L'\\');
    if (slash)
        slash[1] = 0;
    WriteSuiteString(L"szBrowsePath", folder);
    size_t length = wcslen(choice);
    if (length > 1 && choice[length - 1] == L'\\')
        choice[length - 1] = 0;
    return 1;
}

static void OnBrowseApplication(void) {
    WCHAR choice[BROWSE_PATH_CHARS];
    if (!BrowseFrom(STR_BROWSE_APPS, Nls.GetNLS(STR_EXE), HELP_BROWSE_APPS, choice))
        return;
    lstrcpynW(p.d->path, choice, BTN_PATH_CHARS + 1);
    SetField(IDC_PROPS_APP, FileNameOf(p.d->path));
    NameFromFile(p.d->path);
    SendDlgItemMessageW(p.dialog, IDC_PROPS_SHORTCUTS, CB_SETCURSEL, (WPARAM)-1, 0);
    DropIcon();
    ShowIcon();
}

static void OnBrowseDocument(void) {
    WCHAR choice[BROWSE_PATH_CHARS];
    if (!BrowseFrom(STR_BROWSE_DOCS, NULL, HELP_BROWSE_DOCS, choice))
        return;
    lstrcpynW(p.d->params, choice, BTN_PARAMS_CHARS + 1);
    SetField(IDC_PROPS_DOC, FileNameOf(p.d->params));
    p.typedDocument = 0;
    if (ExtensionIs(choice, STR_EXE, 0)) {
        NameFromFile(choice);
    } else if (ExtensionIs(choice, STR_CPL, 0)) {
        lstrcpynW(p.d->path, Nls.GetNLS(STR_CTLPNL), BTN_PATH_CHARS + 1);
        SetField(IDC_PROPS_APP, FileNameOf(p.d->path));
        WCHAR name[BTN_NAME_CHARS + 1];
        if (LaunchCplName(choice, name)) {
            lstrcpynW(p.d->name, name, BTN_NAME_CHARS + 1);
            SetField(IDC_PROPS_NAME, p.d->name);
        } else {
            NameFromFile(choice);
        }
        DropIcon();
    } else if (PicIsPictureName(choice)) { // the viewer's types: the button shows a thumbnail
        DropIcon();
        HICON thumbnail = PictureIcon(choice);
        if (thumbnail) {
            p.d->icon = CaptureIcon(p.d, NULL, thumbnail);
            if (p.d->icon != thumbnail)
                DestroyIcon(thumbnail);
        }
        NameFromFile(choice);
        lstrcpynW(p.d->path, Nls.GetNLS(STR_INTERNAL), BTN_PATH_CHARS + 1);
        SetField(IDC_PROPS_APP, p.d->path);
    } else {
        TakeAssociation(choice);
        DropIcon();
    }
    ShowIcon();
}

static int IsFolderItem(void) {
    return p.editing && (p.link == 0 || p.link > BTN_MAX_KIND);
}

// A folder's wallpaper: a bitmap file.
static void OnBrowseWallpaper(void) {
    WCHAR choice[BROWSE_PATH_CHARS];
    int ok = BrowseFrom(STR_BROWSE_BITMAPS, Nls.GetNLS(STR_BMP), HELP_BROWSE_BITMAPS, choice,
                        Nls.GetNLS(STR_2BP));
    if (!ok)
        return;
    lstrcpynW(p.d->params, choice, BTN_PARAMS_CHARS + 1);
    SetField(IDC_PROPS_DOC, FileNameOf(p.d->params));
    p.typedDocument = 0;
}

// An icon file for the button (a folder keeps it as its own image).
static void OnChooseIconFile(void) {
    WCHAR choice[BROWSE_PATH_CHARS];
    if (!BrowseFrom(STR_BROWSE_ICONS, Nls.GetNLS(STR_ICO), HELP_BROWSE_ICONS, choice, NULL))
        return;
    HICON icon = IconFromIcoFile(choice);
    DropIcon();
    if (icon) {
        p.d->icon = CaptureIcon(p.d, NULL, icon);
        if (p.d->icon != icon)
            DestroyIcon(icon);
    }
    p.d->ownImage = 1;
    ShowIcon();
}

// The dialog -----------------------------------------------------------------------------------

static void OnInit(HWND dialog) {
    p.dialog = dialog;
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS | SHIDIF_SIZEDLGFULLSCREEN);
    Nls.SetNLSDlgText(dialog, IDD_PROPS);
    SendDlgItemMessageW(dialog, IDC_PROPS_NAME, EM_LIMITTEXT, BTN_NAME_CHARS, 0);
    SendDlgItemMessageW(dialog, IDC_PROPS_DOC, EM_LIMITTEXT, BTN_PARAMS_CHARS, 0);
    FillShortcuts();
    if (!p.editing) {
        p.d->kind = BTN_KIND_PROGRAM;
        ShowIcon();
        return;
    }
    SetField(IDC_PROPS_APP, FileNameOf(p.d->path));
    SetField(IDC_PROPS_DOC, FileNameOf(p.d->params));
    if (p.marker) {
        UINT text = p.marker == BTN_MARKER_RECYCLE ? STR_RECYCLE : STR_CONTROL_PANEL;
        SetField(IDC_PROPS_NAME, Nls.GetNLS(text));
        EnableWindow(GetDlgItem(dialog, IDC_PROPS_NAME), FALSE);
    } else {
        SetField(IDC_PROPS_NAME, p.d->name);
    }
    ShowIcon();
    if (p.link != BTN_KIND_PROGRAM) {
        EnableWindow(GetDlgItem(dialog, IDC_PROPS_APP_BROWSE), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_PROPS_DOC_BROWSE), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_PROPS_SHORTCUTS), FALSE);
    }
    if (IsFolderItem()) {
        SetDlgItemTextW(dialog, IDC_PROPS_DOC_GROUP, Nls.GetNLS(STR_WALLPAPER_LABEL));
        EnableWindow(GetDlgItem(dialog, IDC_PROPS_DOC_BROWSE), TRUE);
    }
}

// The record an edit makes: a folder without a first string (imported folders, for one) is
// made as the dialog makes folders, and the items of the other kinds (Tasks, the Parent link,
// the Clock ...) as short records of their kind, so that a new name is kept for them too. The
// special folders keep their record.
static int MakeEditedRecord(void) {
    if (p.marker)
        return 0;
    // A folder stays a folder: its first string is what makes its record one.
    if (IsFolderItem() && p.d->path[0] != L'<')
        lstrcpynW(p.d->path, Nls.GetNLS(STR_FOLDER_PATH), BTN_PATH_CHARS + 1);
    if (!IsFolderItem() && p.link != BTN_KIND_PROGRAM) {
        static ButtonRecord rec;
        if (!p.d->name[0])
            return 0;
        BtnBuildShort(&rec, p.link, p.d->name);
        if (!BtnAppendChild(&gButtons, &rec, gButtons.current.self))
            return 0;
        p.made = rec.node.self;
        return 1;
    }
    return p.d->path[0] && BtnMakeRecord(&gButtons, p.d, gButtons.current.self, &p.made);
}

static void OnOk(HWND dialog) {
    if (!p.marker)
        GetDlgItemTextW(dialog, IDC_PROPS_NAME, p.d->name, BTN_NAME_CHARS + 1);
    if (p.typedDocument || !p.d->params[0])
        GetDlgItemTextW(dialog, IDC_PROPS_DOC, p.d->params, BTN_PARAMS_CHARS + 1);
    int made = p.editing
                   ? MakeEditedRecord()
                   : p.d->path[0] && BtnMakeRecord(&gButtons, p.d, gButtons.current.self, NULL);
    EndDialog(dialog, made ? 1 : 0);
}

// The field shows the file name part of the document; once the user is in it, it shows the
// whole parameters, so that what is typed edits them and does not drop their folder.
static void OnDocumentFocus(void) {
    Nls.SetSipD(1, &g.sipState);
    if (!p.typedDocument)
        SetField(IDC_PROPS_DOC, p.d->params);
}

static INT_PTR OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK:
    case IDC_PROPS_OK:
        OnOk(dialog);
        return TRUE;
    case IDCANCEL:
    case IDC_PROPS_CANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_PROPS_SHORTCUTS:
        if (code == CBN_SELCHANGE)
            OnShortcutSelection();
        return TRUE;
    case IDC_PROPS_APP_BROWSE:
        OnBrowseApplication();
        return TRUE;
    case IDC_PROPS_DOC_BROWSE:
        if (IsFolderItem())
            OnBrowseWallpaper();
        else
            OnBrowseDocument();
        return TRUE;
    case IDC_PROPS_ICON:
        if (code == STN_CLICKED)
            OnChooseIconFile();
        return TRUE;
    case IDC_PROPS_DOC:
        if (code == EN_SETFOCUS)
            OnDocumentFocus();
        else if (code == EN_CHANGE && !p.settingText)
            p.typedDocument = 1;
        return TRUE;
    case IDC_PROPS_NAME:
        if (code == EN_SETFOCUS)
            Nls.SetSipD(1, &g.sipState);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK PropsProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wp), HIWORD(wp));
    case WM_HELP:
        Nls.ContextHelpD(g.instance, p.editing ? HELP_PROPS_EDIT : HELP_PROPS_NEW);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        Nls.SetSipD(0, &g.sipState);
        if (p.preview)
            DeleteObject(p.preview);
        p.preview = NULL;
        return FALSE;
    }
    return FALSE;
}

// The descriptor of an item's record: kind, strings, image block and mask, the icon shown.
static int DescribeItem(const ButtonRecord *rec) {
    const wchar_t *strings[4];
    BtnStringTable(rec, gButtons.colour, strings);
    p.link = rec->node.link;
    p.marker = BtnMarker(rec);
    p.d->kind = rec->node.link;
    lstrcpynW(p.d->path, strings[0], BTN_PATH_CHARS + 1);
    lstrcpynW(p.d->reserved, strings[1], BTN_RESERVED_CHARS + 1);
    lstrcpynW(p.d->params, strings[2], BTN_PARAMS_CHARS + 1);
    lstrcpynW(p.d->name, strings[3], BTN_NAME_CHARS + 1);
    int folder = rec->node.link == 0 || rec->node.link > BTN_MAX_KIND;
    int own =
        rec->node.link == BTN_KIND_PROGRAM || (folder && rec->node.length > BTN_LONG_FOLDER_LENGTH);
    if (own && gButtons.colour) {
        memcpy(p.d->image, rec->bytes + BTN_COLOUR_IMAGE_AT, BTN_COLOUR_IMAGE_SIZE);
        memcpy(p.d->mask, rec->bytes + BTN_COLOUR_MASK_AT, BTN_MASK_SIZE);
    } else if (own) {
        memcpy(p.d->image, rec->bytes + BTN_GREY_IMAGE_AT, BTN_GREY_IMAGE_SIZE);
        memcpy(p.d->mask, rec->bytes + BTN_GREY_MASK_AT, BTN_MASK_SIZE);
    }
    p.d->ownImage = (uint8_t)own;
    p.d->icon = RecordIcon(&gButtons, rec);
    return 1;
}

// The index of the item at offset in the current folder; -1 when it is not there.
static int IndexInCurrent(uint32_t offset) {
    BtnWalk w;
    int index = 0;
    for (int more = BtnWalkFirst(&w, &gButtons, &gButtons.current); more;
         more = BtnWalkNext(&w), index++)
        if (w.node.self == offset)
            return index;
    return -1;
}

int RunEditButtonDialog(int index) {
    if (!gButtons.io)
        return 0;
    ButtonNode item, linker;
    static ButtonRecord rec;
    if (!BtnItemAt(&gButtons, gButtons.current.self, index, &item, &linker))
        return 0;
    rec.node = item;
    if (!BtnReadRecord(&gButtons, &rec))
        return 0;
    memset(&p, 0, sizeof(p));
    p.d = (ButtonDescriptor *)calloc(1, sizeof(ButtonDescriptor));
    if (!p.d)
        return 0;
    p.editing = 1;
    DescribeItem(&rec);
    BtnEmptyJournal(&gButtons);
    // The new record, the old one's move into the Recycle Bin and the new one's place in the
    // chain reach the file as one change: a desktop ended in the middle leaves the old item.
    BtnChange change(&gButtons);
    INT_PTR made = DialogBoxW(g.instance, MAKEINTRESOURCEW(IDD_PROPS), g.main, PropsProc);
    DropIcon();
    free(p.d);
    p.d = NULL;
    if (made != 1)
        return 0;
    // The old record goes to the Recycle Bin and the new one takes its place in the chain,
    // and the place on the desktop the user gave the old one. The caller holds the button
    // file for the whole edit, so nothing else is appended meanwhile; both records are still
    // found by their offsets.
    int x, y, placed = BtnPosGet(&gButtons, item.self, &x, &y);
    int old = IndexInCurrent(item.self);
    if (old < 0 || !BtnDeleteItem(&gButtons, gButtons.current.self, old, 1))
        return 1; // the new record stays where it was made
    int at = IndexInCurrent(p.made);
    if (at > old)
        BtnReorder(&gButtons, at, old - 1);
    if (placed && at >= 0)
        BtnPosSet(&gButtons, p.made, x, y);
    return 1;
}

int RunNewButtonDialog(void) {
    if (!gButtons.io)
        return 0;
    memset(&p, 0, sizeof(p));
    p.d = (ButtonDescriptor *)calloc(1, sizeof(ButtonDescriptor));
    if (!p.d)
        return 0;
    BtnEmptyJournal(&gButtons);
    INT_PTR made = DialogBoxW(g.instance, MAKEINTRESOURCEW(IDD_PROPS), g.main, PropsProc);
    DropIcon();
    free(p.d);
    p.d = NULL;
    return made == 1;
}
