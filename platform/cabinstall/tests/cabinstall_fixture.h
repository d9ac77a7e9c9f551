// The cabinet installer's tests: running it on the device, and the suite's own package.
#pragma once
#include <windows.h>
#include <string>

namespace ci {

// Runs "\Windows\CabInstall.exe" with the arguments; its exit code (255 when it did not start).
DWORD RunInstaller(const std::wstring &args);
// The files the suite's package puts into "\Windows" (its description's patterns over the
// staged files) are taken off this device, so that it is one without the suite.
void RemoveStagedWindowsFiles();

} // namespace ci
