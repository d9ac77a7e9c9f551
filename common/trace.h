// Trace output for a monitoring tool: when a window of class "WrenDebug" exists, it is given
// the text and told with WM_COMMAND 2012; otherwise nothing happens.
#pragma once
#include <windows.h>

#define TRACE_WINDOW_CLASS L"WrenDebug"
#define TRACE_COMMAND 2012

void Trace(const WCHAR *text);
// A number is traced as its decimal text.
void TraceNumber(int number);
