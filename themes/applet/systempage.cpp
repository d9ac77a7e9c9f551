// The System page: the title-bar margins, the scroll buttons' size and the button font's
// weight, read from and written to the platform's metrics. Only what the user changed on
// the page is written, so a theme's metrics applied by the Themes page meanwhile stay.
#include "themesapp.h"
#include "themereg.h"

#define IDC_MARGIN_LEFT 2248
#define IDC_MARGIN_RIGHT 2089
#define IDC_MARGIN_TOP 2090
#define IDC_SCROLL_WIDTH 2091
#define IDC_SCROLL_HEIGHT 2092
#define IDC_WEIGHT 2103
#define STR_LIGHT 1428

// The index is the position in the weight combo; OnInit and OnApply both rely on this order.
static const int kWeights[3] = {300, 400, 700};

// Each edit and the metrics it writes (the scroll width serves the vertical bar's button
// width and the horizontal bar's height across, the height the other two).
struct MetricEdit {
    int id;
    int metric, second;
};

static const MetricEdit kEdits[] = {
    {IDC_MARGIN_LEFT, METRIC_BAR_LMRG, -1},
    {IDC_MARGIN_RIGHT, METRIC_BAR_RMRG, -1},
    {IDC_MARGIN_TOP, METRIC_BAR_TMRG, -1},
    {IDC_SCROLL_WIDTH, METRIC_CX_VSCR, METRIC_CY_HSCR},
    {IDC_SCROLL_HEIGHT, METRIC_CY_VSCR, METRIC_CX_HSCR},
};
#define EDIT_COUNT (int)(sizeof(kEdits) / sizeof(kEdits[0]))
// What the user changed since the page opened: the edits, then the weight.
static int g_changed[EDIT_COUNT + 1];
static int g_filling; // the page fills its controls: their change notices are not the user's

static DWORD Metric(int m) {
    return RegGetDwordOr(HKEY_LOCAL_MACHINE, kThemeMetricKeys[m], kThemeMetricNames[m],
                         (DWORD)kThemeMetricDefaults[m]);
}

static void PutMetric(int m, int value) {
    RegPutDword(HKEY_LOCAL_MACHINE, kThemeMetricKeys[m], kThemeMetricNames[m], (DWORD)value);
}

static INT_PTR OnInit(HWND page) {
    PageInit(page);
    g_filling = 1;
    for (int i = 0; i <= EDIT_COUNT; i++)
        g_changed[i] = 0;
    for (const MetricEdit &e : kEdits)
        SetDlgItemInt(page, e.id, (UINT)Metric(e.metric), FALSE);
    for (int i = 0; i < 3; i++)
        SendDlgItemMessageW(page, IDC_WEIGHT, CB_ADDSTRING, 0, (LPARAM)Nls.GetNLS(STR_LIGHT + i));
    int weight = ClampMetric(METRIC_FONT_WEIGHT, (int)Metric(METRIC_FONT_WEIGHT)), chosen = 0;
    while (chosen < 2 && kWeights[chosen] != weight)
        chosen++;
    SendDlgItemMessageW(page, IDC_WEIGHT, CB_SETCURSEL, chosen, 0);
    g_filling = 0;
    return TRUE;
}

static int Clamped(HWND page, const MetricEdit &e) {
    BOOL ok = FALSE;
    int v = (int)GetDlgItemInt(page, e.id, &ok, FALSE);
    if (!ok)
        v = (int)Metric(e.metric);
    return ClampMetric(e.metric, v);
}

static void OnApply(HWND page) {
    for (int i = 0; i < EDIT_COUNT; i++) {
        if (!g_changed[i])
            continue;
        int value = Clamped(page, kEdits[i]);
        PutMetric(kEdits[i].metric, value);
        if (kEdits[i].second >= 0)
            PutMetric(kEdits[i].second, value);
    }
    int w = (int)SendDlgItemMessageW(page, IDC_WEIGHT, CB_GETCURSEL, 0, 0);
    if (g_changed[EDIT_COUNT])
        PutMetric(METRIC_FONT_WEIGHT, kWeights[w >= 0 && w < 3 ? w : 1]);
    Nls.SetSipD(0, &g_app.sipState);
}

static void OnCommand(WPARAM wp) {
    if (g_filling)
        return;
    int id = LOWORD(wp), code = HIWORD(wp);
    for (int i = 0; i < EDIT_COUNT; i++)
        if (kEdits[i].id == id && code == EN_CHANGE)
            g_changed[i] = 1;
    if (id == IDC_WEIGHT && code == CBN_SELCHANGE)
        g_changed[EDIT_COUNT] = 1;
}

INT_PTR CALLBACK SystemPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(page);
    case WM_COMMAND:
        OnCommand(wp);
        return TRUE;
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
