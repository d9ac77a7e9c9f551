// Running the cabinet installer in the tests' devices.
#include "cabinstall_fixture.h"
#include "wrentest.h"

namespace ci {

// Runs the installer for a test and hands back its exit code, and deletes from the Windows folder
// the files that the suite's package would put there.
DWORD RunInstaller(const std::wstring &args) {
    wt::Program installer;
    if (!wt::Start(L"C:\\windows\\CabInstall.exe", args, &installer))
        return 255;
    return installer.Wait(60000);
}

void RemoveStagedWindowsFiles() {
    std::string description;
    if (!wt::ReadFileBytes(wt::DevicePathOfHostFile(SUITE_PACKAGE), &description))
        return;
    std::wstring stage = wt::DevicePathOfHostFile(SUITE_PACKAGE);
    stage = stage.substr(0, stage.find_last_of(L'\\'));
    const std::string key = "WindowsFiles=";
    for (size_t at = 0; (at = description.find(key, at)) != std::string::npos;) {
        at += key.size();
        // On a last line without a line break the search gives npos, and the huge count then makes
        // substr take the rest.
        std::string pattern = description.substr(at, description.find_first_of("\r\n", at) - at);
        WIN32_FIND_DATAW f;
        HANDLE find = FindFirstFileW(
            (stage + L"\\" + std::wstring(pattern.begin(), pattern.end())).c_str(), &f);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        // Only the name of a match counts: the pattern windows\CheckWait.exe leads to
        // C:\windows\CheckWait.exe.
        do
            DeleteFileW((std::wstring(L"C:\\windows\\") + f.cFileName).c_str());
        while (FindNextFileW(find, &f));
        FindClose(find);
    }
}

} // namespace ci
