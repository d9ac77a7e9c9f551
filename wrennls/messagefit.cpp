// Message boxes that fit the small screen. The platform's message box is laid out for a wide
// screen; on the handheld a box never grows wider than the screen: its text is wrapped to the
// screen's width, the box grows downward and sits in the middle of the visible desktop (below
// the platform's task bar, above the input panel). A thread
// hook, installed only while MessageBoxW runs, catches the box as it is created; once the box
// has laid itself out (WM_INITDIALOG, which on this platform also places the buttons after
// the box was first activated) it is laid out anew, before it is drawn. Everything else
// (owner, modality, keys, result) stays MessageBoxW's own.
#include "messagefit.h"
#include "ceplatform.h"

// Room left between the box and the edges of the work area.
static const int kMessageScreenMargin = 2;
// Room around the text, the icon and the row of buttons inside the box.
static const int kMessageMargin = 8;
// Room between two buttons of the row.
static const int kMessageButtonGap = 8;
// The most buttons a box is laid out with; further ones keep their place.
static const int kMessageMaxButtons = 8;
// The longest caption measured.
static const int kMessageCaptionChars = 128;
// The longest class name compared.
static const int kMessageClassChars = 32;

// The children of a message box that the layout moves.
struct MessageParts {
    HWND text;
    HWND icon;      // null when the box shows no icon
    HWND emptyIcon; // an icon control without an icon, which would lie over the text
    HWND buttons[kMessageMaxButtons];
    int buttonCount;
};

// One call of FittedMessageBox on this thread; the innermost call is in the thread's slot.
struct FitCall {
    HHOOK hook;
    HWND box;         // the call's box, once it was created
    WNDPROC original; // the box's own window procedure while the call watches it
    FitCall *outer;
};

static volatile LONG g_fitSlot = (LONG)TLS_OUT_OF_INDEXES;

static DWORD FitSlot(void) {
    if (g_fitSlot == (LONG)TLS_OUT_OF_INDEXES) {
        DWORD slot = TlsAlloc();
        if (slot != TLS_OUT_OF_INDEXES &&
            InterlockedCompareExchange(&g_fitSlot, (LONG)slot, (LONG)TLS_OUT_OF_INDEXES) !=
                (LONG)TLS_OUT_OF_INDEXES)
            TlsFree(slot); // another thread was first
    }
    return (DWORD)g_fitSlot;
}

static int ClassIs(HWND window, const WCHAR *name) {
    WCHAR cls[kMessageClassChars + 1];
    if (!GetClassNameW(window, cls, kMessageClassChars + 1))
        return 0;
    return lstrcmpiW(cls, name) == 0;
}

static int HasStyle(HWND window, LONG bits) {
    return (GetWindowLongW(window, GWL_STYLE) & bits) == bits;
}

static SIZE WindowSize(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

static void AddButton(MessageParts *parts, HWND button) {
    if (parts->buttonCount >= kMessageMaxButtons)
        return;
    // The row keeps the buttons' order from left to right.
    RECT r;
    GetWindowRect(button, &r);
    int at = parts->buttonCount++;
    while (at > 0) {
        RECT before;
        GetWindowRect(parts->buttons[at - 1], &before);
        if (before.left <= r.left)
            break;
        parts->buttons[at] = parts->buttons[at - 1];
        at--;
    }
    parts->buttons[at] = button;
}

static void AddStatic(MessageParts *parts, HWND control) {
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        if (SendMessageW(control, STM_GETICON, 0, 0))
            parts->icon = control;
        else
            parts->emptyIcon = control;
        return;
    }
    // The message is the longest text of the box.
    if (!parts->text || GetWindowTextLengthW(control) > GetWindowTextLengthW(parts->text))
        parts->text = control;
}

// The visible text, icon and buttons of the box; 0 when it has no text control.
static int CollectParts(HWND box, MessageParts *parts) {
    ZeroMemory(parts, sizeof(*parts));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!HasStyle(child, WS_VISIBLE))
            continue;
        if (ClassIs(child, L"Static"))
            AddStatic(parts, child);
        else if (ClassIs(child, L"Button"))
            AddButton(parts, child);
    }
    return parts->text != NULL;
}

// The DrawText flags the static control draws its text with.
static UINT TextFlags(HWND text) {
    UINT flags = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    if (HasStyle(text, SS_NOPREFIX))
        flags |= DT_NOPREFIX;
    if (HasStyle(text, SS_EDITCONTROL))
        flags |= DT_EDITCONTROL;
    return flags;
}

// The size of the control's text wrapped to width pixels, and the height of one of its lines,
// in the control's font.
static SIZE MeasureText(HWND text, int width, int *lineHeight) {
    SIZE size = {0, 0};
    *lineHeight = 1;
    int length = GetWindowTextLengthW(text);
    WCHAR *buffer = (WCHAR *)HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(WCHAR));
    HDC dc = GetDC(text);
    if (buffer && dc) {
        GetWindowTextW(text, buffer, length + 1);
        HFONT font = (HFONT)SendMessageW(text, WM_GETFONT, 0, 0);
        HGDIOBJ old = font ? SelectObject(dc, font) : NULL;
        RECT r = {0, 0, width, 0};
        DrawTextW(dc, buffer, -1, &r, TextFlags(text) | DT_CALCRECT);
        size.cx = r.right - r.left;
        size.cy = r.bottom - r.top;
        TEXTMETRICW tm;
        if (GetTextMetricsW(dc, &tm) && tm.tmHeight > 0)
            *lineHeight = tm.tmHeight;
        if (old)
            SelectObject(dc, old);
    }
    if (dc)
        ReleaseDC(text, dc);
    if (buffer)
        HeapFree(GetProcessHeap(), 0, buffer);
    return size;
}

// The client width that shows the whole caption beside the close button.
static int CaptionWidth(HWND box) {
    WCHAR caption[kMessageCaptionChars + 1];
    int length = GetWindowTextW(box, caption, kMessageCaptionChars + 1);
    NONCLIENTMETRICSW metrics;
    metrics.cbSize = sizeof(metrics);
    if (length <= 0 ||
        !SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return 0;
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(NULL);
    SIZE size = {0, 0};
    if (font && dc) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32W(dc, caption, length, &size);
        SelectObject(dc, old);
    }
    if (dc)
        ReleaseDC(NULL, dc);
    if (font)
        DeleteObject(font);
    return size.cx + GetSystemMetrics(SM_CXSIZE) + 2 * kMessageMargin;
}

// The room a box may take: the visible desktop, below the platform's task bar and above the
// input panel, so that its caption and buttons can be tapped.
static RECT WorkArea(void) {
    RECT work;
    CeVisibleDesktop(&work);
    return work;
}

static void Place(HWND window, int x, int y, int cx, int cy) {
    SetWindowPos(window, NULL, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

static int Larger(int a, int b) {
    return a > b ? a : b;
}

// The widths of the buttons and the width and height of their row: the buttons keep their
// sizes unless the row is wider than room, when they share it equally.
static int ButtonRow(const MessageParts *parts, int room, int *widths, int *height) {
    int row = 0;
    *height = 0;
    for (int i = 0; i < parts->buttonCount; i++) {
        SIZE b = WindowSize(parts->buttons[i]);
        widths[i] = b.cx;
        row += b.cx + (i ? kMessageButtonGap : 0);
        *height = Larger(*height, b.cy);
    }
    if (!parts->buttonCount || row <= room)
        return row;
    int each =
        Larger((room - (parts->buttonCount - 1) * kMessageButtonGap) / parts->buttonCount, 1);
    for (int i = 0; i < parts->buttonCount; i++)
        widths[i] = each;
    return each * parts->buttonCount + (parts->buttonCount - 1) * kMessageButtonGap;
}

int FitMessageBox(HWND box) {
    MessageParts parts;
    if (!CollectParts(box, &parts))
        return 0;
    RECT work = WorkArea();
    RECT outer, inner;
    GetWindowRect(box, &outer);
    GetClientRect(box, &inner);
    int frameX = (outer.right - outer.left) - inner.right;
    int frameY = (outer.bottom - outer.top) - inner.bottom;
    int maxClientX = (work.right - work.left) - 2 * kMessageScreenMargin - frameX;
    int maxClientY = (work.bottom - work.top) - 2 * kMessageScreenMargin - frameY;

    // The text wraps at the width that is left beside the icon.
    SIZE icon = {0, 0};
    if (parts.icon)
        icon = WindowSize(parts.icon);
    int textLeft = kMessageMargin + (parts.icon ? icon.cx + kMessageMargin : 0);
    int textRoom = Larger(maxClientX - textLeft - kMessageMargin, 1);
    SIZE textEdge = WindowSize(parts.text);
    RECT textClient;
    GetClientRect(parts.text, &textClient);
    textEdge.cx -= textClient.right; // a bordered control's borders
    textEdge.cy -= textClient.bottom;
    textRoom = Larger(textRoom - textEdge.cx, 1);
    int lineHeight;
    SIZE text = MeasureText(parts.text, textRoom, &lineHeight);
    if (text.cx > textRoom) {
        // A word longer than a line is broken inside, as an edit control breaks it.
        SetWindowLongW(parts.text, GWL_STYLE,
                       GetWindowLongW(parts.text, GWL_STYLE) | SS_EDITCONTROL);
        text = MeasureText(parts.text, textRoom, &lineHeight);
        if (text.cx > textRoom)
            text.cx = textRoom;
    }

    int widths[kMessageMaxButtons], buttonY;
    int row = ButtonRow(&parts, maxClientX - 2 * kMessageMargin, widths, &buttonY);

    int clientX =
        Larger(textLeft + text.cx + textEdge.cx + kMessageMargin, row + 2 * kMessageMargin);
    clientX = Larger(clientX, CaptionWidth(box));
    if (clientX > maxClientX)
        clientX = Larger(maxClientX, 1);
    int textY = text.cy + textEdge.cy;
    int contentY = Larger(textY, icon.cy);
    int below = kMessageMargin + (parts.buttonCount ? buttonY + kMessageMargin : 0);
    // A text taller than the screen is cut after its last whole line that fits, so that the
    // buttons stay on the screen.
    if (kMessageMargin + contentY + below > maxClientY) {
        contentY = Larger(maxClientY - kMessageMargin - below, 0);
        if (textY > contentY)
            textY = textEdge.cy + (contentY - textEdge.cy) / lineHeight * lineHeight;
        if (textY < 0)
            textY = 0;
        if (icon.cy > contentY)
            icon.cy = contentY;
    }
    int clientY = kMessageMargin + contentY + below;

    // Beside a taller icon the text is centred on it; otherwise it starts at the top.
    int textTop = kMessageMargin + (icon.cy > textY ? (contentY - textY) / 2 : 0);
    Place(parts.text, textLeft, textTop, text.cx + textEdge.cx, textY);
    if (parts.emptyIcon)
        Place(parts.emptyIcon, 0, 0, 0, 0);
    if (parts.icon)
        Place(parts.icon, kMessageMargin, kMessageMargin + (contentY - icon.cy) / 2, icon.cx,
              icon.cy);
    int x = (clientX - row) / 2, y = kMessageMargin + contentY + kMessageMargin;
    for (int i = 0; i < parts.buttonCount; i++) {
        Place(parts.buttons[i], x, y, widths[i], buttonY);
        x += widths[i] + kMessageButtonGap;
    }
    int boxX = clientX + frameX, boxY = clientY + frameY;
    Place(box, work.left + ((work.right - work.left) - boxX) / 2,
          work.top + ((work.bottom - work.top) - boxY) / 2, boxX, boxY);
    InvalidateRect(box, NULL, TRUE);
    return 1;
}

static FitCall *CurrentCall(void) {
    return (FitCall *)TlsGetValue((DWORD)g_fitSlot);
}

// The box's procedure until it has been initialised: the box lays itself out, then it is
// fitted, and its own procedure is put back.
static LRESULT CALLBACK FitBoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
    FitCall *call = CurrentCall();
    if (!call || call->box != box || !call->original)
        return DefDlgProcW(box, msg, wp, lp); // not reached: the call put its procedure back
    WNDPROC original = call->original;
    if (msg != WM_INITDIALOG && msg != WM_NCDESTROY)
        return CallWindowProcW(original, box, msg, wp, lp);
    call->original = NULL;
    SetWindowLongPtrW(box, GWLP_WNDPROC, (LONG_PTR)original);
    LRESULT result = CallWindowProcW(original, box, msg, wp, lp);
    if (msg == WM_INITDIALOG)
        FitMessageBox(box);
    return result;
}

// The box of the innermost call is the first dialog created on this thread during it.
static LRESULT CALLBACK FitHookProc(int code, WPARAM wp, LPARAM lp) {
    FitCall *call = CurrentCall();
    if (code == HCBT_CREATEWND && call && !call->box && ClassIs((HWND)wp, L"#32770")) {
        call->box = (HWND)wp;
        call->original = (WNDPROC)SetWindowLongPtrW(call->box, GWLP_WNDPROC, (LONG_PTR)FitBoxProc);
    }
    return CallNextHookEx(call ? call->hook : NULL, code, wp, lp);
}

int FittedMessageBox(HWND owner, const WCHAR *text, const WCHAR *caption, UINT type) {
    DWORD slot = FitSlot();
    FitCall call = {NULL, NULL, NULL, NULL};
    if (slot != TLS_OUT_OF_INDEXES) {
        call.outer = (FitCall *)TlsGetValue(slot);
        call.hook = SetWindowsHookExW(WH_CBT, FitHookProc, NULL, GetCurrentThreadId());
        if (call.hook)
            TlsSetValue(slot, &call);
    }
    // Without a hook the box is shown as the platform lays it out.
    int pressed = MessageBoxW(owner, text, caption, type);
    if (call.hook) {
        UnhookWindowsHookEx(call.hook);
        TlsSetValue(slot, call.outer);
    }
    return pressed;
}
