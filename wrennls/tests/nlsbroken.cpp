// An incomplete library named wrennls.dll: the first exports only, so that binding fails.
#include <windows.h>

extern "C" {
const WCHAR *WINAPI GetNLS(UINT) {
    return L"";
}
int WINAPI CopyNLS(WCHAR *dest, UINT) {
    dest[0] = dest[1] = 0;
    return 0;
}
int WINAPI InitNLS(void) {
    return 736;
}
}
