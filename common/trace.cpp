// Trace output to the "WrenDebug" window of a monitoring tool, when one is running.
#include "trace.h"
#include <wchar.h>

// A monitor that does not answer is not waited for longer than this.
static const UINT kTraceTimeoutMs = 1000;

void Trace(const WCHAR *text) {
    HWND monitor = FindWindowW(TRACE_WINDOW_CLASS, NULL);
    if (!monitor)
        return;
    DWORD_PTR result;
    if (!SendMessageTimeoutW(monitor, WM_SETTEXT, 0, (LPARAM)(text ? text : L""), SMTO_ABORTIFHUNG,
                             kTraceTimeoutMs, &result))
        return;
    SendMessageTimeoutW(monitor, WM_COMMAND, TRACE_COMMAND, 0, SMTO_ABORTIFHUNG, kTraceTimeoutMs,
                        &result);
}

void TraceNumber(int number) {
    WCHAR text[16];
    _snwprintf(text, 16, L"%d", number);
    text[15] = 0;
    Trace(text);
}
