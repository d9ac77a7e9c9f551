// The Properties dialog: the attributes of the selected file or folder and its size, or the
// statistics of a folder and its volume.
#include "explorer.h"
#include "dlgcommon.h"
#include "folderwalk.h"
#include "sizetext.h"

#define DLG_PROPERTIES 1048
#define ID_LABEL 1054
#define ID_VALUE 2086
#define ID_OK 1606
#define ID_CANCEL 1607
#define HELP_PROPERTIES 15
#define STR_FILE_SIZE 1249
#define STR_FOLDER_LINES 1251
#define VALUE_CHARS 512
#define STR_TOO_MUCH_TO_COUNT 1093
#define STR_LINKS_NOT_COUNTED 1095

struct AttributeBox {
    int id;
    DWORD bit;
};

// ShowEntry and ApplyAttributes both loop over this table, so a row added here is shown and saved
// alike.
static const AttributeBox kBoxes[] = {
    {1049, FILE_ATTRIBUTE_READONLY}, {1050, FILE_ATTRIBUTE_HIDDEN},
    {1051, FILE_ATTRIBUTE_ARCHIVE},  {1052, 0x40},
    {1053, FILE_ATTRIBUTE_SYSTEM},
};

static const int kTexts[] = {1049, 1050, 1051, 1052, 1053, ID_OK, ID_CANCEL, 0};

struct PropertiesTarget {
    int position; // the list entry, or -1 for the current folder
    wchar_t path[PATH_CHARS];
    wchar_t title[MAX_PATH];
    DWORD attributes; // the entry's, when the dialog opened
};

static PropertiesTarget g_target;

// Appends to what value already holds: it must be a terminated string with room for the digits and
// the ending.
static void AppendNumber(wchar_t *value, uint64_t n, const wchar_t *after) {
    wchar_t number[NUMBER_TEXT_CHARS];
    NumberText(n, number, NUMBER_TEXT_CHARS);
    lstrcatW(value, number);
    lstrcatW(value, after);
}

// Folders, files and bytes below the folder, then the volume's used, free and whole space.
static void ShowFolderStatistics(HWND dialog, const wchar_t *path, int linked) {
    wchar_t folder[PATH_CHARS];
    lstrcpynW(folder, path, PATH_CHARS);
    int n = lstrlenW(folder);
    if (n && folder[n - 1] == L'\\')
        folder[n - 1] = 0;
    WalkResult r = {};
    if (linked)
        r.links = 1; // a linked folder is not gone into: nothing of what it holds is counted
    else
        WalkTree(folder, WALK_STACK_CHARS, NULL, NULL, NULL, &r);
    ULARGE_INTEGER available = {}, total = {}, freeAll = {};
    wchar_t root[PATH_CHARS + 1];
    wsprintfW(root, L"%s\\", folder);
    GetDiskFreeSpaceExW(root, &available, &total, &freeAll);
    wchar_t value[VALUE_CHARS] = L"";
    AppendNumber(value, r.folders, L"\r\n");
    AppendNumber(value, r.files, L"\r\n");
    AppendNumber(value, r.bytes, L"\r\n");
    AppendNumber(value, (uint32_t)(total.QuadPart - available.QuadPart), L"\r\n");
    AppendNumber(value, available.LowPart, L"\r\n");
    AppendNumber(value, total.LowPart, L"");
    SetDlgItemTextW(dialog, ID_LABEL, Nls.GetNLS(STR_FOLDER_LINES));
    SetDlgItemTextW(dialog, ID_VALUE, value);
    if (r.cut)
        Nls.ShowMessageD(0, Nls.GetNLS(STR_TOO_MUCH_TO_COUNT), dialog);
    if (r.links)
        Nls.ShowMessageD(0, Nls.GetNLS(STR_LINKS_NOT_COUNTED), dialog);
}

static void ShowEntry(HWND dialog, const FolderEntry *e) {
    for (const AttributeBox &b : kBoxes)
        CheckDlgButton(dialog, b.id, (e->attributes & b.bit) ? BST_CHECKED : BST_UNCHECKED);
    if (e->attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ShowFolderStatistics(dialog, g_target.path, IsLinkedFolder(e->attributes));
        return;
    }
    wchar_t label[VALUE_CHARS], value[VALUE_CHARS] = L"";
    lstrcpynW(label, Nls.GetNLS(STR_FILE_SIZE), VALUE_CHARS);
    AppendNumber(value, e->sizeLow, L"\r\n");
    AppendShortcutLines(g_target.path, label, value, VALUE_CHARS);
    SetDlgItemTextW(dialog, ID_LABEL, label);
    SetDlgItemTextW(dialog, ID_VALUE, value);
}

static void OnInit(HWND dialog) {
    PrepareDialog(dialog, kTexts);
    SetWindowTextW(dialog, g_target.title);
    const FolderEntry *e = g_target.position >= 0 ? EntryAt(g_target.position) : NULL;
    if (e) {
        ShowEntry(dialog, e);
        return;
    }
    for (const AttributeBox &b : kBoxes)
        EnableWindow(GetDlgItem(dialog, b.id), FALSE);
    ShowFolderStatistics(dialog, g_target.path, 0);
}

// The five boxes set or clear their bits of the entry's attributes.
// The dialog lets messages through: a hand-over may refill the list while it is open, so the
// file it names and its attributes are the ones taken when it opened, and the list's entry
// follows only while it still lists that file.
static void ApplyAttributes(HWND dialog) {
    DWORD attributes = g_target.attributes;
    for (const AttributeBox &b : kBoxes) {
        if (IsDlgButtonChecked(dialog, b.id) == BST_CHECKED)
            attributes |= b.bit;
        else
            attributes &= ~b.bit;
    }
    if (!SetFileAttributesW(g_target.path, attributes))
        return;
    wchar_t listed[PATH_CHARS];
    FolderEntry *e = (FolderEntry *)EntryAt(g_target.position);
    if (e && EntryPath(g_target.position, listed, PATH_CHARS) &&
        lstrcmpW(listed, g_target.path) == 0)
        e->attributes = attributes;
}

static INT_PTR CALLBACK PropertiesProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    if (StandardDialogMessage(dialog, message, wp))
        return TRUE;
    if (message == WM_INITDIALOG) {
        OnInit(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && IsOkCommand(wp)) {
        // For the current folder there is no entry to change, so OK simply closes the dialog.
        if (g_target.position >= 0)
            ApplyAttributes(dialog);
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

// What the dialog is about: the selected entry when the list had the focus, else the folder.
// 0 when there is nothing to show: no folder is listed.
static int ChooseTarget(void) {
    g_target.position = -1;
    if (g_exp.focusPane == PANE_LIST && EntryAt(g_exp.selected)) {
        g_target.position = g_exp.selected;
        g_target.attributes = EntryAt(g_exp.selected)->attributes;
        lstrcpynW(g_target.title, EntryNameAt(g_exp.selected), MAX_PATH);
        return EntryPath(g_exp.selected, g_target.path, PATH_CHARS);
    }
    if (!CurrentFolder(g_target.path, PATH_CHARS))
        return 0;
    if (lstrcmpW(g_target.path, L"\\") == 0) {
        lstrcpynW(g_target.title, L"Howdy", MAX_PATH);
        return 1;
    }
    wchar_t folder[PATH_CHARS];
    lstrcpynW(folder, g_target.path, PATH_CHARS);
    folder[lstrlenW(folder) - 1] = 0;
    const wchar_t *slash = wcsrchr(folder, L'\\');
    lstrcpynW(g_target.title, slash ? slash + 1 : folder, MAX_PATH);
    return 1;
}

void ShowProperties(void) {
    if (!ChooseTarget())
        return;
    SetHelpTopic(HELP_PROPERTIES);
    DialogBoxParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_PROPERTIES), g_exp.main, PropertiesProc,
                    0);
}
