// Small path and text helpers of the setup library.
#include "wrenset.h"
#include <wchar.h>

// Joins a folder and a name, and compares texts without regard to case. A join that does not fit
// returns 0 and leaves an empty text.
int JoinPath(wchar_t *out, int size, const wchar_t *folder, const wchar_t *name) {
    int f = (int)wcslen(folder), n = (int)wcslen(name);
    // An empty folder also gets the backslash: "" and "Temp" give "\Temp".
    int slash = f > 0 && folder[f - 1] == L'\\' ? 0 : 1;
    if (f + slash + n + 1 > size) {
        if (size > 0)
            out[0] = 0;
        return 0;
    }
    wmemcpy(out, folder, f);
    if (slash)
        out[f] = L'\\';
    wmemcpy(out + f + slash, name, n + 1);
    return 1;
}

int SameText(const wchar_t *a, const wchar_t *b) {
    return _wcsicmp(a, b) == 0;
}
