// The tray icon's taps: the bindings of single and double tap read from the settings words,
// and the state machine that turns stylus events on the icon into an action or the menu.
// Plain code without windows.h.
#pragma once
#include <stdint.h>

#define TRAY_ACTION_NONE (-1)
#define TRAY_ACTION_DISABLED 7
#define TRAY_ACTION_LAST 10
#define TRAY_ACTION_COUNT 11

// Bit 15 of the binding word marks the current form (two 4-bit action numbers); the older
// form holds one set bit a tap in bits 0 to 5 and 6 to 11.
#define TRAY_BINDING_CURRENT 0x8000
// Bit 8 of the switch word: no hold timer (and so no hold menu).
#define TRAY_HOLD_OFF 0x0100

struct TrayBindings {
    int single;  // action of a single tap, or TRAY_ACTION_NONE
    int twice;   // action of a double tap, or TRAY_ACTION_NONE
    int holdOff; // pressing starts no hold timer
};

// From the settings record's word 22 (bindings) and word 42 (switches).
TrayBindings TrayDecodeBindings(uint16_t bindingWord, uint16_t switchWord);

// 1 when the number names an action that does something (0 to 10 but 7).
int TrayActionDoes(int action);

struct TrayTapState {
    int pressed; // the stylus is down on the icon
};

// What an event asks of the window: each field is 0 (or TRAY_ACTION_NONE) when not asked.
struct TrayTapResult {
    int startTimer;
    int stopTimer;
    int action;
    int openMenu;
};

void TrayOnDown(TrayTapState *state, const TrayBindings *b, TrayTapResult *out);
void TrayOnUp(TrayTapState *state, const TrayBindings *b, TrayTapResult *out);
void TrayOnDoubleTap(TrayTapState *state, const TrayBindings *b, TrayTapResult *out);
// The 500 ms wait ended: a stylus still down is a hold, else the single tap counts.
void TrayOnTimer(TrayTapState *state, const TrayBindings *b, TrayTapResult *out);
