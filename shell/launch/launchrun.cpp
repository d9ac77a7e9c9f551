// Running desktop items: a program button with its document or parameters, pictures through
// Pictor, documents through their associations, folders and missing programs through
// Explorer, the suite's programs by kind, the hibernate rule, reset.exe and the shortcut sound.
#include "launchstate.h"
#include "nlsbind.h"
#include "ceplatform.h"
#include <shellapi.h>
#include <mmsystem.h>
#include <wchar.h>

LaunchHost g_launch;

// The shortcut sound is asked for this many times at most until the platform takes it.
#define LAUNCH_SOUND_TRIES 100
// The message kind of a missing program: "I'm Sorry."
#define LAUNCH_MISSING_KIND 2
#define LAUNCH_MISSING_TEXT                                                                        \
    L"You have UnInstalled a program that took with it %ls, which is necessary to the "            \
    L"operation of Marlin. Please ReInstall Marlin to replace this program."
#define LAUNCH_MESSAGE_MAX 400
static const wchar_t kShortSoundPath[] = L"Software\0Quillmoor\0Marlin\0szShortSound\0";

static const wchar_t *NlsText(void *, uint32_t number) {
    return Nls.GetNLS ? Nls.GetNLS(number) : L"";
}

static int PathExists(void *, const wchar_t *path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void LaunchTextSource(LaunchText *t) {
    t->ctx = 0;
    t->Text = NlsText;
    t->Exists = PathExists;
    t->version211 = g_launch.version211;
    t->version3 = g_launch.version3;
}

int LaunchFileExists(const wchar_t *path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HICON LaunchBuiltInIcon(int id) {
    if (g_launch.BuiltInIcon)
        return g_launch.BuiltInIcon(id);
    return (HICON)LoadImageW(g_launch.instance, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0);
}

void LaunchInitDefaults(LaunchHost *host) {
    ZeroMemory(host, sizeof(*host));
    host->instance = GetModuleHandleW(NULL);
    // The library's colour mode also sets the colour flag its bitmap headers follow.
    DWORD size[2] = {};
    BYTE colour = 0, version211 = 0, version3 = 0;
    if (Nls.GetColorModeD && Nls.GetColorModeD(size, &colour, &version211, &version3)) {
        host->colour = colour;
        host->version211 = version211;
        host->version3 = version3;
        return;
    }
    HDC screen = GetDC(NULL);
    host->colour = GetDeviceCaps(screen, BITSPIXEL) > 4;
    ReleaseDC(NULL, screen);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    CeGetVersionExW(&version);
    host->version211 =
        (version.dwMajorVersion >= 2 && version.dwMinorVersion >= 11) || version.dwMajorVersion > 2;
    host->version3 = version.dwMajorVersion >= 3;
}

void LaunchInit(const LaunchHost *host) {
    g_launch = *host;
    if (!g_launch.instance)
        g_launch.instance = GetModuleHandleW(NULL);
    if (!g_launch.suiteFolder[0]) {
        DWORD n = GetModuleFileNameW(NULL, g_launch.suiteFolder, MAX_PATH);
        g_launch.suiteFolder[n < MAX_PATH ? n : 0] = 0;
        wchar_t *slash = wcsrchr(g_launch.suiteFolder, L'\\');
        if (slash)
            slash[1] = 0;
    }
}

static uint16_t SettingsFlags(void) {
    return g_launch.settings ? g_launch.settings->flags : 0;
}

int LaunchProgram(const wchar_t *app, const wchar_t *args) {
    wchar_t line[LAUNCH_LINE_MAX];
    if (!LaunchCommandLine(app, args, line, LAUNCH_LINE_MAX))
        return 0;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(app, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 1;
}

// A document opened through its file association.
static int OpenDocument(const wchar_t *file, const wchar_t *args) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = g_launch.mainWindow;
    info.lpVerb = L"open";
    info.lpFile = file;
    info.lpParameters = (args && args[0]) ? args : NULL;
    info.nShow = SW_SHOW;
    return ShellExecuteExW(&info) != 0;
}

// 1 when the path's extension is string `type` without its dot (".exe", ".cpl").
static int HasType(const wchar_t *path, uint32_t type) {
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t ext[LAUNCH_EXT_MAX], want[LAUNCH_EXT_MAX];
    LaunchExtension(path, ext, LAUNCH_EXT_MAX);
    LaunchString(&t, type, want, LAUNCH_EXT_MAX);
    return want[0] && wcscmp(ext, want + 1) == 0;
}

// An applet file opened by the control-panel host, with the applet and page of the
// parameters ("1,2" or ",1,2") behind it as the host reads them: "file,1,2".
static void OpenApplet(const wchar_t *file, const wchar_t *args) {
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t host[LAUNCH_PATH_MAX], line[LAUNCH_LINE_MAX];
    LaunchString(&t, LT_CTLPNL, host, LAUNCH_PATH_MAX);
    if (!LaunchCopy(line, file, LAUNCH_LINE_MAX))
        return;
    if (args && args[0] &&
        ((args[0] != L',' && !LaunchAppend(line, L",", LAUNCH_LINE_MAX)) ||
         !LaunchAppend(line, args, LAUNCH_LINE_MAX)))
        return;
    LaunchProgram(host, line);
}

// Opens an existing file: a program is started with the arguments, an applet file is opened by
// the control-panel host, anything else through its association.
static void OpenFile(const wchar_t *file, const wchar_t *args) {
    if (HasType(file, LT_EXE_EXT)) {
        LaunchProgram(file, args);
    } else if (HasType(file, LT_CPL_EXT)) {
        OpenApplet(file, args);
    } else {
        OpenDocument(file, args);
    }
}

// Whether the hibernate rule follows the launch: not after a control-panel entry.
static int HibernateFollows(const LaunchText *t, const wchar_t *file, const wchar_t *params) {
    wchar_t cpl[LAUNCH_EXT_MAX];
    LaunchString(t, LT_CPL_EXT, cpl, LAUNCH_EXT_MAX);
    return !HasType(file, LT_CPL_EXT) && (!cpl[0] || !wcsstr(params, cpl));
}

static void ReportMissing(const wchar_t *file) {
    if (!Nls.ShowMessageD)
        return;
    wchar_t text[LAUNCH_MESSAGE_MAX];
    _snwprintf(text, LAUNCH_MESSAGE_MAX, LAUNCH_MISSING_TEXT, file);
    text[LAUNCH_MESSAGE_MAX - 1] = 0;
    Nls.ShowMessageD(LAUNCH_MISSING_KIND, text, g_launch.mainWindow);
}

int StartSuiteProgram(const wchar_t *file, const wchar_t *commandLine, int quiet) {
    wchar_t path[MAX_PATH];
    LaunchCopy(path, g_launch.suiteFolder, MAX_PATH);
    if (!LaunchAppend(path, file, MAX_PATH))
        return 0;
    if (!LaunchFileExists(path)) {
        if (!quiet)
            ReportMissing(file);
        return 0;
    }
    LaunchProgram(path, commandLine);
    return 1;
}

int AfterLaunch(void) {
    if (!g_launch.settings || !(g_launch.settings->flags & LAUNCH_FLAG_HIBERNATE))
        return 0;
    g_launch.settings->flags |= LAUNCH_FLAG_CLOSED;
    if (g_launch.mainWindow)
        PostMessageW(g_launch.mainWindow, WM_CLOSE, 0, 0);
    return 1;
}

// A suite program started for a desktop item, then the hibernate rule.
static int StartAndHibernate(const wchar_t *file, const wchar_t *commandLine) {
    if (!StartSuiteProgram(file, commandLine, 0))
        return 0;
    AfterLaunch();
    return 1;
}

int RunSuiteItem(int kind) {
    switch (kind) {
    case BTN_KIND_TASKS:
        return StartAndHibernate(LAUNCH_TASKS, NULL);
    case BTN_KIND_EXPLORER:
        return StartAndHibernate(LAUNCH_EXPLORER, NULL);
    case BTN_KIND_CLOCK:
        return StartAndHibernate(LAUNCH_CLOCK, NULL);
    case BTN_KIND_HIVEWRIGHT:
        return StartAndHibernate(LAUNCH_HIVEWRIGHT, NULL);
    default:
        return 0;
    }
}

// An existing program file, started with the parameters. The hibernate rule follows unless it
// is a control-panel entry; "\Windows\reset.exe" closes the shell before the device resets.
// With hibernate on, that close is the hibernate rule's own (the desktop is marked closed after
// a launch); the shell is sent one WM_CLOSE either way.
static int RunProgramFile(const LaunchText *t, const wchar_t *app, const wchar_t *params) {
    OpenFile(app, params);
    wchar_t reset[LAUNCH_PATH_MAX];
    LaunchString(t, LT_RESET, reset, LAUNCH_PATH_MAX);
    if (reset[0] && LaunchSameText(app, reset)) {
        if (!(HibernateFollows(t, app, params) && AfterLaunch()) && g_launch.mainWindow)
            PostMessageW(g_launch.mainWindow, WM_CLOSE, 0, 0);
        return 0;
    }
    return HibernateFollows(t, app, params);
}

int RunButton(const wchar_t *application, const wchar_t *parameters) {
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t app[LAUNCH_PATH_MAX], params[LAUNCH_PATH_MAX];
    LaunchCopy(app, application ? application : L"", LAUNCH_PATH_MAX);
    LaunchCopy(params, parameters ? parameters : L"", LAUNCH_PATH_MAX);
    LaunchRenameCpl(&t, params);
    if ((SettingsFlags() & LAUNCH_FLAG_PICTOR) && LaunchIsPicture(&t, params)) {
        int started = StartSuiteProgram(LAUNCH_PICTOR, params, 0);
        if (g_launch.desktopList)
            SetFocus(g_launch.desktopList);
        return started;
    }
    if (app[0] && LaunchFileExists(app))
        return RunProgramFile(&t, app, params);
    // Nothing to run at the application path (a picture button's "Internal", a removed
    // program) but a document to open: its association opens it.
    if (app[0] && GetFileAttributesW(app) == INVALID_FILE_ATTRIBUTES && params[0] &&
        LaunchFileExists(params)) {
        OpenFile(params, NULL);
        return HibernateFollows(&t, params, L"");
    }
    return StartSuiteProgram(LAUNCH_EXPLORER, app, 0);
}

int PlayShortcutSound(void) {
    if (!(SettingsFlags() & LAUNCH_FLAG_SOUND))
        return 0;
    wchar_t file[MAX_PATH] = L"";
    DWORD size = sizeof(file) - sizeof(wchar_t);
    if (!Nls.GetSetDelRegData ||
        Nls.GetSetDelRegData(HKEY_CURRENT_USER, kShortSoundPath, file, &size, REG_SZ, 0) != 0 ||
        !file[0]) {
        LaunchText t;
        LaunchTextSource(&t);
        LaunchString(&t, LT_SHORT_SOUND, file, MAX_PATH);
    }
    file[MAX_PATH - 1] = 0;
    if (!LaunchFileExists(file))
        return 0;
    for (int tries = 1; tries <= LAUNCH_SOUND_TRIES; tries++) {
        if (sndPlaySoundW(file, SND_ASYNC))
            return tries;
    }
    return 0;
}
