// The handheld's own figures for the processor, the memory, the object store and the device's
// names. Each comes from the device's settings when they hold it, else from a typical handheld
// of the kind the suite runs on; the host's figures never show through.
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"
#include <wchar.h>

static const wchar_t kProcessorKey[] = L"Processor";
static const wchar_t kMemoryKey[] = L"Memory";
static const wchar_t kStorageKey[] = L"Storage";

// A StrongARM handheld with 32 MB of memory, half of it the object store.
static const DWORD kDefaultArchitecture = 5;
static const DWORD kDefaultProcessorType = 2577;
static const DWORD kDefaultProcessorLevel = 4;
static const DWORD kDefaultProcessorRevision = 0x0B01;
static const DWORD kDefaultPageSize = 4096;
static const DWORD kDefaultGranularity = 65536;
static const DWORD kDefaultTotalPhys = 16 * 1024 * 1024;
static const DWORD kDefaultAvailPhys = 9 * 1024 * 1024;
static const DWORD kDefaultStoreTotal = 16 * 1024 * 1024;
static const DWORD kDefaultStoreFree = 12 * 1024 * 1024;
static const wchar_t kDefaultOemInfo[] = L"Wren Handheld";
static const wchar_t kDefaultPlatformType[] = L"PocketPC";

void WINAPI CeGetSystemInfo(LPSYSTEM_INFO info) {
    GetSystemInfo(info);
    info->wProcessorArchitecture =
        (WORD)CeDeviceDword(kProcessorKey, L"Architecture", kDefaultArchitecture, NULL);
    info->dwProcessorType = CeDeviceDword(kProcessorKey, L"Type", kDefaultProcessorType, NULL);
    info->wProcessorLevel =
        (WORD)CeDeviceDword(kProcessorKey, L"Level", kDefaultProcessorLevel, NULL);
    info->wProcessorRevision =
        (WORD)CeDeviceDword(kProcessorKey, L"Revision", kDefaultProcessorRevision, NULL);
    info->dwNumberOfProcessors = CeDeviceDword(kProcessorKey, L"Count", 1, NULL);
    info->dwActiveProcessorMask = 1;
    info->dwPageSize = CeDeviceDword(kProcessorKey, L"PageSize", kDefaultPageSize, NULL);
    info->dwAllocationGranularity =
        CeDeviceDword(kProcessorKey, L"Granularity", kDefaultGranularity, NULL);
}

void WINAPI CeGlobalMemoryStatus(LPMEMORYSTATUS status) {
    status->dwLength = sizeof(*status);
    GlobalMemoryStatus(status);
    DWORD total = CeDeviceDword(kMemoryKey, L"TotalPhys", kDefaultTotalPhys, NULL);
    DWORD avail = CeDeviceDword(kMemoryKey, L"AvailPhys", kDefaultAvailPhys, NULL);
    if (avail > total)
        avail = total;
    status->dwTotalPhys = total;
    status->dwAvailPhys = avail;
    status->dwMemoryLoad = total ? (DWORD)(100 - (unsigned long long)avail * 100 / total) : 0;
}

// 1 when the path lies on the volume of the device's own drive (the object store): its
// total size is that of the drive's root.
static int OnObjectStore(const wchar_t *path) {
    wchar_t root[4] = L"C:\\";
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(NULL, self, MAX_PATH) >= 2 && self[1] == L':')
        root[0] = self[0];
    ULARGE_INTEGER a, t, f, ra, rt, rf;
    if (!GetDiskFreeSpaceExW(path, &a, &t, &f) || !GetDiskFreeSpaceExW(root, &ra, &rt, &rf))
        return 0;
    return t.QuadPart == rt.QuadPart;
}

BOOL WINAPI CeGetDiskFreeSpaceExW(const wchar_t *path, PULARGE_INTEGER available,
                                  PULARGE_INTEGER total, PULARGE_INTEGER free) {
    if (!OnObjectStore(path))
        return GetDiskFreeSpaceExW(path, available, total, free);
    DWORD storeTotal = CeDeviceDword(kStorageKey, L"ObjectStoreTotal", kDefaultStoreTotal, NULL);
    DWORD storeFree = CeDeviceDword(kStorageKey, L"ObjectStoreFree", kDefaultStoreFree, NULL);
    if (storeFree > storeTotal)
        storeFree = storeTotal;
    if (available)
        available->QuadPart = storeFree;
    if (total)
        total->QuadPart = storeTotal;
    if (free)
        free->QuadPart = storeFree;
    return TRUE;
}

// The device's names: "OEMInfo" and "PlatformType" of the device's settings.
BOOL CeDeviceName(UINT action, UINT chars, wchar_t *text) {
    if (!text || chars == 0)
        return FALSE;
    const wchar_t *name = action == SPI_GETOEMINFO ? L"OEMInfo" : L"PlatformType";
    if (CeDeviceString(NULL, name, text, chars))
        return TRUE;
    const wchar_t *fallback = action == SPI_GETOEMINFO ? kDefaultOemInfo : kDefaultPlatformType;
    if (wcslen(fallback) >= chars)
        return FALSE;
    wcscpy(text, fallback);
    return TRUE;
}
