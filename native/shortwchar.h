// The wide-string functions the button file calls, in the 16-bit width of its records, for
// a host build with -fshort-wchar (the C library's own work on 32-bit characters).
#pragma once
#include <stddef.h>
#include <wchar.h>

size_t ShortWcsLen(const wchar_t *s);
wchar_t *ShortWcsCpy(wchar_t *d, const wchar_t *s);
wchar_t *ShortWcsCat(wchar_t *d, const wchar_t *s);
int ShortWcsCmp(const wchar_t *a, const wchar_t *b);

#define wcslen ShortWcsLen
#define wcscpy ShortWcsCpy
#define wcscat ShortWcsCat
#define wcscmp ShortWcsCmp
