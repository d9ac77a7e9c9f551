// The platform's bitmap-file loader: ".bmp" and 2-bit ".2bp" files into a DIB section that
// the display can draw.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Loads the bitmap file into a DIB section with the file's colour table and rows; 2-bit
// pixels are widened to 4 bits with the same (grey) colour table. NULL on failure, with the
// last error ERROR_FILE_NOT_FOUND (or the opening's own error) when the file cannot be opened
// and ERROR_BAD_FORMAT when it is not a bitmap this loader reads whole.
HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR path);

// The same for a bitmap file already in memory (a member of an archive, say): NULL with
// ERROR_BAD_FORMAT when it is not one this loader reads whole.
HBITMAP WINAPI DibLoadBytes(const BYTE *file, DWORD size);

#ifdef __cplusplus
}
#endif
