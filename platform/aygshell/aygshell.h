// The handheld shell library's dialog and input-panel calls, as the suite uses them. The suite
// binds them at run time ("SHInitDialog" by name, SHSipInfo by name or as export 4), so this
// header holds only the structures, flags and function types.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// SHInitDialog: which fields of the record count, and the flags.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010

typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

// The input panel: its state flags and the 48-byte information record.
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

typedef struct tagSIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void *pvImData;
} SIPINFO, *PSIPINFO;

// The export number under which the input-panel call is also reachable.
#define SHSIPINFO_ORDINAL 4

// The window property a dialog carries once SHInitDialog gave it the Done button.
#define AYG_DONE_BUTTON_PROP L"WrenDoneButton"

typedef BOOL(WINAPI *SHInitDialogProc)(PSHINITDLGINFO info);
typedef BOOL(WINAPI *SHSipInfoProc)(UINT action, UINT param, PVOID data, UINT winIni);

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info);
BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID data, UINT winIni);

#ifdef __cplusplus
}
#endif
