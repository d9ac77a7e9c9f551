// Extracting the selection list: the Processing dialog with its Cancel, the overwrite
// question with Yes, No and Yes To All, and every entry written under a temporary name and
// put in place only once it was read whole. Only the folders of entries extracted are made
// (and folders the archive holds empty). Entries whose names would leave the chosen folder or
// pass through a link there, names too long, and entries that fail are reported at the end.
// A close request stops the extraction at the next block; the program then ends.
#include "unzip.h"
#include "dlginit.h"
#include "nametext.h"
#include "unzipsellist.h"
#include <string.h>

#define UNZIP_TEMP_PREFIX L"unz"

void UnzipNoteProblem(const wchar_t *name) {
    AppendNameList(g_unzip.problems, UNZIP_PROBLEM_CHARS, name);
}

void UnzipReportProblems(HWND owner) {
    if (!g_unzip.problems[0])
        return;
    wchar_t text[UNZIP_PROBLEM_CHARS + 128];
    FillNameText(Nls.GetNLS(STR_CANT_PROCESS), g_unzip.problems, text,
                 sizeof(text) / sizeof(text[0]));
    g_unzip.problems[0] = 0;
    Nls.ShowMessageD(MSG_KIND_REFUSED, text, owner);
}

int UnzipEntryPath(const wchar_t *relative, wchar_t *out) {
    if (wcslen(g_unzip.folder) + wcslen(relative) + 1 > UNZIP_PATH_CHARS)
        return 0;
    wcscpy(out, g_unzip.folder);
    wcscat(out, relative);
    return 1;
}

int UnzipEntryAllowed(const wchar_t *relative) {
    wchar_t path[UNZIP_PATH_CHARS];
    return UnzipNameIsSafe(relative) && UnzipEntryPath(relative, path) &&
           !UnzipIsRefused(&g_unzip.refused, path);
}

// Reads the entry into file until the library answers no more bytes. 1 when every read and
// write succeeded.
static int CopyBlocks(HANDLE entry, HANDLE file) {
    static BYTE block[UNZIP_BLOCK_BYTES];
    for (;;) {
        Nls.CheckMessages();
        if (g_unzip.closing)
            return 0; // the entry is dropped whole; the file in its place stays
        DWORD got = 0, written = 0;
        if (!Zip.ZipReadFile(entry, block, UNZIP_BLOCK_BYTES, &got, NULL))
            return 0;
        if (got == 0)
            return 1;
        if (!WriteFile(file, block, got, &written, NULL) || written != got)
            return 0;
    }
}

// The folder part of a path, with its trailing "\".
static void FolderOf(const wchar_t *path, wchar_t *folder) {
    lstrcpynW(folder, path, UNZIP_PATH_CHARS);
    wchar_t *slash = wcsrchr(folder, L'\\');
    if (slash)
        slash[1] = 0;
    else
        folder[0] = 0;
}

int UnzipCopyEntry(const wchar_t *entryPath, const wchar_t *destination) {
    wchar_t folder[UNZIP_PATH_CHARS], temp[UNZIP_PATH_CHARS];
    FolderOf(destination, folder);
    if (!GetTempFileNameW(folder[0] ? folder : L"\\", UNZIP_TEMP_PREFIX, 0, temp))
        return 0;
    HANDLE file =
        CreateFileW(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(temp);
        return 0;
    }
    HANDLE entry = Zip.ZipCreateFile(g_unzip.archive, entryPath, GENERIC_READ, 0, NULL,
                                     OPEN_EXISTING, 0, NULL);
    int ok = entry != INVALID_HANDLE_VALUE && entry != NULL;
    if (ok) {
        ok = CopyBlocks(entry, file);
        Zip.ZipCloseHandle(entry);
    }
    ok = CloseHandle(file) && ok;
    if (ok)
        ok = MoveFileExW(temp, destination, MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok)
        DeleteFileW(temp);
    return ok;
}

static int FileExists(const wchar_t *path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The overwrite question: the text, and Yes, No and Yes To All.
static INT_PTR CALLBACK AskProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
        Nls.SetNLSDlgText(dialog, IDD_UNZIP_ASK);
        SetDlgItemTextW(dialog, IDC_UNZIP_ASK_TEXT, (const wchar_t *)lp);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_UNZIP_YES:
        case IDC_UNZIP_NO:
        case IDC_UNZIP_YES_TO_ALL:
            EndDialog(dialog, LOWORD(wp));
            return TRUE;
        case IDOK:
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        Nls.ContextHelpD(g_unzip.instance, HELP_UNZIP_ASK);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// Whether the file at destination may be written over: asks unless Yes To All was answered.
static int MayOverwrite(const wchar_t *destination) {
    if (g_unzip.yesToAll)
        return 1;
    wchar_t text[UNZIP_PATH_CHARS + 256];
    FillNameText(Nls.GetNLS(STR_ALREADY_EXISTS), Nls.GetFileName(destination), text,
                 sizeof(text) / sizeof(text[0]));
    SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_ARROW));
    INT_PTR answer = DialogBoxParamW(g_unzip.instance, MAKEINTRESOURCEW(IDD_UNZIP_ASK),
                                     g_unzip.processing ? g_unzip.processing : g_unzip.dialog,
                                     AskProc, (LPARAM)text);
    SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    if (answer == IDC_UNZIP_YES_TO_ALL)
        g_unzip.yesToAll = 1;
    return answer == IDC_UNZIP_YES || answer == IDC_UNZIP_YES_TO_ALL || answer == 1;
}

// Whether a destination below the extraction folder passes through a link (a folder or file
// there that is a reparse point): nothing is written through one.
static int ThroughLink(const wchar_t *destination) {
    wchar_t path[UNZIP_PATH_CHARS];
    lstrcpynW(path, destination, UNZIP_PATH_CHARS);
    for (wchar_t *c = path + wcslen(g_unzip.extractTo);; c++) {
        if (*c && *c != L'\\')
            continue;
        wchar_t kept = *c;
        *c = 0;
        DWORD attributes = GetFileAttributesW(path);
        *c = kept;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return 1;
        if (!kept)
            return 0;
    }
}

// Creates the folders of a destination below the extraction folder that are not there yet,
// so that a file finds its folder even when the archive holds no entry for it.
static void MakeFolders(const wchar_t *destination) {
    wchar_t path[UNZIP_PATH_CHARS];
    lstrcpynW(path, destination, UNZIP_PATH_CHARS);
    for (wchar_t *c = path + wcslen(g_unzip.extractTo); *c; c++) {
        if (*c != L'\\')
            continue;
        *c = 0;
        CreateDirectoryW(path, NULL);
        *c = L'\\';
    }
}

static void ExtractRecord(const uint8_t *record) {
    const wchar_t *name = (const wchar_t *)SelectionRecordName(record);
    SetDlgItemTextW(g_unzip.processing, IDC_UNZIP_PROCESSING_TEXT, name);
    UpdateWindow(g_unzip.processing);
    wchar_t destination[UNZIP_PATH_CHARS], entry[UNZIP_PATH_CHARS];
    if (!UnzipEntryAllowed(name) || !UnzipEntryPath(name, entry) ||
        wcslen(g_unzip.extractTo) + wcslen(name) + 1 > UNZIP_PATH_CHARS) {
        UnzipNoteProblem(name);
        return;
    }
    wcscpy(destination, g_unzip.extractTo);
    wcscat(destination, name);
    if (ThroughLink(destination)) {
        UnzipNoteProblem(name);
        return;
    }
    if (SelectionRecordIsFolder(record)) {
        // A folder with contents is made by the first of them that is extracted.
        if (SelectionRecordIsEmptyFolder(record)) {
            MakeFolders(destination);
            CreateDirectoryW(destination, NULL); // one that is there already is fine
        }
        return;
    }
    if (FileExists(destination) && !MayOverwrite(destination))
        return;
    if (g_unzip.closing)
        return;
    // While the question was up, another program may have put a link on the way.
    if (ThroughLink(destination)) {
        UnzipNoteProblem(name);
        return;
    }
    MakeFolders(destination);
    if (!UnzipCopyEntry(entry, destination) && !g_unzip.closing)
        UnzipNoteProblem(name);
}

static INT_PTR CALLBACK ProcessingProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitSuiteDialog(dialog, 0);
        Nls.SetNLSDlgText(dialog, IDD_UNZIP_PROCESSING);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDC_UNZIP_CANCEL || LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK)
            g_unzip.cancelled = 1;
        return TRUE;
    case WM_CLOSE:
        g_unzip.cancelled = 1;
        return TRUE;
    }
    return FALSE;
}

void UnzipRequestClose(void) {
    g_unzip.closing = 1;
    g_unzip.cancelled = 1;
}

void UnzipExtract(const BYTE *selection) {
    g_unzip.busy = 1;
    g_unzip.cancelled = 0;
    g_unzip.yesToAll = 0;
    HCURSOR previous = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    g_unzip.processing = CreateDialogW(g_unzip.instance, MAKEINTRESOURCEW(IDD_UNZIP_PROCESSING),
                                       g_unzip.dialog, ProcessingProc);
    EnableWindow(g_unzip.dialog, FALSE);
    for (const uint8_t *r = selection; SelectionRecordSize(r) && !g_unzip.cancelled;
         r = SelectionNextRecord(r)) {
        ExtractRecord(r);
        Nls.CheckMessages();
    }
    SetCursor(previous);
    EnableWindow(g_unzip.dialog, TRUE);
    if (g_unzip.processing)
        DestroyWindow(g_unzip.processing);
    g_unzip.processing = NULL;
    g_unzip.busy = 0;
    if (g_unzip.closing)
        return; // the close asked for during the extraction follows; nothing more is shown
    SetForegroundWindow(g_unzip.dialog);
    UnzipReportProblems(g_unzip.dialog);
}
