// The System page: the title-bar margins, the scroll buttons' size and the button font's
// weight, read from and written to the platform's metrics.
#include "themesapp.h"
#include "themereg.h"

#define IDC_MARGIN_LEFT 2248
#define IDC_MARGIN_RIGHT 2089
#define IDC_MARGIN_TOP 2090
#define IDC_SCROLL_WIDTH 2091
#define IDC_SCROLL_HEIGHT 2092
#define IDC_WEIGHT 2103
#define STR_LIGHT 1428
// Values beyond these would make the platform's title bars and scroll bars unusable.
#define MARGIN_MAX 40
#define SCROLL_MIN 8
#define SCROLL_MAX 60

// The index is the position in the weight combo; OnInit and OnApply both rely on this order.
static const int kWeights[3] = {300, 400, 700};

// Ties an edit control to the metric it shows, with the lowest and highest value accepted, both
// included.
struct MetricEdit {
    int id;
    int metric;
    int low, high;
};

// OnApply picks these rows by number, 0 to 4, so a new row belongs at the end or those numbers
// must change too.
static const MetricEdit kEdits[] = {
    {IDC_MARGIN_LEFT, METRIC_BAR_LMRG, 0, MARGIN_MAX},
    {IDC_MARGIN_RIGHT, METRIC_BAR_RMRG, 0, MARGIN_MAX},
    {IDC_MARGIN_TOP, METRIC_BAR_TMRG, 0, MARGIN_MAX},
    {IDC_SCROLL_WIDTH, METRIC_CX_VSCR, SCROLL_MIN, SCROLL_MAX},
    {IDC_SCROLL_HEIGHT, METRIC_CY_VSCR, SCROLL_MIN, SCROLL_MAX},
};
// Indexed by metric number like the key and name tables, so all three have to keep the same order.
static const int kDefaults[THEME_METRIC_COUNT] = {20, 14, 14, 20, 6, 6, 2, 700};

// Falls back to the built-in value when the registry gives none.
static DWORD Metric(int m) {
    return RegGetDwordOr(HKEY_LOCAL_MACHINE, kThemeMetricKeys[m], kThemeMetricNames[m],
                         (DWORD)kDefaults[m]);
}

static void PutMetric(int m, int value) {
    RegPutDword(HKEY_LOCAL_MACHINE, kThemeMetricKeys[m], kThemeMetricNames[m], (DWORD)value);
}

static INT_PTR OnInit(HWND page) {
    PageInit(page);
    // The stored value is shown as it is; the limits are applied only when it is read back by
    // Clamped.
    for (const MetricEdit &e : kEdits)
        SetDlgItemInt(page, e.id, (UINT)Metric(e.metric), FALSE);
    for (int i = 0; i < 3; i++)
        SendDlgItemMessageW(page, IDC_WEIGHT, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_LIGHT + i));
    // Finds the lightest offered weight not below the stored one: 500 selects 700. A weight above
    // 700 matches nothing and keeps the starting choice, the last entry.
    int weight = (int)Metric(METRIC_FONT_WEIGHT), chosen = 2;
    for (int i = 2; i >= 0; i--)
        if (kWeights[i] >= weight)
            chosen = i;
    SendDlgItemMessageW(page, IDC_WEIGHT, CB_SETCURSEL, chosen, 0);
    return TRUE;
}

// A field that is empty or not a plain number falls back to the stored value, which is then
// limited as well. For a scroll size 75 becomes 60 and 3 becomes 8.
static int Clamped(HWND page, const MetricEdit &e) {
    BOOL ok = FALSE;
    int v = (int)GetDlgItemInt(page, e.id, &ok, FALSE);
    if (!ok)
        v = (int)Metric(e.metric);
    return v < e.low ? e.low : v > e.high ? e.high : v;
}

// The width serves both scroll bars' button width and height across, the height the other.
static void OnApply(HWND page) {
    PutMetric(METRIC_BAR_LMRG, Clamped(page, kEdits[0]));
    PutMetric(METRIC_BAR_RMRG, Clamped(page, kEdits[1]));
    PutMetric(METRIC_BAR_TMRG, Clamped(page, kEdits[2]));
    // With width 14 and height 20, the vertical bar gets 14 across and 20 high, and the horizontal
    // bar the same two with its axes exchanged.
    int width = Clamped(page, kEdits[3]), height = Clamped(page, kEdits[4]);
    PutMetric(METRIC_CX_VSCR, width);
    PutMetric(METRIC_CY_HSCR, width);
    PutMetric(METRIC_CY_VSCR, height);
    PutMetric(METRIC_CX_HSCR, height);
    int w = (int)SendDlgItemMessageW(page, IDC_WEIGHT, CB_GETCURSEL, 0, 0);
    // With no weight selected the middle one, 400, is stored.
    PutMetric(METRIC_FONT_WEIGHT, kWeights[w >= 0 && w < 3 ? w : 1]);
    // Activating this page asks for the input panel, so Apply and Cancel both withdraw the request
    // before the sheet goes.
    Nls.SetSipD(0, &g_app.sipState);
}

INT_PTR CALLBACK SystemPageProc(HWND page, UINT message, WPARAM, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(page);
    case WM_NOTIFY: {
        const NMHDR *n = (const NMHDR *)lp;
        if (n->code == PSN_SETACTIVE)
            PageActivated(PAGE_SYSTEM, HELP_SYSTEM, 1);
        else if (n->code == PSN_APPLY)
            OnApply(page);
        else if (n->code == PSN_QUERYCANCEL)
            Nls.SetSipD(0, &g_app.sipState);
        else if (n->code == PSN_HELP)
            PageHelp();
        return FALSE;
    }
    }
    return FALSE;
}
