// The maker's bar product's library "skyrailh.dll", as the setup library calls it: the suite
// registers an icon and its functions with the bar and takes them out again. What the key
// selectors, operations and record fields mean is the bar's own; the suite passes them.
#pragma once
#include <windows.h>

#define BAR_LIBRARY L"skyrailh.dll"

typedef int(WINAPI *BarRefreshFn)(void);
typedef int(WINAPI *BarFunctionResFn)(void *record, int operation);
typedef int(WINAPI *BarRunKillShowFn)(int what);
typedef int(WINAPI *BarIconResFn)(void *record, int operation);
typedef wchar_t *(WINAPI *BarStringCopyFn)(wchar_t *to, const wchar_t *from);
typedef int(WINAPI *BarStringLengthFn)(const wchar_t *text);
typedef int(WINAPI *BarCreateRegKeyFn)(int selector, HKEY *key);

// Records passed to the bar (32-bit pointers at fixed offsets; all other bytes 0).
enum { BAR_ICON_RECORD_SIZE = 76, BAR_FUNCTION_RECORD_SIZE = 104 };
// The operations and key selectors the suite passes.
enum {
    BAR_ICON_OPERATION = 5,
    BAR_FUNCTION_FIRST_OPERATION = 10,
    BAR_FUNCTION_SECOND_OPERATION = 5
};
enum { BAR_FUNCTION_KEY = 0, BAR_SETUP_KEY = 1, BAR_PROVIDER_KEY = 2 };
