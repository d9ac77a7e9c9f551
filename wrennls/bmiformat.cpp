// The suite's bitmap headers, palette and capture-file headers as little-endian bytes.
#include "bmiformat.h"
#include <string.h>

// The fourth byte of palette entries 16 to 245; the others carry 0.
#define SUITE_PALETTE_MARK 4
#define SUITE_PALETTE_MARK_FIRST 16
#define SUITE_PALETTE_MARK_LAST 245

// Pixels refer to these colours by position, so the order must not change. The number after each
// second row is the index of that pair's first entry: 0xA50021 is entry 224 + 9 = 233. Some
// colours occur twice, such as 0x00FF00 at 10 and 250.
const uint32_t kSuitePalette[SUITE_PALETTE_COLORS] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0xC0DCC0, 0xA6CAF0, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, // 0
    0x222222, 0x292929, 0x555555, 0x4D4D4D, 0x424242, 0x393939, 0xFF7C80, 0xFF5050,
    0xD60093, 0xCCECFF, 0xEFD6C6, 0xE7E7D6, 0xADA990, 0x330000, 0x660000, 0x990000, // 16
    0xCC0000, 0x003300, 0x333300, 0x663300, 0x993300, 0xCC3300, 0xFF3300, 0x006600,
    0x336600, 0x666600, 0x996600, 0xCC6600, 0xFF6600, 0x009900, 0x339900, 0x669900, // 32
    0x999900, 0xCC9900, 0xFF9900, 0x00CC00, 0x33CC00, 0x66CC00, 0x99CC00, 0xCCCC00,
    0xFFCC00, 0x66FF00, 0x99FF00, 0xCCFF00, 0x000033, 0x330033, 0x660033, 0x990033, // 48
    0xCC0033, 0xFF0033, 0x003333, 0x333333, 0x663333, 0x993333, 0xCC3333, 0xFF3333,
    0x006633, 0x336633, 0x666633, 0x996633, 0xCC6633, 0xFF6633, 0x009933, 0x339933, // 64
    0x669933, 0x999933, 0xCC9933, 0xFF9933, 0x00CC33, 0x33CC33, 0x66CC33, 0x99CC33,
    0xCCCC33, 0xFFCC33, 0x33FF33, 0x66FF33, 0x99FF33, 0xCCFF33, 0xFFFF33, 0x000066, // 80
    0x330066, 0x660066, 0x990066, 0xCC0066, 0xFF0066, 0x003366, 0x333366, 0x663366,
    0x993366, 0xCC3366, 0xFF3366, 0x006666, 0x336666, 0x666666, 0x996666, 0xCC6666, // 96
    0x009966, 0x339966, 0x669966, 0x999966, 0xCC9966, 0xFF9966, 0x00CC66, 0x33CC66,
    0x99CC66, 0xCCCC66, 0xFFCC66, 0x00FF66, 0x33FF66, 0x99FF66, 0xCCFF66, 0xFF00CC, // 112
    0xCC00FF, 0x009999, 0x993399, 0x990099, 0xCC0099, 0x000099, 0x333399, 0x660099,
    0xCC3399, 0xFF0099, 0x006699, 0x336699, 0x663399, 0x996699, 0xCC6699, 0xFF3399, // 128
    0x339999, 0x669999, 0x999999, 0xCC9999, 0xFF9999, 0x00CC99, 0x33CC99, 0x66CC66,
    0x99CC99, 0xCCCC99, 0xFFCC99, 0x00FF99, 0x33FF99, 0x66CC99, 0x99FF99, 0xCCFF99, // 144
    0xFFFF99, 0x0000CC, 0x330099, 0x6600CC, 0x9900CC, 0xCC00CC, 0x003399, 0x3333CC,
    0x6633CC, 0x9933CC, 0xCC33CC, 0xFF33CC, 0x0066CC, 0x3366CC, 0x666699, 0x9966CC, // 160
    0xCC66CC, 0xFF6699, 0x0099CC, 0x3399CC, 0x6699CC, 0x9999CC, 0xCC99CC, 0xFF99CC,
    0x00CCCC, 0x33CCCC, 0x66CCCC, 0x99CCCC, 0xCCCCCC, 0xFFCCCC, 0x00FFCC, 0x33FFCC, // 176
    0x66FF99, 0x99FFCC, 0xCCFFCC, 0xFFFFCC, 0x3300CC, 0x6600FF, 0x9900FF, 0x0033CC,
    0x3333FF, 0x6633FF, 0x9933FF, 0xCC33FF, 0xFF33FF, 0x0066FF, 0x3366FF, 0x6666CC, // 192
    0x9966FF, 0xCC66FF, 0xFF66CC, 0x0099FF, 0x3399FF, 0x6699FF, 0x9999FF, 0xCC99FF,
    0xFF99FF, 0x00CCFF, 0x33CCFF, 0x66CCFF, 0x99CCFF, 0xCCCCFF, 0xFFCCFF, 0x33FFFF, // 208
    0x66FFCC, 0x99FFFF, 0xCCFFFF, 0xFF6666, 0x66FF66, 0xFFFF66, 0x6666FF, 0xFF66FF,
    0x66FFFF, 0xA50021, 0x5F5F5F, 0x777777, 0x868686, 0x969696, 0xCBCBCB, 0xB2B2B2, // 224
    0xD7D7D7, 0xDDDDDD, 0xE3E3E3, 0xEAEAEA, 0xF1F1F1, 0xF8F8F8, 0xFFFBF0, 0xA0A0A4,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, // 240
};

// The four greys of the 2-bit images, darkest first.
static const uint8_t kGreys[4] = {0, 128, 192, 255};

// Storing single bytes, low one first, makes the result independent of the processor's byte order
// and of alignment: 0x1234 becomes 34 12.
static void PutWord(uint8_t *at, uint16_t v) {
    at[0] = (uint8_t)v;
    at[1] = (uint8_t)(v >> 8);
}

static void PutDword(uint8_t *at, uint32_t v) {
    PutWord(at, (uint16_t)v);
    PutWord(at + 2, (uint16_t)(v >> 16));
}

// The information header's fields, at their byte offsets.
struct InfoHeader {
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t imageBytes;
    int32_t pelsPerMetre;
    uint32_t colours;
};

// Each field is placed by its offset because InfoHeader is no image of the record: its order
// differs and the compiler may pad it after bitCount. info needs 40 writable bytes.
static void PutInfoHeader(uint8_t *info, const InfoHeader *h) {
    memset(info, 0, BMI_HEADER_BYTES);
    PutDword(info + 0, BMI_HEADER_BYTES);
    PutDword(info + 4, (uint32_t)h->width);
    // A positive height means that the rows are stored from the bottom up.
    PutDword(info + 8, (uint32_t)h->height);
    PutWord(info + 12, 1);
    PutWord(info + 14, h->bitCount);
    PutDword(info + 16, 0); // no compression
    PutDword(info + 20, h->imageBytes);
    PutDword(info + 24, (uint32_t)h->pelsPerMetre);
    PutDword(info + 28, (uint32_t)h->pelsPerMetre);
    // Colours used and colours important get the same number; the true-colour capture passes 0, as
    // it has no table.
    PutDword(info + 32, h->colours);
    PutDword(info + 36, h->colours);
}

static void PutGreys(uint8_t *table) {
    // One value fills all four bytes of an entry, the fourth included: the second grey is stored
    // as 80 80 80 80 in hexadecimal.
    for (int i = 0; i < 4; i++)
        memset(table + i * BMI_COLOR_BYTES, kGreys[i], BMI_COLOR_BYTES);
}

void WriteIconImageHeader(uint8_t *info, int colour) {
    // The image size follows from the depth: 32 pixels of 2 bits make 8 bytes a row, times 32 rows
    // is 256. At 8 bits it is 32 x 32 = 1024.
    InfoHeader h = {ICON_IMAGE_SIDE, ICON_IMAGE_SIDE, 2, 256, ICON_PELS_PER_METRE, 4};
    if (colour) {
        h.bitCount = 8;
        h.imageBytes = 1024;
        h.colours = 256;
    }
    PutInfoHeader(info, &h);
    // Four entries are written in the 256-colour case too; the other 252 are left for
    // WriteSuitePalette or the caller to fill.
    PutGreys(info + BMI_HEADER_BYTES);
}

void WriteMaskHeader(uint8_t *info) {
    // One bit a pixel gives 4 bytes a row, 128 for the 32 rows.
    InfoHeader h = {ICON_IMAGE_SIDE, ICON_IMAGE_SIDE, 1, 128, MASK_PELS_PER_METRE, 2};
    PutInfoHeader(info, &h);
    uint8_t *table = info + BMI_HEADER_BYTES;
    memset(table, 0, BMI_COLOR_BYTES);
    // White is 255 in blue, green and red only; the reserved fourth byte is set to 0 apart.
    memset(table + BMI_COLOR_BYTES, 255, 3);
    table[BMI_COLOR_BYTES + 3] = 0;
}

// Works on a header that is already there, so it must come after PutInfoHeader, which clears and
// rewrites the field at offset 32.
void WriteSuitePalette(uint8_t *info) {
    uint8_t *table = info + BMI_HEADER_BYTES;
    for (int i = 0; i < SUITE_PALETTE_COLORS; i++) {
        uint32_t rgb = kSuitePalette[i];
        uint8_t *e = table + i * BMI_COLOR_BYTES;
        // A colour entry is stored blue, green, red: entry 9, 0xA6CAF0, becomes F0 CA A6 and then
        // 00, as it lies outside the marked range.
        e[0] = (uint8_t)rgb;
        e[1] = (uint8_t)(rgb >> 8);
        e[2] = (uint8_t)(rgb >> 16);
        e[3] = (i >= SUITE_PALETTE_MARK_FIRST && i <= SUITE_PALETTE_MARK_LAST) ? SUITE_PALETTE_MARK
                                                                               : 0;
    }
    PutDword(info + 32, SUITE_PALETTE_COLORS);
}

// The colour flag matters only at 8 bits or fewer: a 16-bit screen gives the true-colour form
// either way.
CaptureForm CaptureFormFor(int screenBits, int colour) {
    if (screenBits > 8)
        return kCaptureTrueColour;
    return colour ? kCapturePalette : kCaptureGrey;
}

// The default branch serves kCaptureGrey, here and in CaptureColours. The two must agree, since a
// form with a table has two to the power of its bits as entries: 8 bits and 256, 2 bits and 4.
int CaptureBitsPerPixel(CaptureForm form) {
    switch (form) {
    case kCaptureTrueColour:
        return 24;
    case kCapturePalette:
        return 8;
    default:
        return 2;
    }
}

static uint32_t CaptureColours(CaptureForm form) {
    switch (form) {
    case kCaptureTrueColour:
        return 0;
    case kCapturePalette:
        return SUITE_PALETTE_COLORS;
    default:
        return 4;
    }
}

size_t CaptureInfoBytes(CaptureForm form) {
    return BMI_HEADER_BYTES + CaptureColours(form) * BMI_COLOR_BYTES;
}

// Rows are rounded up to whole 32-bit units. Five true-colour pixels are 120 bits, (120 + 31) / 32
// = 4 units, so 16 bytes.
size_t CaptureRowBytes(CaptureForm form, int width) {
    size_t bits = (size_t)width * (size_t)CaptureBitsPerPixel(form);
    return ((bits + 31) / 32) * 4;
}

// A 240 x 320 screen in the palette form takes 14 + 1064 + 240 * 320 = 77878 bytes.
size_t CaptureFileBytes(CaptureForm form, int width, int height) {
    return BMI_FILE_HEADER_BYTES + CaptureInfoBytes(form) +
           CaptureRowBytes(form, width) * (size_t)height;
}

size_t WriteCaptureHeaders(uint8_t *out, CaptureForm form, int width, int height) {
    size_t headers = BMI_FILE_HEADER_BYTES + CaptureInfoBytes(form);
    // Clearing first also sets the reserved bytes 6 to 9 of the file header, which no later line
    // writes.
    memset(out, 0, headers);
    out[0] = 'B';
    out[1] = 'M';
    PutDword(out + 2, (uint32_t)CaptureFileBytes(form, width, height));
    // The offset of the pixels, which follow the headers directly: 54 for true colour, 1078 with
    // the palette, 70 for grey.
    PutDword(out + 10, (uint32_t)headers);
    uint8_t *info = out + BMI_FILE_HEADER_BYTES;
    // An image size of 0 is allowed for uncompressed bitmaps; readers work it out from width,
    // height and depth.
    InfoHeader h = {width,
                    height,
                    (uint16_t)CaptureBitsPerPixel(form),
                    0,
                    ICON_PELS_PER_METRE,
                    CaptureColours(form)};
    PutInfoHeader(info, &h);
    // The true-colour form takes neither branch: out has no room for a table there, and the pixels
    // start right behind the header.
    if (form == kCapturePalette)
        WriteSuitePalette(info);
    else if (form == kCaptureGrey)
        PutGreys(info + BMI_HEADER_BYTES);
    return headers;
}
