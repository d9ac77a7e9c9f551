// Writing the device screen into a capture file of one of the three forms.
#pragma once
#include <windows.h>
#include "bmiformat.h"

// Grabs the whole screen in the given form and creates path with it; an existing file is
// never replaced. 1 when the whole file was written; otherwise no file is left behind and
// GetLastError tells why (ERROR_FILE_EXISTS when the name is taken).
int WriteScreenCapture(const WCHAR *path, CaptureForm form);
