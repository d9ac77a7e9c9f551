// The maker's tool control "WrenMap": a bitmap with hot spots that report taps as WM_COMMAND
// to the parent, with tooltips, pressed buttons and a frame-strip slide animation. The
// records below are what programs hand to the control with its messages.
#pragma once
#include <windows.h>

#define WRENMAP_CLASS L"WrenMap"

// Messages of the control (STM_SETIMAGE gives it its bitmap).
#define WMM_SETIMAGE 370     // wParam IMAGE_BITMAP, lParam HBITMAP; answers the old bitmap
#define WMM_SETSPOTS 372     // wParam count, lParam WrenMapSpot[count]; answers 1
#define WMM_ANIMPREPARE 373  // answers an animation handle, 0 when none can be made
#define WMM_ANIMSTOP 374     // wParam handle; the control shows its bitmap again
#define WMM_ANIMSTART 375    // wParam handle, lParam WrenMapAnimation*; answers 1
#define WMM_SETSPOTSTATE 377 // wParam spot index, lParam WrenMapSpot* (pressed, state words)

#define WRENMAP_MAX_SPOTS 16
#define WRENMAP_TIP_CHARS 64

// A hot spot: 80 bytes, twenty 32-bit words.
struct WrenMapSpot {
    LONG left, top, right, bottom; // words 0-3: the rectangle in bitmap pixels
    const wchar_t *tip;            // word 4: tooltip text (copied by the control)
    DWORD command;                 // word 5: WM_COMMAND id sent to the parent
    DWORD reserved6[6];            // words 6-11
    DWORD pressed;                 // word 12: 1 shows the button held down
    DWORD stateValid;              // word 13: 1 when word 12 carries a state
    DWORD redraw;                  // word 14: 1 repaints the button now
    DWORD active;                  // word 15: 1 for a usable hot spot
    DWORD reserved16[4];           // words 16-19
};

// A slide animation: 33 32-bit words (132 bytes). The control shows frames of a vertical
// strip, one frame every msPerFrame milliseconds from startTick on.
struct WrenMapAnimation {
    HBITMAP strip;       // word 0: the frames, stacked (owned by the caller)
    DWORD reserved1[2];  // words 1-2
    LONG firstY;         // word 3: y of the first frame shown in the strip
    LONG frameWidth;     // word 4
    LONG frameHeight;    // word 5
    DWORD reserved6;     // word 6
    LONG stepY;          // word 7: y step from one frame to the next
    DWORD reserved8[2];  // words 8-9
    LONG destWidth;      // word 10: size drawn in the control
    LONG destHeight;     // word 11
    DWORD reserved12[4]; // words 12-15
    DWORD msPerFrame;    // word 16
    DWORD frameCount;    // word 17
    DWORD reserved18[2]; // words 18-19
    DWORD startTick;     // word 20: GetTickCount at the start
    DWORD reserved21[3]; // words 21-23
    DWORD flags;         // word 24: bit 0 hold the last frame
    DWORD reserved25[8]; // words 25-32
};

#ifdef __cplusplus
extern "C" {
#endif
// Registers the class "WrenMap" for the calling program; flags 1 also loads the common
// tooltip control. Answers 1 on success.
BOOL WINAPI InitWrenControls(HINSTANCE instance, DWORD flags);
typedef BOOL(WINAPI *InitWrenControlsProc)(HINSTANCE, DWORD);
#ifdef __cplusplus
}
#endif
