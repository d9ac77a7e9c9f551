// The View dialog: full screen, the picture's name as title; taps zoom, drags pan, the right
// edge sets contrast and brightness, keys pan or step, the slide show steps on its timer.
// While a picture loads only the loading dialog's Cancel is acted on.
#include "pictor.h"
#include "pictorres.h"
#include "dlginit.h"
#include "ceplatform.h"
#include <stdlib.h>

// Runs the View dialog in a message loop of its own and turns stylus, key and timer messages into
// changes of the shared g_pic. The handlers change zoom, offsets or tone and mark the cached
// rendering invalid; the next WM_PAINT renders it again. A load can dispatch messages while it
// runs, so the input handlers test g_pic.loading before they act. The loop ends once OnDestroy has
// cleared g_pic.view.
#define SIP_BUTTON L"MS_SIPBUTTON"
#define TASKBAR_CLASS L"HHTaskBar"

static void SetTitle(HWND dialog) {
    SetWindowTextW(dialog, Nls.GetFileName(g_pic.path));
}

// The client area covers the whole screen.
static void CoverScreen(HWND dialog) {
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Grows the screen rectangle by the dialog's frame, which then lies off screen: a 1-pixel
    // border turns 0..240 into -1..241.
    AdjustWindowRectEx(&r, (DWORD)GetWindowLongW(dialog, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongW(dialog, GWL_EXSTYLE));
    SetWindowPos(dialog, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

// The top-level window where the taskbar is, hidden while the view is open. A taskbar that
// is hidden already leaves nothing to hide: what lies at its place is some other program's.
static void HideTaskbar(void) {
    HWND bar = FindWindowW(TASKBAR_CLASS, NULL);
    if (!bar || !IsWindowVisible(bar))
        return;
    RECT r;
    GetWindowRect(bar, &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND at = WindowFromPoint(centre);
    // The point may hit a child window, so its root is taken; OnDestroy shows this same window
    // again.
    g_pic.taskbar = at ? GetAncestor(at, GA_ROOT) : bar;
    ShowWindow(g_pic.taskbar, SW_HIDE);
}

static void StartSlideTimer(HWND dialog) {
    SetTimer(dialog, PICTOR_TIMER_SLIDE, (UINT)g_pic.options.slidePause * 1000, NULL);
}

static INT_PTR OnInit(HWND dialog) {
    // Set first, because PictorCorrectOffsets measures this window once it is known.
    g_pic.view = dialog;
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    Nls.SetSipD(0, &g_pic.sipState);
    SetTitle(dialog);
    CoverScreen(dialog);
    HideTaskbar();
    if (g_pic.slideShow)
        StartSlideTimer(dialog);
    // The first load corrected the offsets for the main window's client area, as there was no view
    // yet; here they are made to suit the full screen.
    PictorCorrectOffsets();
    SetFocus(dialog);
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose a control.
    return FALSE;
}

// While the view is active on platform 3.0 and later, the input-panel button is hidden.
static INT_PTR OnActivate(WPARAM wp) {
    if (!g_pic.version30)
        return FALSE;
    if (LOWORD(wp) != WA_INACTIVE) {
        g_pic.sipButton = FindWindowW(SIP_BUTTON, SIP_BUTTON);
        if (g_pic.sipButton) {
            // Remembered only once: a second activation without a deactivation between would find
            // the button hidden by this very code and later restore it as hidden.
            if (g_pic.sipButtonShow < 0)
                g_pic.sipButtonShow = IsWindowVisible(g_pic.sipButton) ? SW_SHOWNA : SW_HIDE;
            ShowWindow(g_pic.sipButton, SW_HIDE);
        }
    } else if (g_pic.sipButton && g_pic.sipButtonShow >= 0) {
        ShowWindow(g_pic.sipButton, g_pic.sipButtonShow);
        g_pic.sipButtonShow = -1;
    }
    return FALSE;
}

// Closing: the tone goes back into the in-memory options, the window turns grey, the
// earlier palette returns, the timers stop and the taskbar comes back.
static void CloseView(HWND dialog) {
    g_pic.options.brightness = (int16_t)g_pic.brightness;
    g_pic.options.contrast = (int16_t)g_pic.contrast;
    HDC dc = GetDC(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    HBRUSH grey = CreateSolidBrush(PICTOR_GREY);
    FillRect(dc, &client, grey);
    DeleteObject(grey);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    RealizePalette(dc);
    ReleaseDC(dialog, dc);
    KillTimer(dialog, PICTOR_TIMER_SLIDE);
    KillTimer(dialog, PICTOR_TIMER_TAP);
    // WM_DESTROY is handled before this returns, so g_pic.view is already NULL and callers must
    // leave the dialog alone afterwards.
    DestroyWindow(dialog);
}

static void OnDestroy(void) {
    if (g_pic.taskbar)
        ShowWindow(g_pic.taskbar, SW_SHOW);
    // Skipped when the deactivation has already restored the button and reset the value to -1.
    if (g_pic.sipButton && g_pic.sipButtonShow >= 0)
        ShowWindow(g_pic.sipButton, g_pic.sipButtonShow);
    g_pic.taskbar = NULL;
    g_pic.view = NULL;
    PictorFreeCache();
}

// The previous or next picture of the folder, wrapping around.
static void Step(HWND dialog, int direction) {
    static PicNameList list;
    wchar_t pattern[MAX_PATH + 4];
    lstrcpynW(pattern, g_pic.path, MAX_PATH);
    wchar_t *name = Nls.GetFileName(pattern);
    // The current name is saved before the pattern overwrites it; PicListStep needs it to find the
    // place in the list.
    wchar_t current[MAX_PATH];
    lstrcpynW(current, name, MAX_PATH);
    // The 4 extra characters of pattern hold this even after a 259-character path with an empty
    // name: the zero lands at index 262 of 264.
    lstrcpyW(name, L"*.*");
    PicListClear(&list);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                PicListAdd(&list, found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    PicListSort(&list);
    const wchar_t *next = PicListStep(&list, current, direction);
    if (!next)
        return;
    wchar_t *pathName = Nls.GetFileName(g_pic.path);
    // The room is what remains after the folder: in "\My Documents\a.jpg" the name starts at 14,
    // which leaves 260 - 14 = 246 characters with the zero.
    lstrcpynW(pathName, next, MAX_PATH - (int)(pathName - g_pic.path));
    // Must come before the load, which overwrites g_pic.bitmap without deleting the old one.
    PictorFreePicture();
    PictorInvalidate(dialog);
    if (!PictorLoad()) {
        CloseView(dialog);
        return;
    }
    SetTitle(dialog);
    PictorInvalidate(dialog);
}

// One zoom step about a window point: the picture point under it comes to the zoom point.
static void ZoomAbout(HWND dialog, int change, POINT at) {
    // Both picture points are taken before the zoom changes, since the offsets still belong to the
    // old zoom.
    int x = PicWindowToPicture(g_pic.zoom, at.x, g_pic.offsetX);
    int y = PicWindowToPicture(g_pic.zoom, at.y, g_pic.offsetY);
    g_pic.zoom = PicClampZoom(g_pic.zoom + change);
    g_pic.offsetX = PicOffsetFor(g_pic.zoom, x, PICTOR_ZOOM_POINT_X);
    g_pic.offsetY = PicOffsetFor(g_pic.zoom, y, PICTOR_ZOOM_POINT_Y);
    PictorCorrectOffsets();
    PictorInvalidate(dialog);
}

static void Pan(HWND dialog, int windowDx, int windowDy) {
    // The offsets count picture pixels, so the window distance is converted at the current zoom; a
    // positive one shows more of the right or bottom.
    g_pic.offsetX += PicPictureLength(g_pic.zoom, windowDx);
    g_pic.offsetY += PicPictureLength(g_pic.zoom, windowDy);
    PictorCorrectOffsets();
    PictorInvalidate(dialog);
}

static int NoZoom(void) {
    return (g_pic.options.viewFlags & PICTOR_NO_ZOOM) != 0;
}

static INT_PTR OnButtonDown(HWND dialog, LPARAM lp) {
    if (g_pic.loading)
        return TRUE;
    RECT client;
    GetClientRect(dialog, &client);
    POINT at = {(short)LOWORD(lp), (short)HIWORD(lp)};
    // The corner that closes the view overlaps the tone strip and so is tested first.
    if (at.x >= client.right - PICTOR_EDGE && at.y < PICTOR_EDGE) {
        CloseView(dialog);
        return TRUE;
    }
    SetCapture(dialog);
    g_pic.captured = 1;
    g_pic.touch = at;
    g_pic.dragging = 0;
    if (at.x >= client.right - PICTOR_EDGE) {
        // The strip below the corner is halved: with a client height of 320 the border is (320 +
        // 25) / 2 = 172, contrast above it and brightness from there down.
        g_pic.strip = at.y < (client.bottom + PICTOR_EDGE) / 2 ? STRIP_CONTRAST : STRIP_BRIGHTNESS;
        g_pic.toneAtTouch = g_pic.strip == STRIP_CONTRAST ? g_pic.contrast : g_pic.brightness;
        return TRUE;
    }
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps. Each tap renews the time, so
    // a third quick tap counts as another double tap.
    g_pic.doubleTap = g_pic.touched && now - g_pic.lastTouchTime < PICTOR_DOUBLE_TAP_MS;
    g_pic.touched = 1;
    g_pic.lastTouchTime = now;
    if (g_pic.doubleTap) {
        // The first tap's zoom in is still pending: the double tap replaces it.
        KillTimer(dialog, PICTOR_TIMER_TAP);
        if (!NoZoom())
            ZoomAbout(dialog, -1, at);
    }
    return TRUE;
}

static void MoveStrip(int y) {
    // Measured from the first touch, so repeated moves do not add up. Contrast grows upwards,
    // brightness downwards: from y 100 to 80 contrast gains 20, brightness loses 20.
    int change = g_pic.strip == STRIP_CONTRAST ? g_pic.touch.y - y : y - g_pic.touch.y;
    int value = PicClampTone(g_pic.toneAtTouch + change);
    if (g_pic.strip == STRIP_CONTRAST)
        g_pic.contrast = value;
    else
        g_pic.brightness = value;
    if (g_pic.paletteMode && g_pic.hasPalette) {
        PictorApplyTone();
        PictorInvalidate(g_pic.view);
    }
}

static INT_PTR OnMouseMove(HWND dialog, LPARAM lp) {
    if (g_pic.loading || !g_pic.captured)
        return TRUE;
    // The signed casts matter because the captured stylus can report positions left of or above
    // the window, which are negative.
    POINT at = {(short)LOWORD(lp), (short)HIWORD(lp)};
    if (g_pic.strip != STRIP_NONE) {
        MoveStrip(at.y);
        return TRUE;
    }
    int dx = at.x - g_pic.touch.x, dy = at.y - g_pic.touch.y;
    // Once set, this holds until the release, even if the stylus returns to where it started.
    if (abs(dx) >= PICTOR_DRAG_START || abs(dy) >= PICTOR_DRAG_START)
        g_pic.dragging = 1;
    if (g_pic.dragging)
        PictorShowShifted(dialog, dx, dy);
    return TRUE;
}

static INT_PTR OnButtonUp(HWND dialog, LPARAM lp) {
    if (g_pic.loading || !g_pic.captured)
        return TRUE;
    g_pic.captured = 0;
    ReleaseCapture();
    POINT at = {(short)LOWORD(lp), (short)HIWORD(lp)};
    if (g_pic.strip != STRIP_NONE) {
        MoveStrip(at.y);
        g_pic.strip = STRIP_NONE;
        return TRUE;
    }
    if (g_pic.dragging) {
        g_pic.dragging = 0;
        // The picture follows the stylus, so the offset moves the other way: a drag from x 100 to
        // 130 pans by -30.
        Pan(dialog, g_pic.touch.x - at.x, g_pic.touch.y - at.y);
        return TRUE;
    }
    if (g_pic.doubleTap || NoZoom())
        return TRUE;
    g_pic.release = at;
    // The zoom in waits as long as a second tap may take, so that a double tap can still replace
    // it.
    SetTimer(dialog, PICTOR_TIMER_TAP, PICTOR_TAP_MS, NULL);
    return TRUE;
}

static INT_PTR OnTimer(HWND dialog, WPARAM id) {
    if (id == PICTOR_TIMER_TAP) {
        // Timers repeat, so this one is stopped at its first tick.
        KillTimer(dialog, PICTOR_TIMER_TAP);
        // A touch on the tone strip may have changed g_pic.touch since the release without
        // stopping this timer; a tap that no longer matches is dropped.
        if (!g_pic.loading && abs(g_pic.release.x - g_pic.touch.x) < PICTOR_DRAG_START &&
            abs(g_pic.release.y - g_pic.touch.y) < PICTOR_DRAG_START)
            ZoomAbout(dialog, +1, g_pic.touch);
    } else if (id == PICTOR_TIMER_SLIDE && !g_pic.loading) {
        Step(dialog, +1);
    }
    return TRUE;
}

static INT_PTR OnKey(HWND dialog, WPARAM key) {
    if (g_pic.loading)
        return TRUE;
    RECT client;
    GetClientRect(dialog, &client);
    int scroll = (g_pic.options.viewFlags & PICTOR_SCROLL) != 0;
    // A key pans three quarters of the window, so a quarter of the old view stays in sight: 180 of
    // 240 pixels.
    int panX = client.right * 3 / 4, panY = client.bottom * 3 / 4;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (scroll)
            Pan(dialog, 0, key == VK_UP ? -panY : panY);
        else
            Step(dialog, key == VK_UP ? -1 : +1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (scroll)
            Pan(dialog, key == VK_LEFT ? -panX : panX, 0);
        break;
    case PICTOR_ACTION_KEY:
        // The flag also decides whether later loads show the loading dialog, which a slide show
        // does without.
        g_pic.slideShow = !g_pic.slideShow;
        if (g_pic.slideShow)
            StartSlideTimer(dialog);
        else
            KillTimer(dialog, PICTOR_TIMER_SLIDE);
        break;
    default:
        CloseView(dialog);
    }
    return TRUE;
}

static INT_PTR OnCommand(HWND dialog, WPARAM wp) {
    if (!g_pic.loading && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL))
        CloseView(dialog);
    return TRUE;
}

static INT_PTR OnPaint(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    PictorPaint(dialog, dc, &ps.rcPaint);
    EndPaint(dialog, &ps);
    return TRUE;
}

static INT_PTR CALLBACK ViewProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(dialog);
    case WM_ACTIVATE:
        return OnActivate(wp);
    case WM_PAINT:
        return OnPaint(dialog);
    case WM_ERASEBKGND:
        // Nothing is erased, since the cached bitmap covers the whole window and an erase would
        // only flicker.
        return TRUE;
    case WM_LBUTTONDOWN:
    // If the window class reports double clicks, the second press arrives as this message instead
    // of a button-down, so both count as a touch.
    case WM_LBUTTONDBLCLK:
        return OnButtonDown(dialog, lp);
    case WM_MOUSEMOVE:
        return OnMouseMove(dialog, lp);
    case WM_LBUTTONUP:
        return OnButtonUp(dialog, lp);
    case WM_TIMER:
        return OnTimer(dialog, wp);
    case WM_KEYDOWN:
        return OnKey(dialog, wp);
    case WM_COMMAND:
        return OnCommand(dialog, wp);
    case WM_CLOSE:
        if (g_pic.loading)
            g_pic.cancel = 1; // the failed load then closes the view
        else
            CloseView(dialog);
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    }
    return FALSE;
}

int PictorRunView(void) {
    HWND dialog = CreateDialogW(g_pic.instance, MAKEINTRESOURCEW(IDD_VIEW), NULL, ViewProc);
    if (!dialog)
        return 0;
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    MSG msg;
    // WM_QUIT or an error also ends the loop, with the view still open; it is then destroyed below
    // so that OnDestroy restores the taskbar.
    while (g_pic.view && GetMessageW(&msg, NULL, 0, 0) > 0) {
        // The dialog hands its focus to its hidden text control: the keys are the view's.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && IsChild(g_pic.view, msg.hwnd))
            msg.hwnd = g_pic.view;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (g_pic.view)
        DestroyWindow(g_pic.view);
    return 1;
}
