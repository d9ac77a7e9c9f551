// The setup library in a device: loaded from the build into the test, with its four entry
// points, and small helpers for the registry and files it works on.
#pragma once
#include "wrentest.h"
#include "setuplib.h"
#include <string>

namespace st {

struct SetupLibrary {
    HMODULE module = NULL;
    SetupInstallInit installInit = nullptr;
    SetupInstallExit installExit = nullptr;
    SetupUninstallInit uninstallInit = nullptr;
    SetupUninstallExit uninstallExit = nullptr;
    ~SetupLibrary();
};
bool LoadSetup(SetupLibrary *s);
int InstallExit(const SetupLibrary &s, const std::wstring &folder);

// The unnamed value of HKEY_CLASSES_ROOT\key ("" when there is none).
std::wstring ClassesDefault(const std::wstring &key);
bool SetClassesDefault(const std::wstring &key, const std::wstring &text);

// The settings record with the shell's start-with-the-device bit, the stub record with the
// battery watch's bit.
void StoreStartFlags(bool startShell, bool watchEnabled);

// A file's bytes as text ("" when it cannot be read).
std::string FileText(const std::wstring &path);

} // namespace st
