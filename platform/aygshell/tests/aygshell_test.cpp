// The device's shell library: the input panel's state and rectangles, the change message to
// the top-level windows, and dialog initialisation.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "aygshell.h"
#include "ceplatform.h"

namespace {

// Members are initialised in declaration order, so module has to stay ahead of the two pointers
// that are looked up in it. When the library does not load, both pointers become NULL.
struct Ayg {
    HMODULE module = LoadLibraryW(L"aygshell");
    SHSipInfoProc sipInfo = module ? (SHSipInfoProc)GetProcAddress(module, "SHSipInfo") : NULL;
    SHInitDialogProc initDialog =
        module ? (SHInitDialogProc)GetProcAddress(module, "SHInitDialog") : NULL;
    // The function pointers lead into the library, so nothing may call them, or a window procedure
    // inside it, once this has run.
    ~Ayg() {
        if (module)
            FreeLibrary(module);
    }
    // The size goes in before the call because SHSipInfo refuses a record whose cbSize is not
    // exactly sizeof(SIPINFO).
    SIPINFO Get() {
        SIPINFO s = {};
        s.cbSize = sizeof(s);
        EXPECT_TRUE(sipInfo(SPI_GETSIPINFO, 0, &s, 0));
        return s;
    }
    // Starts from the current record, so cbSize is already right and only the SIPF_ON bit differs.
    // With the panel down the flags are 2 (docked); turning it on sends 3.
    BOOL Set(BOOL on) {
        SIPINFO s = Get();
        s.fdwFlags = on ? (s.fdwFlags | SIPF_ON) : (s.fdwFlags & ~SIPF_ON);
        return sipInfo(SPI_SETSIPINFO, 0, &s, 0);
    }
};

// A top-level window that counts the input-panel change messages it is sent.
int g_sipChanges = 0;
// WM_SETTINGCHANGE also announces other settings; the action in wParam singles out the input
// panel's.
LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTINGCHANGE && wp == SPI_SETSIPINFO)
        g_sipChanges++;
    return DefWindowProcW(w, msg, wp, lp);
}

HWND MakeListener() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"SipListener";
    RegisterClassW(&wc);
    // The window has no parent because the change message goes to HWND_BROADCAST, which reaches
    // top-level windows but not child windows.
    return CreateWindowExW(0, L"SipListener", L"listener", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                           NULL, NULL, wc.hInstance, NULL);
}

DWORD StoredSipOn() {
    // Neither state stores 99, so a read that leaves the variable untouched cannot pass for up (1)
    // or down (0).
    DWORD on = 99;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Sip", L"On", &on);
    return on;
}

} // namespace

TEST(AygShell, SipInfoIsExportFourAndByName) {
    Ayg a;
    ASSERT_TRUE(a.module != NULL);
    ASSERT_TRUE(a.sipInfo != NULL);
    ASSERT_TRUE(a.initDialog != NULL);
    // MAKEINTRESOURCEA puts the number 4 where the name pointer goes, and GetProcAddress then
    // looks it up as an ordinal. Both lookups must end at the same address.
    EXPECT_EQ((FARPROC)a.sipInfo, GetProcAddress(a.module, MAKEINTRESOURCEA(SHSIPINFO_ORDINAL)));
}

TEST(AygShell, SipInfoRefusesWrongSizesAndActions) {
    Ayg a;
    SIPINFO s = {};
    // Four bytes short: the size has to match exactly, for reading and for setting alike.
    s.cbSize = sizeof(s) - 4;
    EXPECT_FALSE(a.sipInfo(SPI_GETSIPINFO, 0, &s, 0));
    EXPECT_FALSE(a.sipInfo(SPI_SETSIPINFO, 0, &s, 0));
    EXPECT_FALSE(a.sipInfo(SPI_GETSIPINFO, 0, NULL, 0));
    // With the size now right, the unsupported action is the only reason left for the refusal.
    s.cbSize = sizeof(s);
    EXPECT_FALSE(a.sipInfo(SPI_GETWORKAREA, 0, &s, 0));
    // 4 + 4 + 16 + 16 + 4 + 4 bytes; the last 4 are the pvImData pointer, so the sum holds for a
    // 32-bit build.
    EXPECT_EQ(48u, sizeof(SIPINFO));
}

TEST(AygShell, PanelUpShrinksTheVisibleDesktopAndIsStored) {
    Ayg a;
    SIPINFO down = a.Get();
    EXPECT_EQ((DWORD)SIPF_DOCKED, down.fdwFlags);
    EXPECT_EQ(0, down.rcVisibleDesktop.top);
    EXPECT_EQ(240, down.rcVisibleDesktop.right);
    EXPECT_EQ(320, down.rcVisibleDesktop.bottom);
    // The panel's rectangle is reported even while the panel is down: the screen height of 320
    // less the panel's 80 puts its top at 240.
    EXPECT_EQ(240, down.rcSipRect.top);
    EXPECT_EQ(320, down.rcSipRect.bottom);

    ASSERT_TRUE(a.Set(TRUE));
    SIPINFO up = a.Get();
    EXPECT_EQ((DWORD)(SIPF_DOCKED | SIPF_ON), up.fdwFlags);
    // The raised panel cuts the desktop's bottom from 320 to the panel's top, 240.
    EXPECT_EQ(240, up.rcVisibleDesktop.bottom);
    EXPECT_EQ(1u, StoredSipOn());

    ASSERT_TRUE(a.Set(FALSE));
    EXPECT_EQ(0u, StoredSipOn());
    EXPECT_EQ(320, a.Get().rcVisibleDesktop.bottom);
}

TEST(AygShell, OnlyAChangeTellsTheTopLevelWindows) {
    Ayg a;
    HWND w = MakeListener();
    ASSERT_TRUE(w != NULL);
    // The counter is shared by the whole file, so it is cleared before the first call that counts.
    g_sipChanges = 0;
    ASSERT_TRUE(a.Set(FALSE)); // already down
    wt::Pump(50);
    EXPECT_EQ(0, g_sipChanges);
    ASSERT_TRUE(a.Set(TRUE));
    wt::Pump(50);
    EXPECT_EQ(1, g_sipChanges);
    ASSERT_TRUE(a.Set(TRUE));
    // Of the last two calls only this one changes the state; the repeated Set(TRUE) returns before
    // anything is stored or sent, which makes the total 2 and not 3.
    ASSERT_TRUE(a.Set(FALSE));
    wt::Pump(50);
    EXPECT_EQ(2, g_sipChanges);
    DestroyWindow(w);
}

TEST(AygShell, InitDialogGivesTheDoneButtonLowersThePanelAndSizes) {
    Ayg a;
    ASSERT_TRUE(CeRegisterDialogClass(GetModuleHandleW(NULL)));
    HWND dlg = CreateWindowExW(0, L"Dialog", L"Probe", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100,
                               NULL, NULL, GetModuleHandleW(NULL), NULL);
    ASSERT_TRUE(dlg != NULL);
    // The panel is raised first so that lowering it through the dialog call can be seen.
    ASSERT_TRUE(a.Set(TRUE));

    SHINITDLGINFO none = {0, dlg, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN};
    EXPECT_TRUE(a.initDialog(&none)); // flags not marked as valid: nothing happens
    EXPECT_EQ(1u, StoredSipOn());
    EXPECT_TRUE(GetPropW(dlg, AYG_DONE_BUTTON_PROP) == NULL);

    // SHInitDialog lowers the panel before it sizes the dialog, so the dialog gets the full height
    // of 320; in the opposite order it would stop at 240.
    SHINITDLGINFO info = {SHIDIM_FLAGS, dlg, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLG};
    EXPECT_TRUE(a.initDialog(&info));
    EXPECT_EQ(0u, StoredSipOn());
    EXPECT_TRUE(GetPropW(dlg, AYG_DONE_BUTTON_PROP) != NULL);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(320, r.bottom);

    // A handle that is no window is refused before any flag is acted on.
    SHINITDLGINFO gone = {SHIDIM_FLAGS, (HWND)0x1234, SHIDIF_DONEBUTTON};
    EXPECT_FALSE(a.initDialog(&gone));
    EXPECT_FALSE(a.initDialog(NULL));
    // The Done button's window procedure lies in the library, so the dialog has to be destroyed
    // before a goes out of scope and unloads it.
    DestroyWindow(dlg);
}

namespace {
int g_lastCommand;
// Records the command but does not end the dialog, so the test can still read the window's
// properties after the close command.
INT_PTR CALLBACK RecordingDlgProc(HWND, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND)
        g_lastCommand = LOWORD(wp);
    return msg == WM_INITDIALOG;
}
} // namespace

// The caption's close button is the Done button: it answers IDOK, as Done does.
TEST(AygShell, DoneButtonEndsWithOk) {
    Ayg a;
    // With the Done button, the library's procedure turns SC_CLOSE into IDOK; without it, the
    // standard dialog handling answers the close with IDCANCEL.
    struct Case {
        DWORD flags;
        int command;
    } cases[] = {{SHIDIF_DONEBUTTON, IDOK}, {SHIDIF_SIPDOWN, IDCANCEL}};
    for (const Case &c : cases) {
        // The three zero words after the header stand for no menu, the standard dialog class and
        // an empty title. The style has no DS_SETFONT, so no font data needs to follow.
        struct {
            DLGTEMPLATE head;
            WORD menu, cls, title;
        } tpl = {};
        tpl.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        tpl.head.cx = 100;
        tpl.head.cy = 60;
        HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(NULL), &tpl.head, NULL,
                                              RecordingDlgProc, 0);
        ASSERT_TRUE(dlg != NULL);
        SHINITDLGINFO info = {SHIDIM_FLAGS, dlg, c.flags};
        ASSERT_TRUE(a.initDialog(&info));
        // The mark set by the first call makes the second skip the Done button. Otherwise the
        // library's procedure would be stored as its own predecessor and would call itself without
        // end.
        ASSERT_TRUE(a.initDialog(&info)); // a second call changes nothing
        g_lastCommand = 0;
        SendMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        wt::Pump(50);
        EXPECT_EQ(c.command, g_lastCommand) << c.flags;
        // A dialog given the Done button carries its mark while it lives (a window's
        // properties go with it: nothing can be read of them once it is destroyed).
        EXPECT_EQ((c.flags & SHIDIF_DONEBUTTON) != 0, GetPropW(dlg, AYG_DONE_BUTTON_PROP) != NULL)
            << c.flags;
        DestroyWindow(dlg);
    }
}
