// UnZip's start and end: the single-instance test, the binding of the shared library, the
// frame window "Wren UnZip", the archive from the command line and the Zip Extract dialog
// run over the frame.
#include "unzip.h"
#include "cmdline.h"
#include "nametext.h"
#include "unzipscan.h"
#include <commctrl.h>

// Holds the UnzipState that the rest of the program shares and runs the process from start to
// exit. wWinMain binds the string library, creates the frame, copies the archive path into g_unzip
// and binds the zip library; RunArchive then opens the archive and blocks in the modal dialog. Its
// result decides whether the message loop ends at once or keeps the frame open until it is closed.
UnzipState g_unzip;

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_CREATE:
        ShowWindow(window, SW_SHOW);
        return 0;
    case WM_CLOSE:
        if (g_unzip.busy) // an extraction is never ended under itself: it stops, then closes
            UnzipRequestClose();
        else
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

static int CreateFrame(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = g_unzip.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = UNZIP_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_unzip.frame = CreateWindowW(UNZIP_CLASS, UNZIP_TITLE, WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, g_unzip.instance, NULL);
    return g_unzip.frame != NULL;
}

static void RunMessageLoop(void) {
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; testing for more than 0 ends the loop
    // on both.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Reports an archive that cannot be opened (the program then ends).
static void ReportUnopened(void) {
    wchar_t text[UNZIP_PATH_CHARS + 64];
    FillNameText(Nls.GetNLS(STR_CANT_PROCESS), Nls.GetFileName(g_unzip.archivePath), text,
                 UNZIP_PATH_CHARS + 64);
    Nls.ShowMessageD(MSG_KIND_REFUSED, text, g_unzip.frame);
}

// Opens the archive and runs the dialog over it. 0 when the archive could not be opened.
static int RunArchive(void) {
    // Fills the refused list before the dialog exists, because UnzipEntryAllowed looks up each
    // entry path in it.
    UnzipScanStoredNames(g_unzip.archivePath, &g_unzip.refused);
    g_unzip.archive = Zip.ZipCreate(g_unzip.archivePath, GENERIC_READ, 0, NULL, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
    if (g_unzip.archive == INVALID_HANDLE_VALUE || !g_unzip.archive) {
        g_unzip.archive = NULL;
        return 0;
    }
    // Folder and depth move together: "\" goes with depth 0, and the dialog shows a Parent row
    // only when depth is not 0.
    lstrcpyW(g_unzip.folder, L"\\");
    g_unzip.depth = 0;
    g_unzip.helpTopic = HELP_UNZIP_MAIN;
    // Returns only after EndMain has ended the dialog, so the archive handle and the listing are
    // released after their last use there.
    DialogBoxW(g_unzip.instance, MAKEINTRESOURCEW(IDD_UNZIP_MAIN), g_unzip.frame, UnzipMainProc);
    Zip.ZipCloseHandle(g_unzip.archive);
    g_unzip.archive = NULL;
    UnzipFreeListing(&g_unzip.listing);
    UnzipRefuseFree(&g_unzip.refused);
    return 1;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    HWND running = FindWindowW(UNZIP_CLASS, UNZIP_TITLE);
    if (running) {
        SetForegroundWindow(GetLastActivePopup(running));
        return 0;
    }
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    if (!BindNls())
        return 0;
    Nls.InitNLS();
    g_unzip.instance = instance;
    DWORD size;
    BYTE color, version211, version30;
    Nls.GetColorModeD(&size, &color, &version211, &version30);
    if (CreateFrame()) {
        Nls.SetSipD(0, &g_unzip.sipState);
        // Whatever becomes of the archive, the program ends after it: no empty frame stays
        // for a later start to bring forward.
        if (PathFromCommandLine(commandLine, g_unzip.archivePath, UNZIP_PATH_CHARS)) {
            if (BindZip(g_unzip.frame) && !RunArchive())
                ReportUnopened();
            DestroyWindow(g_unzip.frame);
            RunMessageLoop();
        }
    }
    ReleaseZip();
    Nls.CloseNLS();
    ReleaseNls();
    return 0;
}
