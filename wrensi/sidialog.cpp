// Dialog 1122: its start (tabs, check boxes, edits, timer), its commands, and its closing,
// where the check boxes, the hours, the idle time-out and the recharge factor are stored and
// the battery watch is switched on or off; a stub update that cannot be made keeps it open.
#include "wrensi.h"
#include "sires.h"
#include "dlginit.h"
#include "ceplatform.h"
#include <commctrl.h>

#define SI_CAPTION 1122
#define SI_ENABLE_NOTICE 1323
#define SI_RESET_QUESTION 1329
#define SI_AC_TIME_TEXT 1309
#define SI_CHARGE_TIME_TEXT 1310
#define SI_STUB_REFUSED 1262
#define SI_MESSAGE_SORRY 2
#define SI_MESSAGE_SURE 7
#define SI_MESSAGE_FYI 12
#define SI_COMPACT_TABLE_BYTES 4096
#define SI_COMPACT_BLOCK_BYTES 65536
#define SI_EDIT_CHARS 32
#define SI_TAB_PADDING_X 2
#define SI_TAB_FONT_HEIGHT 11
#define SI_TAB_PADDING_Y 3

static const wchar_t kRecordPath[] = L"Software\0Quillmoor\0SysInfo\0riRegInfo\0";
// The position is the tab's number: InsertTabs inserts name i at index i, and OnTabChange hands
// the selected index to SiShowPage as a SI_TAB_ value.
static const UINT kTabNames[SI_TAB_COUNT] = {1324, 1325, 1326, 1327, 1211};

struct SiCheck {
    int id;
    uint16_t bit;
};
// Pairs each check box with its bit in the stub record; SetChecks and ChecksInto both walk this
// table, so a new box needs just one more row.
static const SiCheck kChecks[] = {
    {IDC_SI_ENABLE, STUB_FLAG_ENABLED},
    {IDC_SI_NOTIFY, STUB_FLAG_NOTIFY},
    {IDC_SI_SHOW, STUB_FLAG_SHOW},
    {IDC_SI_AUTO_B, STUB_FLAG_AUTO_B},
};

static void InsertTabs(HWND dialog) {
    HWND tabs = GetDlgItem(dialog, IDC_SI_TABS);
    // Narrow headers in a small font, so that all five fit across the screen.
    SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(SI_TAB_PADDING_X, SI_TAB_PADDING_Y));
    LOGFONTW small;
    Nls.MakeFontDesc(&small, L"Tahoma", SI_TAB_FONT_HEIGHT, FW_NORMAL, 0);
    // WM_SETFONT does not pass ownership to the control, so the font is kept in g_si and deleted
    // in CloseDialog. If it cannot be made, the tabs keep their own font.
    g_si.tabFont = CreateFontIndirectW(&small);
    if (g_si.tabFont)
        SendMessageW(tabs, WM_SETFONT, (WPARAM)g_si.tabFont, TRUE);
    for (int i = 0; i < SI_TAB_COUNT; i++) {
        wchar_t name[32];
        lstrcpynW(name, Nls.GetNLS(kTabNames[i]), 32);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = name;
        SendMessageW(tabs, TCM_INSERTITEMW, i, (LPARAM)&item);
    }
    // Selecting by message sends no TCN_SELCHANGE, so OnInitDialog has to show the page itself.
    SendMessageW(tabs, TCM_SETCURSEL, g_si.record.tab, 0);
}

static void SetChecks(HWND dialog, uint16_t flags) {
    for (const SiCheck &c : kChecks)
        CheckDlgButton(dialog, c.id, (flags & c.bit) ? BST_CHECKED : BST_UNCHECKED);
}

// Replaces just the bits listed in kChecks; the other bits of flags pass through unchanged.
static uint16_t ChecksInto(HWND dialog, uint16_t flags) {
    for (const SiCheck &c : kChecks) {
        flags &= ~c.bit;
        if (IsDlgButtonChecked(dialog, c.id) == BST_CHECKED)
            flags |= c.bit;
    }
    return flags;
}

// The hours, the idle time-out and the recharge factor as the dialog opens.
static void ShowEdits(HWND dialog, const StubInfo *stub) {
    wchar_t text[SI_EDIT_CHARS];
    SiHoursText(g_si.record.ratedLife, text, SI_EDIT_CHARS);
    SetDlgItemTextW(dialog, IDC_SI_HOURS_EDIT, text);
    DWORD seconds = 0;
    // The platform keeps seconds, the edit shows whole minutes: 300 becomes 5. If the value cannot
    // be read, the edit is left as it is.
    if (SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0))
        SetDlgItemInt(dialog, IDC_SI_IDLE, seconds / 60, FALSE);
    SiTenthsText(stub->rechargeFactor, text, SI_EDIT_CHARS);
    SetDlgItemTextW(dialog, IDC_SI_RECHARGE, text);
    SetDlgItemTextW(dialog, IDC_SI_AC_TIME,
                    Nls.GetNLS(stub->rechargeFactor ? SI_CHARGE_TIME_TEXT : SI_AC_TIME_TEXT));
}

// Takes the line height from the font of the values control, since SiLayoutPage computes its rows
// from it. It therefore has to run before the first SiShowPage.
static void MeasureLines(HWND dialog) {
    HWND values = GetDlgItem(dialog, IDC_SI_VALUES);
    HDC dc = GetDC(values);
    SiCountHandle(SI_DCS, 1);
    HFONT old = (HFONT)SelectObject(dc, (HFONT)SendMessageW(values, WM_GETFONT, 0, 0));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    // The control's font must be out of the context before the context is released.
    SelectObject(dc, old);
    ReleaseDC(values, dc);
    SiCountHandle(SI_DCS, -1);
    g_si.lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 13;
}

static void ShowInputPanelButton(void) {
    HWND button = FindWindowW(L"MS_SIPBUTTON", NULL);
    if (button)
        ShowWindow(button, SW_SHOW);
}

static INT_PTR OnInitDialog(HWND dialog) {
    g_si.dialog = dialog;
    g_si.enableTold = 0;
    g_si.stubRefused = 0;
    g_si.closing = 0;
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    Nls.SetNLSDlgText(dialog, SI_CAPTION);
    MeasureLines(dialog);
    InsertTabs(dialog);
    StubInfo stub;
    Nls.GetStubInfo(&stub);
    SetChecks(dialog, stub.flags);
    ShowEdits(dialog, &stub);
    SiShowPage(dialog, g_si.record.tab);
    SetTimer(dialog, SI_TIMER_ID, SI_MEMORY_PERIOD_MS, NULL);
    ShowInputPanelButton();
    return TRUE;
}

static void OnTabChange(HWND dialog) {
    int tab = (int)SendDlgItemMessageW(dialog, IDC_SI_TABS, TCM_GETCURSEL, 0, 0);
    // TCM_GETCURSEL gives -1 when no tab is selected. The stored number is the page the dialog
    // opens on next time.
    if (tab < 0 || tab >= SI_TAB_COUNT)
        return;
    g_si.record.tab = (int16_t)tab;
    SiShowPage(dialog, tab);
}

// An edit of the stub record; when the record's lock cannot be had the user is told that the
// change was not stored. 0 then.
static int EditOrTell(HWND dialog, SiStubEdit *edit) {
    if (SiEditStub(edit))
        return 1;
    Nls.ShowMessageD(SI_MESSAGE_SORRY, Nls.GetNLS(SI_STUB_REFUSED), dialog);
    return 0;
}

static void OnUsedTime(HWND dialog) {
    if (Nls.ShowMessageD(SI_MESSAGE_SURE, Nls.GetNLS(SI_RESET_QUESTION), dialog) != IDYES)
        return;
    SiStubEdit edit = {};
    edit.resetUsed = 1;
    EditOrTell(dialog, &edit);
    SiShowPage(dialog, SI_TAB_BATTERY);
}

// Asks the platform to give back memory it no longer needs: 64 KB blocks until none is left
// (or the table is full), then all freed again.
static void OnCompact(void) {
    HLOCAL *table = (HLOCAL *)LocalAlloc(LPTR, SI_COMPACT_TABLE_BYTES);
    if (!table)
        return;
    SiCountHandle(SI_MEMORY_BLOCKS, 1);
    // With 4-byte handles the table has 4096 / 4 = 1024 entries, so at most 64 MB is taken.
    const int capacity = SI_COMPACT_TABLE_BYTES / sizeof(HLOCAL);
    int held = 0;
    while (held < capacity) {
        HLOCAL block = LocalAlloc(LMEM_FIXED, SI_COMPACT_BLOCK_BYTES);
        if (!block)
            break;
        table[held++] = block;
        SiCountHandle(SI_MEMORY_BLOCKS, 1);
    }
    // Blocks go back from the last to the first, and the table last of all because it holds their
    // handles. Each count of 1 is matched by one of -1, so the tally shown on the suite page ends
    // where it began.
    while (held > 0) {
        LocalFree(table[--held]);
        SiCountHandle(SI_MEMORY_BLOCKS, -1);
    }
    LocalFree(table);
    SiCountHandle(SI_MEMORY_BLOCKS, -1);
}

static void OnEnable(HWND dialog) {
    if (g_si.enableTold)
        return;
    // Set before the message opens, so a further click cannot bring it up twice; OnInitDialog
    // clears it for the next opening. The watch itself is switched only in StoreChecks.
    g_si.enableTold = 1;
    Nls.ShowMessageD(SI_MESSAGE_FYI, Nls.GetNLS(SI_ENABLE_NOTICE), dialog);
}

// Show takes effect at once.
static void OnShow(HWND dialog) {
    SiStubEdit edit = {};
    edit.mask = STUB_FLAG_SHOW;
    edit.flags = ChecksInto(dialog, 0);
    // Not stored: the box goes back to what the record holds.
    if (!EditOrTell(dialog, &edit))
        CheckDlgButton(dialog, IDC_SI_SHOW,
                       (edit.flags & STUB_FLAG_SHOW) ? BST_UNCHECKED : BST_CHECKED);
    SiShowPage(dialog, SI_TAB_BATTERY);
}

// The check boxes and the recharge factor, as the one edit of the stub record at the close.
static void ClosingEdit(HWND dialog, SiStubEdit *edit) {
    for (const SiCheck &c : kChecks)
        edit->mask |= c.bit;
    edit->flags = ChecksInto(dialog, 0);
    wchar_t text[SI_EDIT_CHARS];
    GetDlgItemTextW(dialog, IDC_SI_RECHARGE, text, SI_EDIT_CHARS);
    int16_t tenths;
    if (SiReadRecharge(text, &tenths)) {
        edit->setRecharge = 1;
        edit->recharge = tenths;
    }
}

// The watch switched as the stored Enable changed.
static void SwitchWatch(const SiStubEdit *edit) {
    uint16_t changed = edit->before ^ edit->after;
    if (!(changed & STUB_FLAG_ENABLED))
        return;
    if (edit->after & STUB_FLAG_ENABLED) {
        SiSwitchWatchOn();
    } else {
        if (!(g_si.record.flags2 & SI_FLAG2_KEEP_WATCH))
            SiSwitchWatchOff();
        g_si.record.flags2 &= ~SI_FLAG2_CLEARED_OFF;
    }
}

// The stub record's changes in one locked update. When the lock cannot be had the user is
// told and the dialog stays, to be closed again; a Cancel after that leaves the record as it
// is. 0 when the dialog is to stay.
static int StoreStub(HWND dialog, int id) {
    if (id == IDCANCEL && g_si.stubRefused)
        return 1;
    // The fresh record for a watch switched on is made before the record is locked.
    StubInfo fresh;
    Nls.InitStubInfo(&fresh);
    SiStubEdit edit = {};
    edit.fresh = &fresh;
    ClosingEdit(dialog, &edit);
    if (!EditOrTell(dialog, &edit)) {
        g_si.stubRefused = 1;
        return 0;
    }
    SwitchWatch(&edit);
    return 1;
}

static void StoreEdits(HWND dialog) {
    wchar_t text[SI_EDIT_CHARS];
    GetDlgItemTextW(dialog, IDC_SI_HOURS_EDIT, text, SI_EDIT_CHARS);
    SiReadRatedLife(text, &g_si.record.ratedLife);
    GetDlgItemTextW(dialog, IDC_SI_IDLE, text, SI_EDIT_CHARS);
    int16_t minutes;
    if (SiReadMinutes(text, &minutes)) {
        g_si.record.idleMinutes = minutes;
        SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, (UINT)minutes * 60, NULL, 0);
    }
}

// Done, Cancel and a close request; a close that comes while one is under way (from another
// program, during the wait or the message) is left to that one.
static void CloseDialog(HWND dialog, int id) {
    if (g_si.closing)
        return;
    g_si.closing = 1;
    int stored = StoreStub(dialog, id);
    g_si.closing = 0;
    if (!stored)
        return;
    KillTimer(dialog, SI_TIMER_ID);
    StoreEdits(dialog);
    DWORD size = sizeof(g_si.record);
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, kRecordPath, &g_si.record, &size, REG_BINARY,
                         REGDATA_WRITE);
    Nls.SetSipD(0, NULL);
    EndDialog(dialog, IDOK);
    if (g_si.tabFont) {
        DeleteObject(g_si.tabFont);
        g_si.tabFont = NULL;
    }
    if (!g_si.leftToTask) {
        g_si.leftToTask = 1;
        Nls.GoToTask(1);
    }
}

static INT_PTR OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK:
    case IDCANCEL:
        CloseDialog(dialog, id);
        return TRUE;
    case IDC_SI_USED_TIME:
        OnUsedTime(dialog);
        return TRUE;
    case IDC_SI_COMPACT:
        OnCompact();
        return TRUE;
    case IDC_SI_ENABLE:
        OnEnable(dialog);
        return TRUE;
    case IDC_SI_SHOW:
        OnShow(dialog);
        return TRUE;
    case IDC_SI_IDLE:
    case IDC_SI_HOURS_EDIT:
    case IDC_SI_RECHARGE:
        if (code == EN_SETFOCUS)
            Nls.SetSipD(1, NULL);
        return TRUE;
    }
    return FALSE;
}

static void OnTimer(HWND dialog) {
    // Only these two pages are rebuilt by the timer. It keeps ticking on the others, where the
    // tick does nothing.
    if (g_si.tab == SI_TAB_MEMORY || g_si.tab == SI_TAB_BATTERY)
        SiShowPage(dialog, g_si.tab);
}

INT_PTR CALLBACK SiDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wp), HIWORD(wp));
    case WM_NOTIFY:
        if (((NMHDR *)lp)->idFrom == IDC_SI_TABS && ((NMHDR *)lp)->code == TCN_SELCHANGE)
            OnTabChange(dialog);
        return TRUE;
    case WM_TIMER:
        if (wp == SI_TIMER_ID)
            OnTimer(dialog);
        return TRUE;
    case WM_HELP:
        Nls.ContextHelpD(g_si.module, SI_HELP_TOPIC_BASE + g_si.tab);
        return TRUE;
    case WM_CLOSE:
        CloseDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}
