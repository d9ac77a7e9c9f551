// The notification-area call: the icon is drawn on the task bar's face colour and handed to
// the task bar as a NotifyRecord.
#define CEPLATFORM_IMPLEMENTATION
#include "cenotify.h"
#include "notifyrecord.h"
#include <string.h>

// Sends a notification-area request to the task bar's window when there is one, and to the
// desktop's shell otherwise. For the task bar the request is flattened into a fixed-size record,
// with the icon already drawn to pixels and the tip copied in, and travels by WM_COPYDATA. The
// task bar's answer becomes the result of the call.
#define TASKBAR_CLASS L"HHTaskBar"
#define NOTIFY_SEND_TIMEOUT_MS 2000

void CeNotifyIconBitmapInfo(BITMAPINFO *bi) {
    memset(bi, 0, sizeof(*bi));
    bi->bmiHeader.biSize = sizeof(bi->bmiHeader);
    bi->bmiHeader.biWidth = NOTIFY_ICON_SIZE;
    // A negative height makes the bitmap top-down, so pixel 0 is the top left corner.
    bi->bmiHeader.biHeight = -NOTIFY_ICON_SIZE;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = 32;
}

static void DrawIconPixels(HICON icon, uint32_t *pixels) {
    BITMAPINFO bi;
    CeNotifyIconBitmapInfo(&bi);
    void *bits = NULL;
    HDC screen = GetDC(NULL);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    if (!dib || !dc) {
        if (dib)
            DeleteObject(dib);
        if (dc)
            DeleteDC(dc);
        return;
    }
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all = {0, 0, NOTIFY_ICON_SIZE, NOTIFY_ICON_SIZE};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(dc, 0, 0, icon, NOTIFY_ICON_SIZE, NOTIFY_ICON_SIZE, 0, NULL, DI_NORMAL);
    // GDI may still hold drawing calls back; they must be finished before the bitmap's memory is
    // read directly.
    GdiFlush();
    // The icon is already blended with the face colour, so the top byte carries nothing useful and
    // is cleared.
    for (int i = 0; i < NOTIFY_ICON_SIZE * NOTIFY_ICON_SIZE; i++)
        pixels[i] = ((const uint32_t *)bits)[i] & 0x00FFFFFFu;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

static int RecordAction(DWORD message, uint32_t *action) {
    switch (message) {
    case NIM_ADD:
        *action = NOTIFY_ADD;
        return 1;
    case NIM_MODIFY:
        *action = NOTIFY_MODIFY;
        return 1;
    case NIM_DELETE:
        *action = NOTIFY_DELETE;
        return 1;
    }
    // Other messages, such as NIM_SETVERSION, have no counterpart in the record, and the caller
    // answers FALSE.
    return 0;
}

BOOL WINAPI CeShellNotifyIcon(DWORD message, PNOTIFYICONDATAW data) {
    HWND bar = FindWindowW(TASKBAR_CLASS, NULL);
    if (!bar)
        return Shell_NotifyIconW(message, data);
    NotifyRecord record;
    // Fields whose flag is not set go out as zero, and the tip gets its terminator from here.
    memset(&record, 0, sizeof(record));
    if (!data || !RecordAction(message, &record.action))
        return FALSE;
    // Window handles have only 32 significant bits, so nothing is lost in a 64-bit process.
    record.window = (uint32_t)(ULONG_PTR)data->hWnd;
    record.id = data->uID;
    if (data->uFlags & NIF_MESSAGE) {
        record.flags |= NOTIFY_HAS_MESSAGE;
        record.callback = data->uCallbackMessage;
    }
    if ((data->uFlags & NIF_ICON) && data->hIcon) {
        record.flags |= NOTIFY_HAS_ICON;
        DrawIconPixels(data->hIcon, record.pixels);
    }
    if (data->uFlags & NIF_TIP) {
        record.flags |= NOTIFY_HAS_TIP;
        for (int i = 0; i < NOTIFY_TIP_CHARS - 1 && data->szTip[i]; i++)
            record.tip[i] = data->szTip[i];
    }
    COPYDATASTRUCT copy;
    copy.dwData = NOTIFY_RECORD_ID;
    copy.cbData = sizeof(record);
    copy.lpData = &record;
    DWORD_PTR answer = 0;
    // The wait is bounded, so a task bar that does not respond cannot block the calling program
    // for good.
    if (!SendMessageTimeoutW(bar, WM_COPYDATA, (WPARAM)data->hWnd, (LPARAM)&copy, SMTO_ABORTIFHUNG,
                             NOTIFY_SEND_TIMEOUT_MS, &answer))
        return FALSE;
    return answer != 0;
}
