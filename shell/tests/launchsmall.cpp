// launchsmall.dll: a file whose only icon is a red 16 x 16 image, for the icon-capture tests.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
