// Uninstall (the suite's files, StartUp shortcuts and settings go; the older stub program
// and bar library are moved into the installation folder) and the storage-card search.
#include "deskstate.h"
#include "deskparts.h"
#include "deskbtn.h"
#include "btndisk.h"
#include <shlwapi.h>

#define UNINSTALL_QUESTION 1255
#define UNINSTALL_KIND 14
#define ANSWER_NO 7
#define STUB_CLASS_STRING 1311 // "WrenTask"
#define STUB_PROGRAM L"\\Windows\\WrenStub.exe"
#define STUB_PROCESS_AT 32
#define BAR_LIBRARY L"\\Windows\\WrenBar.dll"
#define CLOSE_POLLS 30
#define CLOSE_POLL_MS 100
#define CLOSE_SETTLE_MS 500

static void CloseStubProgram(void) {
    HWND stub = FindWindowW(Nls.GetNLS(STUB_CLASS_STRING), NULL);
    if (!stub)
        return;
    PostMessageW(stub, WM_CLOSE, 0, 0); // posted: a program that hangs over it is not waited on
    for (int i = 0; i < CLOSE_POLLS && IsWindow(stub); i++)
        Sleep(CLOSE_POLL_MS);
    Sleep(CLOSE_SETTLE_MS);
}

// The stub record may name a process; it is ended only when it runs the older stub program,
// never some other program that was given the same number later.
static void EndStubProcess(void) {
    StubInfo stub;
    Nls.GetStubInfo(&stub);
    DWORD pid;
    memcpy(&pid, (const BYTE *)&stub + STUB_PROCESS_AT, sizeof(pid));
    if (!pid)
        return;
    HANDLE process =
        OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return;
    WCHAR image[MAX_PATH] = {0};
    DWORD chars = MAX_PATH;
    typedef BOOL(WINAPI * QueryName)(HANDLE, DWORD, LPWSTR, PDWORD);
    QueryName query =
        (QueryName)GetProcAddress(GetModuleHandleW(L"kernel32"), "QueryFullProcessImageNameW");
    if (query && query(process, 0, image, &chars)) {
        const WCHAR *name = image;
        for (const WCHAR *p = image; *p; p++)
            if (*p == L'\\')
                name = p + 1;
        if (!lstrcmpiW(name, L"WrenStub.exe"))
            TerminateProcess(process, 0);
    }
    CloseHandle(process);
}

static void DeleteInSuite(const WCHAR *name) {
    WCHAR path[MAX_PATH];
    SuitePath(path, name);
    DeleteFileW(path);
}

static void DeleteStartupShortcuts(void) {
    WCHAR startUp[MAX_PATH], path[MAX_PATH];
    if (!ReadSuiteString(L"szStartUp", startUp, MAX_PATH))
        lstrcpyW(startUp, L"\\Windows\\StartUp");
    static const WCHAR *const kLinks[] = {L"\\Voltmind.lnk", L"\\Marlin.lnk"};
    for (const WCHAR *link : kLinks) {
        if (lstrlenW(startUp) + lstrlenW(link) >= MAX_PATH)
            continue; // a stored folder too long to hold the shortcut's name
        wsprintfW(path, L"%s%s", startUp, link);
        DeleteFileW(path);
    }
}

static void MoveIntoSuite(const WCHAR *from, const WCHAR *name) {
    WCHAR to[MAX_PATH];
    SuitePath(to, name);
    MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
}

void Uninstall(void) {
    if (Nls.ShowMessageD(UNINSTALL_KIND, Nls.GetNLS(UNINSTALL_QUESTION), g.main) == ANSWER_NO)
        return;
    CloseStubProgram();
    EndStubProcess();
    ClearDesktop();
    CloseButtonFileAtEnd();
    DeleteInSuite(L"Marlin.btn");
    DeleteInSuite(L"Marlin.btb");
    DeleteInSuite(Nls.GetNLS(1598));
    DeleteStartupShortcuts();
    MoveIntoSuite(STUB_PROGRAM, L"WrenStub.exe");
    HKEY quillmoor;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quillmoor", 0, KEY_ALL_ACCESS, &quillmoor) ==
        ERROR_SUCCESS) {
        SHDeleteKeyW(quillmoor, L"Marlin");
        RegCloseKey(quillmoor);
    }
    Nls.CloseNLS();
    ReleaseNls();
    MoveIntoSuite(BAR_LIBRARY, L"WrenBar.dll");
    ExitThread(0);
}

// The size of the volume that holds a folder of the device ("\", "\Storage Card\").
static int TotalBytes(const WCHAR *path, ULARGE_INTEGER *total) {
    WCHAR full[MAX_PATH];
    if (!GetFullPathNameW(path, MAX_PATH, full, NULL))
        return 0;
    ULARGE_INTEGER free, avail;
    return GetDiskFreeSpaceExW(full, &avail, total, &free) != 0;
}

// The first top-level folder whose volume differs in size from the root's is the card.
void FindStorageCard(void) {
    WCHAR card[MAX_PATH];
    if (ReadSuiteString(L"szStorageCard", card, MAX_PATH)) {
        g.storageCard = 1;
        return;
    }
    ULARGE_INTEGER root;
    if (!TotalBytes(L"\\", &root))
        return;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(L"\\*.*", &fd);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || fd.cFileName[0] == L'.')
            continue;
        wsprintfW(card, L"\\%s", fd.cFileName);
        WCHAR probe[MAX_PATH];
        wsprintfW(probe, L"%s\\", card);
        ULARGE_INTEGER size;
        if (TotalBytes(probe, &size) && size.QuadPart != root.QuadPart) {
            WriteSuiteString(L"szStorageCard", card);
            g.storageCard = 1;
            break;
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
}
