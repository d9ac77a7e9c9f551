// New Registry Entry: a key below the current key, or a value in it (a double word 0 or an
// empty string). A value that exists already is refused rather than overwritten.
#include "hivewright.h"

// Lets the user make one registry entry below or in the key HiveCurrentKey returns. The init
// handler starts on the key choice with the data type buttons disabled, and choosing a value
// enables them with the double word preselected. OK reads the name, calls CreateKey or
// CreateValue, and ends the dialog. Both return 1 only for an entry that was really new, and that
// result picks the message and the dialog's IDOK or IDCANCEL.
static void ChooseKind(HWND dialog, int value) {
    EnableWindow(GetDlgItem(dialog, IDC_NEW_DWORD), value);
    EnableWindow(GetDlgItem(dialog, IDC_NEW_STRING), value);
    CheckDlgButton(dialog, IDC_NEW_DWORD, value ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_NEW_STRING, BST_UNCHECKED);
}

static INT_PTR OnNewInit(HWND dialog) {
    HiveInitDialog(dialog, IDD_HIVE_NEW, 1);
    CheckRadioButton(dialog, IDC_NEW_KEY, IDC_NEW_VALUE, IDC_NEW_KEY);
    ChooseKind(dialog, 0);
    SendDlgItemMessageW(dialog, IDC_NEW_NAME, EM_LIMITTEXT, HIVE_NAME_CHARS - 1, 0);
    SetFocus(GetDlgItem(dialog, IDC_NEW_NAME));
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to its default
    // control.
    return FALSE;
}

static int CreateKey(const wchar_t *name) {
    HKEY key;
    DWORD disposition = 0;
    // This call also opens a key that exists already and still reports success, so only the
    // disposition tells a new key from an old one. An empty name would just open the current key
    // again.
    if (!name[0] || RegCreateKeyExW(HiveCurrentKey(), name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                                    &disposition) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    HiveFillKeyList();
    return disposition == REG_CREATED_NEW_KEY;
}

static int CreateValue(const wchar_t *name, int dword) {
    // An empty name means the key's default value.
    const wchar_t *valueName = name[0] ? name : NULL;
    if (RegQueryValueExW(HiveCurrentKey(), valueName, NULL, NULL, NULL, NULL) == ERROR_SUCCESS)
        return 0;
    // Four zero bytes serve both types: the double word 0, or two UTF-16 NULs, which read as an
    // empty string.
    static const BYTE zero[4] = {0, 0, 0, 0};
    if (RegSetValueExW(HiveCurrentKey(), valueName, 0, dword ? REG_DWORD : REG_SZ, zero, 4) !=
        ERROR_SUCCESS)
        return 0;
    HiveFillValueList();
    return 1;
}

static void OnNewOk(HWND dialog) {
    wchar_t name[HIVE_NAME_CHARS];
    GetDlgItemTextW(dialog, IDC_NEW_NAME, name, HIVE_NAME_CHARS);
    int made = IsDlgButtonChecked(dialog, IDC_NEW_VALUE) == BST_CHECKED
                   ? CreateValue(name, IsDlgButtonChecked(dialog, IDC_NEW_STRING) != BST_CHECKED)
                   : CreateKey(name);
    if (!made)
        Nls.ShowMessageD(MSG_KIND_REFUSED, Nls.GetNLS(STR_CREATE_FAILED), dialog);
    // The dialog closes after a refusal too, so another try means opening it again.
    EndDialog(dialog, made ? IDOK : IDCANCEL);
}

static INT_PTR OnNewCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_NEW_KEY:
        ChooseKind(dialog, 0);
        return TRUE;
    case IDC_NEW_VALUE:
        ChooseKind(dialog, 1);
        return TRUE;
    case IDC_OK:
    case IDOK:
        OnNewOk(dialog);
        return TRUE;
    }
    return HiveDialogDefault(dialog, WM_COMMAND, id);
}

INT_PTR CALLBACK NewEntryProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnNewInit(dialog);
    case WM_COMMAND:
        return OnNewCommand(dialog, LOWORD(wp));
    }
    return HiveDialogDefault(dialog, message, 0);
}
