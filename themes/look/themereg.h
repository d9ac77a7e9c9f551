// Small registry helpers for the places a theme reads and writes: numbers, strings and
// binary values under a root and a key path ("SYSTEM\\GWE"). Reads answer 1 when the value
// was there with a fitting size; writes create the key when needed.
#pragma once
#include <windows.h>

int RegGetDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD *value);
DWORD RegGetDwordOr(HKEY root, const wchar_t *key, const wchar_t *name, DWORD fallback);
int RegPutDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD value);
// Reads at most size bytes; the bytes read go to got.
int RegGetBytes(HKEY root, const wchar_t *key, const wchar_t *name, void *data, DWORD size,
                DWORD *got);
int RegPutBytes(HKEY root, const wchar_t *key, const wchar_t *name, DWORD type, const void *data,
                DWORD size);
// A string of at most chars units, NUL included; always NUL-terminated (empty on failure).
int RegGetText(HKEY root, const wchar_t *key, const wchar_t *name, wchar_t *text, DWORD chars);
int RegPutText(HKEY root, const wchar_t *key, const wchar_t *name, const wchar_t *text);
