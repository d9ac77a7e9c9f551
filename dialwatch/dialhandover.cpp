// Opening the platform calendar on a day: a running calendar is closed first, the day goes
// into the calendar's "Sort" record, and the calendar program is started.
#include "dialwatch.h"
#include "clocktext.h"
#include <shellapi.h>
#include <string.h>

#define REG_PATH_CHARS 128

static void CloseRunningCalendar(void) {
    const wchar_t *title = Nls.GetNLS(STR_CALENDAR_TITLE);
    HWND calendar = FindWindowW(L"Calendar", title);
    if (!calendar)
        return;
    PostMessageW(calendar, WM_CLOSE, 0, 0);
    for (int i = 0; i < DIAL_CALENDAR_CLOSE_TRIES && FindWindowW(L"Calendar", NULL); i++)
        Sleep(DIAL_CALENDAR_CLOSE_STEP_MS);
}

// "Software\Microsoft\Calendar\Sort" from the string table.
static int SortKeyPath(wchar_t *path, size_t size) {
    const UINT parts[] = {STR_MICROSOFT, STR_CALENDAR_KEY, STR_SORT};
    lstrcpynW(path, L"Software", (int)size);
    for (UINT part : parts) {
        const wchar_t *name = Nls.GetNLS(part);
        if (!name || wcslen(path) + 1 + wcslen(name) >= size)
            return 0;
        wcscat(path, L"\\");
        wcscat(path, name);
    }
    return 1;
}

// The record is patched only when the platform's whole 60-byte record was read, or when
// there is none yet (a fresh record then carries the day); a record of another size is left
// as the platform wrote it.
static void StoreSortDate(int year, int month, int day) {
    wchar_t path[REG_PATH_CHARS];
    if (!SortKeyPath(path, REG_PATH_CHARS))
        return;
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, NULL, 0, KEY_READ | KEY_WRITE, NULL, &key,
                        NULL) != ERROR_SUCCESS)
        return;
    const wchar_t *value = Nls.GetNLS(STR_SORT);
    unsigned char record[SORT_RECORD_SIZE];
    memset(record, 0, sizeof(record));
    DWORD size = sizeof(record), type = 0;
    LONG rc = RegQueryValueExW(key, value, NULL, &type, record, &size);
    int whole = rc == ERROR_SUCCESS && size == SORT_RECORD_SIZE;
    if (rc == ERROR_FILE_NOT_FOUND) {
        memset(record, 0, sizeof(record));
        whole = 1;
    }
    if (whole) {
        SortPutDate(record, g_dial.version211, year, month, day);
        RegSetValueExW(key, value, 0, REG_BINARY, record, sizeof(record));
    }
    RegCloseKey(key);
}

static void StartCalendar(void) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = Nls.GetNLS(STR_CALENDAR_PROGRAM);
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

void DialOpenPlatformCalendar(int year, int month, int day) {
    CloseRunningCalendar();
    StoreSortDate(year, month, day);
    StartCalendar();
}
