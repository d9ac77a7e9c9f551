// Temporary: the string and settings exports answer their failure value until they are built.
#include "wrennls.h"

// Gives fixed results without touching any argument, so buffers and records passed in keep what
// the caller had in them. GetSetDelRegData answers a nonzero Win32 error code, the path functions
// GetFileName and GetFileExt hand back the pointer they were given, and the others answer 0.
LONG WINAPI GetSetDelRegData(HKEY, const WCHAR *, void *, DWORD *, DWORD, int) {
    return ERROR_CALL_NOT_IMPLEMENTED;
}
int WINAPI RegStrAppend(WCHAR *, const WCHAR *) {
    return 0;
}
int WINAPI GetOurPathD(WCHAR *, HMODULE) {
    return 0;
}
WCHAR *WINAPI GetFileName(const WCHAR *path) {
    return (WCHAR *)path;
}
WCHAR *WINAPI GetFileExt(WCHAR *path) {
    return path;
}
int WINAPI GetSetSysFontID(int, SysFontSetting *, BYTE) {
    return 0;
}
int WINAPI InitStubInfo(StubInfo *) {
    return 0;
}
int WINAPI GetStubInfo(StubInfo *) {
    return 0;
}
int WINAPI SetStubInfo(StubInfo *) {
    return 0;
}
int WINAPI GetSettingsD(ShellSettings *) {
    return 0;
}
int WINAPI GetColorModeD(DWORD *, BYTE *, BYTE *, BYTE *) {
    return 0;
}
int WINAPI SetVars(BYTE, ShellSettings *) {
    return 0;
}
