// Benchmark: a program started on a folder or an archive until its list is painted with every
// entry. "explorer COUNT" makes a folder of COUNT files (\Bench\Files; 0 for an empty one, the
// measure of Explorer's own start) and times Explorer's start on it until its list holds them, the
// list and the status line are painted and it waits for input again; "unzip ARCHIVE COUNT" times
// UnZip's start on the archive the same way. The best of three starts counts; the figure printed is
// "entries seconds".
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <wchar.h>

static const wchar_t kSuite[] = L"C:\\Program Files\\Marlin\\";
static const wchar_t kFiles[] = L"C:\\Bench\\Files";
static const int kExplorerList = 2096;
static const int kUnzipList = 2226;

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

static int MakeFiles(int count) {
    CreateDirectoryW(L"C:\\Bench", NULL);
    CreateDirectoryW(kFiles, NULL);
    char text[64];
    for (int i = 0; i < count; i++) {
        wchar_t name[MAX_PATH];
        swprintf(name, MAX_PATH, L"%ls\\file%05d.txt", kFiles, i);
        HANDLE f = CreateFileW(name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        if (f == INVALID_HANDLE_VALUE)
            return 0;
        int n = snprintf(text, sizeof(text), "file %d\r\n", i);
        DWORD wrote = 0;
        WriteFile(f, text, (DWORD)n, &wrote, NULL);
        CloseHandle(f);
    }
    return 1;
}

struct Target {
    const wchar_t *program; // within the suite's folder
    const wchar_t *windowClass;
    const wchar_t *title; // NULL: the archive's file name
    int listId;
};

static const Target kExplorer = {L"Explorer.exe", L"MrlExplorer", L"Wren Explorer", kExplorerList};
static const Target kUnzip = {L"UnZip.exe", L"#32770", NULL, kUnzipList};

// 1 when the window and every child of it have nothing left to paint.
static int Painted(HWND window) {
    if (GetUpdateRect(window, NULL, FALSE))
        return 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && !Painted(child))
            return 0;
    return 1;
}

// One start: the seconds until the list holds entries items and all is painted and idle.
static double StartOnce(const Target &t, const wchar_t *args, const wchar_t *title, int entries,
                        int *shown) {
    wchar_t exe[MAX_PATH], line[2 * MAX_PATH];
    swprintf(exe, MAX_PATH, L"%ls%ls", kSuite, t.program);
    swprintf(line, 2 * MAX_PATH, L"\"%ls\" %ls", exe, args);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    double start = Now(), took = -1;
    if (!CreateProcessW(exe, line, NULL, NULL, FALSE, 0, NULL, L"C:\\", &si, &pi))
        return -1;
    *shown = 0;
    for (int i = 0; i < 15000; i++) {
        HWND main = FindWindowW(t.windowClass, title);
        HWND list = main ? GetDlgItem(main, t.listId) : NULL;
        if (list && IsWindowVisible(list)) {
            *shown = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
            if (*shown >= entries) {
                WaitForInputIdle(pi.hProcess, 10000);
                while (!Painted(main) && Now() - start < 60)
                    Sleep(1);
                took = Now() - start;
                break;
            }
        }
        Sleep(2);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return took;
}

static double BestStart(const Target &t, const wchar_t *args, const wchar_t *title, int entries,
                        int *shown) {
    double best = 1e9;
    for (int run = 0; run < 3; run++) {
        fprintf(stderr, "bench: start %d of 3\n", run + 1);
        double took = StartOnce(t, args, title, entries, shown);
        if (took < 0)
            return -1;
        if (took < best)
            best = took;
    }
    return best;
}

int wmain(int argc, wchar_t **argv) {
    int shown = 0, entries = 0;
    double took = -1;
    if (argc == 3 && !wcscmp(argv[1], L"explorer")) {
        entries = _wtoi(argv[2]);
        fprintf(stderr, "bench: making a folder of %d files\n", entries);
        if (entries < 0 || !MakeFiles(entries))
            return 1;
        took = BestStart(kExplorer, L"\"\\Bench\\Files\"", kExplorer.title, entries, &shown);
    } else if (argc == 4 && !wcscmp(argv[1], L"unzip")) {
        entries = _wtoi(argv[3]);
        const wchar_t *slash = wcsrchr(argv[2], L'\\');
        const wchar_t *title = slash ? slash + 1 : argv[2];
        wchar_t args[MAX_PATH + 2];
        swprintf(args, MAX_PATH + 2, L"\"%ls\"", argv[2]);
        took = BestStart(kUnzip, args, title, entries, &shown);
    } else {
        fprintf(stderr, "benchlist explorer COUNT | benchlist unzip ARCHIVE COUNT\n");
        return 2;
    }
    if (took < 0) {
        printf("%d -1\n", shown);
        return 1;
    }
    printf("%d %.4f\n", shown, took);
    return 0;
}
