// The handheld platform's calls that desktop Win32 lacks or answers differently. Include it
// after <windows.h>; GetVersionExW and SystemParametersInfoW then answer as the device does.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VER_PLATFORM_WIN32_CE
#define VER_PLATFORM_WIN32_CE 3
#endif

// System parameters of the handheld platform.
#define SPI_SETBATTERYIDLETIMEOUT 251
#define SPI_GETBATTERYIDLETIMEOUT 252
#define SPI_SETEXTERNALIDLETIMEOUT 253
#define SPI_GETEXTERNALIDLETIMEOUT 254
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SPI_GETPLATFORMTYPE 257
#define SPI_GETOEMINFO 258

// Power status with the backup battery, as the handheld reports it.
typedef struct _SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
} SYSTEM_POWER_STATUS_EX, *PSYSTEM_POWER_STATUS_EX;

// The platform's power status: the device's simulated battery when one is set up, the
// host's figures otherwise. fUpdate asks for fresh figures (always fresh here).
BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL fUpdate);

// The platform version the suite sees: 3.0, or 2.11 when the device is set up so.
BOOL WINAPI CeGetVersionExW(LPOSVERSIONINFOW info);

// SystemParametersInfoW with the handheld's battery and external idle time-outs.
BOOL WINAPI CeSystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni);

// Registers the window class "Dialog" (the dialog procedure of the platform) for this
// process, so dialog templates naming it and FindWindowW("Dialog", ...) work.
BOOL WINAPI CeRegisterDialogClass(HINSTANCE instance);
// The "Dialog" class registered by a module that is being unloaded goes with it.
void WINAPI CeUnregisterDialogClass(HINSTANCE instance);
// The visible desktop: the screen below the platform's task bar and above the input panel,
// as the platform's shell library reports it; the whole screen (and FALSE) without it.
BOOL WINAPI CeVisibleDesktop(RECT *area);
// Moves a top-level window onto the visible desktop: inside it as far as it fits, its top
// edge never above the desktop's top. Dialogs of the class "Dialog" are kept there by the
// class; the suite places its other dialogs with this as they open.
void WINAPI CeKeepOnVisibleDesktop(HWND window);

// The handheld's figures (processor, memory, object store), from the device's settings
// ("Processor", "Memory", "Storage") or those of a typical handheld. A path on another volume
// than the device's own drive (a storage card) gets that volume's real figures.
void WINAPI CeGetSystemInfo(LPSYSTEM_INFO info);
void WINAPI CeGlobalMemoryStatus(LPMEMORYSTATUS status);
BOOL WINAPI CeGetDiskFreeSpaceExW(const wchar_t *path, PULARGE_INTEGER available,
                                  PULARGE_INTEGER total, PULARGE_INTEGER free);
// SPI_GETOEMINFO and SPI_GETPLATFORMTYPE: the device's "OEMInfo" and "PlatformType" settings.
BOOL CeDeviceName(UINT action, UINT chars, wchar_t *text);

// The device's own settings, under HKEY_LOCAL_MACHINE "Software\WrenDevice".
#define CE_DEVICE_KEY L"Software\\WrenDevice"
DWORD CeDeviceDword(const wchar_t *subkey, const wchar_t *name, DWORD fallback, BOOL *found);
BOOL CeDeviceString(const wchar_t *subkey, const wchar_t *name, wchar_t *buf, DWORD chars);

// The device's colour table (the handheld's 27 system colours, "SysColor"): the number of
// colours, the registered message that announces a change, writing the table (stored, taken
// in this process and announced to every program), and taking the stored table in this
// process. Programs of the device take an announced table by themselves.
#define CE_SYSCOLOR_COUNT 27
UINT WINAPI CeSysColorMessage(void);
BOOL WINAPI CeSetSysColorTable(const DWORD colors[CE_SYSCOLOR_COUNT]);
BOOL WINAPI CeTakeSysColorTable(void);

#ifdef __cplusplus
}
#endif

#ifndef CEPLATFORM_IMPLEMENTATION
#undef GetVersionEx
#define GetVersionExW CeGetVersionExW
#define GetVersionEx CeGetVersionExW
#undef SystemParametersInfo
#define SystemParametersInfoW CeSystemParametersInfoW
#define SystemParametersInfo CeSystemParametersInfoW
#endif
