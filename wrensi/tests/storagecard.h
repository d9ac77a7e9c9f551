// A simulated storage card for the tests: a folder of the device's root that is a link onto
// another volume (a tmpfs of the host), made through the device's Unix side.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "wrentest.h"

namespace cardtest {

class StorageCard {
  public:
    bool Make() {
        wchar_t device[MAX_PATH] = L"";
        if (!GetEnvironmentVariableW(L"WREN_DEVICE", device, MAX_PATH))
            return false;
        // Named after the device, whose folder is made afresh for each test: process numbers
        // repeat across the devices that run side by side, and a card of another test's
        // device must never be this one.
        std::wstring name = device;
        while (!name.empty() && (name.back() == L'/' || name.back() == L'\\'))
            name.pop_back();
        size_t slash = name.find_last_of(L"/\\");
        if (slash != std::wstring::npos)
            name.erase(0, slash + 1);
        if (name.empty())
            return false;
        target = L"/dev/shm/wren-card-" + name;
        // The device has no drive onto the host: the card's folder and the link are made
        // through Wine's own name space for host paths.
        std::wstring dosTarget = L"\\\\?\\unix" + target;
        for (wchar_t &c : dosTarget)
            if (c == L'/')
                c = L'\\';
        if (!CreateDirectoryW(dosTarget.c_str(), NULL))
            return false; // not a fresh card
        dosDir = dosTarget;
        std::wstring line = L"ln -s " + target + L" \"" + device + L"/drive_c/Storage Card\"";
        std::vector<wchar_t> buf(line.begin(), line.end());
        buf.push_back(0);
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi;
        if (!CreateProcessW(L"\\\\?\\unix\\bin\\ln", buf.data(), NULL, NULL, FALSE, 0, NULL, NULL,
                            &si, &pi))
            return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return wt::WaitUntil(
            [] { return GetFileAttributesW(L"C:\\Storage Card") != INVALID_FILE_ATTRIBUTES; });
    }
    // The card's volume is the host's: what a test put on it is taken off again.
    ~StorageCard() {
        if (dosDir.empty())
            return;
        std::wstring line = L"rm -rf " + target;
        std::vector<wchar_t> buf(line.begin(), line.end());
        buf.push_back(0);
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi;
        if (CreateProcessW(L"\\\\?\\unix\\bin\\rm", buf.data(), NULL, NULL, FALSE, 0, NULL, NULL,
                           &si, &pi)) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        wt::WaitUntil(
            [&] { return GetFileAttributesW(dosDir.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
    std::wstring target, dosDir;
};

} // namespace cardtest
