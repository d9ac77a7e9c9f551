// The applet's changes of the stub record: flag bits, the used time and the recharge factor,
// made through the library's locked update so that the battery watch's ticks lose none.
#include "wrensi.h"
#include <string.h>

static int WINAPI ApplyEdit(StubInfo *record, void *context) {
    SiStubEdit *edit = (SiStubEdit *)context;
    edit->made = 1;
    edit->before = record->flags;
    StubInfo was = *record;
    uint16_t flags = (uint16_t)((record->flags & ~edit->mask) | (edit->flags & edit->mask));
    // Switched on: the watch counts from a fresh record, the capture counter kept.
    if (edit->fresh && !(record->flags & STUB_FLAG_ENABLED) && (flags & STUB_FLAG_ENABLED)) {
        int16_t capture = record->captureNumber;
        *record = *edit->fresh;
        record->captureNumber = capture;
    }
    record->flags = flags;
    if (edit->resetUsed)
        record->batteryTimeMs = 0;
    if (edit->setRecharge)
        record->rechargeFactor = edit->recharge;
    edit->after = record->flags;
    return memcmp(&was, record, sizeof(was)) != 0;
}

// The library answers 0 both for an edit that changed nothing and for a lock it could not
// get; only the second leaves the edit unmade.
int SiEditStub(SiStubEdit *edit) {
    edit->made = 0;
    Nls.UpdateStubInfo(ApplyEdit, edit);
    return edit->made;
}
