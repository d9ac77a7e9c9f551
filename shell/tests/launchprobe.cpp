// launchprobe.exe, a program for the launching tests: appends one line to "\launchprobe.txt"
// saying which file ran and with what: its module path, its whole command line, the argument
// text its entry point is given, and each argument as a C runtime parser splits them,
// separated by "|"; then it ends.
#include <windows.h>
#include <shellapi.h>

static void Put(HANDLE file, const wchar_t *text) {
    char bytes[2048];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes), NULL, NULL);
    DWORD written = 0;
    if (n > 1)
        WriteFile(file, bytes, (DWORD)(n - 1), &written, NULL);
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR argsText, int) {
    HANDLE file = CreateFileW(L"\\launchprobe.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(NULL, module, MAX_PATH);
    Put(file, module);
    Put(file, L"|");
    Put(file, GetCommandLineW());
    Put(file, L"|");
    Put(file, argsText);
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; i++) {
        Put(file, L"|");
        Put(file, argv[i]);
    }
    if (argv)
        LocalFree(argv);
    Put(file, L"\n");
    CloseHandle(file);
    return 0;
}
