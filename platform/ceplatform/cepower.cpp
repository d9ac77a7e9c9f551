// Power status and the CE-only idle time-outs. A device whose settings hold a "Battery" key
// has a simulated battery that tests and the device's owner can change at any time.
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"

// Answers power status and idle time-out queries from the device's settings before turning to the
// host. A status request tries the simulated battery first and, only when there is none, copies
// the host's figures and marks the backup battery unknown. The time-outs are read with defaults
// and written to the registry under the same value names, so a set stores what a later get asks
// for. Other actions pass to Windows unchanged.
static const wchar_t kBatteryKey[] = L"Battery";
static const DWORD kDefaultBatteryIdleSeconds = 180;
static const DWORD kDefaultExternalIdleSeconds = 300;

static BYTE BatteryByte(const wchar_t *name, BYTE fallback) {
    return (BYTE)CeDeviceDword(kBatteryKey, name, fallback, NULL);
}

static BOOL ReadSimulatedBattery(PSYSTEM_POWER_STATUS_EX s) {
    BOOL present = FALSE;
    // ACLineStatus decides whether the simulation applies: without it the function stops here,
    // even if other battery values exist. Once it is present, a missing field takes its default,
    // 100 for a charge and 0xFFFFFFFF for a time.
    s->ACLineStatus = (BYTE)CeDeviceDword(kBatteryKey, L"ACLineStatus", 1, &present);
    if (!present)
        return FALSE;
    s->BatteryFlag = BatteryByte(L"BatteryFlag", 1);
    s->BatteryLifePercent = BatteryByte(L"BatteryLifePercent", 100);
    s->BatteryLifeTime = CeDeviceDword(kBatteryKey, L"BatteryLifeTime", 0xFFFFFFFF, NULL);
    s->BatteryFullLifeTime = CeDeviceDword(kBatteryKey, L"BatteryFullLifeTime", 0xFFFFFFFF, NULL);
    s->BackupBatteryFlag = BatteryByte(L"BackupBatteryFlag", 1);
    s->BackupBatteryLifePercent = BatteryByte(L"BackupBatteryLifePercent", 100);
    s->BackupBatteryLifeTime =
        CeDeviceDword(kBatteryKey, L"BackupBatteryLifeTime", 0xFFFFFFFF, NULL);
    s->BackupBatteryFullLifeTime =
        CeDeviceDword(kBatteryKey, L"BackupBatteryFullLifeTime", 0xFFFFFFFF, NULL);
    return TRUE;
}

BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL fUpdate) {
    (void)fUpdate;
    if (!status)
        return FALSE;
    ZeroMemory(status, sizeof(*status));
    if (ReadSimulatedBattery(status))
        return TRUE;
    SYSTEM_POWER_STATUS host;
    if (!GetSystemPowerStatus(&host))
        return FALSE;
    status->ACLineStatus = host.ACLineStatus;
    status->BatteryFlag = host.BatteryFlag;
    status->BatteryLifePercent = host.BatteryLifePercent;
    status->BatteryLifeTime = host.BatteryLifeTime;
    status->BatteryFullLifeTime = host.BatteryFullLifeTime;
    // SYSTEM_POWER_STATUS has no backup battery fields, so these report unknown; the zeros left by
    // ZeroMemory would read as an empty battery.
    status->BackupBatteryFlag = 255;
    status->BackupBatteryLifePercent = 255;
    status->BackupBatteryLifeTime = 0xFFFFFFFF;
    status->BackupBatteryFullLifeTime = 0xFFFFFFFF;
    return TRUE;
}

// Creates the device key when it does not exist yet, and closes it whether or not the value was
// written.
static BOOL SetDeviceDword(const wchar_t *name, DWORD value) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, CE_DEVICE_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key,
                        NULL) != ERROR_SUCCESS)
        return FALSE;
    LONG rc = RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

BOOL WINAPI CeSystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni) {
    switch (action) {
    case SPI_GETBATTERYIDLETIMEOUT:
        if (!data)
            return FALSE;
        *(DWORD *)data =
            CeDeviceDword(NULL, L"BatteryIdleTimeout", kDefaultBatteryIdleSeconds, NULL);
        return TRUE;
    case SPI_GETEXTERNALIDLETIMEOUT:
        if (!data)
            return FALSE;
        *(DWORD *)data =
            CeDeviceDword(NULL, L"ExternalIdleTimeout", kDefaultExternalIdleSeconds, NULL);
        return TRUE;
    case SPI_SETBATTERYIDLETIMEOUT:
        return SetDeviceDword(L"BatteryIdleTimeout", param);
    case SPI_SETEXTERNALIDLETIMEOUT:
        return SetDeviceDword(L"ExternalIdleTimeout", param);
    // The byte count becomes whole characters: 64 bytes give 32, while 1 byte gives 0, which
    // CeDeviceName refuses.
    case SPI_GETOEMINFO:
    case SPI_GETPLATFORMTYPE:
        // param is the buffer's size in bytes.
        return CeDeviceName(action, param / sizeof(wchar_t), (wchar_t *)data);
    default:
        return SystemParametersInfoW(action, param, data, winIni);
    }
}
