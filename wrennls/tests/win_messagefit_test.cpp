// The suite's message boxes on the 240 x 320 screen: long texts wrap to the screen's width and
// the box grows downward, centred, its buttons on the screen; the box still answers the
// button tapped or the key pressed, and keeps its owner disabled while it is up.
#include "winfixture.h"
#include <process.h>

namespace {

class MessageFit : public NlsTest {};

const int kScreenX = 240, kScreenY = 320;

// A message box shown on a thread of its own, optionally over an owner window of that thread;
// once it is answered the thread shows a plain platform box of the same text ("Plain").
struct BoxThread {
    int kind;
    std::wstring text;
    bool withOwner;
    bool thenPlain;
    HWND owner = NULL;
    BOOL ownerEnabledAfter = FALSE;
    int result = -1;
    HANDLE thread = NULL;

    BoxThread(int k, const std::wstring &t, bool ownerWindow = false, bool plain = false)
        : kind(k), text(t), withOwner(ownerWindow), thenPlain(plain) {
        thread = (HANDLE)_beginthreadex(NULL, 0, Run, this, 0, NULL);
    }
    static unsigned __stdcall Run(void *p) {
        BoxThread *b = (BoxThread *)p;
        if (b->withOwner)
            b->owner = CreateWindowExW(0, L"Static", L"Owner", WS_POPUP | WS_VISIBLE, 0, 0,
                                       kScreenX, kScreenY, NULL, NULL, NULL, NULL);
        b->result = Nls.ShowMessageD(b->kind, b->text.c_str(), b->owner);
        if (b->owner)
            b->ownerEnabledAfter = IsWindowEnabled(b->owner);
        if (b->thenPlain)
            MessageBoxW(NULL, b->text.c_str(), L"Plain", MB_OK);
        if (b->owner)
            DestroyWindow(b->owner);
        return 0;
    }
    bool Join(DWORD ms = 10000) {
        bool done = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
        CloseHandle(thread);
        return done;
    }
};

std::wstring Text(UINT number) {
    return Nls.GetNLS(number);
}

// The caption of each message kind the tests show.
std::wstring Caption(int kind) {
    static const struct {
        int kind;
        UINT caption;
    } kCaptions[] = {{0, 1228}, {2, 1230}, {6, 1234}, {7, 1235}, {13, 1238}};
    for (const auto &k : kCaptions)
        if (k.kind == kind)
            return Text(k.caption);
    return L"";
}

// The message text control: the static child with the longest text.
HWND TextControl(HWND box) {
    HWND best = NULL;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (wt::ClassName(c) != L"Static" || !IsWindowVisible(c))
            continue;
        if (!best || wt::WindowText(c).size() > wt::WindowText(best).size())
            best = c;
    }
    return best;
}

std::vector<HWND> Buttons(HWND box) {
    std::vector<HWND> found;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (wt::ClassName(c) == L"Button" && IsWindowVisible(c))
            found.push_back(c);
    return found;
}

bool Inside(const RECT &in, const RECT &r) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
}

RECT ClientOnScreen(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    MapWindowPoints(w, NULL, (POINT *)&r, 2);
    return r;
}

// The size the control's text needs at the control's width, and the height of one line, in
// the control's font.
SIZE NeededText(HWND control, int *lineHeight) {
    RECT client;
    GetClientRect(control, &client);
    std::wstring text = wt::WindowText(control);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    RECT r = {0, 0, client.right, 0};
    UINT flags = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT;
    if (GetWindowLongW(control, GWL_STYLE) & SS_EDITCONTROL)
        flags |= DT_EDITCONTROL;
    DrawTextW(dc, text.c_str(), -1, &r, flags);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    *lineHeight = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SIZE s = {r.right, r.bottom};
    return s;
}

// The width the box's caption needs beside the close button, in the caption font.
int CaptionNeeds(HWND box) {
    NONCLIENTMETRICSW m = {};
    m.cbSize = sizeof(m);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0);
    HFONT font = CreateFontIndirectW(&m.lfCaptionFont);
    HDC dc = GetDC(NULL);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring caption = wt::WindowText(box);
    SIZE s = {};
    GetTextExtentPoint32W(dc, caption.c_str(), (int)caption.size(), &s);
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    DeleteObject(font);
    return s.cx + GetSystemMetrics(SM_CXSIZE);
}

// The box lies on the screen, centred; its caption is whole; its buttons are visible inside it,
// under the text; the text control holds the whole text, wrapped (or, for a text taller than the
// screen, as many whole lines as fit), and nothing else lies over it.
void ExpectFits(HWND box, const std::wstring &text, bool wholeText = true) {
    RECT screen = {0, 0, kScreenX, kScreenY}, outer;
    GetWindowRect(box, &outer);
    EXPECT_TRUE(Inside(screen, outer))
        << outer.left << "," << outer.top << "," << outer.right << "," << outer.bottom;
    EXPECT_LE(abs(outer.left - (kScreenX - outer.right)), 1);
    EXPECT_LE(abs(outer.top - (kScreenY - outer.bottom)), 1);

    RECT client = ClientOnScreen(box);
    EXPECT_GE(client.right - client.left, CaptionNeeds(box));
    HWND label = TextControl(box);
    ASSERT_TRUE(label != NULL);
    EXPECT_EQ(text, wt::WindowText(label));
    RECT textRect = ClientOnScreen(label);
    int line = 0;
    SIZE needed = NeededText(label, &line);
    EXPECT_LE(needed.cx, textRect.right - textRect.left);
    int shown = textRect.bottom - textRect.top;
    if (wholeText) {
        EXPECT_LE(needed.cy, shown);
    } else {
        EXPECT_GT(needed.cy, shown);
        ASSERT_GT(line, 0);
        EXPECT_EQ(0, shown % line) << shown << " " << line;
    }
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r, common;
        GetWindowRect(c, &r);
        if (c != label && IsWindowVisible(c))
            EXPECT_FALSE(IntersectRect(&common, &r, &textRect)) << wt::ClassName(c);
    }

    std::vector<HWND> buttons = Buttons(box);
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); i++) {
        RECT b;
        GetWindowRect(buttons[i], &b);
        EXPECT_TRUE(Inside(client, b)) << i;
        EXPECT_GT(b.right - b.left, 20) << i;
        EXPECT_GE(b.top, textRect.bottom) << i;
        EXPECT_EQ(buttons[i], ChildWindowFromPointEx(box,
                                                     {(b.left + b.right) / 2 - client.left,
                                                      (b.top + b.bottom) / 2 - client.top},
                                                     CWP_SKIPINVISIBLE))
            << i;
        for (size_t j = 0; j < i; j++) {
            RECT other, common;
            GetWindowRect(buttons[j], &other);
            EXPECT_FALSE(IntersectRect(&common, &b, &other)) << i << " " << j;
        }
    }
}

} // namespace

TEST_F(MessageFit, LongAndShortTextsFitTheScreenAndAnswerTheTap) {
    ASSERT_EQ(kScreenX, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(kScreenY, GetSystemMetrics(SM_CYSCREEN));
    struct Case {
        int kind;
        UINT number; // the text's string number, or 0 for the literal
        const wchar_t *literal;
        int tap;
        int result;
    } cases[] = {
        {0, 1043, nullptr, IDOK, 1},
        {2, 1360, nullptr, IDOK, 1},
        {6, 1361, nullptr, IDOK, 1},
        {0, 0, L"Empty it?", IDOK, 1}, // the box is as wide as its caption
        {7, 0, L"Empty it?", IDNO, IDNO},
        {7, 1043, nullptr, IDYES, IDYES},
        // A word longer than a line is broken inside it.
        {2, 0,
         L"Cannot open \\My Documents\\Pictures\\"
         L"AVeryLongFileNameWithoutAnyBlanksInItAtAll0123456789.jpg.",
         IDOK, 1},
    };
    for (const Case &c : cases) {
        std::wstring text = c.number ? Text(c.number) : c.literal;
        BoxThread box(c.kind, text);
        HWND w = WaitOwnWindow(L"#32770", Caption(c.kind).c_str());
        ASSERT_TRUE(w != NULL) << c.kind << " " << c.number;
        wt::Pump(200);
        {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " text " << c.number);
            ExpectFits(w, text);
        }
        // A look at each box: "\messagefit<n>.bmp", n the case's place in the table.
        SaveScreen((L"messagefit" + std::to_wstring(&c - cases) + L".bmp").c_str());
        TapControl(w, c.tap);
        ASSERT_TRUE(box.Join()) << c.kind << " " << c.number;
        EXPECT_EQ(c.result, box.result) << c.kind << " " << c.number;
    }
}

TEST_F(MessageFit, TextTallerThanTheScreenKeepsTheButtonsOnIt) {
    std::wstring text;
    for (int i = 0; i < 5; i++)
        text += Text(1043) + L" ";
    BoxThread box(13, text);
    HWND w = WaitOwnWindow(L"#32770", Caption(13).c_str());
    ASSERT_TRUE(w != NULL);
    wt::Pump(200);
    ExpectFits(w, text, false);
    SaveScreen(L"messagetall.bmp");
    // The keyboard still works the box: Enter presses the default button, Yes.
    wt::RealKey(VK_RETURN);
    ASSERT_TRUE(box.Join());
    EXPECT_EQ(IDYES, box.result);
}

TEST_F(MessageFit, TheOwnerStaysDisabledUntilTheBoxIsAnswered) {
    BoxThread box(0, Text(1361), true);
    HWND w = WaitOwnWindow(L"#32770", Caption(0).c_str());
    ASSERT_TRUE(w != NULL);
    wt::Pump(200);
    ASSERT_TRUE(box.owner != NULL);
    EXPECT_EQ(box.owner, GetWindow(w, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(box.owner));
    ExpectFits(w, Text(1361));
    TapControl(w, IDOK);
    ASSERT_TRUE(box.Join());
    EXPECT_EQ(1, box.result);
    EXPECT_TRUE(box.ownerEnabledAfter);
}

// Only the suite's own boxes are laid out anew: a platform box shown after one is left as
// the platform makes it, wider than the screen.
TEST_F(MessageFit, APlatformBoxAfterwardsIsLeftAlone) {
    BoxThread box(0, Text(1043), false, true);
    HWND w = WaitOwnWindow(L"#32770", Caption(0).c_str());
    ASSERT_TRUE(w != NULL);
    wt::Pump(200);
    TapControl(w, IDOK);
    HWND plain = WaitOwnWindow(L"#32770", L"Plain");
    ASSERT_TRUE(plain != NULL);
    wt::Pump(200);
    RECT r;
    GetWindowRect(plain, &r);
    EXPECT_GT(r.right - r.left, kScreenX);
    PostMessageW(plain, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(box.Join());
}
