// The setup library's registry access, by path list: the key names from the root down, then
// the value name, each ended by a NUL and the list by an empty item. The value name "default"
// (in any case) is the key's unnamed value. Every key on the path is opened or created.
#pragma once
#include <windows.h>

enum { REG_PATH_READ = 0, REG_PATH_WRITE = 1, REG_PATH_DELETE = 2 };
#define REG_PATH_MAX_KEYS 9

// Mode read: data may be null to ask for the size; *size is in and out. Mode write: *size
// bytes of the given type. Mode delete: the value goes. The registry's error code (0 = done).
LONG GetSetDelRegData(HKEY root, const wchar_t *pathList, void *data, DWORD *size, DWORD type,
                      int mode);

// The suite key's values used here.
LONG ReadSuiteValue(const wchar_t *name, void *data, DWORD *size);
LONG WriteSuiteString(const wchar_t *name, const wchar_t *text);
LONG WriteSuiteDword(const wchar_t *name, DWORD value);
LONG DeleteSuiteValue(const wchar_t *name);
