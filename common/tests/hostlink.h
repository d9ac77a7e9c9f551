// Test helper: a symbolic link on the device's C: drive, made by the host's own "ln" (the
// platform has no call that makes one). The device shows a link to a folder as a folder that
// is a reparse point, and a link to a file as a file that is one.
#pragma once
#include <windows.h>
#include <string>
#include "wrentest.h"

namespace hl {

// The host path of a device path on C:, below the device folder named by WREN_DEVICE; empty
// for any other path.
inline std::wstring HostPath(const std::wstring &device) {
    wchar_t root[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"WREN_DEVICE", root, MAX_PATH);
    if (!n || n >= MAX_PATH || device.size() < 3 || _wcsnicmp(device.c_str(), L"C:\\", 3) != 0)
        return L"";
    std::wstring path = std::wstring(root) + L"/drive_c/";
    for (size_t i = 3; i < device.size(); i++)
        path += device[i] == L'\\' ? L'/' : device[i];
    return path;
}

// Whether the folder lists a name (a link shows even when its target does not exist).
inline bool Listed(const std::wstring &path) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(path.c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

// Makes link (a device path on C:) point to target: a device path on C:, or a host path
// (beginning with "/"). True once the device lists the link.
inline bool MakeLink(const std::wstring &link, const std::wstring &target) {
    std::wstring host = HostPath(link), to = target[0] == L'/' ? target : HostPath(target);
    if (host.empty() || to.empty())
        return false;
    std::wstring line = L"ln -s \"" + to + L"\" \"" + host + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    // The host's program, through the host's name space.
    if (!CreateProcessW(L"\\\\?\\unix\\bin\\ln", &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si,
                        &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return wt::WaitUntil([&] { return Listed(link); }, 5000);
}

} // namespace hl
