// The input panel of the device: one panel docked at the bottom of the screen. Whether it is
// up is a device setting ("Sip" key, "On" value), so every program and the tests see the same
// state; a change tells every top-level window with WM_SETTINGCHANGE and SPI_SETSIPINFO.
#include "aygshell.h"
#include "ceplatform.h"

static const wchar_t kSipKey[] = CE_DEVICE_KEY L"\\Sip";
static const wchar_t kSipOnValue[] = L"On";
// The panel's height in pixels.
static const int kSipHeight = 80;
// How long one window may take over the setting-change message.
static const UINT kNotifyTimeoutMs = 1000;

static BOOL SipIsOn(void) {
    return CeDeviceDword(L"Sip", kSipOnValue, 0, NULL) != 0;
}

static BOOL StoreSipOn(BOOL on) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSipKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    DWORD value = on ? 1 : 0;
    LONG rc = RegSetValueExW(key, kSipOnValue, 0, REG_DWORD, (const BYTE *)&value, sizeof(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

static void FillSipInfo(SIPINFO *info) {
    BOOL on = SipIsOn();
    RECT work;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        SetRect(&work, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    info->fdwFlags = SIPF_DOCKED | (on ? SIPF_ON : 0);
    SetRect(&info->rcSipRect, 0, screenH - kSipHeight, screenW, screenH);
    info->rcVisibleDesktop = work;
    // The platform task bar, when it runs, takes the top of the screen.
    HWND bar = FindWindowW(L"HHTaskBar", NULL);
    RECT barRect;
    if (bar && IsWindowVisible(bar) && GetWindowRect(bar, &barRect) && barRect.top <= work.top &&
        barRect.bottom > info->rcVisibleDesktop.top)
        info->rcVisibleDesktop.top = barRect.bottom;
    if (on && info->rcVisibleDesktop.bottom > info->rcSipRect.top)
        info->rcVisibleDesktop.bottom = info->rcSipRect.top;
    info->dwImDataSize = 0;
}

static void NotifySipChange(void) {
    DWORD_PTR result;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0, SMTO_ABORTIFHUNG,
                        kNotifyTimeoutMs, &result);
}

static BOOL SetSipOn(BOOL on) {
    if (!on == !SipIsOn())
        return TRUE;
    if (!StoreSipOn(on))
        return FALSE;
    NotifySipChange();
    return TRUE;
}

BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID data, UINT winIni) {
    (void)param;
    (void)winIni;
    SIPINFO *info = (SIPINFO *)data;
    if (action != SPI_GETSIPINFO && action != SPI_SETSIPINFO) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!info || info->cbSize != sizeof(SIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action == SPI_GETSIPINFO) {
        FillSipInfo(info);
        return TRUE;
    }
    return SetSipOn((info->fdwFlags & SIPF_ON) != 0);
}

// Lowers the panel; used by SHInitDialog.
BOOL AygLowerSip(void) {
    return SetSipOn(FALSE);
}
