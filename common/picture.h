// The picture routines shared by the viewer, the desktop's wallpapers and the picture icons:
// loading by type (bitmap files directly, the other types through the platform decoder with
// the JPEG segment filter), the quarter turn and the 256-colour reduction.
#pragma once
#include <windows.h>
#include "picturejpeg.h"
#include "picturestep.h"
#include "picturetone.h"
#include "picturezoom.h"

// The decoder call's fixed values.
#define PIC_TRANSFER_BYTES 4096
#define PIC_MAX_WIDTH 1280
#define PIC_MAX_HEIGHT 1024
#define PIC_SCALE 100
#define PIC_DECODER_FILE L"imgdecmp.dll"

// Status codes of a load besides the decoder's own.
#define PIC_E_NOT_OPENED ((LONG)0x80070002) // the file cannot be opened
#define PIC_E_BAD_BITMAP ((LONG)0x8007000B) // a bitmap file that is damaged or not read
#define PIC_E_NO_DECODER ((LONG)0x8007007E) // the platform decoder is missing

// The reading side of one load. The owner may hook in before each delivery (pump messages;
// a result of 0 stops the delivery) and after it (show progress).
struct PicReader {
    HANDLE file;
    DWORD fileSize;
    DWORD delivered;
    int jpeg;
    PicJpegFilter filter;
    int (*beforeDelivery)(PicReader *reader);
    void (*afterDelivery)(PicReader *reader);
    void *owner;
};

// Percent of the file delivered so far, at most 100 (0 for an empty file).
int PicReaderPercent(const PicReader *reader);

// Loads a picture file. bitDepth is what the decoder is asked for. reader may be NULL or
// carry the hooks. The bitmap, or NULL; *status (may be NULL) is 0 or negative: the
// decoder's status, or one of the codes above. A decoder may also hand back a bitmap with a
// negative status.
HBITMAP PicLoadFile(const wchar_t *path, int bitDepth, HDC dc, PicReader *reader, LONG *status);

// Whether Auto Rotate turns this bitmap: on a colour display, a picture at least as wide
// as high with 8 or more bits per pixel.
int PicShouldTurn(int autoRotate, int colorDisplay, HBITMAP bitmap);

// The bitmap turned a quarter anticlockwise (its top edge becomes its left edge) as a new
// DIB section; NULL on failure. The caller still owns the old one.
HBITMAP PicQuarterTurn(HBITMAP bitmap);

// The bitmap reduced to the palette of its 256 most frequent 4096-bins, as an 8-bit DIB
// section; palette receives its colours. NULL on failure.
HBITMAP PicReduceTo256(HBITMAP bitmap, PicColor palette[PIC_PALETTE_SIZE]);

// The palette a bitmap is shown with: the colour table of one of 8 bits or fewer, the
// 256-colour reduction palette of a deeper one. The number of colours, 0 on failure.
int PicBitmapPalette(HBITMAP bitmap, PicColor palette[PIC_PALETTE_SIZE]);

// A logical palette of the colours (flags bytes 0).
HPALETTE PicMakePalette(const PicColor *colors, int count);

// Bits per pixel, width and height of a bitmap; 0 when it is not one.
int PicBitmapSize(HBITMAP bitmap, int *width, int *height);
