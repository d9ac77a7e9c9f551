// Benchmark: the shell's start to a painted desktop with 500 buttons against its start with
// an empty desktop (the file it makes for itself). Each start is timed from the process's
// creation to the screen showing the desktop: the list holds every item, and every item
// inside the list's window shows its icon and its label on the screen, over a wallpaper of
// one colour that tells drawn pixels from undrawn ones. The best of three starts counts.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include "btnfile.h"
#include "btndisk.h"

static const wchar_t kSuite[] = L"C:\\Program Files\\Marlin\\";
// The shell started: Marlin.exe, or another build of it in the suite's folder named on the
// command line (to compare two builds in one run).
static wchar_t gShell[MAX_PATH] = L"C:\\Program Files\\Marlin\\Marlin.exe";
static const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
static const wchar_t kWallpaper[] = L"C:\\My Documents\\benchwall.bmp";
static const COLORREF kWallColour = RGB(248, 0, 248); // in no icon of the suite

#define LIST_ID 2114
#define SCREEN_W 240
#define SCREEN_H 320

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// A 24-bit picture of the whole screen in the wallpaper's colour, made the common wallpaper.
static int UseSolidWallpaper(void) {
    int row = (SCREEN_W * 3 + 3) & ~3;
    DWORD bytes = 54 + row * SCREEN_H;
    BYTE *f = (BYTE *)calloc(bytes, 1);
    if (!f)
        return 0;
    BITMAPFILEHEADER *fh = (BITMAPFILEHEADER *)f;
    BITMAPINFOHEADER *ih = (BITMAPINFOHEADER *)(f + sizeof(BITMAPFILEHEADER));
    fh->bfType = 0x4D42;
    fh->bfSize = bytes;
    fh->bfOffBits = 54;
    ih->biSize = sizeof(*ih);
    ih->biWidth = SCREEN_W;
    ih->biHeight = SCREEN_H;
    ih->biPlanes = 1;
    ih->biBitCount = 24;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            BYTE *p = f + 54 + y * row + x * 3;
            p[0] = GetBValue(kWallColour), p[1] = GetGValue(kWallColour),
            p[2] = GetRValue(kWallColour);
        }
    CreateDirectoryW(L"C:\\My Documents", NULL);
    HANDLE h = CreateFileW(kWallpaper, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD put = 0;
    int ok = h != INVALID_HANDLE_VALUE && WriteFile(h, f, bytes, &put, NULL) && put == bytes;
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    free(f);
    const wchar_t *value = kWallpaper + 2; // the device path without its drive
    HKEY key;
    if (!ok || RegCreateKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &key,
                               NULL) != ERROR_SUCCESS)
        return 0;
    ok = RegSetValueExW(key, L"szWallPaper", 0, REG_SZ, (const BYTE *)value,
                        (DWORD)(wcslen(value) + 1) * sizeof(wchar_t)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// The screen has 16 bits a pixel: colours come back within a step of 8 in each channel.
static int IsWallpaper(DWORD bgr) {
    int r = (bgr >> 16) & 0xFF, g = (bgr >> 8) & 0xFF, b = bgr & 0xFF;
    return abs(r - GetRValue(kWallColour)) <= 8 && abs(g - GetGValue(kWallColour)) <= 8 &&
           abs(b - GetBValue(kWallColour)) <= 8;
}

// The screen as 32-bit pixels, top row first.
static DWORD gScreen[SCREEN_W * SCREEN_H];

static int GrabScreen(void) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = SCREEN_W;
    info.bmiHeader.biHeight = -SCREEN_H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = NULL;
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    int ok = 0;
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        ok = BitBlt(mem, 0, 0, SCREEN_W, SCREEN_H, screen, 0, 0, SRCCOPY);
        GdiFlush();
        memcpy(gScreen, bits, sizeof(gScreen));
        SelectObject(mem, old);
    }
    if (bmp)
        DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    return ok;
}

// How many pixels of the screen rectangle r are not the wallpaper's, and how many it has.
static void CountDrawn(RECT r, int *drawn, int *all) {
    *drawn = *all = 0;
    for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < SCREEN_H; y++)
        for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < SCREEN_W; x++) {
            (*all)++;
            *drawn += !IsWallpaper(gScreen[y * SCREEN_W + x]);
        }
}

// A part of item i of the list (LVIR_ICON or LVIR_LABEL) in screen coordinates, through
// memory in the shell's process; 0 when the list did not answer.
static int ItemPart(HWND list, void *remote, HANDLE process, int i, int part, RECT *r) {
    RECT ask = {part, 0, 0, 0};
    SIZE_T done = 0;
    if (!WriteProcessMemory(process, remote, &ask, sizeof(ask), &done))
        return 0;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(list, LVM_GETITEMRECT, i, (LPARAM)remote, SMTO_NORMAL, 5000,
                             &answer) ||
        !answer || !ReadProcessMemory(process, remote, r, sizeof(*r), &done))
        return 0;
    MapWindowPoints(list, NULL, (POINT *)r, 2);
    return 1;
}

// Whether r lies whole inside the window.
static int Inside(const RECT *r, const RECT *window) {
    return r->left >= window->left && r->top >= window->top && r->right <= window->right &&
           r->bottom <= window->bottom;
}

// Whether the screen shows the desktop: every item whose icon lies inside the list's window
// shows pixels of its icon there, and of its label when that lies inside too (the edge of an
// item cut by the window's edge may hold no drawn pixel). The items stand in reading order on
// the grid, so the first one below the window ends the look.
static int DesktopPainted(HWND list, void *remote, HANDLE process, int count) {
    RECT window;
    GetClientRect(list, &window);
    MapWindowPoints(list, NULL, (POINT *)&window, 2);
    if (!GrabScreen())
        return 0;
    int seen = 0;
    for (int i = 0; i < count; i++) {
        RECT icon, label;
        if (!ItemPart(list, remote, process, i, LVIR_ICON, &icon) ||
            !ItemPart(list, remote, process, i, LVIR_LABEL, &label))
            return 0;
        if (icon.top >= window.bottom)
            break;
        if (!Inside(&icon, &window))
            continue;
        int drawn, all;
        CountDrawn(icon, &drawn, &all);
        if (drawn * 8 < all) // an icon covers more than an eighth of its square
            return 0;
        if (Inside(&label, &window)) {
            CountDrawn(label, &drawn, &all);
            if (drawn < 4) // a label shows some text
                return 0;
        }
        seen++;
    }
    return seen > 0;
}

// One start: the seconds until the list holds at least items entries and the screen shows
// them painted; the item count reached goes to *shown. -1 when the desktop did not come.
static double StartShell(int items, int *shown) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    wchar_t line[MAX_PATH];
    swprintf(line, MAX_PATH, L"\"%ls\"", gShell);
    double start = Now(), took = -1;
    if (!CreateProcessW(gShell, line, NULL, NULL, FALSE, 0, NULL, L"C:\\", &si, &pi))
        return -1;
    void *remote = VirtualAllocEx(pi.hProcess, NULL, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    *shown = 0;
    for (int i = 0; i < 3000 && remote; i++) {
        HWND main = FindWindowW(L"Mrl", L"Marlin");
        HWND list = main ? GetDlgItem(main, LIST_ID) : NULL;
        if (list && IsWindowVisible(list)) {
            *shown = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
            if (*shown >= items && DesktopPainted(list, remote, pi.hProcess, *shown)) {
                took = Now() - start;
                break;
            }
        }
        Sleep(2);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return took;
}

static double BestStart(int items, int *shown) {
    double best = 1e9;
    for (int run = 0; run < 3; run++) {
        double t = StartShell(items, shown);
        if (t < 0)
            return -1;
        if (t < best)
            best = t;
    }
    return best;
}

static int AddButtons(int count) {
    static ButtonFile bf;
    static ButtonDescriptor button;
    BtnHost host;
    memset(&host, 0, sizeof(host));
    BtnInit(&bf, &host, 1);
    if (!BtnOpenFile(&bf, kSuite))
        return 0;
    int ok = 1;
    for (int i = 0; i < count && ok; i++) {
        memset(&button, 0, sizeof(button));
        button.kind = BTN_KIND_PROGRAM;
        lstrcpyW(button.path, L"\\Windows\\calc.exe");
        swprintf(button.name, BTN_NAME_CHARS, L"Button %d", i);
        uint32_t made = 0;
        ok = BtnMakeRecord(&bf, &button, BTN_ROOT_OFFSET, &made);
    }
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
    return ok;
}

int wmain(int argc, wchar_t **argv) {
    if (argc > 1)
        swprintf(gShell, MAX_PATH, L"%ls%ls", kSuite, argv[1]);
    if (!UseSolidWallpaper()) {
        printf("shell start: the wallpaper could not be set\n");
        return 1;
    }
    fprintf(stderr, "bench: the shell's start with an empty desktop\n");
    int emptyItems = 0;
    double empty = BestStart(1, &emptyItems);
    fprintf(stderr, "bench: the shell's start with 500 more buttons\n");
    int fullItems = 0;
    double full = -1;
    if (empty > 0 && AddButtons(500))
        full = BestStart(emptyItems + 500, &fullItems);
    if (empty <= 0 || full <= 0) {
        printf("shell start: the desktop did not come (%d items)\n", fullItems);
        return 1;
    }
    printf("shell start to the desktop: %d items %.0f ms, %d items %.0f ms, ratio %.2fx (goal: "
           "within 1.5x)\n",
           emptyItems, empty * 1000, fullItems, full * 1000, full / empty);
    return 0;
}
