// Pictor's start and end: the single-instance test, the binding of the shared library, the
// options from the settings record, the main window, and the picture or slide show to view.
#include "pictor.h"
#include "cmdline.h"
#include <commctrl.h>

PictorState g_pic;

static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";
static const wchar_t kSlidePath[] = L"Software\0Quillmoor\0Marlin\0szSlide\0";

// A close request while a picture loads cancels the load, which ends the viewer.
static LRESULT OnMainClose(HWND window) {
    if (g_pic.loading) {
        g_pic.cancel = 1;
        return 0;
    }
    DestroyWindow(window);
    return 0;
}

static LRESULT OnMainDestroy(void) {
    g_pic.main = NULL;
    PostQuitMessage(0);
    return 0;
}

// The main window holds nothing to see: brought to the front (by a second start, say) while
// the view is open, it hands the front to the view once the activation is over.
static void OnMainActivate(HWND window, WPARAM wp) {
    if (LOWORD(wp) != WA_INACTIVE && g_pic.view)
        PostMessageW(window, PICTOR_RAISE_VIEW, 0, 0);
}

static LRESULT OnRaiseView(void) {
    if (g_pic.view && IsWindow(g_pic.view))
        SetForegroundWindow(g_pic.view);
    return 0;
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_ACTIVATE:
        OnMainActivate(window, wp);
        break;
    case PICTOR_RAISE_VIEW:
        return OnRaiseView();
    case WM_CLOSE:
        return OnMainClose(window);
    case WM_DESTROY:
        return OnMainDestroy();
    }
    return DefWindowProcW(window, message, wp, lp);
}

// The options block: the settings record read whole; 0 when it cannot be read.
static int ReadOptions(void) {
    DWORD size = sizeof(g_pic.options);
    memset(&g_pic.options, 0, sizeof(g_pic.options));
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &g_pic.options, &size, REG_BINARY,
                             REGDATA_READ) != ERROR_SUCCESS)
        return 0;
    g_pic.brightness = PicClampTone(g_pic.options.brightness);
    g_pic.contrast = PicClampTone(g_pic.options.contrast);
    g_pic.paletteMode = (g_pic.options.startFlags & PICTOR_BEST_COLOR) != 0;
    return 1;
}

static int CreateMainWindow(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = g_pic.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = PICTOR_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_pic.main =
        CreateWindowW(PICTOR_CLASS, PICTOR_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, g_pic.instance, NULL);
    if (!g_pic.main)
        return 0;
    ShowWindow(g_pic.main, SW_SHOW);
    return 1;
}

// Without a command line: the slide show's first picture, when it names one.
static int ChooseSlide(void) {
    DWORD size = sizeof(g_pic.path) - sizeof(wchar_t);
    memset(g_pic.path, 0, sizeof(g_pic.path));
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSlidePath, g_pic.path, &size, REG_SZ,
                             REGDATA_READ) != ERROR_SUCCESS)
        lstrcpynW(g_pic.path, Nls.GetNLS(STR_NONE), MAX_PATH);
    if (g_pic.path[0] != L'\\')
        return 0;
    g_pic.slideShow = 1;
    Nls.SetSipD(0, &g_pic.sipState);
    return 1;
}

// 1 when the command line holds anything but blanks.
static int HasText(const wchar_t *commandLine) {
    for (const wchar_t *c = commandLine; c && *c; c++)
        if (*c != L' ' && *c != L'\t')
            return 1;
    return 0;
}

// The picture of the command line (an association hands it over in quotes), else the slide
// show. A path too long for any file of the device opens nothing.
static void View(const wchar_t *commandLine) {
    if (HasText(commandLine)) {
        if (!PathFromCommandLine(commandLine, g_pic.path, MAX_PATH))
            return;
    } else if (!ChooseSlide()) {
        return;
    }
    if (!PictorLoad())
        return;
    PictorRunView();
    PictorFreePicture();
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    HWND running = FindWindowW(PICTOR_CLASS, PICTOR_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!BindNls())
        return 0;
    g_pic.instance = instance;
    g_pic.sipButtonShow = -1;
    if (Nls.InitNLS()) {
        DWORD size[2] = {0, 0};
        g_pic.bitsPixel =
            Nls.GetColorModeD(size, &g_pic.color, &g_pic.version211, &g_pic.version30);
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        Nls.MakeMarlinFontsD(NULL);
        if (ReadOptions() && CreateMainWindow())
            View(commandLine);
        if (g_pic.main)
            DestroyWindow(g_pic.main);
        Nls.CloseNLS();
    }
    ReleaseNls();
    return 0;
}
