// Calls of aygshell taken by name.
#include "deskstate.h"
#include "deskdialog.h"
#include "aygshell.h"

FARPROC AygshellCall(const char *name) {
    static HMODULE ayg;
    static int loaded;
    if (!loaded) {
        loaded = 1;
        ayg = LoadLibraryW(L"aygshell");
    }
    return ayg ? GetProcAddress(ayg, name) : NULL;
}
