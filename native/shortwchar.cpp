// The wide-string functions of shortwchar.h, in 16 bits.
#include "shortwchar.h"

size_t ShortWcsLen(const wchar_t *s) {
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

// The copy comes before the test, so the closing zero is copied too: L"ab" writes three
// characters.
wchar_t *ShortWcsCpy(wchar_t *d, const wchar_t *s) {
    size_t i = 0;
    do
        d[i] = s[i];
    while (s[i++]);
    return d;
}

// d must already end in a zero, which the first character of s overwrites.
wchar_t *ShortWcsCat(wchar_t *d, const wchar_t *s) {
    ShortWcsCpy(d + ShortWcsLen(d), s);
    return d;
}

int ShortWcsCmp(const wchar_t *a, const wchar_t *b) {
    for (;; a++, b++) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        // Both texts end here; a shorter prefix already differed above, its zero being the
        // smaller.
        if (!*a)
            return 0;
    }
}

// Zeros do not end the comparison; n of 0 gives equal.
int ShortWmemCmp(const wchar_t *a, const wchar_t *b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

wchar_t *ShortWmemChr(const wchar_t *s, wchar_t c, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (s[i] == c)
            return (wchar_t *)(s + i);
    return NULL;
}

// n counts characters, memmove bytes; the ranges may overlap, unlike in ShortWmemCpy.
wchar_t *ShortWmemMove(wchar_t *d, const wchar_t *s, size_t n) {
    return (wchar_t *)memmove(d, s, n * sizeof(wchar_t));
}

wchar_t *ShortWmemCpy(wchar_t *d, const wchar_t *s, size_t n) {
    return (wchar_t *)memcpy(d, s, n * sizeof(wchar_t));
}

wchar_t *ShortWmemSet(wchar_t *d, wchar_t c, size_t n) {
    for (size_t i = 0; i < n; i++)
        d[i] = c;
    return d;
}
