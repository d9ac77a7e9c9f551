// wrensi.cpl, the system-information applet: one dialog of five tabs (System, Processor,
// Memory, Battery and the suite's own page), the battery watch switched on and off, the
// device's battery idle time-out set.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "sirecord.h"

#define SI_TITLE L"System Information"
#define SI_PAGE_CHARS 1024
#define SI_LINE_CHARS 300
#define SI_HELP_TOPIC_BASE 25
#define SI_TIMER_ID 1
#define SI_MEMORY_PERIOD_MS 1000
#define SI_BATTERY_PERIOD_MS 10000

enum SiTab { SI_TAB_SYSTEM, SI_TAB_PROCESSOR, SI_TAB_MEMORY, SI_TAB_BATTERY, SI_TAB_MARLIN };

// The applet's own handles by kind, as counted now and as last shown.
enum SiHandleKind {
    SI_BITMAPS,
    SI_ICONS,
    SI_IMAGE_LISTS,
    SI_MEMORY_BLOCKS,
    SI_FILES,
    SI_DCS,
    SI_HANDLE_KINDS
};

struct SiState {
    HINSTANCE module;
    HWND dialog;
    SiRecord record;
    int tab;         // the tab shown
    int lineHeight;  // pixels per line of the page texts
    HFONT tabFont;   // the tabs' small font
    int enableTold;  // the Enable notice was shown in this opening
    int leftToTask;  // the front went to another task once in this process
    int stubRefused; // the closing's stub update could not be made and the user was told
    int closing;     // a close is storing the stub record or telling of its refusal
    int handles[SI_HANDLE_KINDS];
    int handlesShown[SI_HANDLE_KINDS];
};

extern SiState g_si;

// Handle counts of the applet.
inline void SiCountHandle(SiHandleKind kind, int delta) {
    g_si.handles[kind] += delta;
}

// A text builder for the pages: lines appended to a fixed buffer, cut when it is full.
struct SiText {
    wchar_t text[SI_PAGE_CHARS];
    size_t length;
};
void SiTextStart(SiText *t);
void SiTextAdd(SiText *t, const wchar_t *s);
void SiTextLine(SiText *t, const wchar_t *s);     // s and a line end
void SiTextNumberLine(SiText *t, uint32_t value); // with thousands separators

// The dialog (sidialog.cpp) and its pages (sipages.cpp, sibattery.cpp).
INT_PTR CALLBACK SiDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
void SiShowPage(HWND dialog, int tab);
void SiLayoutPage(HWND dialog, int tab, int lines);
void SiSystemPage(SiText *labels, SiText *values);
void SiProcessorPage(SiText *labels, SiText *values);
void SiMemoryPage(SiText *labels, SiText *values);
void SiBatteryPage(SiText *labels, SiText *values);
void SiMarlinPage(SiText *labels, SiText *values);
// Lines of a text (line ends plus one for a last line without one).
int SiLineCount(const wchar_t *text);

// The storage card folder ("szStorageCard", else found and stored); empty when none.
void SiStorageCard(wchar_t *folder, int size);
// Suite-key text values with a string of the table as the default.
void SiSuiteFolder(const wchar_t *value, UINT fallback, wchar_t *out, int size);

// The applet's changes of the stub record, each read, changed and stored under the record's
// lock (sistub.cpp): the flag bits under mask take those of flags; the used time is reset;
// the recharge factor is set; when fresh is given and Enable goes on, the record starts
// again from it (flags and capture counter kept). Stored only when something changed; before
// and after are the flags word around the change. Answers 0 when the record's lock could not be
// had, so nothing of the edit was made (an edit that changes nothing still answers 1).
struct SiStubEdit {
    uint16_t mask, flags;
    int resetUsed;
    int setRecharge;
    int16_t recharge;
    const StubInfo *fresh;
    uint16_t before, after;
    int made; // the edit ran under the lock
};
int SiEditStub(SiStubEdit *edit);

// The battery watch (siwatch.cpp): its start-up shortcut, start and stop; the fresh stub
// record it counts from is stored by the closing's edit before the start.
void SiSwitchWatchOn(void);
void SiSwitchWatchOff(void);
