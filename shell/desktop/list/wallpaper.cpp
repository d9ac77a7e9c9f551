// The wallpaper of the current folder: the folder's own picture or the common one, else the
// archive's picture, else the built-in tile; composed onto a screen-sized bitmap and painted
// under the desktop list in bands that follow the list's scrolling.
#include "deskstate.h"
#include "deskparts.h"
#include "deskbtn.h"
#include "deskzip.h"
#include "shloaddib.h"
#include "dibfile.h"
#include "picture.h"

// Chooses the current folder's wallpaper and keeps it ready as one bitmap for painting.
// LoadCurrentWallpaper frees the old bitmap, finds a picture and has Compose lay it out into
// g.wallpaper, with the size in g.wallWidth and g.wallHeight. PaintWallpaperBand later copies
// strips of that bitmap, so painting needs no file access.
#define WALL_BUILTIN 2021
#define WALL_LOGO_COLOUR 1245
#define WALL_LOGO_GREY 1246
#define WALL_ARCHIVE_COLOUR 1247
#define WALL_ARCHIVE_GREY 1248
#define WALL_ARCHIVE_MAX_BYTES (4u * 1024u * 1024u)
#define WALL_TOOL_LIFT 25

// Also keeps the bitmap count balanced with Compose, and may be called when there is no wallpaper.
void FreeWallpaper(void) {
    if (g.wallpaper) {
        DeleteObject(g.wallpaper);
        g.handles.bitmaps--;
    }
    g.wallpaper = NULL;
    g.wallWidth = g.wallHeight = 0;
}

// The picture file of the current folder; 0 when the folder shows no wallpaper.
static int WallpaperPath(WCHAR *path) {
    path[0] = 0;
    ButtonNode root;
    // Without a readable root the folder counts as the root, which leads to the common picture.
    int isRoot =
        !gButtons.io || !BtnReadRoot(&gButtons, &root) || root.self == gButtons.current.self;
    if (!isRoot) {
        static ButtonRecord rec;
        rec.node = gButtons.current;
        if (BtnReadRecord(&gButtons, &rec)) {
            // A marked folder, such as the recycle bin, gets no wallpaper, not even the archive's
            // picture or the tile.
            if (BtnMarker(&rec))
                return 0;
            const wchar_t *s[4];
            BtnStringTable(&rec, gButtons.colour, s);
            lstrcpynW(path, s[2], MAX_PATH);
        }
    }
    // An empty path means the folder names no picture of its own; the common setting comes next,
    // then the default file for colour or grey.
    if (!path[0] && !ReadSuiteString(L"szWallPaper", path, MAX_PATH))
        SuitePathOf(path, g.color ? WALL_LOGO_COLOUR : WALL_LOGO_GREY);
    return 1;
}

// A bitmap file held in memory (the archive's member), checked before any byte is used.
static HBITMAP BitmapFromBytes(const BYTE *file, DWORD size) {
    DibFileLayout layout;
    if (!DibReadLayout(file, size < DIB_HEAD_MAX_BYTES ? size : DIB_HEAD_MAX_BYTES, size, &layout))
        return NULL;
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info = {};
    // Limited to the 40-byte header and 256 colours that info can hold, 1064 bytes in all.
    DWORD infoBytes = layout.infoBytes < sizeof(info) ? layout.infoBytes : sizeof(info);
    memcpy(&info, file + DIB_FILE_HEADER_BYTES, infoBytes);
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    // Behind a longer header, the copy above has put header bytes where the colours belong. The
    // palette is therefore copied again from its true place, and biSize is 40 to match.
    if (layout.headerSize > sizeof(BITMAPINFOHEADER) && layout.colorCount)
        memcpy(info.colours, file + DIB_FILE_HEADER_BYTES + layout.headerSize,
               4 * (layout.colorCount < 256 ? layout.colorCount : 256));
    int widen = layout.bitCount == 2;
    if (widen)
        info.h.biBitCount = 4;
    info.h.biSizeImage = 0;
    void *bits = NULL;
    HBITMAP dib = CreateDIBSection(NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!dib || !bits)
        return NULL;
    // A negative height means rows stored top-down. The new bitmap keeps that sign, so the rows
    // are copied in file order and just their count must be positive.
    int rows = layout.height < 0 ? -layout.height : layout.height;
    const BYTE *src = file + layout.bitsOffset;
    if (!widen) {
        memcpy(bits, src, layout.pixelBytes);
        return dib;
    }
    // DIB rows are padded to 4 bytes, so the two strides differ: 10 pixels take 4 bytes at 2 bits
    // and 8 bytes at 4 bits.
    DWORD dstRow = DibRowBytes(layout.width, 4);
    for (int y = 0; y < rows; y++)
        DibWiden2To4(src + y * layout.rowBytes, (BYTE *)bits + y * dstRow, layout.width);
    return dib;
}

static HBITMAP ArchivePicture(void) {
    if (!g.haveZip)
        return NULL;
    BYTE *data = NULL;
    DWORD size = 0;
    if (!ReadArchiveMember(Nls.GetNLS(g.color ? WALL_ARCHIVE_COLOUR : WALL_ARCHIVE_GREY),
                           WALL_ARCHIVE_MAX_BYTES, &data, &size))
        return NULL;
    HBITMAP bmp = BitmapFromBytes(data, size);
    // The bitmap has its own copy of the pixels, so the file bytes can go whether or not it was
    // made.
    HeapFree(GetProcessHeap(), 0, data);
    if (bmp && PicShouldTurn((g.settings.viewerFlags & SET54_AUTO_ROTATE) != 0, g.color, bmp)) {
        // If turning fails, the picture is used as it was.
        if (HBITMAP turned = PicQuarterTurn(bmp)) {
            DeleteObject(bmp);
            bmp = turned;
        }
    }
    return bmp;
}

// Lays the picture onto a bitmap at least as large as the screen.
static void Compose(HBITMAP picture, int tiled) {
    // Sets g.wallpaper without freeing an earlier one, so FreeWallpaper must have run. When it
    // returns early, there is simply no wallpaper.
    BITMAP pm;
    GetObjectW(picture, sizeof(pm), &pm);
    int pw = pm.bmWidth, ph = pm.bmHeight;
    if (pw <= 0 || ph <= 0)
        return;
    int W = ScreenWidth() > pw ? ScreenWidth() : pw;
    int H = ScreenHeight() > ph ? ScreenHeight() : ph;
    HDC screen = GetDC(NULL);
    HBITMAP wall = CreateCompatibleBitmap(screen, W, H);
    if (!wall) {
        ReleaseDC(NULL, screen);
        return;
    }
    HDC dst = CreateCompatibleDC(screen), src = CreateCompatibleDC(screen);
    HGDIOBJ a = SelectObject(dst, wall), b = SelectObject(src, picture);
    RECT all = {0, 0, W, H};
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
    FillRect(dst, &all, back);
    DeleteObject(back);
    // Tile counts round up: a width of 240 with 100-pixel tiles gives 3, starting at x -30, so
    // both sides are cropped alike.
    int nx = tiled ? (W + pw - 1) / pw : 1, ny = tiled ? (H + ph - 1) / ph : 1;
    int x0 = (W - nx * pw) / 2, y0 = (H - ny * ph) / 2;
    // Holds just for an untiled picture shorter than the bitmap, since tiles fill the height. With
    // H 320 and a 240-pixel picture, y0 goes from 40 to 15.
    if (H > ny * ph && ToolShown())
        y0 -= WALL_TOOL_LIFT;
    // Keeps the top edge visible after the lift, and makes tile rows start at the top, cropped at
    // the bottom alone.
    if (y0 < 0)
        y0 = 0;
    for (int j = 0; j < ny; j++)
        for (int i = 0; i < nx; i++)
            BitBlt(dst, x0 + i * pw, y0 + j * ph, pw, ph, src, 0, 0, SRCCOPY);
    // Both bitmaps must leave these DCs: the caller deletes the picture, and PaintWallpaperBand
    // selects the wall into a DC of its own.
    SelectObject(dst, a);
    SelectObject(src, b);
    DeleteDC(dst);
    DeleteDC(src);
    ReleaseDC(NULL, screen);
    g.wallpaper = wall;
    g.wallWidth = W;
    g.wallHeight = H;
    g.handles.bitmaps++;
}

void LoadCurrentWallpaper(void) {
    // Comes before the settings test, so switching wallpaper off also releases the bitmap.
    FreeWallpaper();
    if (!(g.settings.flags & SET8_WALLPAPER))
        return;
    WCHAR path[MAX_PATH];
    if (!WallpaperPath(path))
        return;
    int tiled = (g.settings.flags & SET8_TILED) != 0;
    HBITMAP picture = SHLoadDIBitmap(path);
    if (!picture)
        picture = ArchivePicture();
    if (!picture) {
        // The built-in tile is always tiled; the user's own setting stays as it is.
        picture = LoadBitmapW(g.instance, MAKEINTRESOURCEW(WALL_BUILTIN));
        tiled = 1;
    }
    if (!picture)
        return;
    Compose(picture, tiled);
    DeleteObject(picture);
}

// Paints the wallpaper into a rectangle of the list, following the list's scroll origin.
void PaintWallpaperBand(HDC dc, const RECT *r) {
    if (!g.wallpaper || g.wallHeight <= 0)
        return;
    // Stays at zero if the list gives no origin, which paints as if unscrolled.
    POINT origin = {0, 0};
    SendMessageW(g.list, LVM_GETORIGIN, 0, (LPARAM)&origin);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, g.wallpaper);
    int height = r->bottom - r->top;
    // The second remainder turns a negative offset into a valid row: with height 320, -30 becomes
    // 290. A 50-row band then takes 30 rows from there and 20 from the top of the wallpaper.
    int row = ((origin.y + r->top) % g.wallHeight + g.wallHeight) % g.wallHeight;
    int first = g.wallHeight - row < height ? g.wallHeight - row : height;
    BitBlt(dc, r->left, r->top, r->right - r->left, first, src, r->left, row, SRCCOPY);
    if (first < height)
        BitBlt(dc, r->left, r->top + first, r->right - r->left, height - first, src, r->left, 0,
               SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}
