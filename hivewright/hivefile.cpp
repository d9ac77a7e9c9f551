// The file dialog of Import and Export: the registry text files of the folder "Reg" listed
// by name without ".reg", and the name to use.
#include "nametext.h"
#include "hivewright.h"

static void FillFileList(HWND dialog) {
    wchar_t pattern[MAX_PATH + 16];
    if (!RegFilePath(L"*", pattern, MAX_PATH + 16))
        return;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        int length = lstrlenW(found.cFileName);
        if (length <= 4 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        found.cFileName[length - 4] = 0;
        SendDlgItemMessageW(dialog, IDC_FILE_LIST, LB_ADDSTRING, 0, (LPARAM)found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

static INT_PTR OnFileInit(HWND dialog) {
    int import = g_hive.fileMode == FILE_MODE_IMPORT;
    HiveInitDialog(dialog, import ? STR_IMPORT_CAPTION : STR_EXPORT_CAPTION, 0);
    Nls.SetSipD(1, &g_hive.sipState);
    SetDlgItemTextW(dialog, IDC_FILE_LABEL,
                    Nls.GetNLS(import ? STR_IMPORT_LABEL : STR_EXPORT_LABEL));
    SendDlgItemMessageW(dialog, IDC_FILE_NAME, EM_LIMITTEXT, HIVE_FILE_CHARS - 1, 0);
    FillFileList(dialog);
    SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
    return FALSE;
}

static void OnFileChosen(HWND dialog) {
    LRESULT at = SendDlgItemMessageW(dialog, IDC_FILE_LIST, LB_GETCURSEL, 0, 0);
    wchar_t name[MAX_PATH];
    if (at == LB_ERR ||
        SendDlgItemMessageW(dialog, IDC_FILE_LIST, LB_GETTEXTLEN, at, 0) >= MAX_PATH)
        return;
    SendDlgItemMessageW(dialog, IDC_FILE_LIST, LB_GETTEXT, at, (LPARAM)name);
    name[HIVE_FILE_CHARS - 1] = 0;
    SetDlgItemTextW(dialog, IDC_FILE_NAME, name);
}

// OK takes the name; an empty name names no file and leaves the dialog open, and so does a
// name that would lead out of the folder (the user is told).
static void OnFileOk(HWND dialog) {
    GetDlgItemTextW(dialog, IDC_FILE_NAME, g_hive.fileName, HIVE_FILE_CHARS);
    if (!g_hive.fileName[0])
        return;
    if (!RegFileNameAllowed(g_hive.fileName)) {
        wchar_t text[HIVE_FILE_CHARS + 64];
        FillNameText(Nls.GetNLS(STR_CANT_PROCESS), g_hive.fileName, text, HIVE_FILE_CHARS + 64);
        Nls.ShowMessageD(MSG_KIND_REFUSED, text, dialog);
        g_hive.fileName[0] = 0;
        return;
    }
    EndDialog(dialog, IDOK);
}

static INT_PTR OnFileCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_FILE_LIST:
        if (code == LBN_SELCHANGE)
            OnFileChosen(dialog);
        else if (code == LBN_DBLCLK) {
            OnFileChosen(dialog);
            OnFileOk(dialog);
        }
        return TRUE;
    case IDC_OK:
    case IDOK:
        OnFileOk(dialog);
        return TRUE;
    }
    return HiveDialogDefault(dialog, WM_COMMAND, id);
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnFileInit(dialog);
    case WM_COMMAND:
        return OnFileCommand(dialog, LOWORD(wp), HIWORD(wp));
    }
    return HiveDialogDefault(dialog, message, 0);
}
