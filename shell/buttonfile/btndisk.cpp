// The button file on the device: creating and opening "Marlin.btn", backup, restore,
// deletion and the compaction that replaces it, and the registry value of the positions.
#include "btndisk.h"
#include "btnwalk.h"
#include <string.h>
#include <wchar.h>

#define BTN_POSITIONS_VALUE L"spShortPos"
#define BTN_ERROR_EXISTS 183
#define BTN_ERROR_FILE_EXISTS 80
#define BTN_JOURNAL_NAME L"Marlin.btj"

uint32_t BtnWinIo::Size() {
    DWORD size = GetFileSize(file, NULL);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

void BtnFilePath(ButtonFile *bf, uint32_t text, wchar_t *path) {
    wchar_t name[MAX_PATH];
    BtnName(bf, NULL, text, name, MAX_PATH);
    path[0] = 0;
    if (wcslen(bf->folder) + wcslen(name) < MAX_PATH) {
        wcscpy(path, bf->folder);
        wcscat(path, name);
    }
}

static int Reopen(ButtonFile *bf) {
    wchar_t folder[MAX_PATH];
    wcscpy(folder, bf->folder);
    return BtnOpenFile(bf, folder);
}

// After the same file was opened again: the folder that was shown, while it still is one.
static void KeepCurrent(ButtonFile *bf, uint32_t current) {
    if (!BtnNodeAt(bf, current, &bf->current, 0))
        BtnNodeAt(bf, BTN_ROOT_OFFSET, &bf->current, 0);
}

// One rename puts a complete file in the button file's place: until it succeeds the old file
// is whole, and no half-copied file ever stands in its place.
static int PutInPlace(const wchar_t *complete, const wchar_t *file) {
    if (MoveFileExW(complete, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileW(complete);
    return 0;
}

int BtnOpenFile(ButtonFile *bf, const wchar_t *folder) {
    if (bf->io)
        BtnCloseFile(bf);
    if (wcslen(folder) >= MAX_PATH)
        return 0;
    wcscpy(bf->folder, folder);
    wchar_t path[MAX_PATH];
    BtnFilePath(bf, BTN_TEXT_FILE, path);
    HANDLE h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    int existing = 0;
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != BTN_ERROR_EXISTS && error != BTN_ERROR_FILE_EXISTS)
            return 0;
        h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return 0;
        existing = 1;
    }
    BtnWinIo *io = new BtnWinIo(h);
    if (wcslen(bf->folder) + wcslen(BTN_JOURNAL_NAME) < MAX_PATH) {
        wcscpy(io->journal, bf->folder);
        wcscat(io->journal, BTN_JOURNAL_NAME);
    }
    // A change the program was ended in the middle of is completed; a journal beside a file
    // made new belonged to a file that is gone.
    if (existing)
        BtnReplayJournal(h, io->journal);
    else if (io->journal[0])
        DeleteFileW(io->journal);
    bf->io = io;
    bf->disk = io;
    // A file too short to hold even the root holds no buttons: it is started anew.
    if (existing && io->Size() < BTN_HEADER_SIZE + BTN_NODE_SIZE)
        existing = 0;
    int ok = existing ? BtnOpenExisting(bf) : BtnCreateNew(bf);
    if (!ok) {
        delete io;
        bf->io = NULL;
        bf->disk = NULL;
    }
    return ok;
}

void BtnCloseFile(ButtonFile *bf) {
    if (!bf->io)
        return;
    BtnWriteReserved(bf);
    delete (BtnWinIo *)bf->disk;
    bf->io = NULL;
    bf->disk = NULL;
}

int BtnBackup(ButtonFile *bf, int overwrite) {
    if (!bf->io)
        return 0;
    wchar_t file[MAX_PATH], backup[MAX_PATH];
    BtnFilePath(bf, BTN_TEXT_FILE, file);
    BtnFilePath(bf, BTN_TEXT_BACKUP, backup);
    uint32_t current = bf->current.self;
    BtnCloseFile(bf);
    int copied = CopyFileW(file, backup, !overwrite) != 0;
    if (!Reopen(bf))
        return 0;
    if (!copied && overwrite)
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
    KeepCurrent(bf, current);
    return copied;
}

// The backup is copied beside the file ("Marlin.Btc") and then renamed over it.
int BtnRestore(ButtonFile *bf) {
    wchar_t file[MAX_PATH], backup[MAX_PATH], work[MAX_PATH];
    BtnFilePath(bf, BTN_TEXT_FILE, file);
    BtnFilePath(bf, BTN_TEXT_BACKUP, backup);
    BtnFilePath(bf, BTN_TEXT_COMPACT, work);
    DeleteFileW(work);
    if (GetFileAttributesW(backup) == INVALID_FILE_ATTRIBUTES || !CopyFileW(backup, work, TRUE)) {
        DeleteFileW(work);
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
        return 0;
    }
    uint32_t current = bf->current.self;
    BtnCloseFile(bf);
    int replaced = PutInPlace(work, file);
    if (!Reopen(bf))
        return 0;
    if (!replaced) {
        KeepCurrent(bf, current);
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
        return 0;
    }
    BtnPosDeleteAll(bf);
    BtnEmptyJournal(bf);
    bf->cutMarker = 0;
    return 1;
}

int BtnDeleteButtonFile(ButtonFile *bf) {
    if (BtnMessage(bf, BTN_STYLE_YESNO, BTN_TEXT_ASK_DELETE_FILE) == BTN_ANSWER_NO)
        return 0;
    BtnBackup(bf, 0);
    wchar_t file[MAX_PATH];
    BtnFilePath(bf, BTN_TEXT_FILE, file);
    BtnCloseFile(bf);
    int deleted = DeleteFileW(file) != 0;
    Reopen(bf);
    if (!deleted)
        return 0;
    BtnEmptyJournal(bf);
    bf->cutMarker = 0;
    // The stored positions belonged to the records of the old file.
    BtnPosDeleteAll(bf);
    return bf->io != NULL;
}

int BtnCompactFile(ButtonFile *bf) {
    if (!bf->io)
        return 0;
    wchar_t file[MAX_PATH], work[MAX_PATH];
    BtnFilePath(bf, BTN_TEXT_FILE, file);
    BtnFilePath(bf, BTN_TEXT_COMPACT, work);
    DeleteFileW(work);
    HANDLE h = CreateFileW(work, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    BtnCompaction result;
    int ok = 0;
    if (h != INVALID_HANDLE_VALUE) {
        BtnWinIo out(h);
        ok = BtnCompactCopy(bf, &out, &result) && FlushFileBuffers(h);
        if (!ok)
            BtnCompactFree(&result);
    }
    if (!ok) {
        DeleteFileW(work);
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
        return 0;
    }
    ButtonNode current = bf->current;
    BtnCloseFile(bf);
    if (!PutInPlace(work, file)) {
        // The old file is as it was: it is opened again and nothing is remapped.
        BtnCompactFree(&result);
        if (Reopen(bf))
            KeepCurrent(bf, current.self);
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
        return 0;
    }
    int cut = result.chainCut;
    if (!Reopen(bf)) {
        // The new file is in place all the same: the positions follow its records.
        BtnPosRemap(bf, &result);
        BtnEmptyJournal(bf);
        bf->cutMarker = 0;
        BtnCompactFree(&result);
        return 0;
    }
    bf->current = current; // remapped by the commit
    BtnCompactCommit(bf, &result);
    if (cut)
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COMPACT_PROBLEM);
    return 1;
}

int BtnCompactHost(void *, ButtonFile *bf) {
    return BtnCompactFile(bf);
}

long BtnRegPositions(void *, int mode, void *data, uint32_t *bytes) {
    HKEY key;
    LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, BTN_SUITE_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                             &key, NULL);
    if (r != ERROR_SUCCESS)
        return r;
    DWORD size = *bytes;
    if (mode == BTN_REG_READ)
        r = RegQueryValueExW(key, BTN_POSITIONS_VALUE, NULL, NULL, (BYTE *)data, &size);
    else if (mode == BTN_REG_WRITE)
        r = RegSetValueExW(key, BTN_POSITIONS_VALUE, 0, REG_BINARY, (const BYTE *)data, size);
    else
        r = RegDeleteValueW(key, BTN_POSITIONS_VALUE);
    *bytes = size;
    RegCloseKey(key);
    return r;
}
