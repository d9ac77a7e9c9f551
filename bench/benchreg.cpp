// Benchmark: the registry text export and import of the editor on a tree of 100 keys of 100 values
// each (strings, numbers, 40-byte binaries), against Wine's regedit /E and /S on the same tree in
// the same device. regedit's process start, measured on a key of one value, is taken off its times.
// The editor itself is timed from its file dialog's OK to the editor answering again; the export
// and import functions alone are timed as well, and the import on regedit's own UTF-16 file.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include "regtext.h"
#include "regwin.h"

static const wchar_t kTree[] = L"Software\\WrenBench";
static const wchar_t kTreePath[] = L"HKEY_CURRENT_USER\\Software\\WrenBench";
static const wchar_t kOne[] = L"Software\\WrenBenchOne";
static const wchar_t kOnePath[] = L"HKEY_CURRENT_USER\\Software\\WrenBenchOne";

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

static int MakeTree(void) {
    for (int k = 0; k < 100; k++) {
        wchar_t name[64];
        swprintf(name, 64, L"%ls\\Key %03d", kTree, k);
        HKEY key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                            NULL) != ERROR_SUCCESS)
            return 0;
        for (int v = 0; v < 100; v++) {
            wchar_t value[32], text[64];
            BYTE bytes[40];
            DWORD number = (DWORD)(k * 1000 + v);
            swprintf(value, 32, L"Value %03d", v);
            if (v % 3 == 0) {
                swprintf(text, 64, L"\\Program Files\\Marlin\\item %d-%d.txt", k, v);
                RegSetValueExW(key, value, 0, REG_SZ, (const BYTE *)text,
                               (DWORD)(wcslen(text) + 1) * 2);
            } else if (v % 3 == 1) {
                RegSetValueExW(key, value, 0, REG_DWORD, (const BYTE *)&number, 4);
            } else {
                for (int i = 0; i < 40; i++)
                    bytes[i] = (BYTE)(i * 7 + k + v);
                RegSetValueExW(key, value, 0, REG_BINARY, bytes, sizeof(bytes));
            }
        }
        RegCloseKey(key);
    }
    HKEY one;
    DWORD x = 1;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kOne, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &one, NULL) !=
        ERROR_SUCCESS)
        return 0;
    RegSetValueExW(one, L"x", 0, REG_DWORD, (const BYTE *)&x, 4);
    RegCloseKey(one);
    return 1;
}

static DWORD CountValues(void) {
    DWORD total = 0;
    for (int k = 0; k < 100; k++) {
        wchar_t name[64];
        swprintf(name, 64, L"%ls\\Key %03d", kTree, k);
        HKEY key;
        DWORD values = 0;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        RegQueryInfoKeyW(key, NULL, NULL, NULL, NULL, NULL, NULL, &values, NULL, NULL, NULL, NULL);
        total += values;
        RegCloseKey(key);
    }
    return total;
}

// The floor of an export: one RegEnumValueW a value over the tree, nothing else. Its
// seconds; the values read in *values.
static double EnumFloor(DWORD *values) {
    static wchar_t name[256];
    static BYTE data[4096];
    double start = Now();
    *values = 0;
    for (int k = 0; k < 100; k++) {
        wchar_t keyName[64];
        swprintf(keyName, 64, L"%ls\\Key %03d", kTree, k);
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        for (DWORD i = 0;; i++) {
            DWORD chars = 256, bytes = sizeof(data), type = 0;
            if (RegEnumValueW(key, i, name, &chars, NULL, &type, data, &bytes) != ERROR_SUCCESS)
                break;
            (*values)++;
        }
        RegCloseKey(key);
    }
    return Now() - start;
}

// The floor of an import: the tree made anew, one RegSetValueExW a value (and one key
// creation a key). Its seconds.
static double SetFloor(void) {
    double start = Now();
    MakeTree();
    return Now() - start;
}

static int CountBytes(void *context, const char *, unsigned count) {
    *(unsigned *)context += count;
    return 1;
}

// The text writer's own cost: the tree's 10,000 values (read once beforehand) written as
// text into a sink that only counts the bytes. Its seconds.
static double WriterOnly(unsigned *bytes) {
    static BYTE data[100][4096];
    static DWORD types[100], sizes[100];
    static wchar_t names[100][16];
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\WrenBench\\Key 000", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return -1;
    for (DWORD i = 0; i < 100; i++) {
        DWORD chars = 16;
        sizes[i] = sizeof(data[i]);
        RegEnumValueW(key, i, names[i], &chars, NULL, &types[i], data[i], &sizes[i]);
    }
    RegCloseKey(key);
    *bytes = 0;
    TextSink sink = {bytes, CountBytes};
    double start = Now();
    for (int k = 0; k < 100; k++)
        for (int v = 0; v < 100; v++)
            RegTextWriteValue(&sink, RealRegistry(), names[v], types[v], data[v], sizes[v]);
    return Now() - start;
}

// regedit with the given arguments: its seconds from start to end.
static double Regedit(const wchar_t *args) {
    wchar_t line[512];
    swprintf(line, 512, L"regedit.exe %ls", args);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    double start = Now();
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    double took = Now() - start;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return took;
}

static double Best(double a, double b) {
    return a < b ? a : b;
}

static const wchar_t kEditor[] = L"C:\\Program Files\\Marlin\\Hivewright.exe";
static const int kKeyList = 2205, kImport = 1591, kExport = 1592, kClose = 1593, kOk = 1606,
                 kFileName = 2207;

// What the editor is waited for is given this long: a loaded machine can hold up a program's
// start, or a dialog's, for many seconds.
static const double kPatience = 60;

struct WindowSearch {
    DWORD process;
    const wchar_t *title;
    HWND found;
};

static BOOL CALLBACK MatchWindow(HWND w, LPARAM context) {
    WindowSearch *search = (WindowSearch *)context;
    DWORD process = 0;
    wchar_t title[64];
    GetWindowThreadProcessId(w, &process);
    if (process != search->process || !IsWindowVisible(w) || !GetWindowTextW(w, title, 64) ||
        wcscmp(title, search->title))
        return TRUE;
    search->found = w;
    return FALSE;
}

// A visible top-level window of the process with the title, once it is there; NULL when it
// did not come within kPatience.
static HWND WaitProcessWindow(DWORD process, const wchar_t *title) {
    WindowSearch search = {process, title, NULL};
    for (double start = Now(); !search.found && Now() - start < kPatience; Sleep(2))
        EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

// Returns once the editor has handled everything sent and posted to it before: 1, or 0 when
// it did not answer within kPatience.
static int Settled(HWND dialog) {
    DWORD_PTR answer;
    return SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)(kPatience * 1000),
                               &answer) != 0;
}

// Chooses an entry of the editor's key list as the stylus would, once the list holds it; a
// list the editor dropped down is closed first, as a tap elsewhere would close it.
static int Choose(HWND dialog, const wchar_t *entry) {
    HWND list = GetDlgItem(dialog, kKeyList);
    LRESULT at = CB_ERR;
    for (double start = Now(); at == CB_ERR && Now() - start < kPatience; Sleep(2))
        at = SendMessageW(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
    if (at == CB_ERR) {
        printf("registry text in the editor: its key list did not show %ls\n", entry);
        return 0;
    }
    if (SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageW(list, CB_SETCURSEL, at, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kKeyList, CBN_SELCHANGE), (LPARAM)list);
    return Settled(dialog);
}

// Import or Export in the editor: the file dialog opened and named, then the seconds from its
// OK until the editor answers again (the command runs once the dialog is gone). -1 when a
// window did not come or the editor did not answer; what did not is printed.
static double EditorFileCommand(DWORD process, HWND dialog, int button, const wchar_t *caption,
                                const wchar_t *name) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, button));
    HWND box = WaitProcessWindow(process, caption);
    if (!box) {
        printf("registry text in the editor: its window \"%ls\" did not come\n", caption);
        return -1;
    }
    SetWindowTextW(GetDlgItem(box, kFileName), name);
    double start = Now();
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(kOk, BN_CLICKED), (LPARAM)GetDlgItem(box, kOk));
    while (IsWindow(box) && Now() - start < kPatience)
        Sleep(0);
    if (IsWindow(box) || !Settled(dialog)) {
        printf("registry text in the editor: \"%ls\" did not end\n", caption);
        return -1;
    }
    return Now() - start;
}

// Waits until no editor is left: one still closing would take the next start for a second
// instance, which only brings it to the front.
static int NoEditorLeft(void) {
    double start = Now();
    while (FindWindowW(L"MrlHivewright", NULL) && Now() - start < kPatience)
        Sleep(2);
    return FindWindowW(L"MrlHivewright", NULL) == NULL;
}

// The editor started (and walked to the tree when walk); its process in *pi. NULL when it did
// not come, with *pi cleared when it did not even start.
static HWND StartEditor(PROCESS_INFORMATION *pi, int walk) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    wchar_t line[MAX_PATH];
    swprintf(line, MAX_PATH, L"\"%ls\"", kEditor);
    memset(pi, 0, sizeof(*pi));
    if (!NoEditorLeft()) {
        printf("registry text in the editor: the editor before would not end\n");
        return NULL;
    }
    if (!CreateProcessW(kEditor, line, NULL, NULL, FALSE, 0, NULL, L"C:\\", &si, pi)) {
        memset(pi, 0, sizeof(*pi));
        printf("registry text in the editor: it did not start (error %lu)\n", GetLastError());
        return NULL;
    }
    HWND dialog = WaitProcessWindow(pi->dwProcessId, L"Registry Properties");
    if (!dialog || !Settled(dialog)) {
        printf("registry text in the editor: its dialog did not come\n");
        return NULL;
    }
    if (walk && (!Choose(dialog, L"HKEY_CURRENT_USER") || !Choose(dialog, L"Software") ||
                 !Choose(dialog, L"WrenBench")))
        return NULL;
    return dialog;
}

// The editor asked to close as its Close button would; ended when it does not.
static void EndEditor(PROCESS_INFORMATION *pi, HWND dialog) {
    if (!pi->hProcess)
        return;
    if (dialog)
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kClose, BN_CLICKED), 0);
    if (WaitForSingleObject(pi->hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(pi->hProcess, 0);
        WaitForSingleObject(pi->hProcess, 30000);
    }
    CloseHandle(pi->hThread);
    CloseHandle(pi->hProcess);
}

int wmain(void) {
    fprintf(stderr, "bench: making the tree of 10,000 values\n");
    if (!MakeTree()) {
        printf("registry text: the tree was not made\n");
        return 1;
    }
    HKEY tree;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kTree, 0, KEY_ALL_ACCESS, &tree) != ERROR_SUCCESS)
        return 1;
    double ours = 1e9, theirs = 1e9, start1 = 1e9;
    RegWalkCounts written = {};
    fprintf(stderr, "bench: export, ours and regedit /E (best of three)\n");
    for (int run = 0; run < 3; run++) {
        double t = Now();
        ExportRegFile(L"C:\\ours.reg", tree, kTreePath, 3, &written);
        ours = Best(ours, Now() - t);
        wchar_t args[256];
        swprintf(args, 256, L"/E C:\\theirs.reg %ls", kTreePath);
        theirs = Best(theirs, Regedit(args));
        swprintf(args, 256, L"/E C:\\one.reg %ls", kOnePath);
        start1 = Best(start1, Regedit(args));
    }
    double theirsNet = theirs - start1;
    printf("registry text export (%u values): ours %.0f ms, regedit /E %.0f ms (%.0f ms less "
           "its start %.0f ms), ratio %.2fx (goal: 0.5x)\n",
           written.values, ours * 1000, theirsNet * 1000, theirs * 1000, start1 * 1000,
           theirsNet > 0 ? ours / theirsNet : 0.0);

    fprintf(stderr, "bench: import, ours and regedit /S (best of three)\n");
    double oursIn = 1e9, theirsIn = 1e9, startIn = 1e9, oursOfTheirs = 1e9;
    RegImportCounts read = {}, readTheirs = {};
    DWORD afterOurs = 0, afterTheirs = 0, afterOursOfTheirs = 0;
    for (int run = 0; run < 3; run++) {
        DeleteBelow(tree, kTreePath, 3, NULL);
        double t = Now();
        ImportRegFile(L"C:\\ours.reg", &read);
        oursIn = Best(oursIn, Now() - t);
        afterOurs = CountValues();
        // regedit's own file, version 5 in UTF-16, read by ours.
        DeleteBelow(tree, kTreePath, 3, NULL);
        t = Now();
        ImportRegFile(L"C:\\theirs.reg", &readTheirs);
        oursOfTheirs = Best(oursOfTheirs, Now() - t);
        afterOursOfTheirs = CountValues();
        DeleteBelow(tree, kTreePath, 3, NULL);
        theirsIn = Best(theirsIn, Regedit(L"/S C:\\theirs.reg"));
        afterTheirs = CountValues();
        startIn = Best(startIn, Regedit(L"/S C:\\one.reg"));
    }
    double theirsInNet = theirsIn - startIn;
    printf("registry text import (%u values back, regedit %u): ours %.0f ms, regedit /S %.0f ms "
           "(%.0f ms less its start %.0f ms), ratio %.2fx (goal: 0.5x)\n",
           (unsigned)afterOurs, (unsigned)afterTheirs, oursIn * 1000, theirsInNet * 1000,
           theirsIn * 1000, startIn * 1000, theirsInNet > 0 ? oursIn / theirsInNet : 0.0);
    printf("registry text import of regedit's UTF-16 file (%u values back, %u refused): ours "
           "%.0f ms, ratio %.2fx to regedit /S (goal: 0.5x)\n",
           (unsigned)afterOursOfTheirs, readTheirs.refused, oursOfTheirs * 1000,
           theirsInNet > 0 ? oursOfTheirs / theirsInNet : 0.0);

    fprintf(stderr, "bench: the floor, one registry call a value (best of three)\n");
    double enumFloor = 1e9, setFloor = 1e9;
    DWORD floorValues = 0;
    for (int run = 0; run < 3; run++) {
        enumFloor = Best(enumFloor, EnumFloor(&floorValues));
        DeleteBelow(tree, kTreePath, 3, NULL);
        setFloor = Best(setFloor, SetFloor());
    }
    unsigned writerBytes = 0;
    double writer = 1e9;
    for (int run = 0; run < 3; run++)
        writer = Best(writer, WriterOnly(&writerBytes));
    printf("registry text writer alone (10000 values, %u bytes, no registry, no file): %.0f ms\n",
           writerBytes, writer * 1000);
    printf("registry floor (%u values): one RegEnumValueW a value %.0f ms (%.2fx of regedit /E), "
           "one RegSetValueExW a value %.0f ms (%.2fx of regedit /S)\n",
           (unsigned)floorValues, enumFloor * 1000, theirsNet > 0 ? enumFloor / theirsNet : 0.0,
           setFloor * 1000, theirsInNet > 0 ? setFloor / theirsInNet : 0.0);

    fprintf(stderr, "bench: the editor's Export and Import, from the file dialog's OK to the "
                    "editor answering again (best of three)\n");
    CreateDirectoryW(L"C:\\Program Files\\Marlin\\Reg", NULL);
    double edOut = 1e9, edIn = 1e9;
    DWORD afterEditor = 0;
    for (int run = 0; run < 3; run++) {
        PROCESS_INFORMATION pi;
        HWND dialog = StartEditor(&pi, 1);
        double out = dialog ? EditorFileCommand(pi.dwProcessId, dialog, kExport, L"Export Reg File",
                                                L"bench")
                            : -1;
        EndEditor(&pi, dialog);
        if (out < 0)
            return 1;
        DeleteBelow(tree, kTreePath, 3, NULL);
        // Import reads the whole file whichever key is shown: the editor stays at the top.
        dialog = StartEditor(&pi, 0);
        double in = dialog ? EditorFileCommand(pi.dwProcessId, dialog, kImport, L"Import Reg File",
                                               L"bench")
                           : -1;
        EndEditor(&pi, dialog);
        afterEditor = CountValues();
        if (in < 0)
            return 1;
        edOut = Best(edOut, out);
        edIn = Best(edIn, in);
    }
    printf("the editor's Export (OK to answering again): %.0f ms, ratio %.2fx to regedit /E "
           "(goal: 0.5x)\n",
           edOut * 1000, theirsNet > 0 ? edOut / theirsNet : 0.0);
    printf("the editor's Import (OK to answering again, %u values back): %.0f ms, ratio %.2fx to "
           "regedit /S (goal: 0.5x)\n",
           (unsigned)afterEditor, edIn * 1000, theirsInNet > 0 ? edIn / theirsInNet : 0.0);
    RegCloseKey(tree);
    return 0;
}
