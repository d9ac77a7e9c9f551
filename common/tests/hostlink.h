// Test helper: a symbolic link on the device's drive, made by the host's own "ln" (the
// platform has no call that makes one). The device shows a link to a folder as a folder that
// is a reparse point (0x410), and a link to a file as a plain file (0x20).
#pragma once
#include <windows.h>
#include <string>
#include "wrentest.h"

namespace hl {

// The host path of a device path, with the letter case the host's folders have (the host's
// names are case-sensitive, the device's are not); empty when the device cannot say. The last
// component may name nothing yet.
inline std::wstring HostPath(const std::wstring &device) {
    typedef char *(__cdecl * UnixName)(const wchar_t *);
    UnixName unixName =
        (UnixName)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    char *name = unixName ? unixName(device.c_str()) : NULL;
    if (!name)
        return L"";
    std::wstring path;
    for (const char *c = name; *c; c++)
        path += (wchar_t)(unsigned char)*c;
    HeapFree(GetProcessHeap(), 0, name);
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

// Makes link (a device path) point to target: a device path, or a host path (beginning
// with "/"). True once the device lists the link.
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
