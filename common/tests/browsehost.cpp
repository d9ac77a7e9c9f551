// A small program that shows the Browse dialog for the device tests. Its command line is
// "folder|title|first extension|second extension|folder mode" (empty parts for none); when
// the dialog ends it writes "\BrowseResult.txt" (UTF-16): the answer, the path buffer and
// whether the characters after the 260-character buffer are still as they were.
#include <windows.h>
#include <commctrl.h>
#include "browse.h"
#include "nlsbind.h"

#define HOST_PARTS 5
#define HOST_PART_CHARS 300
#define HOST_GUARD_CHARS 32
#define HOST_GUARD L'#'

static void SplitCommandLine(const wchar_t *line, wchar_t parts[HOST_PARTS][HOST_PART_CHARS]) {
    int part = 0, at = 0;
    for (const wchar_t *c = line; *c && part < HOST_PARTS; c++) {
        if (*c == L'|') {
            parts[part][at] = 0;
            part++;
            at = 0;
        } else if (at + 1 < HOST_PART_CHARS) {
            parts[part][at++] = *c;
        }
    }
    if (part < HOST_PARTS)
        parts[part][at] = 0;
}

static void WriteResult(int answer, const wchar_t *path, int guardKept) {
    wchar_t text[BROWSE_PATH_CHARS + 64];
    wsprintfW(text, L"%d\n%s\n%s", answer, path, guardKept ? L"guard kept" : L"guard broken");
    HANDLE f = CreateFileW(L"\\BrowseResult.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    WriteFile(f, text, lstrlenW(text) * sizeof(wchar_t), &written, NULL);
    CloseHandle(f);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    if (!BindNls())
        return 2;
    Nls.InitNLS();
    static wchar_t parts[HOST_PARTS][HOST_PART_CHARS];
    SplitCommandLine(commandLine, parts);
    static wchar_t buffer[BROWSE_PATH_CHARS + HOST_GUARD_CHARS];
    for (int i = 0; i < BROWSE_PATH_CHARS + HOST_GUARD_CHARS; i++)
        buffer[i] = HOST_GUARD;
    lstrcpynW(buffer, parts[0], BROWSE_PATH_CHARS);
    int answer =
        Browse(instance, NULL, 37, buffer, parts[1][0] ? parts[1] : NULL,
               parts[2][0] ? parts[2] : NULL, parts[3][0] ? parts[3] : NULL, parts[4][0] == L'1');
    int guardKept = 1;
    for (int i = BROWSE_PATH_CHARS; i < BROWSE_PATH_CHARS + HOST_GUARD_CHARS; i++)
        guardKept = guardKept && buffer[i] == HOST_GUARD;
    buffer[BROWSE_PATH_CHARS - 1] = 0;
    WriteResult(answer, buffer, guardKept);
    Nls.CloseNLS();
    ReleaseNls();
    return 0;
}
