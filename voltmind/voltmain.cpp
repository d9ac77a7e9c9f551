// Voltmind's start and end: the single-instance test (a second start wakes the running watch),
// the binding of the shared library, the hidden window and the message loop.
#include "voltmind.h"
#include "voltres.h"
#include "voltupdate.h"

VoltState g_volt;

static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";

static LRESULT CALLBACK VoltProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_TIMER:
        if (wp == VOLT_TIMER_ID)
            VoltTick();
        return 0;
    case VOLT_WAKE:
        VoltStartCounting();
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

// The shell's settings record must be there: the watch runs only on a set-up suite.
static int SettingsReadable(void) {
    ShellSettings settings;
    DWORD size = sizeof(settings);
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &settings, &size, REG_BINARY,
                                REGDATA_READ) == ERROR_SUCCESS;
}

static int CreateWatchWindow(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = VoltProc;
    wc.hInstance = g_volt.instance;
    wc.hIcon = LoadIconW(g_volt.instance, MAKEINTRESOURCEW(IDI_VOLTMIND));
    wc.lpszClassName = VOLT_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_volt.window = CreateWindowW(VOLT_CLASS, VOLT_TITLE, WS_BORDER, 0, 0, 1, 1, NULL, NULL,
                                  g_volt.instance, NULL);
    return g_volt.window != NULL;
}

static void RunMessages(void) {
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (g_volt.notice && IsDialogMessageW(g_volt.notice, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The watch lives in "\Windows\", the shared library in the installation folder ("szExePath"
// of the suite key, read before the library is there to read it): the loader is told to
// search that folder, on the watch's own drive.
static void SearchSuiteFolder(void) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return;
    wchar_t folder[MAX_PATH] = L"";
    DWORD size = sizeof(folder) - sizeof(wchar_t), type = 0;
    LONG rc = RegQueryValueExW(key, L"szExePath", NULL, &type, (BYTE *)folder, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ || folder[0] != L'\\')
        return;
    folder[MAX_PATH - 1] = 0;
    wchar_t path[MAX_PATH + 2] = L"";
    if (GetModuleFileNameW(NULL, path, MAX_PATH) < 2 || path[1] != L':')
        return;
    lstrcpynW(path + 2, folder, MAX_PATH);
    SetDllDirectoryW(path);
}

// The command line ("/b" from the information applet) is not used.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND running = FindWindowW(VOLT_CLASS, VOLT_TITLE);
    if (running) {
        SetForegroundWindow(running);
        PostMessageW(running, VOLT_WAKE, 0, 0);
        return 0;
    }
    SearchSuiteFolder();
    if (!BindNls())
        return 0;
    g_volt.instance = instance;
    Nls.InitNLS();
    DWORD screen[2];
    BYTE colour, v211, v30;
    Nls.GetColorModeD(screen, &colour, &v211, &v30);
    if (SettingsReadable() && CreateWatchWindow()) {
        Nls.SetSipD(0, NULL);
        VoltStartCounting();
        RunMessages();
    }
    Nls.CloseNLS();
    ReleaseNls();
    return 0;
}
