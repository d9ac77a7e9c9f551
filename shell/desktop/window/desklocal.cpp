// The localization commands of the desktop: compiling "Localize.txt" into "Marlin.nls" in
// one of four code pages, going back to the built-in English ("Kill Nls"), and the dump of
// the translation file into "\Data.txt" (the D key).
#include "deskstate.h"
#include "deskparts.h"

#define NLS_FILE_NAME L"Marlin.nls"
#define DUMP_FILE L"\\Data.txt"
#define DUMP_MAX_BYTES 131072
#define DUMP_PER_LINE 16
#define CLOSE_POLLS 50
#define CLOSE_POLL_MS 100

typedef int(WINAPI *CompileLocalizeProc)(const WCHAR *, UINT, HWND, LocalizeResult *);

// The suite's programs that hold the translation file open.
static const WCHAR *const kHolders[][2] = {
    {L"MrlVoltmind", L"Wren Voltmind"},
    {L"MrlDialwatch", L"Wren Dialwatch"},
    {L"MrlExplorer", L"Wren Explorer"},
    {L"MrlPictor", L"Wren Pictor"},
    {L"MrlHivewright", L"Wren Hivewright"},
    {L"WBPhrase", L"Snippet"},
    {L"Dialog", L"Jobtray"},
    {L"MrlTasks", L"Wren Tasks"},
    {L"MrlTrayglyph", L"Wren Trayglyph"},
};

static UINT CodePageOf(UINT command) {
    switch (command) {
    case CMD_FROM_BIG5:
        return 950;
    case CMD_FROM_GB:
        return 936;
    case CMD_FROM_HZ:
        return 52936;
    }
    return 0;
}

void CompileTranslation(UINT command) {
    CompileLocalizeProc compile =
        (CompileLocalizeProc)GetProcAddress(Nls.library, "CompileLocalize");
    if (!compile)
        return;
    if (compile(g.exePath, CodePageOf(command), g.main, NULL))
        RefillDesktop();
}

static void CloseHolders(void) {
    for (const auto &h : kHolders) {
        HWND w = FindWindowW(h[0], h[1]);
        if (!w)
            continue;
        PostMessageW(w, WM_CLOSE, 0, 0);
        for (int i = 0; i < CLOSE_POLLS && FindWindowW(h[0], h[1]); i++)
            Sleep(CLOSE_POLL_MS);
        Sleep(CLOSE_POLL_MS);
    }
}

void KillTranslation(void) {
    CloseHolders();
    Nls.CloseNLS();
    WCHAR path[MAX_PATH];
    SuitePath(path, NLS_FILE_NAME);
    DeleteFileW(path);
    Nls.InitNLS();
    RefillDesktop();
}

// Each byte of the translation file as "0x%2.2X, ", sixteen to a line, as 8-bit text.
void DumpTranslation(void) {
    WCHAR path[MAX_PATH];
    SuitePath(path, NLS_FILE_NAME);
    HANDLE in = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return;
    BYTE *bytes = (BYTE *)HeapAlloc(GetProcessHeap(), 0, DUMP_MAX_BYTES);
    DWORD got = 0;
    if (bytes)
        ReadFile(in, bytes, DUMP_MAX_BYTES, &got, NULL);
    CloseHandle(in);
    HANDLE out = CreateFileW(DUMP_FILE, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (out != INVALID_HANDLE_VALUE) {
        for (DWORD i = 0; i < got; i++) {
            char item[16];
            int n = wsprintfA(item, "0x%2.2X, ", bytes[i]);
            if ((i + 1) % DUMP_PER_LINE == 0)
                n += wsprintfA(item + n, "\r\n\t");
            DWORD written;
            WriteFile(out, item, n, &written, NULL);
        }
        CloseHandle(out);
    }
    if (bytes)
        HeapFree(GetProcessHeap(), 0, bytes);
}
