// Snippet's start and end: the single-instance test, the phrase file's path, the main window
// with its tool bar and tooltips, and the message loop.
#include "snippet.h"
#include "phrasedisk.h"
#include "trace.h"
#include <commctrl.h>
#include <string.h>

// Starts the program, builds its windows and serves messages until the main window is destroyed.
// The order matters: wWinMain binds Nls before anything uses it, Start fills the fields of g_snip
// that the window functions read, and Run makes the main window, then the tool bar inside it, then
// the list below the bar. Button commands arrive in MainProc and go through OnCommand, which
// either changes the tap mode or calls the matching action. Destroying the window posts the quit
// message that ends the loop, after which Start and wWinMain release what they set up.
SnippetState g_snip;

// Each part ends in a NUL and the literal adds one more, so the list closes with two.
static const wchar_t kExePathList[] = L"Software\0Quillmoor\0Marlin\0szExePath\0";
// Position ties things together: entry i here, image i in kImages and text i of the tooltip string
// belong to the same button.
static const int kCommands[SNIPPET_BUTTONS] = {CMD_INSERT,     CMD_DELETE, CMD_PROPERTIES,
                                               CMD_CUT,        CMD_PASTE,  CMD_NEW_PHRASE,
                                               CMD_NEW_FOLDER, CMD_CLOSE};
static const int kImages[SNIPPET_BUTTONS] = {0, 1, 2, 3, 4, 5, 6, 7};
static TBBUTTON g_buttons[SNIPPET_BUTTONS];
static wchar_t g_tips[SNIPPET_BUTTONS][32];

static void OnCommand(HWND window, int command) {
    switch (command) {
    // These commands touch no phrase; they only choose what the next tap does. The command number
    // itself is passed on as the tap mode, so it must equal the TAP_ value that SnippetTap tests
    // for.
    case CMD_INSERT:
    case CMD_DELETE:
    case CMD_PROPERTIES:
    case CMD_CUT:
        SnippetSetTapMode(command);
        break;
    case CMD_PASTE:
        SnippetPaste();
        break;
    case CMD_NEW_PHRASE:
        SnippetNewPhrase();
        break;
    case CMD_NEW_FOLDER:
        SnippetNewFolder();
        break;
    case CMD_CLOSE:
        // Posted rather than sent, so the window is destroyed only after the tool bar's click
        // handling has returned.
        PostMessageW(window, WM_CLOSE, 0, 0);
        break;
    }
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(window, LOWORD(wp));
        return 0;
    case WM_MOUSEACTIVATE:
        // Desktop Win32 still activates a WS_EX_NOACTIVATE window on a click; the focus
        // must stay with the program that receives the phrase.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // This brings WM_DESTROY, whose quit message makes GetMessageW return 0 in Run.
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

void SnippetShow(void) {
    // SW_SHOWNA shows the window without activating it, so the focus stays where the phrase is to
    // go.
    ShowWindow(g_snip.main, SW_SHOWNA);
}

// The phrase file's path: the installation folder, or the program's own folder when the
// registry does not name one, and string 1598.
static int FindPhraseFile(void) {
    wchar_t folder[MAX_PATH] = {};
    // Counted in bytes and one character short of the buffer: 518 of 520 for a MAX_PATH of 260. As
    // the buffer starts zeroed, a stored value without a NUL still ends properly.
    DWORD size = sizeof(folder) - sizeof(wchar_t);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kExePathList, folder, &size, REG_SZ,
                             REGDATA_READ) != ERROR_SUCCESS ||
        !folder[0])
        Nls.GetOurPathD(folder, NULL);
    const wchar_t *name = Nls.GetNLS(STR_PHRASE_FILE);
    // At most 259 characters pass, which leaves one for the NUL. Nothing is put between folder and
    // name, so one of them has to bring the backslash.
    if (wcslen(folder) + wcslen(name) >= MAX_PATH)
        return 0;
    wcscpy(g_snip.path, folder);
    wcscat(g_snip.path, name);
    return 1;
}

static int MakeMainWindow(void) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = g_snip.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(SNIPPET_BACKGROUND);
    wc.lpszClassName = g_snip.className;
    if (!RegisterClassW(&wc))
        return 0;
    // Created without WS_VISIBLE, so it can be filled and placed before SnippetShow. The width is
    // provisional; Place replaces it with the tool bar's.
    g_snip.main =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE,
                        g_snip.className, SNIPPET_TITLE, WS_POPUP, 0, g_snip.top, SNIPPET_WIDTH,
                        SNIPPET_HEIGHT, NULL, NULL, g_snip.instance, NULL);
    Trace(L"Make");
    TraceNumber(g_snip.version30);
    return g_snip.main != NULL;
}

// One tooltip a button, with the texts of list string 1682.
static void AddTooltips(void) {
    g_snip.tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, TTS_ALWAYSTIP, 0, 0, 0,
                                      0, g_snip.main, NULL, g_snip.instance, NULL);
    if (!g_snip.tooltips)
        return;
    const wchar_t *item = Nls.GetNLS(STR_TOOLTIPS);
    for (int i = 0; i < SNIPPET_BUTTONS; i++) {
        lstrcpynW(g_tips[i], item, 32);
        // The texts lie one after another, each with its NUL, and an empty one closes the list.
        // The pointer doesn't move past that empty text, so buttons beyond the last text get an
        // empty tip instead of reading on.
        if (*item)
            item += wcslen(item) + 1;
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = g_snip.toolbar;
        tool.uId = (UINT_PTR)kCommands[i];
        tool.lpszText = g_tips[i];
        // The rectangle comes in the tool bar's client coordinates, which is why tool.hwnd is the
        // tool bar and not the main window.
        SendMessageW(g_snip.toolbar, TB_GETITEMRECT, i, (LPARAM)&tool.rect);
        SendMessageW(g_snip.tooltips, TTM_ADDTOOLW, 0, (LPARAM)&tool);
    }
    SendMessageW(g_snip.toolbar, TB_SETTOOLTIPS, (WPARAM)g_snip.tooltips, 0);
}

static int MakeToolBar(void) {
    g_snip.toolbar =
        Nls.MakeToolBar(g_snip.instance, SNIPPET_BUTTONS, g_buttons, kCommands, kImages,
                        g_snip.main, IDC_TOOLBAR, SNIPPET_BUTTONS, IDB_TOOLS, 16, 16);
    if (!g_snip.toolbar)
        return 0;
    ShowWindow(g_snip.toolbar, SW_SHOWNA);
    AddTooltips();
    return 1;
}

// The window is as wide as its tool bar, centred; the tool bar's edge hides under the top.
static void Place(void) {
    RECT bar;
    GetWindowRect(g_snip.toolbar, &bar);
    int w = bar.right - bar.left, h = bar.bottom - bar.top;
    // A bar 200 wide on a screen 480 wide gets its left edge at 140. The cast keeps the difference
    // signed, so a bar wider than the screen starts left of it.
    SetWindowPos(g_snip.main, NULL, ((int)g_snip.screenSize[0] - w) / 2, g_snip.top, w,
                 SNIPPET_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_snip.toolbar, NULL, 0, -3, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

static int Run(void) {
    // The tests run left to right and stop at the first failure, as each step needs the window
    // made before it.
    if (!MakeMainWindow() || !MakeToolBar() || !SnippetMakeList())
        return 0;
    SnippetFill();
    Place();
    SnippetSetTapMode(TAP_INSERT);
    SnippetShow();
    MSG msg;
    // Above 0 leaves the loop on WM_QUIT, which gives 0, and also on an error, which gives -1.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}

static int Start(HINSTANCE instance) {
    lstrcpynW(g_snip.className, Nls.GetNLS(STR_CLASS), 32);
    // MakeMainWindow registers this same name, cut to 31 characters in the same way, so a second
    // start finds the first one's window.
    HWND running = FindWindowW(g_snip.className, NULL);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    BYTE color = 0, version211 = 0;
    Nls.GetColorModeD(g_snip.screenSize, &color, &version211, &g_snip.version30);
    Nls.MakeMarlinFontsD(NULL);
    g_snip.instance = instance;
    g_snip.top = g_snip.version30 ? SNIPPET_TOP_30 : 0;
    g_snip.bufferSize = PHRASE_BUFFER_START;
    // A zeroed field would mean that item 0 is pressed.
    g_snip.pressed = -1;
    PhraseCutInit(&g_snip.cut);
    // The tool bar, tooltip and list view classes must be registered before Run creates windows of
    // them.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Without a path the file is not ensured, but the window still opens.
    if (FindPhraseFile())
        PhraseDiskEnsure(g_snip.path);
    int code = Run();
    PhraseCutFree(&g_snip.cut);
    if (g_snip.pictures)
        ImageList_Destroy(g_snip.pictures);
    return code;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (!BindNls())
        return 0;
    int code = 0;
    // CloseNLS pairs only with a successful InitNLS, while ReleaseNls pairs with BindNls and runs
    // either way.
    if (Nls.InitNLS()) {
        code = Start(instance);
        Nls.CloseNLS();
    }
    ReleaseNls();
    return code;
}
