// The tool control's slide animation: eleven 240 x 25 frames of the buttons appearing by one
// of four effects, played by the control, ended by timer 2017.
#include "deskstate.h"
#include "deskparts.h"
#include "wrenctrl.h"
#include <stdlib.h>

// Draws the button bar as a vertical strip of frames and hands it to the tool control, stepping
// down the strip to show the bar and up it to hide it. StartSlideIn relies on ToolShown already
// giving the new state, builds the strip and puts frame 0 into the tool bitmap. EndSlideIn copies
// the last frame, the whole bar, back and applies the tap mode held meanwhile. Between the two,
// g.sliding is set and g.slideStrip must stay alive.
#define SLIDE_FRAMES 11
#define SLIDE_W 240
#define SLIDE_H 25
#define SLIDE_CELLS 10
#define SLIDE_CELL_LEFT 5
#define SLIDE_CELL_W 23
#define SLIDE_MS_PER_FRAME 100
#define SLIDE_EFFECTS 4

// One width for each built frame 0 to 9, growing by 4 pixels at first and by 1 at the end; the
// full 23 comes with the last frame.
static const int kUnfoldWidths[10] = {0, 4, 7, 10, 13, 16, 18, 20, 21, 22};

// One button cell of the tool bitmap drawn into frame s by effect e.
static void DrawCell(HDC frame, int top, HDC tool, int c, int s, int e) {
    int cellX = SLIDE_CELL_LEFT + SLIDE_CELL_W * c;
    switch (e) {
    case 0: { // drop in
        // The button's bottom h rows land at the frame's top, so it seems to slide down: s = 5
        // gives h = 12, read from row 13.
        int h = SLIDE_H * s / 10;
        if (h > 0)
            BitBlt(frame, cellX, top, SLIDE_CELL_W, h, tool, cellX, SLIDE_H - h, SRCCOPY);
        break;
    }
    case 1: { // zoom
        // The offsets shrink as the size grows, which keeps the button centred: cell 0 at s = 5 is
        // 11 x 12 pixels at x = 11, y = 6 of its frame.
        int w = SLIDE_CELL_W * s / 10, h = SLIDE_H * s / 10;
        if (w > 0 && h > 0)
            StretchBlt(frame, SLIDE_CELL_W * c + 16 - 11 * s / 10, top + 12 - 12 * s / 10, w, h,
                       tool, cellX, 0, SLIDE_CELL_W, SLIDE_H, SRCCOPY);
        break;
    }
    case 2: // one by one
        if (c < s)
            BitBlt(frame, cellX, top, SLIDE_CELL_W, SLIDE_H, tool, cellX, 0, SRCCOPY);
        break;
    case 3: { // unfold
        int w = kUnfoldWidths[s];
        if (w > 0)
            StretchBlt(frame, SLIDE_CELL_W * c + 16 - w / 2, top, w, SLIDE_H, tool, cellX, 0,
                       SLIDE_CELL_W, SLIDE_H, SRCCOPY);
        break;
    }
    }
}

// The frame background: black while the tool control is to be shown, else what lies
// under the tool control in the source window.
static void FrameBackground(HDC strip, int top, HDC source, POINT at) {
    if (ToolShown())
        PatBlt(strip, 0, top, SLIDE_W, SLIDE_H, BLACKNESS);
    else
        BitBlt(strip, 0, top, SLIDE_W, SLIDE_H, source, at.x, at.y, SRCCOPY);
}

static HBITMAP BuildStrip(int fromList) {
    HWND sourceWindow = fromList ? g.list : g.main;
    HDC screen = GetDC(sourceWindow);
    HDC strip = CreateCompatibleDC(screen);
    HDC tool = CreateCompatibleDC(screen);
    // Made from the window's DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome strip.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, SLIDE_W, SLIDE_H * SLIDE_FRAMES);
    if (!bitmap || !strip || !tool) {
        if (bitmap)
            DeleteObject(bitmap);
        DeleteDC(strip);
        DeleteDC(tool);
        ReleaseDC(sourceWindow, screen);
        return NULL;
    }
    g.handles.bitmaps++;
    HGDIOBJ oldStrip = SelectObject(strip, bitmap);
    HGDIOBJ oldTool = SelectObject(tool, g.toolBitmap);
    RECT r;
    GetWindowRect(g.tool, &r);
    POINT at = {r.left, r.top};
    ScreenToClient(sourceWindow, &at);
    int e = (int)(SLIDE_EFFECTS * (long long)rand() / 32767);
    for (int s = 0; s < SLIDE_FRAMES - 1; s++) {
        FrameBackground(strip, s * SLIDE_H, screen, at);
        for (int c = 0; c < SLIDE_CELLS; c++)
            DrawCell(strip, s * SLIDE_H, tool, c, s, e);
    }
    BitBlt(strip, 0, (SLIDE_FRAMES - 1) * SLIDE_H, SLIDE_W, SLIDE_H, tool, 0, 0, SRCCOPY);
    SelectObject(tool, oldTool);
    SelectObject(strip, oldStrip);
    DeleteDC(tool);
    DeleteDC(strip);
    ReleaseDC(sourceWindow, screen);
    return bitmap;
}

// Copies one frame of the strip into the tool bitmap.
static void FrameToToolBitmap(int frame) {
    HDC screen = GetDC(g.main);
    HDC strip = CreateCompatibleDC(screen), tool = CreateCompatibleDC(screen);
    HGDIOBJ a = SelectObject(strip, g.slideStrip), b = SelectObject(tool, g.toolBitmap);
    BitBlt(tool, 0, 0, SLIDE_W, SLIDE_H, strip, 0, frame * SLIDE_H, SRCCOPY);
    SelectObject(strip, a);
    SelectObject(tool, b);
    DeleteDC(strip);
    DeleteDC(tool);
    ReleaseDC(g.main, screen);
}

void StartSlideIn(int fromList) {
    if (!g.tool || !g.toolBitmap)
        return;
    // A running slide has left frame 0 in the tool bitmap; ending it first restores the whole bar,
    // which BuildStrip reads.
    if (g.sliding)
        EndSlideIn();
    ReleaseTapButtons();
    ShowWindow(g.tool, SW_SHOWNA);
    g.slideStrip = BuildStrip(fromList);
    if (!g.slideStrip)
        return;
    g.sliding = 1;
    g.heldTapMode = g.tapMode;
    // Must follow BuildStrip, as it overwrites the bar with frame 0, which is background alone
    // under each effect.
    FrameToToolBitmap(0);
    if (fromList) {
        LayoutDesktop();
        InvalidateRect(g.list, NULL, TRUE);
    }
    g.slideHandle = SendMessageW(g.tool, WMM_ANIMPREPARE, 0, 0);
    if (g.slideHandle) {
        WrenMapAnimation a = {};
        int hidden = !ToolShown();
        a.strip = g.slideStrip;
        // Hiding plays the same strip backwards, from y = 250 in steps of -25 to 0.
        a.firstY = hidden ? SLIDE_H * (SLIDE_FRAMES - 1) : 0;
        a.frameWidth = SLIDE_W;
        a.frameHeight = SLIDE_H;
        a.stepY = hidden ? -SLIDE_H : SLIDE_H;
        a.destWidth = SLIDE_W;
        a.destHeight = SLIDE_H;
        a.msPerFrame = SLIDE_MS_PER_FRAME;
        a.frameCount = SLIDE_FRAMES;
        a.reserved18[0] = a.reserved18[1] = 5000;
        a.startTick = GetTickCount();
        a.flags = 1;
        SendMessageW(g.tool, WMM_ANIMSTART, g.slideHandle, (LPARAM)&a);
    }
    // Set even without an animation handle, so that the slide still gets its end. Eleven frames of
    // 100 ms take 1100 ms, inside the timer's 1200.
    SetTimer(g.main, TIMER_SLIDE, TIMER_SLIDE_MS, NULL);
}

void EndSlideIn(void) {
    if (!g.sliding)
        return;
    FrameToToolBitmap(SLIDE_FRAMES - 1);
    // The control was given the strip's handle, so it is stopped before the strip is deleted.
    if (g.slideHandle)
        SendMessageW(g.tool, WMM_ANIMSTOP, g.slideHandle, 0);
    g.slideHandle = 0;
    DeleteObject(g.slideStrip);
    g.handles.bitmaps--;
    g.slideStrip = NULL;
    KillTimer(g.main, TIMER_SLIDE);
    g.sliding = 0;
    if (!ToolShown())
        ShowWindow(g.tool, SW_HIDE);
    else
        InvalidateRect(g.tool, NULL, FALSE);
    if (g.heldTapMode)
        g.tapMode = g.heldTapMode;
    g.heldTapMode = 0;
    // g.sliding must be 0 by now, or ShowTapMode would leave the four buttons released.
    ShowTapMode();
    if (!ToolShown()) {
        LayoutDesktop();
        InvalidateRect(g.list, NULL, TRUE);
    }
}
