// Pictor, the image viewer: one picture at a time full screen, zoom by taps, pan by drag and
// keys, stepping through the folder, brightness and contrast, and the slide show. The view
// state of the one running viewer.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "picture.h"

#define PICTOR_CLASS L"MrlPictor"
#define PICTOR_TITLE L"Wren Pictor"

// Strings of the table.
#define STR_NONE 1710
#define STR_SLIDE_VALUE 1717

// Options in the settings record.
#define PICTOR_BEST_COLOR 0x4000  // startFlags (26)
#define PICTOR_AUTO_ROTATE 0x0001 // viewerFlags (54)
#define PICTOR_NO_ZOOM 0x0001     // viewFlags (58)
#define PICTOR_SCROLL 0x0002      // viewFlags (58)

// The view's stylus areas and timings.
#define PICTOR_EDGE 25
#define PICTOR_DRAG_START 16
#define PICTOR_DOUBLE_TAP_MS 500
#define PICTOR_TAP_MS 500
#define PICTOR_ZOOM_POINT_X 120
#define PICTOR_ZOOM_POINT_Y 160
#define PICTOR_GREY RGB(192, 192, 192)
#define PICTOR_ACTION_KEY 0x86

// Posted to the main window: bring the view to the front.
#define PICTOR_RAISE_VIEW (WM_APP + 1)

#define PICTOR_TIMER_SLIDE 1
#define PICTOR_TIMER_TAP 2

enum PictorStrip { STRIP_NONE, STRIP_CONTRAST, STRIP_BRIGHTNESS };

struct PictorState {
    HINSTANCE instance;
    HWND main;
    HWND view;
    HWND loadingDialog;
    ShellSettings options; // the in-memory copy; never written back
    int bitsPixel;
    BYTE color, version211, version30;
    int paletteMode;

    wchar_t path[MAX_PATH];
    HBITMAP bitmap;
    int width, height;
    int zoom;
    int offsetX, offsetY;
    int brightness, contrast;
    int hasPalette;
    PicColor basePalette[PIC_PALETTE_SIZE];
    HPALETTE palette;
    HBITMAP cache; // the last rendered window content
    int cacheValid;

    int slideShow, dragging, doubleTap, loading, cancel;
    POINT touch, release;
    DWORD lastTouchTime;
    int touched; // a touch was seen (lastTouchTime is valid)
    int captured;
    int strip;
    int toneAtTouch;

    HWND taskbar;
    HWND sipButton;
    int sipButtonShow; // -1: not remembered, else SW_SHOWNA or SW_HIDE
    DWORD sipState;
};

extern PictorState g_pic;

// pictorload.cpp: loads g_pic.path into g_pic.bitmap with the view's start values; 1 on success.
int PictorLoad(void);
void PictorFreePicture(void);
// The fitting zoom and the corrected offsets for the current picture.
void PictorFit(void);
void PictorCorrectOffsets(void);
// Brightness and contrast into the picture's palette (palette mode only).
void PictorApplyTone(void);
// Shows a message of kind 0 with the status filled into the format.
void PictorShowStatus(const wchar_t *format, LONG status);

// pictorpaint.cpp: the cached rendering of the window and its display.
void PictorRender(HWND window);
void PictorPaint(HWND window, HDC dc, const RECT *area);
void PictorShowShifted(HWND window, int dx, int dy);
void PictorInvalidate(HWND window);
void PictorFreeCache(void);

// pictorview.cpp: runs the View dialog until it closes; 1 when it ran.
int PictorRunView(void);

