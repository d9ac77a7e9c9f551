// Loading the current picture: bitmap files directly, the other types through the platform
// decoder with the loading dialog and Cancel; then the quarter turn, the palette reduction,
// the fitting zoom and the offsets.
#include "pictor.h"
#include "pictorres.h"
#include "dlginit.h"
#include <commctrl.h>
#include <stdio.h>

static const wchar_t kCannotProcess[] = L"Can't process image! Error Code %x";
static const wchar_t kUnknownProblem[] = L"Some unknown problem. Error Code %x";

void PictorShowStatus(const wchar_t *format, LONG status) {
    wchar_t text[128];
    swprintf(text, 128, format, (unsigned)status);
    Nls.ShowMessageD(0, text, g_pic.view ? g_pic.view : g_pic.main);
}

static INT_PTR OnLoadingInit(HWND dialog) {
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    SendDlgItemMessageW(dialog, IDC_LOADING_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    return TRUE;
}

static INT_PTR OnLoadingCommand(WPARAM wp) {
    if (LOWORD(wp) == IDC_LOADING_CANCEL || LOWORD(wp) == IDCANCEL)
        g_pic.cancel = 1;
    return TRUE;
}

static INT_PTR CALLBACK LoadingProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnLoadingInit(dialog);
    case WM_COMMAND:
        return OnLoadingCommand(wp);
    }
    return FALSE;
}

// Before each delivery: pending messages, then stop when Cancel was pressed.
static int BeforeDelivery(PicReader *) {
    Nls.CheckMessages();
    return !g_pic.cancel;
}

static void AfterDelivery(PicReader *reader) {
    if (g_pic.loadingDialog)
        SendDlgItemMessageW(g_pic.loadingDialog, IDC_LOADING_BAR, PBM_SETPOS,
                            PicReaderPercent(reader), 0);
}

static void ReplaceBitmap(HBITMAP *bitmap, HBITMAP replacement) {
    if (!replacement)
        return;
    DeleteObject(*bitmap);
    *bitmap = replacement;
}

// The decoded picture turned for the portrait screen and reduced to a palette, as set.
static void Prepare(HBITMAP *bitmap) {
    if (PicShouldTurn(g_pic.options.viewerFlags & PICTOR_AUTO_ROTATE, g_pic.color, *bitmap))
        ReplaceBitmap(bitmap, PicQuarterTurn(*bitmap));
    if (g_pic.paletteMode && PicBitmapSize(*bitmap, NULL, NULL) > 8) {
        HBITMAP reduced = PicReduceTo256(*bitmap, g_pic.basePalette);
        ReplaceBitmap(bitmap, reduced);
        g_pic.hasPalette = reduced != NULL;
    }
}

static HBITMAP Decode(void) {
    int depth = g_pic.bitsPixel > 8 || g_pic.paletteMode ? 24 : g_pic.bitsPixel;
    if (!g_pic.slideShow)
        g_pic.loadingDialog = CreateDialogW(g_pic.instance, MAKEINTRESOURCEW(IDD_LOADING),
                                            g_pic.view ? g_pic.view : g_pic.main, LoadingProc);
    PicReader reader = {};
    reader.beforeDelivery = BeforeDelivery;
    reader.afterDelivery = AfterDelivery;
    HWND window = g_pic.view ? g_pic.view : g_pic.main;
    HDC dc = GetDC(window);
    LONG status = 0;
    HBITMAP bitmap = PicLoadFile(g_pic.path, depth, dc, &reader, &status);
    ReleaseDC(window, dc);
    if (g_pic.loadingDialog)
        DestroyWindow(g_pic.loadingDialog);
    g_pic.loadingDialog = NULL;
    if (g_pic.cancel) {
        if (bitmap)
            DeleteObject(bitmap);
        return NULL;
    }
    if (!bitmap)
        PictorShowStatus(kCannotProcess, status);
    else if (status < 0)
        PictorShowStatus(kUnknownProblem, status);
    if (bitmap)
        Prepare(&bitmap);
    return bitmap;
}

// Bitmap files: one that cannot be opened ends the viewer silently, a damaged one with the
// decoder's message.
static HBITMAP ReadBitmapFile(void) {
    LONG status = 0;
    HBITMAP bitmap = PicLoadFile(g_pic.path, 24, NULL, NULL, &status);
    if (!bitmap && status != PIC_E_NOT_OPENED)
        PictorShowStatus(kCannotProcess, status);
    return bitmap;
}

void PictorFreePicture(void) {
    if (g_pic.bitmap)
        DeleteObject(g_pic.bitmap);
    if (g_pic.palette)
        DeleteObject(g_pic.palette);
    g_pic.bitmap = NULL;
    g_pic.palette = NULL;
    g_pic.hasPalette = 0;
    g_pic.cacheValid = 0;
}

void PictorCorrectOffsets(void) {
    RECT client;
    HWND window = g_pic.view ? g_pic.view : g_pic.main;
    GetClientRect(window, &client);
    g_pic.offsetX = PicCorrectOffset(g_pic.zoom, g_pic.width, client.right, g_pic.offsetX);
    g_pic.offsetY = PicCorrectOffset(g_pic.zoom, g_pic.height, client.bottom, g_pic.offsetY);
    g_pic.cacheValid = 0;
}

void PictorFit(void) {
    int noZoom = (g_pic.options.viewFlags & PICTOR_NO_ZOOM) != 0;
    g_pic.zoom = PicFitZoom(GetSystemMetrics(SM_CYSCREEN), g_pic.width, g_pic.height, noZoom);
    g_pic.offsetX = g_pic.offsetY = 0;
    PictorCorrectOffsets();
}

void PictorApplyTone(void) {
    if (!g_pic.hasPalette || !g_pic.bitmap)
        return;
    PicColor adjusted[PIC_PALETTE_SIZE];
    PicApplyTone(g_pic.basePalette, adjusted, PIC_PALETTE_SIZE, g_pic.brightness, g_pic.contrast);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, g_pic.bitmap);
    SetDIBColorTable(dc, 0, PIC_PALETTE_SIZE, (const RGBQUAD *)adjusted);
    SelectObject(dc, old);
    DeleteDC(dc);
    HPALETTE palette = PicMakePalette(adjusted, PIC_PALETTE_SIZE);
    if (palette) {
        if (g_pic.palette)
            DeleteObject(g_pic.palette);
        g_pic.palette = palette;
    }
    g_pic.cacheValid = 0;
}

// The load lasts until its message, if any, is answered: the slide show's ticks, taps and
// keys that arrive meanwhile are not acted on, and a close request cancels it.
int PictorLoad(void) {
    g_pic.loading = 1;
    g_pic.cancel = 0;
    HBITMAP bitmap = PicIsBitmapName(g_pic.path) ? ReadBitmapFile() : Decode();
    g_pic.loading = 0;
    if (bitmap && g_pic.cancel) {
        DeleteObject(bitmap);
        bitmap = NULL;
    }
    if (!bitmap)
        return 0;
    g_pic.bitmap = bitmap;
    PicBitmapSize(bitmap, &g_pic.width, &g_pic.height);
    PictorApplyTone();
    PictorFit();
    return 1;
}
