// Loading the setup library and the helpers of its tests.
#include "setup_fixture.h"

namespace st {

// Loads the setup library, resolves its entry points and gives the tests short ways to prepare and
// read the registry and files it works on. LoadSetup fills the struct, and the function pointers
// in it are good until this destructor frees the module.
SetupLibrary::~SetupLibrary() {
    if (module)
        FreeLibrary(module);
}

bool LoadSetup(SetupLibrary *s) {
    s->module = LoadLibraryW(wt::DevicePathOfHostFile(WRENSET_DLL).c_str());
    if (!s->module)
        return false;
    s->installInit = (SetupInstallInit)GetProcAddress(s->module, "Install_Init");
    s->installExit = (SetupInstallExit)GetProcAddress(s->module, "Install_Exit");
    s->uninstallInit = (SetupUninstallInit)GetProcAddress(s->module, "Uninstall_Init");
    s->uninstallExit = (SetupUninstallExit)GetProcAddress(s->module, "Uninstall_Exit");
    // One missing entry point fails the load; the module stays set, and the destructor frees it.
    return s->installInit && s->installExit && s->uninstallInit && s->uninstallExit;
}

int InstallExit(const SetupLibrary &s, const std::wstring &folder) {
    return s.installExit(NULL, folder.c_str(), 0, 0, 0, 0, 0);
}

std::wstring ClassesDefault(const std::wstring &key) {
    std::wstring value;
    return wt::RegReadString(HKEY_CLASSES_ROOT, key, L"", &value) ? value : std::wstring();
}

bool SetClassesDefault(const std::wstring &key, const std::wstring &text) {
    return wt::RegWriteString(HKEY_CLASSES_ROOT, key, L"", text);
}

void StoreStartFlags(bool startShell, bool watchEnabled) {
    const wchar_t kSuite[] = L"Software\\Quillmoor\\Marlin";
    // Both records are replaced whole, with every byte but the flag's own set to 0.
    unsigned char settings[132] = {}, stub[104] = {};
    settings[26] = startShell ? 0x02 : 0;
    stub[28] = watchEnabled ? 0x01 : 0;
    wt::RegWriteBytes(HKEY_CURRENT_USER, kSuite, L"riRegInfo", REG_BINARY, settings, 132);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kSuite, L"siStubInfo", REG_BINARY, stub, 104);
}

std::string FileText(const std::wstring &path) {
    std::string bytes;
    // A missing file and an empty one look the same here, so tests for absence use wt::FileExists.
    return wt::ReadFileBytes(path, &bytes) ? bytes : std::string();
}

} // namespace st
