// launchprobe.exe, a program for the launching tests: appends one line to "\launchprobe.txt"
// saying which file ran and with what: its module path, its whole command line, the argument
// text its entry point is given, and each argument as a C runtime parser splits them,
// separated by "|"; then it ends. Each line is written at once, so that probes started
// together do not mix their lines.
#include <windows.h>
#include <shellapi.h>
#include <string>

// Tries to open the record this many times, 20 ms apart, while another probe writes.
#define PROBE_OPEN_TRIES 250

static HANDLE OpenRecord(void) {
    for (int i = 0; i < PROBE_OPEN_TRIES; i++) {
        HANDLE file = CreateFileW(L"\\launchprobe.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        Sleep(20);
    }
    return INVALID_HANDLE_VALUE;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR argsText, int) {
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(NULL, module, MAX_PATH);
    std::wstring line = module;
    line += L"|";
    line += GetCommandLineW();
    line += L"|";
    line += argsText;
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; i++) {
        line += L"|";
        line += argv[i];
    }
    if (argv)
        LocalFree(argv);
    line += L"\n";
    std::string bytes(line.size() * 4 + 1, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), &bytes[0],
                                (int)bytes.size(), NULL, NULL);
    HANDLE file = OpenRecord();
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)(n > 0 ? n : 0), &written, NULL);
    CloseHandle(file);
    return 0;
}
