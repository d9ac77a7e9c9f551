// Benchmark helper: the cabinet installer over a package of 1,000 and of 4,000 files (an
// installation, an update over it, the removal), and each step's time for 4,000 files as a
// ratio of its time for 1,000 (4 when the installer's work grows as the count does).
// benchinstall SETUPLIBRARY (a setup library of the suite's own).
#include <windows.h>
#include <stdio.h>
#include <string>

static const wchar_t kPack[] = L"C:\\BenchPack";

static int WriteSmall(const std::wstring &path, const char *text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    DWORD wrote = 0, n = (DWORD)strlen(text);
    int ok = WriteFile(f, text, n, &wrote, NULL) && wrote == n;
    CloseHandle(f);
    return ok;
}

static int LayOut(const wchar_t *setup, int count) {
    std::wstring pack = kPack;
    CreateDirectoryW(pack.c_str(), NULL);
    CreateDirectoryW((pack + L"\\files").c_str(), NULL);
    if (!CopyFileW(setup, (pack + L"\\wrenset.dll").c_str(), FALSE))
        return 0;
    for (int i = 0; i < count; i++)
        if (!WriteSmall(pack + L"\\files\\f" + std::to_wstring(i) + L".txt", "f"))
            return 0;
    return WriteSmall(pack + L"\\Bench.pkg",
                      "Name=WrenBench\r\nInstallDir=\\Program Files\\Wren "
                      "Bench\r\nSetup=wrenset.dll\r\nInstallDirFiles=files\\*\r\n");
}

// Seconds the installer took with these arguments; a negative figure when it failed.
static double Run(const wchar_t *args) {
    wchar_t line[512];
    wsprintfW(line, L"C:\\Windows\\CabInstall.exe %s", args);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi;
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    DWORD waited = WaitForSingleObject(pi.hProcess, 30 * 60 * 1000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    QueryPerformanceCounter(&b);
    double s = (double)(b.QuadPart - a.QuadPart) / (double)f.QuadPart;
    return waited == WAIT_OBJECT_0 && code == 0 ? s : -s;
}

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: benchinstall SETUPLIBRARY\n");
        return 1;
    }
    const int counts[2] = {1000, 4000};
    const wchar_t *names[3] = {L"installation", L"update", L"removal"};
    double took[2][3];
    for (int c = 0; c < 2; c++) {
        if (!LayOut(argv[1], counts[c])) {
            fwprintf(stderr, L"benchinstall: the package cannot be laid out\n");
            return 1;
        }
        took[c][0] = Run(L"/install C:\\BenchPack\\Bench.pkg");
        took[c][1] = Run(L"/install C:\\BenchPack\\Bench.pkg");
        took[c][2] = Run(L"/remove WrenBench");
    }
    for (int s = 0; s < 3; s++)
        wprintf(L"installer %ls: 1,000 files %.2f s, 4,000 files %.2f s, ratio %.2f (4 is "
                L"linear)\n",
                names[s], took[0][s], took[1][s], took[0][s] > 0 ? took[1][s] / took[0][s] : 0.0);
    return 0;
}
