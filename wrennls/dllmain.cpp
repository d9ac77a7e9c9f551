// The library's entry point: every process that loads it gets the "Dialog" window class.
#include "wrennls.h"
#include "ceplatform.h"

HINSTANCE g_nlsInstance;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_nlsInstance = instance;
        CeRegisterDialogClass(instance);
    }
    return TRUE;
}
