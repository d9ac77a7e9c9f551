// The Owner Information page: name, company, telephone and notes, kept where the platform
// keeps them (HKEY_CURRENT_USER "ControlPanel\Owner").
#include "cplmain.h"
#include "cplmainres.h"

// Four edit fields are tied to four registry strings by one table, which loading, storing and
// limiting the text all walk. The values are read when the dialog opens and written back only on
// OK; Cancel leaves the registry alone. A new field needs a row in the table and a control in the
// dialog.
#define OWNER_TEXT_CHARS 1024

struct OwnerField {
    int id;
    const wchar_t *value;
};

static const OwnerField kFields[] = {{IDC_OWNER_NAME, L"Name"},
                                     {IDC_OWNER_COMPANY, L"Company"},
                                     {IDC_OWNER_PHONE, L"Telephone"},
                                     {IDC_OWNER_NOTES, L"Notes"}};

static void LoadFields(HWND page) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OWNER_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (const OwnerField &f : kFields) {
        wchar_t text[OWNER_TEXT_CHARS];
        DWORD size = sizeof(text) - sizeof(wchar_t), type = 0;
        // A missing value or one of another type leaves its field as it is, and the loop goes on
        // to the next.
        if (RegQueryValueExW(key, f.value, NULL, &type, (BYTE *)text, &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        // Registry strings may lack a terminator, so one is added; size was passed one character
        // short to leave room for it.
        text[size / sizeof(wchar_t)] = 0;
        SetDlgItemTextW(page, f.id, text);
    }
    RegCloseKey(key);
}

static int StoreFields(HWND page) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, OWNER_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return 0;
    int ok = 1;
    for (const OwnerField &f : kFields) {
        wchar_t text[OWNER_TEXT_CHARS];
        int n = GetDlgItemTextW(page, f.id, text, OWNER_TEXT_CHARS);
        // The terminator is counted: "abc" is stored as 8 bytes and an empty field as 2, which
        // replaces the old text. With &= a failed value does not keep the later ones from being
        // written.
        ok &= RegSetValueExW(key, f.value, 0, REG_SZ, (const BYTE *)text,
                             (DWORD)(n + 1) * sizeof(wchar_t)) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return ok;
}

static INT_PTR CALLBACK OwnerProc(HWND page, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // One character less than the buffer, so that typed text and its terminator fit when
        // StoreFields reads them.
        for (const OwnerField &f : kFields)
            SendDlgItemMessageW(page, f.id, EM_LIMITTEXT, OWNER_TEXT_CHARS - 1, 0);
        LoadFields(page);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            StoreFields(page);
            EndDialog(page, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(page, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int ShowOwnerPage(HWND parent) {
    return DialogBoxParamW(g_cplInstance, MAKEINTRESOURCEW(IDD_OWNER), parent, OwnerProc, 0) > 0;
}
