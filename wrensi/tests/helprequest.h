// The requests the device's help viewer was given: it counts them and keeps the last one in
// the device's settings. The count is written before the request itself, so a new request
// is known only once both are there.
#pragma once
#include <windows.h>
#include <string>
#include "wrentest.h"

namespace helptest {

inline DWORD Requests() {
    DWORD n = 0;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"Requests", &n);
    return n;
}

inline std::wstring LastRequest() {
    std::wstring request;
    wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"LastRequest", &request);
    return request;
}

// Waits until there are more requests than before and the last one is the one expected;
// answers the last request then, which is another one when it never came.
inline std::wstring RequestAfter(DWORD before, const std::wstring &expected) {
    wt::WaitUntil([&] { return Requests() > before && LastRequest() == expected; });
    return Requests() > before ? LastRequest() : L"(no request)";
}

} // namespace helptest
