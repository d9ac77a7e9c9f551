// The wide-string functions of shortwchar.h.
#include "shortwchar.h"

// Works on zero-terminated strings one wchar_t at a time, so the width follows the build; the
// caller provides room in d for the terminator too.
size_t ShortWcsLen(const wchar_t *s) {
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

wchar_t *ShortWcsCpy(wchar_t *d, const wchar_t *s) {
    size_t i = 0;
    do
        d[i] = s[i];
    while (s[i++]);
    return d;
}

wchar_t *ShortWcsCat(wchar_t *d, const wchar_t *s) {
    ShortWcsCpy(d + ShortWcsLen(d), s);
    return d;
}

int ShortWcsCmp(const wchar_t *a, const wchar_t *b) {
    for (;; a++, b++) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}
