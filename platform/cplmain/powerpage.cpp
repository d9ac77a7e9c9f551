// The Power page: external power or battery, the charge level, charging, and the battery
// idle time-out; OK stores them in the device's simulated battery, which is what
// GetSystemPowerStatusEx then reports to every program.
#include "cplmain.h"
#include "cplmainres.h"
#include "batteryform.h"
#include "ceplatform.h"
#include <commctrl.h>
#include <stdio.h>

// When the dialog opens, the controls are filled from the system's power status and its battery
// idle time-out. Moving the slider only updates the percentage shown beside it; nothing is stored
// until OK. OK turns the choices into battery figures through BatteryFormFor, writes them to the
// registry and sets the time-out separately through SystemParametersInfoW.
static const wchar_t kBatteryKey[] = CE_DEVICE_KEY L"\\Battery";
static const int kIdleMinutes[] = {1, 2, 3, 4, 5, 10, 15, 30};
// Must equal the number of entries in kIdleMinutes, since "Never" is added right after them and
// list positions serve as array indexes.
#define IDLE_NEVER_INDEX 8
#define STATUS_CHARS 96

static void ShowLevel(HWND page) {
    int level = (int)SendDlgItemMessageW(page, IDC_POWER_LEVEL, TBM_GETPOS, 0, 0);
    wchar_t text[8];
    swprintf(text, 8, L"%d%%", level);
    SetDlgItemTextW(page, IDC_POWER_LEVEL_TEXT, text);
}

static void ShowStatus(HWND page) {
    SYSTEM_POWER_STATUS_EX s;
    wchar_t text[STATUS_CHARS] = L"";
    if (GetSystemPowerStatusEx(&s, TRUE)) {
        // Critical is tested before low, so it wins if both bits are set.
        const wchar_t *state = (s.BatteryFlag & BATTERY_FLAG_CRITICAL) ? L"critical"
                               : (s.BatteryFlag & BATTERY_FLAG_LOW)    ? L"low"
                                                                       : L"good";
        swprintf(text, STATUS_CHARS, L"Now: %ls, battery %d%% (%ls)%ls",
                 s.ACLineStatus == 1 ? L"external power" : L"on battery",
                 s.BatteryLifePercent <= 100 ? s.BatteryLifePercent : 0, state,
                 (s.BatteryFlag & BATTERY_FLAG_CHARGING) ? L", charging" : L"");
    }
    SetDlgItemTextW(page, IDC_POWER_STATUS, text);
}

// The entries must keep the order in which they are added, so the combo box must not sort them.
static void FillIdleChoices(HWND page) {
    HWND combo = GetDlgItem(page, IDC_POWER_IDLE);
    for (int minutes : kIdleMinutes) {
        wchar_t text[24];
        swprintf(text, 24, minutes == 1 ? L"%d minute" : L"%d minutes", minutes);
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)text);
    }
    SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)L"Never");
    DWORD seconds = 0;
    SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &seconds, 0);
    int choice = IDLE_NEVER_INDEX;
    // Picks the first choice that is not shorter than the current time-out: 400 seconds selects 10
    // minutes. Zero, or anything above 30 minutes, ends up as "Never".
    for (int i = 0; i < IDLE_NEVER_INDEX; i++)
        if (seconds && seconds <= (DWORD)kIdleMinutes[i] * 60) {
            choice = i;
            break;
        }
    SendMessageW(combo, CB_SETCURSEL, choice, 0);
}

static INT_PTR OnInit(HWND page) {
    SYSTEM_POWER_STATUS_EX s;
    // If the status cannot be read, the zeroed structure shows the device on battery at 0% and not
    // charging.
    if (!GetSystemPowerStatusEx(&s, TRUE))
        ZeroMemory(&s, sizeof(s));
    CheckRadioButton(page, IDC_POWER_AC, IDC_POWER_BATTERY,
                     s.ACLineStatus == 0 ? IDC_POWER_BATTERY : IDC_POWER_AC);
    SendDlgItemMessageW(page, IDC_POWER_LEVEL, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendDlgItemMessageW(page, IDC_POWER_LEVEL, TBM_SETTICFREQ, 10, 0);
    SendDlgItemMessageW(page, IDC_POWER_LEVEL, TBM_SETPOS, TRUE,
                        s.BatteryLifePercent <= 100 ? s.BatteryLifePercent : 100);
    CheckDlgButton(page, IDC_POWER_CHARGING,
                   (s.BatteryFlag & BATTERY_FLAG_CHARGING) ? BST_CHECKED : BST_UNCHECKED);
    FillIdleChoices(page);
    // Reads the slider back, so it has to come after the position is set.
    ShowLevel(page);
    ShowStatus(page);
    return TRUE;
}

static int StoreDword(HKEY key, const wchar_t *name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof(value)) ==
           ERROR_SUCCESS;
}

static int StoreBattery(const BatteryForm &f) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kBatteryKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return 0;
    // The chain stops at the first value that fails, so ACLineStatus is not written after an
    // incomplete set.
    int ok = StoreDword(key, L"BatteryFlag", f.flag) &&
             StoreDword(key, L"BatteryLifePercent", f.percent) &&
             StoreDword(key, L"BatteryLifeTime", f.lifeSeconds) &&
             StoreDword(key, L"BatteryFullLifeTime", f.fullLifeSeconds) &&
             // The line status last: it marks the simulated battery as set up.
             StoreDword(key, L"ACLineStatus", f.acLine);
    RegCloseKey(key);
    return ok;
}

static void OnOk(HWND page) {
    int onAc = IsDlgButtonChecked(page, IDC_POWER_AC) == BST_CHECKED;
    int level = (int)SendDlgItemMessageW(page, IDC_POWER_LEVEL, TBM_GETPOS, 0, 0);
    int charging = IsDlgButtonChecked(page, IDC_POWER_CHARGING) == BST_CHECKED;
    // On battery at 50% this stores the high flag and 36000 / 100 * 50 = 18000 seconds. On
    // external power at 20% with charging ticked, it stores low and charging (0x0A) and an unknown
    // remaining time.
    StoreBattery(BatteryFormFor(onAc, level, charging));
    int idle = (int)SendDlgItemMessageW(page, IDC_POWER_IDLE, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, and the time-out is then left alone.
    // Position 5 sets 600 seconds; "Never" sets 0, which FillIdleChoices shows as "Never" again.
    if (idle >= 0 && idle <= IDLE_NEVER_INDEX) {
        UINT seconds = idle < IDLE_NEVER_INDEX ? (UINT)kIdleMinutes[idle] * 60 : 0;
        SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, seconds, NULL, SPIF_SENDCHANGE);
    }
    EndDialog(page, IDOK);
}

static INT_PTR CALLBACK PowerProc(HWND page, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(page);
    // A horizontal trackbar reports its movement to the dialog with this message.
    case WM_HSCROLL:
        ShowLevel(page);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            OnOk(page);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(page, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// OK and Cancel both end the dialog with a positive number, so either counts as shown; only a
// dialog that could not be created gives 0.
int ShowPowerPage(HWND parent) {
    return DialogBoxParamW(g_cplInstance, MAKEINTRESOURCEW(IDD_POWER), parent, PowerProc, 0) > 0;
}
