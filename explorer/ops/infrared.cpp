// Sending and receiving by infrared through the platform's "\Windows\irsquirt.exe". Received
// files land in the root folder; those that arrived (not there before) move to the current
// folder.
#include "ops.h"
#include "folderenum.h"

// Runs the infrared program either with a file to send or without arguments to receive. Sending
// starts it and does not wait. Receiving lists the root's files, waits for the program to end,
// lists them again and moves the names found only in the second list. The first list must
// therefore be taken before the program starts.
#define IRSQUIRT L"\\Windows\\irsquirt.exe"
#define RECEIVE_POLL_MS 100
#define RECEIVE_MAX_POLLS 1200 // two minutes
#define ROOT_NAMES_MAX 4096

static int StartIrsquirt(const wchar_t *arguments, PROCESS_INFORMATION *pi) {
    wchar_t line[PATH_CHARS + 32];
    // Without arguments the format has a single "%s", so the extra NULL is never read. On success
    // the caller owns both handles in pi and has to close them.
    wsprintfW(line, arguments ? L"\"%s\" %s" : L"\"%s\"", IRSQUIRT, arguments);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    return CreateProcessW(IRSQUIRT, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, pi) != 0;
}

void SendSelected(void) {
    if (g_exp.selected < 0)
        return;
    wchar_t path[PATH_CHARS];
    if (!EntryPath(g_exp.selected, path, PATH_CHARS))
        return;
    PROCESS_INFORMATION pi;
    if (StartIrsquirt(path, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

// The names of the root folder's files.
static void RootFiles(RecBuf *names) {
    FolderEnum e;
    WIN32_FIND_DATAW f;
    if (!FolderEnumFirst(&e, L"\\*.*", &f))
        return;
    do {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && names->count < ROOT_NAMES_MAX)
            RecAppendText(names, f.cFileName);
    } while (FolderEnumNext(&e, &f));
    FolderEnumClose(&e);
}

static int Listed(const RecBuf *names, const wchar_t *name) {
    // Steps by record offsets, not by index; an empty buffer has used at 0 and lists nothing.
    for (uint32_t at = 0; at != RECBUF_NONE && at < names->used; at = RecNext(names, at))
        if (lstrcmpiW((const wchar_t *)RecAt(names, at), name) == 0)
            return 1;
    return 0;
}

void ReceiveFiles(void) {
    RecBuf before, after;
    RecInit(&before);
    RecInit(&after);
    RootFiles(&before);
    PROCESS_INFORMATION pi;
    if (!StartIrsquirt(NULL, &pi)) {
        RecFree(&before);
        return;
    }
    CloseHandle(pi.hThread);
    int ended = 0;
    // Each wait lasts up to 100 ms, so 1200 of them make 120 seconds. Any result but a timeout
    // ends the loop.
    for (int i = 0; i < RECEIVE_MAX_POLLS && !ended; i++)
        ended = WaitForSingleObject(pi.hProcess, RECEIVE_POLL_MS) != WAIT_TIMEOUT;
    CloseHandle(pi.hProcess);
    if (!ended) {
        // Still receiving after two minutes: its files may be half written, none is moved.
        RecFree(&before);
        return;
    }
    RootFiles(&after);
    wchar_t folder[PATH_CHARS];
    // When the root itself is shown, the files are already where they belong.
    if (CurrentFolder(folder, PATH_CHARS) && lstrcmpW(folder, L"\\") != 0) {
        for (uint32_t at = 0; at != RECBUF_NONE && at < after.used; at = RecNext(&after, at)) {
            const wchar_t *name = (const wchar_t *)RecAt(&after, at);
            if (Listed(&before, name) || lstrlenW(folder) + lstrlenW(name) >= PATH_CHARS)
                continue;
            wchar_t from[MAX_PATH + 2], to[PATH_CHARS];
            wsprintfW(from, L"\\%s", name);
            wsprintfW(to, L"%s%s", folder, name);
            // MoveFileW does not replace: if the folder already has a file of that name, the
            // received one stays in the root.
            MoveFileW(from, to);
        }
    }
    RecFree(&before);
    RecFree(&after);
}
