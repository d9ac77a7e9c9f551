// The "WrenMap" tool control: paints its bitmap, turns taps on its hot spots into WM_COMMAND
// messages to its parent, shows a tooltip per spot, draws buttons held down as told, and
// plays the frame strips of slide animations.
#include "wrenctrl.h"
#include <commctrl.h>

// The control keeps one MapState per window, created in WM_CREATE, fetched by the window procedure
// for later messages and freed in WM_DESTROY. Handlers change that state and invalidate the
// window; drawing is left to WM_PAINT, which shows either the current strip frame or the bitmap
// with its pressed spots. A tap runs from button down, which notes the spot and captures the
// mouse, to button up, which sends the command if the same spot is hit. InitWrenControls has to
// register the class before such a window can be created.
static_assert(sizeof(WrenMapSpot) == 80, "a hot spot is 80 bytes");
// Both sizes hold only where pointers and handles take 4 bytes, so a 64-bit build stops here.
static_assert(sizeof(WrenMapAnimation) == 132, "an animation is 33 words");

static const UINT_PTR kFrameTimer = 1;
// The repaint interval, separate from msPerFrame: the frame comes from the clock, so a late tick
// skips frames and does not slow the slide.
static const UINT kFrameMs = 40;
static const DWORD kAnimationHandle = 0x5EED;

struct MapSpot {
    RECT rect;
    DWORD command;
    BOOL pressed;
    BOOL active;
    wchar_t tip[WRENMAP_TIP_CHARS];
};

struct MapState {
    // Borrowed: the control does not delete it, and WMM_SETIMAGE hands the earlier one back to the
    // caller.
    HBITMAP bitmap;
    int spotCount;
    MapSpot spots[WRENMAP_MAX_SPOTS];
    int held; // spot under a stylus that went down on it, or -1
    HWND tooltip;
    BOOL animating;
    // A copy of the caller's record, but its strip is still the caller's bitmap and must live
    // until WMM_ANIMSTOP.
    WrenMapAnimation anim;
};

static HINSTANCE gInstance;

static MapState *State(HWND w) {
    return (MapState *)GetWindowLongPtrW(w, 0);
}

// Where spots overlap, the lowest index wins. PtInRect leaves out the right and bottom edges: a
// spot from 10 to 20 takes x 10 to 19.
static int SpotAt(MapState *s, int x, int y) {
    POINT p = {x, y};
    for (int i = 0; i < s->spotCount; i++)
        if (s->spots[i].active && PtInRect(&s->spots[i].rect, p))
            return i;
    return -1;
}

static void InvalidateSpot(HWND w, MapState *s, int i) {
    if (i >= 0 && i < s->spotCount)
        InvalidateRect(w, &s->spots[i].rect, FALSE);
}

// The frame of the running animation for this moment, clamped to the strip.
static int CurrentFrame(const WrenMapAnimation *a) {
    DWORD per = a->msPerFrame ? a->msPerFrame : 100;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. At 40 ms per frame, 90 ms gives frame 2.
    DWORD frame = (GetTickCount() - a->startTick) / per;
    if (a->frameCount == 0)
        return 0;
    if (frame >= a->frameCount)
        frame = a->frameCount - 1;
    return (int)frame;
}

static void PaintAnimation(HDC dc, MapState *s) {
    const WrenMapAnimation *a = &s->anim;
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, a->strip);
    // With firstY 0 and stepY 48, frame 3 is read at y 144; a negative stepY walks up the strip.
    int y = a->firstY + CurrentFrame(a) * a->stepY;
    int dw = a->destWidth ? a->destWidth : a->frameWidth;
    int dh = a->destHeight ? a->destHeight : a->frameHeight;
    StretchBlt(dc, 0, 0, dw, dh, src, 0, y, a->frameWidth, a->frameHeight, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}

static void PaintBitmap(HWND w, HDC dc, MapState *s) {
    RECT client;
    GetClientRect(w, &client);
    if (!s->bitmap) {
        FillRect(dc, &client, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        return;
    }
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, s->bitmap);
    BITMAP bm;
    GetObjectW(s->bitmap, sizeof(bm), &bm);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    if (client.right > bm.bmWidth) {
        RECT rest = {bm.bmWidth, 0, client.right, client.bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
    // A held button: its picture shifted by one pixel inside a sunken edge.
    for (int i = 0; i < s->spotCount; i++) {
        MapSpot *p = &s->spots[i];
        if (!p->active || !(p->pressed || i == s->held))
            continue;
        RECT r = p->rect;
        // A spot from 10 to 42 copies 31 by 31 pixels from (10,10) to (11,11), ending exactly at
        // its own edge. The source is the untouched bitmap, so repeated paints do not shift the
        // picture further.
        BitBlt(dc, r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1, src, r.left,
               r.top, SRCCOPY);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    SelectObject(src, old);
    DeleteDC(src);
}

static void OnPaint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    MapState *s = State(w);
    if (s->animating && s->anim.strip)
        PaintAnimation(dc, s);
    else
        PaintBitmap(w, dc, s);
    EndPaint(w, &ps);
}

static void RemoveTips(HWND w, MapState *s) {
    if (!s->tooltip)
        return;
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = w;
    // Goes through every possible id, not spotCount: OnSetSpots has already stored the new count,
    // and a shorter list would leave old tips behind.
    for (UINT i = 0; i < WRENMAP_MAX_SPOTS; i++) {
        ti.uId = i;
        SendMessageW(s->tooltip, TTM_DELTOOLW, 0, (LPARAM)&ti);
    }
}

static void AddTips(HWND w, MapState *s) {
    if (!s->tooltip)
        return;
    RemoveTips(w, s);
    TOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = w;
    for (int i = 0; i < s->spotCount; i++) {
        if (!s->spots[i].active || !s->spots[i].tip[0])
            continue;
        // The tooltip watches the window's mouse messages itself, so the window procedure relays
        // none.
        ti.uFlags = TTF_SUBCLASS;
        ti.uId = (UINT)i;
        ti.rect = s->spots[i].rect;
        ti.lpszText = s->spots[i].tip;
        SendMessageW(s->tooltip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
    }
}

static LRESULT OnSetSpots(HWND w, MapState *s, WPARAM count, const WrenMapSpot *spots) {
    // A null array clears the spots; a count of 20 is cut to 16, and the answer is still 1.
    if (!spots)
        count = 0;
    if (count > WRENMAP_MAX_SPOTS)
        count = WRENMAP_MAX_SPOTS;
    s->spotCount = (int)count;
    for (int i = 0; i < s->spotCount; i++) {
        MapSpot *p = &s->spots[i];
        SetRect(&p->rect, spots[i].left, spots[i].top, spots[i].right, spots[i].bottom);
        p->command = spots[i].command;
        p->active = spots[i].active != 0;
        p->pressed = FALSE;
        p->tip[0] = 0;
        if (spots[i].tip)
            lstrcpynW(p->tip, spots[i].tip, WRENMAP_TIP_CHARS);
    }
    // The index belonged to the old list. A tap in progress is dropped, since OnStylusUp then
    // sends nothing.
    s->held = -1;
    AddTips(w, s);
    InvalidateRect(w, NULL, FALSE);
    return 1;
}

static LRESULT OnSetSpotState(HWND w, MapState *s, WPARAM index, const WrenMapSpot *state) {
    if (!state || (int)index < 0 || (int)index >= s->spotCount)
        return 0;
    if (state->stateValid)
        s->spots[index].pressed = state->pressed != 0;
    // During an animation the new state is only stored; the repaint in OnAnimStop brings it to the
    // screen.
    if (state->redraw && !s->animating)
        InvalidateSpot(w, s, (int)index);
    return 1;
}

static LRESULT OnAnimStart(HWND w, MapState *s, WPARAM handle, const WrenMapAnimation *a) {
    if (handle != kAnimationHandle || !a || !a->strip)
        return 0;
    s->anim = *a;
    s->animating = TRUE;
    // Starting again while a slide runs replaces the record and resets this same timer.
    SetTimer(w, kFrameTimer, kFrameMs, NULL);
    InvalidateRect(w, NULL, FALSE);
    return 1;
}

static LRESULT OnAnimStop(HWND w, MapState *s) {
    KillTimer(w, kFrameTimer);
    s->animating = FALSE;
    s->anim.strip = NULL;
    InvalidateRect(w, NULL, FALSE);
    return 1;
}

static void OnFrameTimer(HWND w, MapState *s) {
    // KillTimer does not take back a WM_TIMER already queued, so a tick can still arrive after the
    // stop.
    if (!s->animating) {
        KillTimer(w, kFrameTimer);
        return;
    }
    InvalidateRect(w, NULL, FALSE);
    // With 8 frames the timer ends once frame 7 is due; the invalidation above comes first so that
    // this frame is still painted.
    if ((DWORD)CurrentFrame(&s->anim) + 1 >= s->anim.frameCount)
        KillTimer(w, kFrameTimer); // the last frame stays until the stop
}

static void OnStylusDown(HWND w, MapState *s, int x, int y) {
    s->held = SpotAt(s, x, y);
    if (s->held >= 0) {
        // Capture brings the button-up here even when the stylus leaves the window.
        SetCapture(w);
        InvalidateSpot(w, s, s->held);
    }
}

static void OnStylusUp(HWND w, MapState *s, int x, int y) {
    int held = s->held;
    if (held < 0)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; its handler then finds
    // nothing held.
    s->held = -1;
    ReleaseCapture();
    InvalidateSpot(w, s, held);
    // Sliding off the button before lifting cancels the tap.
    if (SpotAt(s, x, y) != held)
        return;
    // What the button opens (a menu, a dialog) is not covered by the button's tooltip: the
    // tips are away while the command runs, so that no pending tip can show.
    RemoveTips(w, s);
    // Only the low 16 bits of the command reach the parent. The call returns when the parent has
    // finished, and the parent may have destroyed this window or set new spots meanwhile.
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(s->spots[held].command, 0), (LPARAM)w);
    // After a destroy, s is freed memory; it is compared here as a pointer and used only if the
    // window still holds it.
    if (IsWindow(w) && State(w) == s)
        AddTips(w, s);
}

static LRESULT OnCreate(HWND w) {
    MapState *s = (MapState *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(MapState));
    // Answering -1 makes the window's creation fail, so no control lives without its state.
    if (!s)
        return -1;
    s->held = -1;
    SetWindowLongPtrW(w, 0, (LONG_PTR)s);
    s->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, WS_POPUP | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w,
                                 NULL, gInstance, NULL);
    return 0;
}

static void OnDestroy(HWND w, MapState *s) {
    KillTimer(w, kFrameTimer);
    if (s->tooltip)
        DestroyWindow(s->tooltip);
    // Cleared before the memory goes, so that messages after WM_DESTROY find no state and get
    // default handling.
    SetWindowLongPtrW(w, 0, 0);
    HeapFree(GetProcessHeap(), 0, s);
}

static LRESULT CALLBACK WrenMapProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE)
        return OnCreate(w);
    MapState *s = State(w);
    // Messages also arrive before WM_CREATE, when the extra bytes are still zero.
    if (!s)
        return DefWindowProcW(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT:
        OnPaint(w);
        return 0;
    // Claiming the background erased avoids a flicker before each repaint.
    case WM_ERASEBKGND:
        return 1;
    case WMM_SETIMAGE: {
        HBITMAP old = s->bitmap;
        // Any type other than IMAGE_BITMAP leaves the control without a bitmap, painted grey.
        s->bitmap = wp == IMAGE_BITMAP ? (HBITMAP)lp : NULL;
        InvalidateRect(w, NULL, FALSE);
        return (LRESULT)old;
    }
    case STM_GETIMAGE:
        return (LRESULT)s->bitmap;
    case WMM_SETSPOTS:
        return OnSetSpots(w, s, wp, (const WrenMapSpot *)lp);
    case WMM_SETSPOTSTATE:
        return OnSetSpotState(w, s, wp, (const WrenMapSpot *)lp);
    case WMM_ANIMPREPARE:
        return kAnimationHandle;
    case WMM_ANIMSTART:
        return OnAnimStart(w, s, wp, (const WrenMapAnimation *)lp);
    case WMM_ANIMSTOP:
        return OnAnimStop(w, s);
    case WM_TIMER:
        if (wp == kFrameTimer)
            OnFrameTimer(w, s);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts keep the sign: under capture a point left of or above the window has negative
        // coordinates.
        OnStylusDown(w, s, (short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_LBUTTONUP:
        OnStylusUp(w, s, (short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_CAPTURECHANGED:
        // Capture lost to another window cancels the tap and draws the button released.
        if (s->held >= 0 && (HWND)lp != w) {
            InvalidateSpot(w, s, s->held);
            s->held = -1;
        }
        return 0;
    case WM_DESTROY:
        OnDestroy(w, s);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

BOOL WINAPI InitWrenControls(HINSTANCE instance, DWORD flags) {
    if (flags & 1) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    WNDCLASSW wc = {};
    // A repeated call succeeds here, where registering the same class again would fail.
    if (GetClassInfoW(instance, WRENMAP_CLASS, &wc))
        return TRUE;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WrenMapProc;
    // Room for the MapState pointer at offset 0, which State reads.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = WRENMAP_CLASS;
    return RegisterClassW(&wc) != 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        gInstance = instance;
    return TRUE;
}
