// The icon capture: a program's icon (or a given icon) drawn into a button descriptor's image
// block (8 bits with the suite palette on colour displays, 2 bits on grey ones) and its
// 1-bit mask, which is set exactly where the icon is transparent.
#include "launchstate.h"
#include "nlsbind.h"
#include <shellapi.h>
#include <string.h>

#define ICON_SIZE 32
#define COLOUR_HEADER_BYTES 1064 // BITMAPINFOHEADER and 256 colours
#define COLOUR_PIXEL_BYTES 1024  // 32 rows of 32 bytes
#define GREY_PIXEL_BYTES 256     // 32 rows of 8 bytes

// A bitmap header with room for 256 colours.
struct IconBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// The special icons of known files (paths compared without regard to case).
struct SpecialIcon {
    uint32_t path;
    int icon;
    int greyOnly;
};
static const SpecialIcon kSpecialIcons[] = {
    {LT_CALC, LAUNCH_ICON_CALC, 1},
    {LT_SOLITAIRE, LAUNCH_ICON_SOLITAIRE, 1},
    {LT_OWNER_CPL_PATH, LAUNCH_ICON_OWNER, 0},
    {LT_SYSTEM2_CPL_PATH, LAUNCH_ICON_SYSTEM2, 0},
    {LT_STYLUS_CPL_PATH, LAUNCH_ICON_STYLUS, 0},
    {LT_DIALING_CPL_PATH, LAUNCH_ICON_DIALING, 0},
    {LT_MARLIN_CPL_PATH, LAUNCH_ICON_SHELL, 0},
};

// The built-in icon for a path, or 0 when the file's own icon is to be extracted.
static int SpecialIconOf(const wchar_t *path) {
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t known[LAUNCH_PATH_MAX];
    for (const SpecialIcon &s : kSpecialIcons) {
        if (s.greyOnly && g_launch.colour)
            continue;
        LaunchString(&t, s.path, known, LAUNCH_PATH_MAX);
        if (known[0] && LaunchSameText(path, known))
            return s.icon;
    }
    LaunchString(&t, LT_SPEAKING, known, LAUNCH_PATH_MAX);
    if (known[0] && LaunchSameText(LaunchFileName(path), known))
        return LAUNCH_ICON_SPEAKING;
    if (path[0] == L'<')
        return LAUNCH_ICON_FOLDER;
    if (!LaunchFileExists(path))
        return LAUNCH_ICON_EXPFOLD;
    return 0;
}

#define GREY_ROW_BYTES 8 // 32 pixels of 2 bits
#define GREY_LEVELS 4

// Grey displays keep 2 bits a pixel, which no drawing surface has: the icon is drawn into 8 bits
// over the same four greys and packed afterwards.
static void MakeGreyDrawable(IconBitmapInfo *info) {
    info->header.biBitCount = 8;
    info->header.biSizeImage = COLOUR_PIXEL_BYTES;
    info->header.biClrUsed = GREY_LEVELS;
    info->header.biClrImportant = GREY_LEVELS;
}

// 8-bit pixels of the four greys into 2-bit rows, first pixel in the high bits.
static void PackGrey(const uint8_t *pixels, uint8_t *out) {
    memset(out, 0, GREY_PIXEL_BYTES);
    for (int y = 0; y < ICON_SIZE; y++) {
        for (int x = 0; x < ICON_SIZE; x++) {
            uint8_t level = pixels[y * ICON_SIZE + x] & (GREY_LEVELS - 1);
            out[y * GREY_ROW_BYTES + x / 4] |= (uint8_t)(level << ((3 - x % 4) * 2));
        }
    }
}

static int AllZero(const uint8_t *bytes, int n) {
    for (int i = 0; i < n; i++) {
        if (bytes[i])
            return 0;
    }
    return 1;
}

// Draws icon into the descriptor; 1 when the image holds anything but zeros.
static int DrawIntoDescriptor(ButtonDescriptor *d, HICON icon) {
    IconBitmapInfo info = {};
    if (Nls.SetBmiHead)
        Nls.SetBmiHead((BITMAPINFO *)&info);
    if (g_launch.colour && Nls.SetBmiPal2)
        Nls.SetBmiPal2((BITMAPINFO *)&info);
    if (!g_launch.colour)
        MakeGreyDrawable(&info);
    void *pixels = NULL;
    HDC screen = GetDC(NULL);
    HDC imageDc = CreateCompatibleDC(screen);
    HDC maskDc = CreateCompatibleDC(screen);
    HBITMAP image = CreateDIBSection(screen, (BITMAPINFO *)&info, DIB_RGB_COLORS, &pixels, NULL, 0);
    // The mask is drawn on a surface like the image's, so that the two agree to the bit where
    // the icon is opaque.
    void *maskPixels = NULL;
    HBITMAP mask =
        CreateDIBSection(screen, (BITMAPINFO *)&info, DIB_RGB_COLORS, &maskPixels, NULL, 0);
    ReleaseDC(NULL, screen);
    int drawn = 0;
    if (image && mask && pixels) {
        HGDIOBJ oldImage = SelectObject(imageDc, image);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        PatBlt(imageDc, 0, 0, ICON_SIZE, ICON_SIZE, BLACKNESS);
        RECT all = {0, 0, ICON_SIZE, ICON_SIZE};
        FillRect(maskDc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        DrawIconEx(imageDc, 0, 0, icon, ICON_SIZE, ICON_SIZE, 0, NULL, DI_NORMAL);
        DrawIconEx(maskDc, 0, 0, icon, ICON_SIZE, ICON_SIZE, 0, NULL, DI_NORMAL);
        BitBlt(maskDc, 0, 0, ICON_SIZE, ICON_SIZE, imageDc, 0, 0, SRCINVERT);
        GdiFlush();
        drawn = !AllZero((const uint8_t *)pixels, COLOUR_PIXEL_BYTES);
        if (g_launch.colour) {
            memcpy(d->image, &info, COLOUR_HEADER_BYTES);
            memcpy(d->image + COLOUR_HEADER_BYTES, pixels, COLOUR_PIXEL_BYTES);
        } else {
            PackGrey((const uint8_t *)pixels, d->image);
        }
        // The mask as a 1-bit picture: white (set) where the icon is transparent.
        IconBitmapInfo maskInfo = {};
        if (Nls.SetBmiHeadM)
            Nls.SetBmiHeadM((BITMAPINFO *)&maskInfo);
        void *maskBits = NULL;
        HBITMAP mono =
            CreateDIBSection(maskDc, (BITMAPINFO *)&maskInfo, DIB_RGB_COLORS, &maskBits, NULL, 0);
        if (mono && maskBits) {
            HDC monoDc = CreateCompatibleDC(maskDc);
            HGDIOBJ oldMono = SelectObject(monoDc, mono);
            BitBlt(monoDc, 0, 0, ICON_SIZE, ICON_SIZE, maskDc, 0, 0, SRCCOPY);
            GdiFlush();
            memcpy(d->mask, maskBits, BTN_MASK_SIZE);
            SelectObject(monoDc, oldMono);
            DeleteDC(monoDc);
        }
        if (mono)
            DeleteObject(mono);
        SelectObject(imageDc, oldImage);
        SelectObject(maskDc, oldMask);
    }
    if (image)
        DeleteObject(image);
    if (mask)
        DeleteObject(mask);
    DeleteDC(imageDc);
    DeleteDC(maskDc);
    return drawn;
}

HICON CaptureIcon(ButtonDescriptor *d, const wchar_t *path, HICON icon) {
    HICON small = NULL;
    if (!icon && path) {
        int special = SpecialIconOf(path);
        if (special)
            icon = LaunchBuiltInIcon(special);
        else if (ExtractIconExW(path, 0, &icon, &small, 1) == 0 || (!icon && !small))
            icon = NULL;
        if (!icon && !small)
            icon = LaunchBuiltInIcon(LAUNCH_ICON_UNKNOWN);
    }
    if (icon && DrawIntoDescriptor(d, icon)) {
        if (small)
            DestroyIcon(small);
        return icon;
    }
    // Nothing came of the large icon: the small one, and at last the unknown-program icon.
    if (small && DrawIntoDescriptor(d, small)) {
        if (icon)
            DestroyIcon(icon);
        return small;
    }
    if (icon)
        DestroyIcon(icon);
    if (small)
        DestroyIcon(small);
    HICON unknown = LaunchBuiltInIcon(LAUNCH_ICON_UNKNOWN);
    if (unknown)
        DrawIntoDescriptor(d, unknown);
    return unknown;
}

void LaunchPrepareImage(void *, ButtonDescriptor *d, int) {
    if (d->icon) {
        DestroyIcon((HICON)d->icon);
        d->icon = NULL;
        return;
    }
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t ext[LAUNCH_EXT_MAX], cpl[LAUNCH_EXT_MAX];
    LaunchExtension(d->params, ext, LAUNCH_EXT_MAX);
    LaunchString(&t, LT_CPL, cpl, LAUNCH_EXT_MAX);
    const wchar_t *source = (cpl[0] && wcscmp(ext, cpl) == 0) ? d->params : d->path;
    HICON icon = CaptureIcon(d, source, NULL);
    if (icon)
        DestroyIcon(icon);
}
