// The Shortcuts page (dialog 276): the icon origin and spacing with their clamps, the tap and
// look switches, and the shortcut-tap sound picked with the Browse dialog.
#include "mcpl.h"
#include "mcplres.h"
#include "browse.h"
#include <stdlib.h>

// Fills the page's controls from the shared settings record and, on Apply, reads them back into it
// before the record is stored and the other programs are told. The layout numbers go through
// McplStoreLayout, so what is stored can differ from what was typed. The sound takes another path:
// it is a separate suite text, written as soon as the Browse dialog returns a file. The functions
// reach the sheet through the page table at the end.
#define MCPL_SHORTCUTS_INDEX 0
#define MCPL_SHORTCUTS_TOPIC 20
#define MCPL_SOUND_DEFAULT 1385
#define MCPL_SOUND_TITLE 1698
#define MCPL_SOUND_FILTER 1699

static void ShowSoundName(HWND page) {
    wchar_t path[MAX_PATH], name[MAX_PATH];
    // The name is read back from the stored text on each call, so after a pick the label shows
    // what was stored; "\chime.wav" appears as "chime".
    McplReadSuiteText(L"szShortSound", Nls.GetNLS(MCPL_SOUND_DEFAULT), path, MAX_PATH);
    McplFileTitle(path, 0, name, MAX_PATH);
    SetDlgItemTextW(page, IDC_MCPL_SOUND_NAME, name);
}

static INT_PTR OnInit(HWND page) {
    const ShellSettings &s = g_mcpl.settings;
    int free = (s.viewFlags & MCPL_VIEW_FREE) != 0;
    SetDlgItemInt(page, IDC_MCPL_LEFT, s.iconLeft, TRUE);
    SetDlgItemInt(page, IDC_MCPL_TOP, s.iconTop, TRUE);
    // Free positioning is shown as 0 and 0 because McplStoreLayout takes that pair as the request
    // for it. An Apply without edits therefore keeps the mode, and the spacing in the record
    // survives.
    SetDlgItemInt(page, IDC_MCPL_SPACING_X, free ? 0 : s.iconSpacingX, TRUE);
    SetDlgItemInt(page, IDC_MCPL_SPACING_Y, free ? 0 : s.iconSpacingY, TRUE);
    McplCheck(page, IDC_MCPL_SOUNDS_ON, s.flags & MCPL_FLAG8_SOUNDS);
    McplCheck(page, IDC_MCPL_DBL_TAP, s.startFlags & MCPL_START_DBL_TAP);
    McplCheck(page, IDC_MCPL_WHITE, s.viewerFlags & MCPL_VIEWER_WHITE);
    McplCheck(page, IDC_MCPL_OPAQUE, s.viewerFlags & MCPL_VIEWER_OPAQUE);
    McplCheck(page, IDC_MCPL_TOOL_HIDE, s.viewerFlags & MCPL_VIEWER_TOOL_HIDE);
    // The bit means animation off, so the box shows its opposite.
    McplCheck(page, IDC_MCPL_ANIMATE, !(s.viewFlags & MCPL_VIEW_ANIMATION_OFF));
    ShowSoundName(page);
    return TRUE;
}

// A number typed into an edit; text that is no number reads as 0.
static long EditNumber(HWND page, int id) {
    wchar_t text[16];
    GetDlgItemTextW(page, id, text, 16);
    // Reading stops at the first character that is no digit, so "12ab" gives 12. Limits are not
    // checked here but in McplStoreLayout.
    return wcstol(text, NULL, 10);
}

static void OnApply(HWND page) {
    ShellSettings *s = &g_mcpl.settings;
    McplStoreLayout(s, EditNumber(page, IDC_MCPL_LEFT), EditNumber(page, IDC_MCPL_TOP),
                    EditNumber(page, IDC_MCPL_SPACING_X), EditNumber(page, IDC_MCPL_SPACING_Y));
    McplCheckInto(page, IDC_MCPL_SOUNDS_ON, &s->flags, MCPL_FLAG8_SOUNDS);
    McplCheckInto(page, IDC_MCPL_DBL_TAP, &s->startFlags, MCPL_START_DBL_TAP);
    McplCheckInto(page, IDC_MCPL_WHITE, &s->viewerFlags, MCPL_VIEWER_WHITE);
    McplCheckInto(page, IDC_MCPL_OPAQUE, &s->viewerFlags, MCPL_VIEWER_OPAQUE);
    McplCheckInto(page, IDC_MCPL_TOOL_HIDE, &s->viewerFlags, MCPL_VIEWER_TOOL_HIDE);
    McplCheckInto(page, IDC_MCPL_ANIMATE, &s->viewFlags, MCPL_VIEW_ANIMATION_OFF);
    // The line above copied the box into a bit of opposite meaning, so it is flipped here. The two
    // lines belong together and must both run before the record is stored.
    s->viewFlags ^= MCPL_VIEW_ANIMATION_OFF;
    McplStoreAndNotify();
    Nls.SetSipD(0, NULL);
}

static void OnBrowseSound(HWND page) {
    wchar_t path[BROWSE_PATH_CHARS] = L"\\", title[MCPL_TEXT_CHARS], filter[BROWSE_EXT_CHARS];
    lstrcpynW(title, Nls.GetNLS(MCPL_SOUND_TITLE), MCPL_TEXT_CHARS);
    lstrcpynW(filter, Nls.GetNLS(MCPL_SOUND_FILTER), BROWSE_EXT_CHARS);
    // When no file is picked, the stored sound and the label stay as they were.
    if (!Browse(g_mcpl.module, page, MCPL_SHORTCUTS_TOPIC, path, title, filter, NULL, 0))
        return;
    // Stored at once, without waiting for Apply. The label is refreshed afterwards because it
    // reads this text.
    McplWriteSuiteText(L"szShortSound", path);
    ShowSoundName(page);
}

static int OnCommand(HWND page, int id, int code) {
    // Returning 0 marks the command as not handled here.
    if (id != IDC_MCPL_BROWSE_SOUND || code != BN_CLICKED)
        return 0;
    OnBrowseSound(page);
    return 1;
}

// The Shortcuts page raises the input panel while it is shown.
const McplPageDef g_mcplShortcutsPage = {
    MCPL_SHORTCUTS_INDEX, MCPL_SHORTCUTS_TOPIC, 1, OnInit, OnApply, OnCommand, NULL};
