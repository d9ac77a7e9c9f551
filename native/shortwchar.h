// The wide-string functions in the 16-bit width of the handheld's texts, for a host build
// with -fshort-wchar (the C library's own work on 32-bit characters). Forced into every file
// of such a build: <cwchar> undefines these names, so it comes first; the C++ library's
// character traits for wchar_t, read behind the names, then work in 16 bits too.
#pragma once
#include <stddef.h>
#include <wchar.h>
#ifdef __cplusplus
#include <cwchar>
#include <cstring>
#endif

size_t ShortWcsLen(const wchar_t *s);
wchar_t *ShortWcsCpy(wchar_t *d, const wchar_t *s);
wchar_t *ShortWcsCat(wchar_t *d, const wchar_t *s);
int ShortWcsCmp(const wchar_t *a, const wchar_t *b);
int ShortWmemCmp(const wchar_t *a, const wchar_t *b, size_t n);
wchar_t *ShortWmemChr(const wchar_t *s, wchar_t c, size_t n);
wchar_t *ShortWmemMove(wchar_t *d, const wchar_t *s, size_t n);
wchar_t *ShortWmemCpy(wchar_t *d, const wchar_t *s, size_t n);
wchar_t *ShortWmemSet(wchar_t *d, wchar_t c, size_t n);

#define wcslen ShortWcsLen
#define wcscpy ShortWcsCpy
#define wcscat ShortWcsCat
#define wcscmp ShortWcsCmp
#define wmemcmp ShortWmemCmp
#define wmemchr ShortWmemChr
#define wmemmove ShortWmemMove
#define wmemcpy ShortWmemCpy
#define wmemset ShortWmemSet

#ifdef __cplusplus
#include <string>
#endif
