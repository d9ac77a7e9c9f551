// The stub record "siStubInfo" of the suite key: fresh, read and stored; and its update by
// several programs, each read, change and write under the one named lock.
#include "regpath.h"
#include "ceplatform.h"

// Keeps the battery record in one registry value. GetStubInfo falls back on InitStubInfo when the
// value can't be read, so the caller gets a filled record either way. That fresh record is not
// stored; until SetStubInfo writes one, each such read starts again with the current time.
#define STUB_RECHARGE_FACTOR 10

int WINAPI InitStubInfo(StubInfo *info) {
    memset(info, 0, sizeof(*info));
    SYSTEM_POWER_STATUS_EX power;
    // If the status can't be had, acLine stays 0 from the clearing above.
    if (GetSystemPowerStatusEx(&power, TRUE))
        info->acLine = power.ACLineStatus;
    info->tickAtUpdate = GetTickCount();
    info->rechargeFactor = STUB_RECHARGE_FACTOR;
    SYSTEMTIME now;
    FILETIME time;
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &time);
    info->lastUpdate.low = info->powerConnected.low = time.dwLowDateTime;
    info->lastUpdate.high = info->powerConnected.high = time.dwHighDateTime;
    return 1;
}

int WINAPI GetStubInfo(StubInfo *info) {
    static const UINT kSuiteKey[] = {NLS_SOFTWARE, NLS_QUILLMOOR, NLS_MARLIN_KEY};
    // Opens without creating, so reading leaves no new keys behind.
    HKEY key = OpenTableKeyPath(HKEY_CURRENT_USER, kSuiteKey, 3, 0);
    WCHAR name[REG_NAME_CHARS];
    TableName(NLS_SI_STUB_INFO, name);
    StubInfo stored = {};
    DWORD size = sizeof(stored);
    // Reading into a zeroed local keeps a failed read away from the caller's record, and a shorter
    // value leaves zeros at the end.
    LONG r = key ? RegQueryValueExW(key, name, NULL, NULL, (BYTE *)&stored, &size)
                 : ERROR_FILE_NOT_FOUND;
    if (key)
        RegCloseKey(key);
    if (r == ERROR_SUCCESS)
        *info = stored;
    else
        InitStubInfo(info);
    return 1;
}

int WINAPI SetStubInfo(StubInfo *info) {
    static const UINT kPath[] = {NLS_SOFTWARE, NLS_QUILLMOOR, NLS_MARLIN_KEY, NLS_SI_STUB_INFO};
    WCHAR list[REG_PATH_CHARS];
    DWORD size = sizeof(*info);
    if (BuildPathList(list, kPath, 4))
        GetSetDelRegData(HKEY_CURRENT_USER, list, info, &size, REG_BINARY, REGDATA_WRITE);
    return 1;
}

// A holder only reads and writes one registry value; a lock held longer than this belongs to
// a program that has stopped, and the update is given up rather than waited for without end.
static const DWORD kStubLockWaitMs = 10000;

int WINAPI UpdateStubInfo(StubEditProc edit, void *context) {
    if (!edit)
        return 0;
    HANDLE lock = CreateMutexW(NULL, FALSE, STUB_LOCK_NAME);
    if (!lock)
        return 0;
    DWORD waited = WaitForSingleObject(lock, kStubLockWaitMs);
    // An abandoned lock is ours now: its holder ended between its read and its write.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(lock);
        return 0;
    }
    StubInfo record;
    GetStubInfo(&record);
    int store = edit(&record, context);
    if (store)
        SetStubInfo(&record);
    ReleaseMutex(lock);
    CloseHandle(lock);
    return store ? 1 : 0;
}
