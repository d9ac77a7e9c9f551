// The Start-up page (dialog 280): hibernate, the warnings, and starting the shell with the
// device (minimized through the battery watch when both hibernate and the watch are on);
// its Apply rewrites the StartUp shortcuts.
#include "mcpl.h"
#include "mcplres.h"

#define MCPL_STARTUP_INDEX 3
#define MCPL_STARTUP_TOPIC 24

// Enable and Minimized as hibernate and the battery watch allow.
static void ApplyRule(HWND page) {
    McplStartupBoxes b;
    b.enable = McplChecked(page, IDC_MCPL_ENABLE);
    b.minimized = McplChecked(page, IDC_MCPL_MINIMIZED);
    McplStartupRule(McplChecked(page, IDC_MCPL_HIBERNATE), g_mcpl.watchEnabled, &b);
    McplCheck(page, IDC_MCPL_ENABLE, b.enable);
    McplCheck(page, IDC_MCPL_MINIMIZED, b.minimized);
    EnableWindow(GetDlgItem(page, IDC_MCPL_ENABLE), b.enableActive);
    EnableWindow(GetDlgItem(page, IDC_MCPL_MINIMIZED), b.minimizedActive);
}

static INT_PTR OnInit(HWND page) {
    const ShellSettings &s = g_mcpl.settings;
    McplCheck(page, IDC_MCPL_HIBERNATE, s.flags & MCPL_FLAG8_HIBERNATE);
    McplCheck(page, IDC_MCPL_SKIP_WARNING, s.viewerFlags & MCPL_VIEWER_SKIP_WARNING);
    McplCheck(page, IDC_MCPL_BOOST, s.viewerFlags & MCPL_VIEWER_BOOST);
    McplCheck(page, IDC_MCPL_ENABLE, s.startFlags & MCPL_START_ENABLE);
    McplCheck(page, IDC_MCPL_MINIMIZED, s.startFlags & MCPL_START_MINIMIZED);
    ApplyRule(page);
    return TRUE;
}

static void OnApply(HWND page) {
    ShellSettings *s = &g_mcpl.settings;
    McplCheckInto(page, IDC_MCPL_HIBERNATE, &s->flags, MCPL_FLAG8_HIBERNATE);
    McplCheckInto(page, IDC_MCPL_SKIP_WARNING, &s->viewerFlags, MCPL_VIEWER_SKIP_WARNING);
    McplCheckInto(page, IDC_MCPL_BOOST, &s->viewerFlags, MCPL_VIEWER_BOOST);
    McplCheckInto(page, IDC_MCPL_ENABLE, &s->startFlags, MCPL_START_ENABLE);
    McplCheckInto(page, IDC_MCPL_MINIMIZED, &s->startFlags, MCPL_START_MINIMIZED);
    s->viewerFlags |= MCPL_VIEWER_HELP;
    McplStoreAndNotify();
    McplUpdateStartupShortcuts();
}

static int OnCommand(HWND page, int id, int code) {
    if (id != IDC_MCPL_HIBERNATE || code != BN_CLICKED)
        return 0;
    ApplyRule(page);
    return 1;
}

const McplPageDef g_mcplStartupPage = {
    MCPL_STARTUP_INDEX, MCPL_STARTUP_TOPIC, 0, OnInit, OnApply, OnCommand, NULL};
