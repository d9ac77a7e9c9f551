// A target for the card launcher's tests: when started it writes the tick count at which it
// ran, in decimal, to a file named after itself with ".ran" added, and ends.
#include <windows.h>
#include <stdio.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    wchar_t path[MAX_PATH + 8];
    DWORD len = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (!len || len >= MAX_PATH)
        return 1;
    lstrcatW(path, L".ran");
    char text[16];
    int n = snprintf(text, sizeof(text), "%lu", (unsigned long)GetTickCount());
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text, (DWORD)n, &written, NULL);
    CloseHandle(file);
    return 0;
}
