// Benchmark: the shell's start to a painted desktop with 500 buttons against its start with
// an empty desktop (the file it makes for itself). Each start is timed from the process's
// creation to its desktop list holding every item and the shell waiting for input again;
// the best of three starts counts.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include "btnfile.h"
#include "btndisk.h"

static const wchar_t kSuite[] = L"C:\\Program Files\\Marlin\\";
static const wchar_t kShell[] = L"C:\\Program Files\\Marlin\\Marlin.exe";

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// One start: the seconds until the list holds at least items entries and the shell is idle;
// the item count reached goes to *shown. -1 when the desktop did not come.
static double StartShell(int items, int *shown) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    wchar_t line[MAX_PATH];
    swprintf(line, MAX_PATH, L"\"%ls\"", kShell);
    double start = Now(), took = -1;
    if (!CreateProcessW(kShell, line, NULL, NULL, FALSE, 0, NULL, L"C:\\", &si, &pi))
        return -1;
    *shown = 0;
    for (int i = 0; i < 3000; i++) {
        HWND main = FindWindowW(L"Mrl", L"Marlin");
        HWND list = main ? GetDlgItem(main, 2114) : NULL;
        if (list && IsWindowVisible(list)) {
            *shown = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
            if (*shown >= items) {
                WaitForInputIdle(pi.hProcess, 10000);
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

static double BestStart(int items, int *shown) {
    double best = 1e9;
    for (int run = 0; run < 3; run++) {
        double t = StartShell(items, shown);
        if (t < 0)
            return -1;
        if (t < best)
            best = t;
    }
    return best;
}

static int AddButtons(int count) {
    static ButtonFile bf;
    static ButtonDescriptor button;
    BtnHost host;
    memset(&host, 0, sizeof(host));
    BtnInit(&bf, &host, 1);
    if (!BtnOpenFile(&bf, kSuite))
        return 0;
    int ok = 1;
    for (int i = 0; i < count && ok; i++) {
        memset(&button, 0, sizeof(button));
        button.kind = BTN_KIND_PROGRAM;
        lstrcpyW(button.path, L"\\Windows\\calc.exe");
        swprintf(button.name, BTN_NAME_CHARS, L"Button %d", i);
        uint32_t made = 0;
        ok = BtnMakeRecord(&bf, &button, BTN_ROOT_OFFSET, &made);
    }
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
    return ok;
}

int wmain(void) {
    fprintf(stderr, "bench: the shell's start with an empty desktop\n");
    int emptyItems = 0;
    double empty = BestStart(1, &emptyItems);
    fprintf(stderr, "bench: the shell's start with 500 more buttons\n");
    int fullItems = 0;
    double full = -1;
    if (empty > 0 && AddButtons(500))
        full = BestStart(emptyItems + 500, &fullItems);
    if (empty <= 0 || full <= 0) {
        printf("shell start: the desktop did not come (%d items)\n", fullItems);
        return 1;
    }
    printf("shell start to the desktop: %d items %.0f ms, %d items %.0f ms, ratio %.2fx (goal: "
           "within 1.5x)\n",
           emptyItems, empty * 1000, fullItems, full * 1000, full / empty);
    return 0;
}
