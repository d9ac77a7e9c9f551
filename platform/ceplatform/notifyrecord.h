// The record a program hands the platform task bar to add, change or remove its icon in the
// notification area (WM_COPYDATA with NOTIFY_RECORD_ID). Fixed layout without windows.h:
// window handles travel as 32-bit numbers, the icon as 16 x 16 pixels already drawn on the
// bar's face colour.
#pragma once
#include <stdint.h>

#define NOTIFY_RECORD_ID 0x4E545257u // "WRTN"
#define NOTIFY_ICON_SIZE 16
#define NOTIFY_TIP_CHARS 64

#define NOTIFY_ADD 0
#define NOTIFY_MODIFY 1
#define NOTIFY_DELETE 2

#define NOTIFY_HAS_MESSAGE 0x1
#define NOTIFY_HAS_ICON 0x2
#define NOTIFY_HAS_TIP 0x4

struct NotifyRecord {
    uint32_t action;   // NOTIFY_ADD, NOTIFY_MODIFY or NOTIFY_DELETE
    uint32_t window;   // the window that gets the icon's stylus events
    uint32_t id;       // the program's number for the icon
    uint32_t flags;    // which of message, icon and tip the record carries
    uint32_t callback; // the message sent to window: wParam id, lParam the mouse message
    uint16_t tip[NOTIFY_TIP_CHARS];
    uint32_t pixels[NOTIFY_ICON_SIZE * NOTIFY_ICON_SIZE]; // 0x00RRGGBB rows, top first
};

static_assert(sizeof(NotifyRecord) == 20 + 2 * NOTIFY_TIP_CHARS + 4 * 256, "fixed layout");
