// "Zip 'Em!": the list's selection, with everything below its folders, packed into a zip
// archive with member names relative to the current folder. Every zip call is checked; the
// window takes no other file command while the archive is written; an existing archive is
// replaced only by a whole new one.
#include "ops.h"
#include "browse.h"
#include "nametext.h"
#include "tempbeside.h"
#include "zipbind.h"

#define DLG_PROCESSING 1657
#define ID_PROCESSING_TEXT 2208
#define ID_CANCEL 1607
#define HELP_BROWSE_ZIP 39
#define STR_SELECT_ZIP 1624
#define STR_ZIP_EXT 1625
#define STR_CANNOT_PROCESS 1658
#define STR_CAPTION 1228
#define STR_EXISTS 1331
#define ZIP_BLOCK 4096
#define STR_LINKS_PACKED_EMPTY 1097
#define STR_NOT_ALL_PACKED 1098

static volatile int g_zipCancel;

static INT_PTR CALLBACK ProcessingProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    if (message == WM_INITDIALOG) {
        Nls.SetNLSDlgText(GetDlgItem(dialog, ID_CANCEL), ID_CANCEL);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wp) == ID_CANCEL || LOWORD(wp) == IDCANCEL)) {
        g_zipCancel = 1;
        return TRUE;
    }
    return FALSE;
}

// Copies one file into a new member; 0 when any call failed.
static int ZipOneFile(HWND progress, HANDLE archive, const wchar_t *folder,
                      const wchar_t *relative) {
    wchar_t path[PATH_CHARS];
    if (lstrlenW(folder) + lstrlenW(relative) >= PATH_CHARS)
        return 0;
    wsprintfW(path, L"%s%s", folder, relative);
    HANDLE source = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (source == INVALID_HANDLE_VALUE) {
        wchar_t text[PATH_CHARS + 64];
        FillNameText(Nls.GetNLS(STR_CANNOT_PROCESS), relative, text, PATH_CHARS + 64);
        MessageBoxW(progress, text, Nls.GetNLS(STR_CAPTION), MB_OK);
        return 1; // said already; the archive itself is sound
    }
    HANDLE member = Zip.ZipCreateFile(archive, relative, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, NULL);
    int ok = member != INVALID_HANDLE_VALUE && member != NULL;
    // Cancel waits for the next record: a member cut short would look whole in the archive.
    BYTE block[ZIP_BLOCK];
    while (ok) {
        Nls.CheckMessages();
        DWORD got = 0, written = 0;
        if (!ReadFile(source, block, ZIP_BLOCK, &got, NULL)) {
            ok = 0;
            break;
        }
        if (!got)
            break;
        if (!Zip.ZipWriteFile(member, block, got, &written, NULL) || written != got)
            ok = 0;
    }
    CloseHandle(source);
    if (member != INVALID_HANDLE_VALUE && member != NULL && !Zip.ZipCloseHandle(member))
        ok = 0;
    return ok;
}

// The archive's name: the chosen one, ".zip" added when it has no dot. 0 when the user does
// not want an existing file replaced.
static int ChooseArchive(wchar_t *path) {
    lstrcpyW(path, L"\\");
    if (!Browse(g_exp.instance, g_exp.main, HELP_BROWSE_ZIP, path, Nls.GetNLS(STR_SELECT_ZIP),
                Nls.GetNLS(STR_ZIP_EXT), NULL, 0))
        return 0;
    const wchar_t *slash = wcsrchr(path, L'\\');
    if (!wcschr(slash ? slash : path, L'.')) {
        if (lstrlenW(path) + 1 + lstrlenW(Nls.GetNLS(STR_ZIP_EXT)) >= BROWSE_PATH_CHARS)
            return 0; // no room for the extension
        lstrcatW(path, L".");
        lstrcatW(path, Nls.GetNLS(STR_ZIP_EXT));
    }
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return 1;
    wchar_t text[PATH_CHARS + 128];
    FillNameText(Nls.GetNLS(STR_EXISTS), slash ? slash + 1 : path, text, PATH_CHARS + 128);
    return Nls.ShowMessageD(MESSAGE_YES_NO, text, g_exp.main) == IDYES;
}

static int WriteArchive(HWND progress, const wchar_t *archivePath, const Selection *s,
                        const wchar_t *folder) {
    HANDLE archive = Zip.ZipCreate(archivePath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, NULL);
    if (archive == INVALID_HANDLE_VALUE || archive == NULL)
        return 0;
    int ok = 1;
    DWORD at = 0;
    SelectionItem item;
    while (!g_zipCancel && NextSelectionItem(s, &at, &item)) {
        SetDlgItemTextW(progress, ID_PROCESSING_TEXT, item.name);
        UpdateWindow(progress);
        if (item.folder) {
            if (!Zip.ZipCreateDirectory(item.name, NULL))
                ok = 0;
        } else if (!ZipOneFile(progress, archive, folder, item.name)) {
            ok = 0;
        }
    }
    if (!Zip.ZipCloseHandle(archive))
        ok = 0;
    return ok;
}

// The archive's name only ever holds a whole archive: the new one is written beside it (under
// a name no longer than its own) and takes the name in one step once written, replacing an
// older archive there; after a failure it is removed and an older archive stays as it was.
// A program ended half way leaves at most the temporary file, never a torn archive.
static int WriteReplacing(HWND progress, const wchar_t *archivePath, const Selection *s,
                          const wchar_t *folder) {
    wchar_t temp[BROWSE_PATH_CHARS + MAX_PATH];
    if (!CreateTempBeside(archivePath, temp, BROWSE_PATH_CHARS + MAX_PATH))
        return 0;
    int ok = WriteArchive(progress, temp, s, folder) && PutTempInPlace(temp, archivePath);
    if (!ok)
        DeleteFileW(temp);
    return ok;
}

void ZipSelection(void) {
    Selection s = {};
    wchar_t folder[PATH_CHARS], archive[BROWSE_PATH_CHARS];
    if (!CurrentFolder(folder, PATH_CHARS) || !TakeSelection(&s, folder))
        return;
    if (!BindZip(g_exp.main) || !ChooseArchive(archive)) {
        FreeSelection(&s);
        return;
    }
    g_exp.busy = 1;
    g_zipCancel = 0;
    HWND progress = CreateDialogParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_PROCESSING), g_exp.main,
                                       ProcessingProc, 0);
    HCURSOR old = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    int ok = WriteReplacing(progress, archive, &s, folder);
    int cut = s.cut, links = s.links;
    SetCursor(old);
    if (progress)
        DestroyWindow(progress);
    FreeSelection(&s);
    g_exp.busy = 0;
    TakeWaitingClose();
    RefreshAll();
    if (!ok)
        Nls.ShowMessageD(MESSAGE_OK, L"I'm afraid there was a problem writing to the Zip file",
                         g_exp.main);
    if (cut)
        Nls.ShowMessageD(MESSAGE_OK, Nls.GetNLS(STR_NOT_ALL_PACKED), g_exp.main);
    if (links)
        Nls.ShowMessageD(MESSAGE_OK, Nls.GetNLS(STR_LINKS_PACKED_EMPTY), g_exp.main);
}
