// The wide-string functions the button file calls, in the 16-bit width of its records, for
// a host build with -fshort-wchar (the C library's own work on 32-bit characters).
// The C++ headers that undefine these names come first, so the names stay redirected.
#pragma once
#include <stddef.h>
#include <wchar.h>
#ifdef __cplusplus
#include <cwchar>
#include <cstring>
#include <string>
#endif

size_t ShortWcsLen(const wchar_t *s);
wchar_t *ShortWcsCpy(wchar_t *d, const wchar_t *s);
wchar_t *ShortWcsCat(wchar_t *d, const wchar_t *s);
int ShortWcsCmp(const wchar_t *a, const wchar_t *b);

#define wcslen ShortWcsLen
#define wcscpy ShortWcsCpy
#define wcscat ShortWcsCat
#define wcscmp ShortWcsCmp
