// The tray icon's bindings and tap state machine.
#include "tapstate.h"

#define OLD_FORM_BITS 6
#define OLD_FORM_MASK 0x3F
#define CURRENT_FORM_MASK 0x0F

// The position of the lowest set bit of the older form's six bits, or no action.
static int OldFormAction(unsigned bits) {
    for (int i = 0; i < OLD_FORM_BITS; i++)
        if (bits & (1u << i))
            return i;
    return TRAY_ACTION_NONE;
}

TrayBindings TrayDecodeBindings(uint16_t bindingWord, uint16_t switchWord) {
    TrayBindings b;
    if (bindingWord & TRAY_BINDING_CURRENT) {
        b.single = bindingWord & CURRENT_FORM_MASK;
        b.twice = (bindingWord >> 4) & CURRENT_FORM_MASK;
    } else {
        b.single = OldFormAction(bindingWord & OLD_FORM_MASK);
        b.twice = OldFormAction((bindingWord >> OLD_FORM_BITS) & OLD_FORM_MASK);
    }
    b.holdOff = (switchWord & TRAY_HOLD_OFF) != 0;
    return b;
}

int TrayActionDoes(int action) {
    return action >= 0 && action <= TRAY_ACTION_LAST && action != TRAY_ACTION_DISABLED;
}

static void Clear(TrayTapResult *out) {
    out->startTimer = 0;
    out->stopTimer = 0;
    out->action = TRAY_ACTION_NONE;
    out->openMenu = 0;
}

void TrayOnDown(TrayTapState *state, const TrayBindings *b, TrayTapResult *out) {
    Clear(out);
    state->pressed = 1;
    out->startTimer = !b->holdOff;
}

// With the double tap disabled there is nothing to wait for: the single tap acts on lifting.
void TrayOnUp(TrayTapState *state, const TrayBindings *b, TrayTapResult *out) {
    Clear(out);
    if (b->twice == TRAY_ACTION_DISABLED && state->pressed) {
        out->action = b->single;
        out->stopTimer = 1;
    }
    state->pressed = 0;
}

void TrayOnDoubleTap(TrayTapState *state, const TrayBindings *b, TrayTapResult *out) {
    (void)state;
    Clear(out);
    out->action = b->twice;
    out->stopTimer = 1;
}

// A hold opens the menu instead of the single tap: the lift that ends it does not act.
void TrayOnTimer(TrayTapState *state, const TrayBindings *b, TrayTapResult *out) {
    Clear(out);
    out->stopTimer = 1;
    if (state->pressed) {
        out->openMenu = 1;
        state->pressed = 0;
    } else
        out->action = b->single;
}
