// Closing the suite's programs: each is asked to close by its window and given five seconds.
// The control-panel applets count too, since they hold the shared library and the translation
// file open like the programs do.
#include "wrenset.h"

#define CLOSE_POLLS 50
#define CLOSE_POLL_MS 100
#define CLOSE_SETTLE_MS 100

struct SuiteWindow {
    const wchar_t *cls;
    const wchar_t *title;
};

// In this order: the battery watch and the clock first, the shell before its tools.
static const SuiteWindow kSuiteWindows[] = {
    {L"MrlVoltmind", L"Wren Voltmind"},
    {L"MrlDialwatch", L"Wren Dialwatch"},
    {L"Mrl", L"Marlin"},
    {L"MrlExplorer", L"Wren Explorer"},
    {L"MrlPictor", L"Wren Pictor"},
    {L"MrlHivewright", L"Wren Hivewright"},
    {L"WBPhrase", L"Snippet"},
    {L"Dialog", L"Jobtray"},
    {L"MrlTasks", L"Wren Tasks"},
    {L"MrlTrayglyph", L"Wren Trayglyph"},
    {L"MrlUnZip", L"Wren UnZip"},
    // The applets: the themes applet's owner window (it cancels the sheet), the properties
    // sheet, the system information.
    {L"ThmProps", L"Theme Properties"},
    {L"Dialog", L"Marlin Properties"},
    {L"Dialog", L"System Information"},
};

int CloseProgramWindow(const wchar_t *cls, const wchar_t *title) {
    HWND window = FindWindowW(cls, title);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    for (int i = 0; i < CLOSE_POLLS && FindWindowW(cls, title); i++)
        Sleep(CLOSE_POLL_MS);
    Sleep(CLOSE_SETTLE_MS);
    return FindWindowW(cls, title) == NULL;
}

int CloseSuitePrograms(void) {
    int allClosed = 1;
    for (const SuiteWindow &w : kSuiteWindows)
        if (!CloseProgramWindow(w.cls, w.title))
            allClosed = 0;
    return allClosed;
}
