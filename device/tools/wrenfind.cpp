// WrenFind: waits for a window of the device by class and title ("-" for any title) and
// ends with 0 when it appears within the seconds given (default 20), else 1. For checks from
// outside the device, such as the browser test.
#include "wrentest.h"
#include <stdlib.h>

int wmain(int argc, wchar_t **argv) {
    if (argc < 3)
        return 2;
    const wchar_t *title = wcscmp(argv[2], L"-") == 0 ? NULL : argv[2];
    DWORD seconds = argc > 3 ? (DWORD)_wtoi(argv[3]) : 20;
    return wt::WaitForWindow(argv[1], title, seconds * 1000) ? 0 : 1;
}
