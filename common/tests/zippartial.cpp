// A cezip.dll that lacks most of its calls, for the binding's refusal test.
#include <windows.h>

extern "C" HANDLE WINAPI ZipCreate(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                   HANDLE) {
    return INVALID_HANDLE_VALUE;
}
extern "C" HANDLE WINAPI ZipCreateFile(HANDLE, LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                       DWORD, HANDLE) {
    return INVALID_HANDLE_VALUE;
}
extern "C" BOOL WINAPI ZipCloseHandle(HANDLE) {
    return FALSE;
}
