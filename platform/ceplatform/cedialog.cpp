// The handheld's dialogs have the window class "Dialog". Registering it as a process-wide
// class with the platform's dialog procedure lets templates name it and lets other programs
// find dialogs with FindWindowW("Dialog", title).
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"

BOOL WINAPI CeRegisterDialogClass(HINSTANCE instance) {
    WNDCLASSW existing;
    if (GetClassInfoW(instance, L"Dialog", &existing))
        return TRUE;
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Dialog";
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
