// Shell_NotifyIcon of the handheld: the icon goes into the notification area of the platform
// task bar (window class "HHTaskBar"), where the stylus reaches it; without a task bar the
// desktop's own notification area takes it.
#pragma once
#include <windows.h>
#include <shellapi.h>

#ifdef __cplusplus
extern "C" {
#endif

BOOL WINAPI CeShellNotifyIcon(DWORD message, PNOTIFYICONDATAW data);

// The layout of a NotifyRecord's pixels: 16 x 16, 32 bits, top row first.
void CeNotifyIconBitmapInfo(BITMAPINFO *bi);

#ifdef __cplusplus
}
#endif
