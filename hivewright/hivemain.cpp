// The main dialog "Registry Properties": the key list walks the registry one level at a
// time (the root list, or ".." and the subkeys of the current key), the value list shows the
// current key's values; Set, New, Delete, Import, Export and Close.
#include "nametext.h"
#include "hivewright.h"
#include "regwin.h"
#include <stdio.h>
#include <stdlib.h>

// Browsing runs on g_hive: keys and names form a stack of depth levels, the top one being the
// current key, and depth 0 means the root list is on show. MainDialogProc hands commands to the
// On... handlers, which push or pop a level and then refill both lists from the top of the stack.
// Selecting a value reads it into the shared data buffer and sets shown, which OnSet requires
// before it writes. OnMainInit must have allocated names and data before a handler runs, and
// OnMainClose releases them together with the open keys.
static const wchar_t kUp[] = L"..";

static LRESULT Send(int id, UINT message, WPARAM wp, LPARAM lp) {
    return SendDlgItemMessageW(g_hive.dialog, id, message, wp, lp);
}

// NULL stands for the root list, where no key is current; the handlers test depth before they use
// the result.
HKEY HiveCurrentKey(void) {
    return g_hive.depth ? g_hive.keys[g_hive.depth - 1] : NULL;
}

// Clearing shown also disarms OnSet until OnValueSelected has loaded a value again.
static void ResetValueDisplay(void) {
    SetDlgItemTextW(g_hive.dialog, IDC_TYPE_LABEL, Nls.GetNLS(STR_DATA_TYPE));
    SetDlgItemTextW(g_hive.dialog, IDC_DATA_EDIT, L"");
    g_hive.shown = 0;
}

static void SetKeyLabel(void) {
    // The label text takes at most 63 characters and a name at most 255, so with the terminator
    // 319 of the 320 units are used.
    wchar_t text[HIVE_NAME_CHARS + 64];
    lstrcpynW(text, Nls.GetNLS(STR_KEY_LABEL), 64);
    lstrcatW(text, g_hive.depth ? g_hive.names[g_hive.depth - 1] : L"\\");
    SetDlgItemTextW(g_hive.dialog, IDC_KEY_LABEL, text);
}

// Sets depth to 0 without closing a key, so the caller must have closed the open levels first,
// through CloseAllLevels or LeaveLevel.
static void ShowRootList(void) {
    Send(IDC_KEY_LIST, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kRootCount; i++) {
        LRESULT at =
            Send(IDC_KEY_LIST, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_HIVE_ROOT_FIRST + i));
        // The root-table index travels with the entry, so OnKeySelected need not rely on the
        // entry's position in the list.
        Send(IDC_KEY_LIST, CB_SETITEMDATA, at, i);
    }
    Send(IDC_KEY_LIST, CB_SETCURSEL, (WPARAM)-1, 0);
    // The depth must be 0 before SetKeyLabel runs, because the label then shows "\" instead of a
    // name.
    g_hive.depth = 0;
    SetKeyLabel();
    Send(IDC_VALUE_LIST, CB_RESETCONTENT, 0, 0);
    ResetValueDisplay();
}

void HiveFillKeyList(void) {
    Send(IDC_KEY_LIST, CB_RESETCONTENT, 0, 0);
    Send(IDC_KEY_LIST, CB_ADDSTRING, 0, (LPARAM)kUp);
    wchar_t name[HIVE_NAME_CHARS];
    for (DWORD i = 0;; i++) {
        // RegEnumKeyExW overwrites length with the length of the name it found, so the full
        // capacity is set again for each call.
        DWORD length = HIVE_NAME_CHARS;
        LONG rc = RegEnumKeyExW(HiveCurrentKey(), i, name, &length, NULL, NULL, NULL, NULL);
        // A name that does not fit is skipped; the loop still moves on to the next index.
        if (rc == ERROR_MORE_DATA)
            continue;
        // The end of the subkeys arrives here as an error code too, and a real failure ends the
        // list in the same way.
        if (rc != ERROR_SUCCESS)
            break;
        Send(IDC_KEY_LIST, CB_ADDSTRING, 0, (LPARAM)name);
    }
}

// Answers the number of names listed, which ShowLevel uses to decide about the drop-down. The
// key's default value has an empty name and appears as an empty entry; ValueName turns it back
// into NULL. The name buffer is static because its 16384 characters would put 32 KB on the stack.
int HiveFillValueList(void) {
    static wchar_t name[HIVE_VALUE_NAME_CHARS];
    Send(IDC_VALUE_LIST, CB_RESETCONTENT, 0, 0);
    int count = 0;
    for (DWORD i = 0;; i++) {
        DWORD length = HIVE_VALUE_NAME_CHARS;
        LONG rc = RegEnumValueW(HiveCurrentKey(), i, name, &length, NULL, NULL, NULL, NULL);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            break;
        Send(IDC_VALUE_LIST, CB_ADDSTRING, 0, (LPARAM)name);
        count++;
    }
    Send(IDC_VALUE_LIST, CB_SETCURSEL, (WPARAM)-1, 0);
    ResetValueDisplay(); // nothing is selected now, so nothing is shown
    return count;
}

// The lists, label and display for the current key; a key without values drops the key list
// down, ready for choosing a subkey.
static void ShowLevel(int dropWhenNoValues) {
    HiveFillKeyList();
    // The value list is filled by the left operand, so it must stay first: with the operands
    // swapped, ShowLevel(0) would leave the old values standing.
    if (!HiveFillValueList() && dropWhenNoValues)
        Send(IDC_KEY_LIST, CB_SHOWDROPDOWN, TRUE, 0);
    SetKeyLabel();
    ResetValueDisplay();
}

// Level 0 comes from RootKey and was not opened here, so the loop stops above it.
static void CloseAllLevels(void) {
    for (int i = g_hive.depth - 1; i > 0; i--)
        RegCloseKey(g_hive.keys[i]);
    g_hive.depth = 0;
}

// Needs a depth of at least 1. The depth is lowered first, so keys[depth] is then the level being
// left: from 3 it goes to 2 and keys[2] is closed. The name in that slot stays, and
// DeleteCurrentKey relies on it.
static void LeaveLevel(void) {
    g_hive.depth--;
    if (g_hive.depth > 0)
        RegCloseKey(g_hive.keys[g_hive.depth]);
}

static void ShowAfterLeaving(void) {
    if (g_hive.depth > 0) {
        ShowLevel(1);
        return;
    }
    ShowRootList();
    Send(IDC_KEY_LIST, CB_SHOWDROPDOWN, TRUE, 0);
}

static int ListText(int id, LRESULT at, wchar_t *text, int chars) {
    // The length excludes the terminator, so a buffer of 256 takes a text of 255 and refuses one
    // of 256.
    LRESULT length = Send(id, CB_GETLBTEXTLEN, at, 0);
    if (length == CB_ERR || length >= chars)
        return 0;
    return Send(id, CB_GETLBTEXT, at, (LPARAM)text) != CB_ERR;
}

// The path of the current key as registry text names it: the root's own name, then the keys.
static void CurrentPath(wchar_t *path) {
    const char *root = kRegRootNames[g_hive.root];
    int n = 0;
    for (; root[n]; n++)
        path[n] = (wchar_t)root[n];
    path[n] = 0;
    // Starts at level 1 because names[0] holds the root's display text from the string table, not
    // the name that registry text uses.
    for (int i = 1; i < g_hive.depth; i++) {
        lstrcatW(path, L"\\");
        lstrcatW(path, g_hive.names[i]);
    }
}

static void OnKeySelected(void) {
    g_hive.deleteTarget = DELETE_TARGET_KEY;
    LRESULT at = Send(IDC_KEY_LIST, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return;
    if (g_hive.depth == 0) {
        // From the root list a selection picks a root and makes it level 0; nothing is opened, so
        // nothing has to be closed for it later.
        g_hive.root = (int)Send(IDC_KEY_LIST, CB_GETITEMDATA, at, 0);
        g_hive.keys[0] = RootKey(g_hive.root);
        lstrcpynW(g_hive.names[0], Nls.GetNLS(STR_HIVE_ROOT_FIRST + g_hive.root), HIVE_NAME_CHARS);
        g_hive.depth = 1;
        ShowLevel(1);
        return;
    }
    wchar_t name[HIVE_NAME_CHARS];
    if (!ListText(IDC_KEY_LIST, at, name, HIVE_NAME_CHARS))
        return;
    // ".." is recognised by its text. At depth 1 it leads back to the root list.
    if (!lstrcmpW(name, kUp)) {
        LeaveLevel();
        ShowAfterLeaving();
        return;
    }
    HKEY key;
    // The depth test comes first, so at 16 levels no key is opened that the stack has no slot for.
    // Full access is tried before read access: a key that grants only reading can still be
    // browsed.
    if (g_hive.depth == HIVE_LEVELS ||
        (RegOpenKeyExW(HiveCurrentKey(), name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS &&
         RegOpenKeyExW(HiveCurrentKey(), name, 0, KEY_READ, &key) != ERROR_SUCCESS)) {
        // Too deep, or not to be opened: the view stays on the current key.
        MessageBeep(MB_ICONHAND);
        // Refilling the lists drops the failed selection, so the key list does not keep showing a
        // key that was not entered.
        ShowLevel(0);
        return;
    }
    g_hive.keys[g_hive.depth] = key;
    lstrcpynW(g_hive.names[g_hive.depth], name, HIVE_NAME_CHARS);
    g_hive.depth++;
    ShowLevel(1);
}

static const wchar_t *ValueName(const wchar_t *name) {
    return name[0] ? name : NULL;
}

// The table is indexed by the registry's type number: REG_SZ, 1, gives string 1640 and REG_DWORD,
// 4, gives 1633. Types from 9 up share string 1641.
static int TypeNameNumber(DWORD type) {
    static const int names[] = {1638, 1640, 1635, 1632, 1633, 1634, 1636, 1637, 1639};
    return type < sizeof(names) / sizeof(names[0]) ? names[type] : 1641;
}

// Shows the selected value. The display is cleared first, so that nothing of an earlier value
// stays behind; Set works only on a value shown whole.
static void OnValueSelected(void) {
    g_hive.deleteTarget = DELETE_TARGET_VALUE;
    ResetValueDisplay();
    LRESULT at = Send(IDC_VALUE_LIST, CB_GETCURSEL, 0, 0);
    if (g_hive.depth == 0 || at == CB_ERR ||
        !ListText(IDC_VALUE_LIST, at, g_hive.shownName, HIVE_VALUE_NAME_CHARS))
        return;
    // size carries the buffer's capacity in and the data's size out.
    DWORD type = 0, size = HIVE_DATA_BYTES;
    LONG rc = RegQueryValueExW(HiveCurrentKey(), ValueName(g_hive.shownName), NULL, &type,
                               g_hive.data, &size);
    // ERROR_MORE_DATA is let through because the type is known even when the data exceeds the
    // buffer: the label names it and the edit says the value cannot be shown.
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        return;
    SetDlgItemTextW(g_hive.dialog, IDC_TYPE_LABEL, Nls.GetNLS(TypeNameNumber(type)));
    wchar_t number[16];
    const wchar_t *text = NULL;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        // Stored strings may lack a terminator or have an odd size. With 5 bytes, the first zero
        // completes the third character and the other two end the text. A full buffer of 8192
        // bytes still has room, as 4 bytes more were allocated.
        memset(g_hive.data + size, 0, 3);
        text = (const wchar_t *)g_hive.data;
    } else if (rc == ERROR_SUCCESS && type == REG_DWORD && size == 4) {
        // Hexadecimal without a prefix, so 255 appears as "FF"; OnSet reads the same form back.
        swprintf(number, 16, L"%X", *(DWORD *)g_hive.data);
        text = number;
    }
    if (!text) {
        SetDlgItemTextW(g_hive.dialog, IDC_DATA_EDIT, Nls.GetNLS(STR_CANT_SHOW));
        return;
    }
    SetDlgItemTextW(g_hive.dialog, IDC_DATA_EDIT, text);
    // The text is measured in the control itself: if the edit took less than the whole, or holds
    // more than OnSet can fetch, shown stays 0 and Set cannot write the shortened text back.
    int length = GetWindowTextLengthW(GetDlgItem(g_hive.dialog, IDC_DATA_EDIT));
    g_hive.shown = length == lstrlenW(text) && length <= HIVE_EDIT_CHARS;
    g_hive.shownType = type;
}

// Writes the edit's text to the value on show, provided the list still has that same value
// selected.
static void OnSet(void) {
    LRESULT at = Send(IDC_VALUE_LIST, CB_GETCURSEL, 0, 0);
    wchar_t *name = (wchar_t *)g_hive.data; // borrowed for the comparison only
    if (g_hive.depth == 0 || at == CB_ERR || !g_hive.shown ||
        !ListText(IDC_VALUE_LIST, at, name, HIVE_DATA_BYTES / 2) ||
        lstrcmpW(name, g_hive.shownName))
        return;
    // The name has been compared and is no longer needed, so its buffer now takes the edit's text:
    // 4095 characters and the terminator fill exactly 8192 bytes.
    wchar_t *text = (wchar_t *)g_hive.data;
    int length = GetDlgItemTextW(g_hive.dialog, IDC_DATA_EDIT, text, HIVE_EDIT_CHARS + 1);
    DWORD type = 0;
    HKEY key = HiveCurrentKey();
    // The type is asked for again, so the value keeps the type it has now, and one that has since
    // disappeared is not created anew.
    if (RegQueryValueExW(key, ValueName(g_hive.shownName), NULL, &type, NULL, NULL) !=
        ERROR_SUCCESS)
        return;
    if (type == REG_SZ) {
        // The size is in bytes and includes the terminator: "abc" is stored as 8 bytes.
        RegSetValueExW(key, ValueName(g_hive.shownName), 0, REG_SZ, (const BYTE *)text,
                       2 * (length + 1));
    } else if (type == REG_DWORD) {
        unsigned value = 0;
        // Text that does not begin with a hexadecimal number leaves the value unchanged.
        if (swscanf(text, L"%x", &value) == 1)
            RegSetValueExW(key, ValueName(g_hive.shownName), 0, REG_DWORD, (const BYTE *)&value, 4);
    }
}

static void OnNew(void) {
    if (g_hive.depth == 0)
        return;
    // The modal dialog answers its help requests from this shared topic, so it is set before the
    // dialog opens and put back afterwards.
    g_hive.helpTopic = HELP_NEW;
    DialogBoxW(g_hive.instance, MAKEINTRESOURCEW(IDD_HIVE_NEW), g_hive.dialog, NewEntryProc);
    g_hive.helpTopic = HELP_MAIN;
}

static void DeleteSelectedValue(void) {
    static wchar_t name[HIVE_VALUE_NAME_CHARS];
    LRESULT at = Send(IDC_VALUE_LIST, CB_GETCURSEL, 0, 0);
    // The name has to be fetched before the entry leaves the list, since the list is its source.
    if (at == CB_ERR || !ListText(IDC_VALUE_LIST, at, name, HIVE_VALUE_NAME_CHARS))
        return;
    Send(IDC_VALUE_LIST, CB_DELETESTRING, at, 0);
    RegDeleteValueW(HiveCurrentKey(), ValueName(name));
    // CB_SETCURSEL sends no selection notice, hence the direct call below. When the list is now
    // empty, that call finds no selection and leaves the display cleared.
    Send(IDC_VALUE_LIST, CB_SETCURSEL, 0, 0);
    OnValueSelected();
}

// Deletes the current key with everything below it, after asking once. A root is never
// emptied whole.
static void DeleteCurrentKey(void) {
    // Depth 1 is a root itself, so deleting starts at its subkeys.
    if (g_hive.depth < 2) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    wchar_t question[HIVE_NAME_CHARS + 256];
    FillNameText(Nls.GetNLS(STR_DELETE_KEY_ASK), g_hive.names[g_hive.depth - 1], question,
                 HIVE_NAME_CHARS + 256);
    if (Nls.ShowMessageD(MSG_KIND_ARE_YOU_SURE, question, g_hive.dialog) != IDYES)
        return;
    static wchar_t path[kRegTextMaxPath];
    CurrentPath(path);
    HCURSOR cursor = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    // RegDeleteKeyW does not remove a key that has subkeys, so those go first, while the key is
    // still open. LeaveLevel then closes it and makes its parent current, with the deleted key's
    // name at names[depth]: from depth 3, keys[1] is the parent and names[2] the name.
    DeleteBelow(HiveCurrentKey(), path, g_hive.depth, NULL);
    LeaveLevel();
    RegDeleteKeyW(HiveCurrentKey(), g_hive.names[g_hive.depth]);
    ShowAfterLeaving();
    SetCursor(cursor);
}

// The target is the list that last had the focus or a selection, as OnMainCommand and the
// selection handlers record it.
static void OnDelete(void) {
    if (g_hive.depth == 0)
        return;
    if (g_hive.deleteTarget == DELETE_TARGET_VALUE)
        DeleteSelectedValue();
    else
        DeleteCurrentKey();
}

// Answers 1 with the name in g_hive.fileName. The help topic then stays on the file operation, and
// the caller must put HELP_MAIN back on every way out; after a cancel it is already restored here.
static int ChooseFile(int mode, int topic) {
    g_hive.fileMode = mode;
    g_hive.helpTopic = topic;
    INT_PTR chosen =
        DialogBoxW(g_hive.instance, MAKEINTRESOURCEW(IDD_HIVE_FILE), g_hive.dialog, FileDialogProc);
    if (chosen != IDOK)
        g_hive.helpTopic = HELP_MAIN;
    return chosen == IDOK;
}

// A file that could not be read or written whole is not passed over in silence: the user
// hears of it, by the file's name.
static void TellNotWhole(const wchar_t *file) {
    wchar_t text[MAX_PATH + 64];
    FillNameText(Nls.GetNLS(STR_CANT_PROCESS), Nls.GetFileName(file), text, MAX_PATH + 64);
    Nls.ShowMessageD(MSG_KIND_REFUSED, text, g_hive.dialog);
}

// A file that was read but not whole names the first line it could not read: "a.reg:12".
static void TellLineNotRead(const wchar_t *file, unsigned line) {
    // The name is cut at MAX_PATH characters; the colon, up to 10 digits and the terminator fit in
    // the 16 units beyond.
    wchar_t where[MAX_PATH + 16];
    swprintf(where, MAX_PATH + 16, L"%.*ls:%u", MAX_PATH, Nls.GetFileName(file), line);
    TellNotWhole(where);
}

static void OnImport(void) {
    if (!ChooseFile(FILE_MODE_IMPORT, HELP_IMPORT))
        return;
    wchar_t file[MAX_PATH + HIVE_FILE_CHARS];
    if (!RegFilePath(g_hive.fileName, file, MAX_PATH + HIVE_FILE_CHARS)) {
        TellNotWhole(g_hive.fileName);
        g_hive.helpTopic = HELP_MAIN;
        return;
    }
    HCURSOR cursor = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    // The import can delete keys, including those on the browse path, so the open levels are
    // closed before it starts and browsing resumes at the root list.
    CloseAllLevels();
    RegImportCounts counts;
    int read = ImportRegFile(file, &counts);
    ShowRootList();
    SetCursor(cursor);
    if (!read)
        TellNotWhole(file);
    else if (counts.refused)
        TellLineNotRead(file, counts.firstRefusedLine);
    g_hive.helpTopic = HELP_MAIN;
}

static void OnExport(void) {
    if (!ChooseFile(FILE_MODE_EXPORT, HELP_EXPORT))
        return;
    wchar_t file[MAX_PATH + HIVE_FILE_CHARS];
    if (!RegFilePath(g_hive.fileName, file, MAX_PATH + HIVE_FILE_CHARS)) {
        TellNotWhole(g_hive.fileName);
        g_hive.helpTopic = HELP_MAIN;
        return;
    }
    static wchar_t path[kRegTextMaxPath];
    HCURSOR cursor = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    RegWalkCounts counts;
    int written;
    if (g_hive.depth) {
        CurrentPath(path);
        written = ExportRegFile(file, HiveCurrentKey(), path, g_hive.depth, &counts);
    } else {
        written = ExportRegFile(file, NULL, NULL, 0, &counts);
    }
    SetCursor(cursor);
    // The counts are looked at only when the export answered success; a refused part is reported
    // like a failed file.
    if (!written || counts.refused)
        TellNotWhole(file);
    g_hive.helpTopic = HELP_MAIN;
}

static void FreeBuffers(void) {
    free(g_hive.names);
    free(g_hive.data);
    g_hive.names = NULL;
    g_hive.data = NULL;
}

// The state is cleared for each opening of the dialog, but instance, frame and sipState were set
// outside it and are carried over the memset.
static INT_PTR OnMainInit(HWND dialog) {
    HINSTANCE instance = g_hive.instance;
    HWND frame = g_hive.frame;
    DWORD sip = g_hive.sipState;
    memset(&g_hive, 0, sizeof(g_hive));
    g_hive.instance = instance;
    g_hive.frame = frame;
    g_hive.sipState = sip;
    g_hive.dialog = dialog;
    g_hive.helpTopic = HELP_MAIN;
    g_hive.names = (wchar_t(*)[HIVE_NAME_CHARS])calloc(HIVE_LEVELS, sizeof(*g_hive.names));
    // The 4 bytes beyond the capacity hold the zeros OnValueSelected writes behind a string.
    g_hive.data = (BYTE *)calloc(1, HIVE_DATA_BYTES + 4);
    // Either allocation may have failed alone; free accepts NULL, so both are released the same
    // way.
    if (!g_hive.names || !g_hive.data) {
        FreeBuffers();
        EndDialog(dialog, 0);
        return TRUE;
    }
    HiveInitDialog(dialog, IDD_HIVE_MAIN, 0);
    Nls.SetSipD(1, &g_hive.sipState);
    // This limits typing, not text set by the program, which is why OnValueSelected checks the
    // length as well.
    Send(IDC_DATA_EDIT, EM_LIMITTEXT, HIVE_EDIT_CHARS, 0);
    ShowRootList();
    return TRUE;
}

static INT_PTR OnMainClose(HWND dialog) {
    CloseAllLevels();
    EndDialog(dialog, 0);
    FreeBuffers();
    return TRUE;
}

static INT_PTR OnMainCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_KEY_LIST:
        if (code == CBN_SELCHANGE)
            OnKeySelected();
        else if (code == CBN_SETFOCUS)
            g_hive.deleteTarget = DELETE_TARGET_KEY;
        return TRUE;
    case IDC_VALUE_LIST:
        if (code == CBN_SELCHANGE)
            OnValueSelected();
        else if (code == CBN_SETFOCUS)
            g_hive.deleteTarget = DELETE_TARGET_VALUE;
        return TRUE;
    case IDC_SET:
        OnSet();
        return TRUE;
    case IDC_NEW:
        OnNew();
        return TRUE;
    case IDC_DELETE:
        OnDelete();
        return TRUE;
    case IDC_IMPORT:
        OnImport();
        return TRUE;
    case IDC_EXPORT:
        OnExport();
        return TRUE;
    case IDC_CLOSE:
    case IDOK:
    case IDCANCEL:
        // Posted rather than called, so the closing and the freeing of the buffers happen after
        // this command has returned.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnMainInit(dialog);
    case WM_COMMAND:
        return OnMainCommand(dialog, LOWORD(wp), HIWORD(wp));
    case WM_HELP:
        Nls.ContextHelpD(g_hive.instance, g_hive.helpTopic);
        return TRUE;
    case WM_CLOSE:
        return OnMainClose(dialog);
    }
    return FALSE;
}
