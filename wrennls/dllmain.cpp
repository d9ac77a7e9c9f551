// The library's entry point: every process that loads it gets the "Dialog" window class, and
// loses it again when the library is unloaded before the process ends (the class's procedure
// goes with the library).
#include "wrennls.h"
#include "ceplatform.h"

HINSTANCE g_nlsInstance;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_nlsInstance = instance;
        CeRegisterDialogClass(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == NULL) {
        CeUnregisterDialogClass(instance);
    }
    return TRUE;
}
