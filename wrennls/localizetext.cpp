// Code-page conversion of Localize.txt.
#include "localizetext.h"
#include "hz.h"

// Decodes a byte buffer to UTF-16 with MultiByteToWideChar. HZ input is first turned into GB bytes
// and then takes the code page 936 path, which is why HZ counts as valid just when 936 does.
#define CODE_PAGE_GB 936u

int LocalizeCodePageValid(UINT codePage) {
    if (codePage == 0)
        return 1; // the device's ANSI code page
    if (codePage == CODE_PAGE_HZ)
        return IsValidCodePage(CODE_PAGE_GB) != 0;
    return IsValidCodePage(codePage) != 0;
}

int LocalizeDecode(const BYTE *bytes, DWORD count, UINT codePage, WCHAR **text, DWORD *units) {
    HANDLE heap = GetProcessHeap();
    *text = NULL;
    *units = 0;
    BYTE *gb = NULL;
    if (codePage == CODE_PAGE_HZ) {
        gb = (BYTE *)HeapAlloc(heap, 0, count + 1);
        if (!gb)
            return 0;
        count = (DWORD)HzToGb(bytes, count, gb);
        bytes = gb;
        codePage = CODE_PAGE_GB;
    }
    UINT cp = codePage ? codePage : CP_ACP;
    WCHAR *out = (WCHAR *)HeapAlloc(heap, 0, ((SIZE_T)count + 1) * sizeof(WCHAR));
    int length = 0;
    // MultiByteToWideChar fails on a zero length, so empty input skips the call; length stays 0
    // and the result is an empty, terminated string, not a failure.
    if (out && count)
        length = MultiByteToWideChar(cp, 0, (LPCSTR)bytes, (int)count, out, (int)count);
    if (gb)
        HeapFree(heap, 0, gb);
    if (!out || (count && length <= 0)) {
        if (out)
            HeapFree(heap, 0, out);
        return 0;
    }
    out[length] = 0;
    *text = out;
    *units = (DWORD)length;
    return 1;
}
