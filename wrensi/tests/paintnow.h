// A program's windows painted now, for a picture of the screen: what they still have to
// paint is painted at once through their own window procedures, instead of a pause that
// hopes they got to it.
#pragma once
#include <windows.h>
#include "wrentest.h"

namespace painttest {

inline void PaintNow(DWORD pid) {
    for (HWND w : wt::TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w))
            RedrawWindow(w, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

} // namespace painttest
