// Dialog helpers on a device: the suite fonts and the font each dialog child gets, message
// boxes answered with real taps, help, the input panel and the small control helpers.
#include "winfixture.h"
#include "dlginit.h"
#include "ceplatform.h"
#include <process.h>
#include <commctrl.h>

namespace {

// These tests call the library's dialog helpers and check the result on real windows: fonts,
// texts, styles, positions and selections. Most build a dialog without controls, add the children
// they need and destroy it at the end. Font tests store settings in the registry first, since
// MakeMarlinFontsD builds the fonts from them and SetDlgChildFonts then hands those out. A message
// box blocks its caller, so it runs on a second thread while the test finds the window and taps a
// button. Help and input panel calls are checked through values the device keeps in the registry.
class Dialogs : public NlsTest {};

const wchar_t kFontsKey[] = L"Software\\Quillmoor\\Fonts\\";
// The fonts key names of usages 4 to 16.
const wchar_t *const kFontKeys[13] = {L"ExpLFnt",  L"ExpTFnt",  L"DeskFnt", L"TaskFnt", L"TitleFnt",
                                      L"ListFnt",  L"ComboFnt", L"EditFnt", L"PushFnt", L"CheckFnt",
                                      L"RadioFnt", L"GroupFnt", L"TextFnt"};

// The usage must lie between 4 and 16, as it indexes the key names less 4: usage 9 takes entry 5,
// ListFnt. The defaults describe a plain upright font of weight 400.
void StoreFont(int usage, const wchar_t *face, DWORD height, DWORD italic = 0, DWORD weight = 400,
               DWORD charSet = 0) {
    std::wstring key = std::wstring(kFontsKey) + kFontKeys[usage - 4];
    wt::RegWriteString(HKEY_CURRENT_USER, key, L"Nm", face);
    wt::RegWriteDword(HKEY_CURRENT_USER, key, L"Ht", height);
    wt::RegWriteDword(HKEY_CURRENT_USER, key, L"It", italic);
    wt::RegWriteDword(HKEY_CURRENT_USER, key, L"Wt", weight);
    wt::RegWriteDword(HKEY_CURRENT_USER, key, L"Cs", charSet);
}

HFONT FontOf(HWND w) {
    return (HFONT)SendMessageW(w, WM_GETFONT, 0, 0);
}

// A control of a class the font choice does not know, which keeps the font it is sent.
LRESULT CALLBACK ProbeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // DefWindowProc does not keep a font, so the handle is held in a window property. Without a
    // WM_SETFONT the property is missing and WM_GETFONT answers NULL, which is how a test sees
    // that no font was sent.
    if (msg == WM_SETFONT) {
        SetPropW(w, L"font", (HANDLE)wp);
        return 0;
    }
    if (msg == WM_GETFONT)
        return (LRESULT)GetPropW(w, L"font");
    return DefWindowProcW(w, msg, wp, lp);
}

void RegisterProbe() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"FontProbe";
    RegisterClassW(&wc);
}

// The font the dialog itself was last sent.
HFONT g_dialogFont;
// Returning FALSE leaves each message to the dialog's default handling. The recorded font is
// shared by the dialogs that use this procedure and is not reset between them.
INT_PTR CALLBACK EmptyDlgProc(HWND, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_SETFONT)
        g_dialogFont = (HFONT)wp;
    return FALSE;
}

// A real dialog from a template without controls; the tests add the children.
HWND MakeDialog() {
    // The three zero words must follow the template header directly: they mean no menu, the
    // standard dialog class and an empty title. The zeroed header also gives no controls and the
    // position 0, 0.
    struct {
        DLGTEMPLATE head;
        WORD menu, cls, title;
    } tpl = {};
    tpl.head.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    tpl.head.cx = 150;
    tpl.head.cy = 180;
    return CreateDialogIndirectParamW(GetModuleHandleW(NULL), &tpl.head, NULL, EmptyDlgProc, 0);
}

// ShowMessageD on a thread of its own, answered by the test's taps.
struct MessageOnThread {
    int kind;
    const wchar_t *text;
    int result = -1;
    HANDLE thread = NULL;
    // Static because _beginthreadex takes a plain function; the object itself arrives as the
    // argument.
    static unsigned __stdcall Run(void *p) {
        MessageOnThread *m = (MessageOnThread *)p;
        m->result = Nls.ShowMessageD(m->kind, m->text, NULL);
        return 0;
    }
    // The thread starts inside the constructor, after kind, text and result have been set. Only
    // the text's pointer is kept, so both the text and this object must outlive the thread, and
    // result is to be read after a successful Join.
    MessageOnThread(int k, const wchar_t *t) : kind(k), text(t) {
        thread = (HANDLE)_beginthreadex(NULL, 0, Run, this, 0, NULL);
    }
    // Returns false if the box is still open after the given time. The handle is closed either
    // way, so Join can be called only once, and closing it does not stop the thread.
    bool Join(DWORD ms = 10000) {
        bool done = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
        CloseHandle(thread);
        return done;
    }
};

DWORD HelpRequests() {
    DWORD n = 0;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"Requests", &n);
    return n;
}

} // namespace

TEST_F(Dialogs, UsagesWithEqualSettingsShareOneFont) {
    // The array index is the usage less 4, so usages 9 and 10 are fonts[5] and fonts[6]. Usages 11
    // to 15 each differ from usage 9 in one setting and must get another font.
    StoreFont(9, L"Tahoma", 13);
    StoreFont(10, L"TAHOMA", 13);    // the face in another case: shared
    StoreFont(11, L"Tahoma", 15);    // another height
    StoreFont(12, L"Tahoma", 13, 1); // italic
    StoreFont(13, L"Tahoma", 13, 0, 700);
    StoreFont(14, L"Tahoma", 13, 0, 400, 2); // another character set
    StoreFont(15, L"Courier New", 13);
    HFONT fonts[13] = {};
    ASSERT_EQ(1, Nls.MakeMarlinFontsD(fonts));
    EXPECT_EQ(fonts[5], fonts[6]);
    for (int i : {7, 8, 9, 10, 11})
        EXPECT_NE(fonts[5], fonts[i]) << "usage " << i + 4;
    EXPECT_EQ(fonts[5], fonts[12]); // usage 16 by default: Tahoma 13
    EXPECT_EQ(fonts[0], fonts[4]);  // usages 4 and 8 by default: Tahoma 14
    EXPECT_NE(fonts[0], fonts[3]);  // usage 7 by default: Tahoma 16 bold

    LOGFONTW lf;
    ASSERT_EQ((int)sizeof(lf), GetObjectW(fonts[3], sizeof(lf), &lf));
    EXPECT_STREQ(L"Tahoma", lf.lfFaceName);
    EXPECT_EQ(16, lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    // This is usage 14, stored with character set 2. The stored value still keeps it from sharing
    // usage 9's font, although the font made from it asks for the default set.
    ASSERT_EQ((int)sizeof(lf), GetObjectW(fonts[10], sizeof(lf), &lf));
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet); // the stored character set is not asked for
    // A NULL array is accepted and the call still answers 1.
    EXPECT_EQ(1, Nls.MakeMarlinFontsD(NULL));
}

TEST_F(Dialogs, MakeFontDescFillsOnlyItsFields) {
    LOGFONTW lf;
    // The pattern makes an unwritten byte show up: fields without a parameter, such as the width,
    // must come back as 0 and not 0x5A.
    memset(&lf, 0x5A, sizeof(lf));
    ASSERT_EQ(1, Nls.MakeFontDesc(&lf, L"Courier New", -12, 700, 1));
    EXPECT_EQ(-12, lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_STREQ(L"Courier New", lf.lfFaceName);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfEscapement);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfQuality);
    // The name has 11 characters and its NUL at index 11, so a zero at 12 shows that the buffer is
    // cleared beyond the terminator.
    EXPECT_EQ(0, lf.lfFaceName[12]);
}

TEST_F(Dialogs, ChildrenGetTheFontOfTheirClass) {
    // The heights run from 14 to 26, so no two usages share a font and a wrong choice cannot pass
    // by having an equal handle.
    for (int usage = 4; usage <= 16; usage++)
        StoreFont(usage, L"Tahoma", 10 + usage); // thirteen different fonts
    HFONT fonts[13];
    ASSERT_EQ(1, Nls.MakeMarlinFontsD(fonts));
    RegisterProbe();
    HWND dialog = MakeDialog();
    ASSERT_TRUE(dialog != NULL);
    // The order of the rows matters: a child whose class or button type decides nothing takes the
    // choice made for the child before it. The same probe class therefore expects no font at the
    // start and the text font at the end. A plain radio button expects the group box's usage 15,
    // while the automatic one expects 14.
    struct Child {
        const wchar_t *cls;
        DWORD style;
        int usage; // 0: no font sent
    } children[] = {
        {L"FontProbe", 0, 0}, // first, of a class with no font of its own
        {L"BUTTON", BS_PUSHBUTTON, 12},
        {L"Button", BS_DEFPUSHBUTTON, 12},
        {L"BUTTON", BS_CHECKBOX, 13},
        {L"BUTTON", BS_AUTOCHECKBOX, 13},
        {L"BUTTON", BS_RADIOBUTTON, 15},
        {L"BUTTON", BS_GROUPBOX, 15},
        {L"BUTTON", BS_AUTORADIOBUTTON, 14},
        {L"BUTTON", BS_OWNERDRAW, 14}, // a higher type keeps the choice before it
        {L"COMBOBOX", CBS_DROPDOWNLIST, 10},
        {L"EDIT", 0, 11},
        {L"LISTBOX", 0, 9},
        {L"SysListView32", 0, 9},
        {L"STATIC", 0, 16},
        {L"FontProbe", 0, 16}, // after a text: the text font
    };
    std::vector<HWND> made;
    // Identifiers count up from 100 in table order, which makes made[1] control 101.
    for (const Child &c : children)
        made.push_back(CreateWindowExW(0, c.cls, L"x", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 50,
                                       20, dialog, (HMENU)(INT_PTR)(100 + made.size()), NULL,
                                       NULL));
    // The identifier is also a string number, so the walk is expected to replace the text
    // "template" with string 1017.
    HWND translated = CreateWindowExW(0, L"STATIC", L"template", WS_CHILD, 0, 0, 50, 20, dialog,
                                      (HMENU)1017, NULL, NULL);
    // The walk goes in creation order.
    ASSERT_EQ(made[0], GetWindow(dialog, GW_CHILD));

    ASSERT_EQ(1, Nls.SetDlgChildFonts(dialog));
    // The dialog itself is sent the font of usage 8, seen through its dialog procedure.
    EXPECT_EQ(fonts[8 - 4], g_dialogFont);
    for (size_t i = 0; i < made.size(); i++) {
        const Child &c = children[i];
        HFONT expected = c.usage ? fonts[c.usage - 4] : NULL;
        EXPECT_EQ(expected, FontOf(made[i])) << i << " " << c.cls << " style " << c.style;
    }
    EXPECT_EQ(std::wstring(Nls.GetNLS(1017)), wt::WindowText(translated));
    EXPECT_EQ(L"x", wt::WindowText(made[1])); // identifier 101 names no string
    DestroyWindow(dialog);
}

TEST_F(Dialogs, FaceListHoldsTheDeviceFaces) {
    FontFaceList list = {};
    ASSERT_EQ(1, Nls.LoadFontNamesD(&list));
    ASSERT_TRUE(list.faces != NULL);
    EXPECT_GT(list.count, 0u);
    EXPECT_LE(list.count, 16u);
    EXPECT_EQ(0u, list.reserved1);
    EXPECT_EQ(0u, list.reserved2);
    bool tahoma = false;
    for (DWORD i = 0; i < list.count; i++) {
        // An entry is 32 characters long: a flag of 0 or 1, then the face name of at most 30
        // characters and its NUL.
        const WCHAR *entry = list.faces + i * 32;
        EXPECT_LE(entry[0], 1) << i;
        EXPECT_LE(wcslen(entry + 1), 30u) << i;
        if (wcscmp(entry + 1, L"Tahoma") == 0)
            tahoma = entry[0] == 1;
    }
    // A list with all 16 places taken may have filled up before Tahoma was reached, so its absence
    // counts only in a shorter list.
    if (list.count < 16)
        EXPECT_TRUE(tahoma);
    FontFaceList second = {};
    ASSERT_EQ(1, Nls.LoadFontNamesD(&second));
    EXPECT_NE(list.faces, second.faces); // the first table stays valid
    // 16 entries of 32 two-byte characters are 1024 bytes, so the unused places are compared as
    // well.
    EXPECT_EQ(0, memcmp(list.faces, second.faces, 1024));
    EXPECT_EQ(1, Nls.LoadFontNamesD(NULL));
}

// The expected results are the button identifiers themselves: IDOK is 1, IDYES 6 and IDNO 7. A row
// whose tap is IDOK also stands for a box with that single button, the others for a Yes and No
// pair.
TEST_F(Dialogs, MessageKindsChooseCaptionAndButtons) {
    struct Case {
        int kind;
        const wchar_t *caption;
        int tap; // the button pressed
        int result;
    } cases[] = {
        {0, L"I Don't Think So!", IDOK, 1},
        {2, L"I'm Sorry.", IDOK, 1},
        {5, L"     About Marlin     ", IDOK, 1},
        {12, L"FYI", IDOK, 1},
        {7, L"Are You Sure?", IDYES, 6},
        {7, L"Are You Sure?", IDNO, 7},
        {8, L"Restart Marlin?", IDNO, 7},
        {10, L"Confirm Close Desktop", IDYES, 6},
        {13, L"Migrate?", IDYES, 6},
        {14, L"Nuke Marlin? (!)", IDNO, 7},
    };
    bool shot = false;
    for (const Case &c : cases) {
        std::wstring caption = c.caption;
        MessageOnThread box(c.kind, L"Message text");
        // #32770 is the system's class for dialogs, message boxes included, so the caption is what
        // tells the boxes apart.
        HWND w = WaitOwnWindow(L"#32770", caption.c_str());
        ASSERT_TRUE(w != NULL) << c.kind;
        bool yesNo = c.tap != IDOK;
        EXPECT_EQ(yesNo, GetDlgItem(w, IDYES) != NULL) << c.kind;
        EXPECT_EQ(yesNo, GetDlgItem(w, IDNO) != NULL) << c.kind;
        EXPECT_EQ(!yesNo, GetDlgItem(w, IDOK) != NULL) << c.kind;
        HWND icon = GetDlgItem(w, 0x0440);
        // Passes when the control is missing or holds no icon; either way the box shows none.
        EXPECT_TRUE(!icon || !SendMessageW(icon, STM_GETICON, 0, 0)) << c.kind;
        Sleep(300);
        if (!shot) {
            SaveScreen(L"message.bmp");
            shot = true;
        }
        TapControl(w, c.tap);
        ASSERT_TRUE(box.Join()) << c.kind;
        EXPECT_EQ(c.result, box.result) << c.kind;
    }
}

TEST_F(Dialogs, UnknownMessageKindsShowNothing) {
    // Called on the test's own thread, so a box that did appear would block here with nothing to
    // answer it.
    for (int kind : {3, 15, -1, 1000})
        EXPECT_EQ(1, Nls.ShowMessageD(kind, L"never shown", NULL)) << kind;
}

TEST_F(Dialogs, HelpStartsTheViewerOnThePage) {
    struct Case {
        int topic; // -1: HelpGannetD with the page itself
        const wchar_t *page;
        const wchar_t *request;
    } cases[] = {
        {-1, L"Marlin08.htp", L"Marlin.htm#Marlin08.htp"},
        {-1, L"Marlin.htc", L"Marlin.htm#Marlin.htc"},
        {20, nullptr, L"Marlin.htm#Marlin70.htp"},
        {300, nullptr, L"Marlin.htm#Marlin94.htp"},
        {0, nullptr, L"Marlin.htm#Marlin50.htp"},
    };
    // Counts the requests made so far, on the condition that the device's own counter starts at 0.
    // From a higher value the wait below would end at once and could read an earlier request.
    DWORD asked = 0;
    for (const Case &c : cases) {
        if (c.topic < 0)
            EXPECT_EQ(1, Nls.HelpGannetD(c.page, NULL));
        else
            EXPECT_EQ(1, Nls.ContextHelpD(NULL, c.topic));
        asked++;
        DWORD start = GetTickCount();
        // The request arrives some time after the call, so the loop waits up to 10 seconds for the
        // counter. Running out of time is not an error here; it shows in the comparison of the
        // request.
        while (HelpRequests() < asked && GetTickCount() - start < 10000)
            wt::Pump(50);
        std::wstring request;
        wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"LastRequest",
                          &request);
        EXPECT_EQ(c.request, request);
    }
    HWND viewer = wt::WaitForWindow(L"PegHelp", L"Help");
    ASSERT_TRUE(viewer != NULL);
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    wt::WaitWindowGone(viewer);
}

// A "Dialog" of the class that puts itself at the top left of the screen as it opens.
INT_PTR CALLBACK TopLeftDlgProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG)
        SetWindowPos(dialog, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return FALSE;
}

HWND MakeClassDialog() {
    // The class has to exist before a template can name it.
    CeRegisterDialogClass(GetModuleHandleW(NULL));
    // The class name lies inside the template, and the title word must follow its NUL at once.
    // Seven characters hold "Dialog" and the NUL exactly, so another name needs another array
    // size.
    struct {
        DLGTEMPLATE head;
        WORD menu;
        wchar_t cls[7];
        WORD title;
    } tpl = {};
    tpl.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    tpl.head.cx = 150;
    tpl.head.cy = 100;
    lstrcpyW(tpl.cls, L"Dialog");
    return CreateDialogIndirectParamW(GetModuleHandleW(NULL), &tpl.head, NULL, TopLeftDlgProc, 0);
}

// With the platform's task bar across the top, every dialog opens below it: one the suite
// initialises, one of the class "Dialog" that moves itself to the top left, and the help
// viewer; and a dialog of the class is kept there when it is moved.
TEST_F(Dialogs, DialogsOpenBelowThePlatformsTaskBar) {
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND barWindow = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_TRUE(barWindow != NULL);
    RECT barRect;
    GetWindowRect(barWindow, &barRect);
    // With a bar that ends at 0, the comparisons below could not tell a moved dialog from one left
    // at the top.
    ASSERT_GT(barRect.bottom, 0);
    auto top = [](HWND w) {
        RECT r = {};
        GetWindowRect(w, &r);
        return r.top;
    };
    HWND suite = MakeDialog();
    ASSERT_TRUE(suite != NULL);
    // The dialog starts at the top although the bar is running, so the move checked next comes
    // from InitSuiteDialog.
    EXPECT_EQ(0, top(suite));
    InitSuiteDialog(suite, DLGINIT_SUITE_FLAGS);
    EXPECT_EQ(barRect.bottom, top(suite));
    HWND own = MakeClassDialog();
    ASSERT_TRUE(own != NULL);
    EXPECT_EQ(barRect.bottom, top(own));
    // Asks for the top left again after opening; the dialog must still end up below the bar.
    SetWindowPos(own, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(barRect.bottom, top(own));
    SaveScreen(L"dialogs_below_taskbar.bmp");
    DestroyWindow(suite);
    DestroyWindow(own);

    // A message taller than the screen: the box takes the room below the bar, no more.
    std::wstring tall;
    for (int i = 0; i < 60; i++)
        tall += L"A line of the message. ";
    MessageOnThread message(0, tall.c_str());
    HWND box = WaitOwnWindow(L"#32770", L"I Don't Think So!");
    ASSERT_TRUE(box != NULL);
    EXPECT_GE(top(box), barRect.bottom);
    SaveScreen(L"message_below_taskbar.bmp");
    TapControl(box, IDOK);
    ASSERT_TRUE(message.Join());

    EXPECT_EQ(1, Nls.HelpGannetD(L"Marlin.htc", NULL));
    HWND viewer = wt::WaitForWindow(L"PegHelp", L"Help");
    ASSERT_TRUE(viewer != NULL);
    EXPECT_EQ(barRect.bottom, top(viewer));
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    wt::WaitWindowGone(viewer);
    bar.Kill();
}

TEST_F(Dialogs, ContextHelpButtonAndStyles) {
    HWND dialog = MakeDialog();
    ASSERT_EQ(1, Nls.SetContextHelp(dialog));
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | WS_BORDER, 0, 0, 5, 5,
                                 dialog, (HMENU)5, NULL, NULL);
    // The mask says which bits may change and the last argument gives their new values. The border
    // is in the mask only and is cleared, WS_VISIBLE is in both and is set, WS_TABSTOP is in the
    // value only and is ignored, and WS_CHILD is in neither and stays.
    ASSERT_EQ(1, Nls.SetWindStyle(child, SS_TYPEMASK | WS_BORDER | WS_VISIBLE,
                                  SS_CENTER | WS_VISIBLE | WS_TABSTOP));
    DWORD style = (DWORD)GetWindowLongW(child, GWL_STYLE);
    EXPECT_EQ((DWORD)SS_CENTER, style & SS_TYPEMASK);
    EXPECT_FALSE(style & WS_BORDER);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & WS_TABSTOP); // outside the mask
    EXPECT_TRUE(style & WS_CHILD);

    RECT to = {10, 20, 110, 70};
    ASSERT_EQ(1, Nls.RectToWind(child, &to, 1));
    RECT got;
    GetWindowRect(child, &got);
    // The target rectangle is in the dialog's client coordinates but GetWindowRect answers in
    // screen ones; the count of 2 converts both corners.
    MapWindowPoints(NULL, dialog, (POINT *)&got, 2);
    EXPECT_EQ(to.left, got.left);
    EXPECT_EQ(to.top, got.top);
    EXPECT_EQ(to.right, got.right);
    EXPECT_EQ(to.bottom, got.bottom);
    DestroyWindow(dialog);
}

TEST_F(Dialogs, SelectAllTextSelectsOneLineWithoutItsBreak) {
    HWND dialog = MakeDialog();
    HWND edit = CreateWindowExW(0, L"EDIT", L"one\r\ntwo\r\nlast", WS_CHILD | ES_MULTILINE, 0, 0,
                                200, 100, dialog, (HMENU)7, NULL, NULL);
    struct Case {
        int line, start, end, result;
    } cases[] = {{0, 0, 3, 1}, {1, 5, 8, 1}, {2, 10, 14, 1}, {5, 10, 14, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.result, Nls.SelectAllText(edit, c.line)) << c.line;
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ((DWORD)c.start, start) << c.line;
        EXPECT_EQ((DWORD)c.end, end) << c.line;
    }
    DestroyWindow(dialog);
}

TEST_F(Dialogs, InitComboFillsFromAListString) {
    HWND dialog = MakeDialog();
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                                 dialog, (HMENU)8, NULL, NULL);
    // An entry already present, so the count of 3 below shows that the box is emptied before it is
    // filled.
    SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)L"old");
    // Items end with a NUL and an empty item ends the list; the literal's own terminator supplies
    // that last one.
    ASSERT_EQ(1, Nls.InitCombo(dialog, 8, L"Tap\0Dbl\0Up\0"));
    ASSERT_EQ(3, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const wchar_t *expected[] = {L"Tap", L"Dbl", L"Up"};
    for (int i = 0; i < 3; i++) {
        wchar_t item[16] = L"";
        SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)item);
        EXPECT_STREQ(expected[i], item);
    }
    // A list that begins with its empty item clears the box and adds nothing.
    ASSERT_EQ(1, Nls.InitCombo(dialog, 8, L"\0"));
    EXPECT_EQ(0, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    DestroyWindow(dialog);
}

namespace {
WNDPROC g_editProc;
int g_seen;
// Counts WM_APP and passes every message on through g_editProc, which must therefore hold the
// edit's old procedure while this one is installed.
LRESULT CALLBACK CountingEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP)
        g_seen++;
    return CallWindowProcW(g_editProc, w, msg, wp, lp);
}
} // namespace

TEST_F(Dialogs, SubClassAndBack) {
    HWND dialog = MakeDialog();
    HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, dialog, (HMENU)9, NULL, NULL);
    WNDPROC original = (WNDPROC)GetWindowLongPtrW(edit, GWLP_WNDPROC);
    ASSERT_EQ(1, Nls.SubClass(dialog, 9, &g_editProc, CountingEditProc));
    EXPECT_EQ(original, g_editProc);
    SendMessageW(edit, WM_APP, 0, 0);
    EXPECT_EQ(1, g_seen);
    // Setting and reading the text shows that messages still reach the edit's own procedure.
    SetWindowTextW(edit, L"still an edit");
    EXPECT_EQ(L"still an edit", wt::WindowText(edit));
    ASSERT_EQ(1, Nls.UnSubClass(dialog, 9, g_editProc));
    SendMessageW(edit, WM_APP, 0, 0);
    // The count stays at 1 because the second WM_APP no longer passes through the counting
    // procedure.
    EXPECT_EQ(1, g_seen);
    // A marker value: control 99 does not exist, so the call must answer 0 and leave the caller's
    // pointer alone.
    WNDPROC untouched = (WNDPROC)0x1234;
    EXPECT_EQ(0, Nls.SubClass(dialog, 99, &untouched, CountingEditProc));
    EXPECT_EQ((WNDPROC)0x1234, untouched);
    DestroyWindow(dialog);
}

TEST_F(Dialogs, SetSipRaisesAndLowersThePanel) {
    auto stored = [] {
        // A start value that is neither 0 nor 1, so a failed read cannot pass for a panel state.
        DWORD on = 99;
        wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Sip", L"On", &on);
        return on;
    };
    // Raising the panel leaves the caller's variable at 5, while lowering it writes 0 there. NULL
    // is accepted in its place.
    DWORD state = 5;
    ASSERT_EQ(1, Nls.SetSipD(1, &state));
    EXPECT_EQ(1u, stored());
    EXPECT_EQ(5u, state);
    ASSERT_EQ(1, Nls.SetSipD(0, &state));
    EXPECT_EQ(0u, stored());
    EXPECT_EQ(0u, state);
    ASSERT_EQ(1, Nls.SetSipD(1, NULL));
    EXPECT_EQ(1u, stored());
}

TEST_F(Dialogs, ToolBarRecordsAndToolBar) {
    const int commands[3] = {1100, 1101, 1102};
    const int images[3] = {2, 0, 1};
    // One record more than is asked for, all preset to 0x77, so that a write past the third shows
    // in the fourth.
    TBBUTTON buttons[4];
    memset(buttons, 0x77, sizeof(buttons));
    // TBBUTTON takes 20 bytes in a 32-bit build and more in a 64-bit one, so this holds the test
    // to the 32-bit layout.
    ASSERT_EQ(20u, sizeof(TBBUTTON));
    ASSERT_EQ(1, Nls.InitToolBarStruct(3, buttons, commands, images));
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(images[i], buttons[i].iBitmap);
        EXPECT_EQ(commands[i], buttons[i].idCommand);
        EXPECT_EQ(TBSTATE_ENABLED, buttons[i].fsState);
        EXPECT_EQ(TBSTYLE_BUTTON, buttons[i].fsStyle);
        EXPECT_EQ(0u, buttons[i].dwData);
        EXPECT_EQ(0, buttons[i].iString);
    }
    EXPECT_EQ(0x77, ((BYTE *)&buttons[3])[0]); // only count records are touched

    HWND parent = MakeDialog();
    // The button pictures come from the common controls' own standard bitmap, so the test needs no
    // resource. 42 becomes the bar's control identifier.
    HWND bar = Nls.MakeToolBar(HINST_COMMCTRL, 3, buttons, commands, images, parent, 42, 15,
                               IDB_STD_SMALL_COLOR, 16, 16);
    ASSERT_TRUE(bar != NULL);
    EXPECT_EQ(L"ToolbarWindow32", wt::ClassName(bar));
    EXPECT_EQ(parent, GetParent(bar));
    EXPECT_EQ(42, GetDlgCtrlID(bar));
    EXPECT_EQ(3, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    TBBUTTON got;
    ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, 1, (LPARAM)&got));
    EXPECT_EQ(1101, got.idCommand);
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & WS_CHILD);
    // Destroying the parent destroys the tool bar with it.
    DestroyWindow(parent);
}
