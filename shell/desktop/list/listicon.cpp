// The icons of the desktop's items: the image stored in a record, the built-in icons with
// their ".ico" overrides in the "Icons" folder, and the 16-pixel copies for small icons.
#include "deskstate.h"
#include "deskparts.h"
#include "listicon.h"
#include "icofile.h"
#include "dibfile.h"

#define ICON_FALLBACK 2152
#define ICONS_FOLDER_STRING 1719

struct BuiltinIcon {
    UINT id;
    const WCHAR *overrideName; // the file "Icons\<name>.ico" replaces it, or none
};

static const BuiltinIcon kBuiltinIcons[] = {
    {ICON_CLOCK, L"Clock"},       {ICON_CTLPNL, L"CtlPnl"},         {ICON_EXPLORER, L"Explorer"},
    {ICON_FOLDER, L"Folder"},     {ICON_PARENT, L"Parent"},         {ICON_RECYCLE, L"Recycle"},
    {ICON_RECYFULL, L"RecyFull"}, {ICON_HIVEWRIGHT, L"Hivewright"}, {ICON_TASKS, L"Tasks"},
    {ICON_TOOLBAR, NULL},         {ICON_EXPFOLD, L"ExpFold"},       {ICON_MYCOMP, L"MyComp"},
    {ICON_FALLBACK, NULL},
};

// The 32-pixel icon of the bytes of an icon file, checked before use.
static HICON IconFromIcoBytes(const BYTE *data, DWORD size) {
    IcoImage image;
    if (!IcoChooseImage(data, size, g.color, &image))
        return NULL;
    return CreateIconFromResourceEx((BYTE *)data + image.offset, image.bytes, TRUE, 0x00030000,
                                    ICO_WANTED_SIDE, ICO_WANTED_SIDE, LR_DEFAULTCOLOR);
}

// A built-in icon: an icon file among the program's resources, else an icon resource of
// the program (the launching pieces bring some of their own).
static HICON IconFromResource(UINT id) {
    HRSRC res = FindResourceW(g.instance, MAKEINTRESOURCEW(id), (LPCWSTR)RT_RCDATA);
    HGLOBAL block = res ? LoadResource(g.instance, res) : NULL;
    if (block)
        if (HICON icon = IconFromIcoBytes((const BYTE *)LockResource(block),
                                          SizeofResource(g.instance, res)))
            return icon;
    return (HICON)LoadImageW(g.instance, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0);
}

HICON IconFromIcoFile(const WCHAR *path) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return NULL;
    g.handles.files++;
    HICON icon = NULL;
    DWORD size = GetFileSize(f, NULL);
    if (size != INVALID_FILE_SIZE && size <= ICO_MAX_FILE_BYTES) {
        BYTE *data = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
        DWORD got = 0;
        if (data && ReadFile(f, data, size, &got, NULL) && got == size)
            icon = IconFromIcoBytes(data, size);
        if (data)
            HeapFree(GetProcessHeap(), 0, data);
    }
    CloseHandle(f);
    g.handles.files--;
    return icon;
}

// An icon of the override file, checked before use; NULL when there is none.
static HICON IconFromFile(const WCHAR *name) {
    WCHAR path[MAX_PATH];
    SuitePathOf(path, ICONS_FOLDER_STRING);
    int n = lstrlenW(path);
    if (n + lstrlenW(name) + 6 > MAX_PATH)
        return NULL; // "\<name>.ico" does not fit behind a folder so long
    wsprintfW(path + n, L"\\%s.ico", name);
    return IconFromIcoFile(path);
}

HICON BuiltinIconOf(UINT id) {
    for (const BuiltinIcon &b : kBuiltinIcons)
        if (b.id == id && b.overrideName)
            if (HICON icon = IconFromFile(b.overrideName))
                return icon;
    return IconFromResource(id);
}

// The icon made of the image a record carries (colour: header, palette, pixels and mask;
// grey: 2-bit pixels and mask); NULL when the stored image is not 32 x 32.
static HICON IconFromRecord(const ButtonRecord *rec) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info;
    const BYTE *pixels, *mask;
    if (g.color) {
        memcpy(&info, rec->bytes + BTN_COLOUR_IMAGE_AT, sizeof(BITMAPINFOHEADER) + 1024);
        if (info.h.biWidth != 32 || info.h.biHeight != 32 || info.h.biBitCount != 8)
            return NULL;
        // The record holds a plain 40-byte header and a 256-colour palette, whatever the
        // header's other fields claim.
        info.h.biSize = sizeof(BITMAPINFOHEADER);
        info.h.biPlanes = 1;
        info.h.biCompression = BI_RGB;
        if (info.h.biClrUsed > 256)
            info.h.biClrUsed = 256;
        pixels = rec->bytes + BTN_COLOUR_IMAGE_AT + sizeof(BITMAPINFOHEADER) + 1024;
        mask = rec->bytes + BTN_COLOUR_MASK_AT;
    } else {
        memset(&info, 0, sizeof(info));
        Nls.SetBmiHead((BITMAPINFO *)&info);
        // Desktop bitmaps know no 2-bit pixels: the four greys are drawn as 4-bit pixels.
        info.h.biBitCount = 4;
        pixels = rec->bytes + BTN_GREY_IMAGE_AT;
        mask = rec->bytes + BTN_GREY_MASK_AT;
    }
    info.h.biSizeImage = 0;
    void *bits = NULL;
    HDC dc = GetDC(NULL);
    HBITMAP colourBmp = CreateDIBSection(dc, (BITMAPINFO *)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (colourBmp && bits) {
        if (g.color)
            memcpy(bits, pixels, 1024);
        else
            for (int y = 0; y < 32; y++)
                DibWiden2To4(pixels + y * DibRowBytes(32, 2), (BYTE *)bits + y * DibRowBytes(32, 4),
                             32);
    }
    Nls.SetBmiHeadM((BITMAPINFO *)&info);
    void *maskBits = NULL;
    HBITMAP maskBmp = CreateDIBSection(dc, (BITMAPINFO *)&info, DIB_RGB_COLORS, &maskBits, NULL, 0);
    if (maskBmp && maskBits)
        memcpy(maskBits, mask, BTN_MASK_SIZE);
    ReleaseDC(NULL, dc);
    HICON icon = NULL;
    if (colourBmp && maskBmp) {
        ICONINFO ii = {TRUE, 0, 0, maskBmp, colourBmp};
        icon = CreateIconIndirect(&ii);
    }
    if (colourBmp)
        DeleteObject(colourBmp);
    if (maskBmp)
        DeleteObject(maskBmp);
    return icon;
}

// The built-in icon of a record that carries no image of its own.
static UINT BuiltinIdOf(ButtonFile *bf, const ButtonRecord *rec) {
    const ButtonNode *n = &rec->node;
    if (!BtnIsFolder(n)) {
        switch (n->link) {
        case BTN_KIND_TASKS:
            return ICON_TASKS;
        case BTN_KIND_PARENT:
            return ICON_PARENT;
        case BTN_KIND_TOOLBAR:
            return ICON_TOOLBAR;
        case BTN_KIND_EXPLORER:
            return ICON_EXPLORER;
        case BTN_KIND_CLOCK:
            return ICON_CLOCK;
        case BTN_KIND_HIVEWRIGHT:
            return ICON_HIVEWRIGHT;
        }
        return ICON_FOLDER;
    }
    switch (BtnMarker(rec)) {
    case BTN_MARKER_RECYCLE: {
        // Full while it holds anything besides its Parent link; a bin that was never shown
        // has no Parent link yet, and its first item is then a deleted one.
        ButtonNode first = *n;
        int full = BtnReadFirstChild(bf, &first) &&
                   (first.next != 0 || BtnIsFolder(&first) || first.link != BTN_KIND_PARENT);
        return full ? ICON_RECYFULL : ICON_RECYCLE;
    }
    case BTN_MARKER_CTLPNL:
        return ICON_CTLPNL;
    }
    return ICON_FOLDER;
}

HICON RecordIcon(ButtonFile *bf, const ButtonRecord *rec) {
    const ButtonNode *n = &rec->node;
    int ownImage =
        n->link == BTN_KIND_PROGRAM || (BtnIsFolder(n) && n->length > BTN_LONG_FOLDER_LENGTH);
    if (ownImage) {
        if (HICON icon = IconFromRecord(rec))
            return icon;
        return BuiltinIconOf(ICON_FALLBACK);
    }
    return BuiltinIconOf(BuiltinIdOf(bf, rec));
}

// Draws one part of a 32-pixel icon and shrinks it to 16 x 16.
static HBITMAP ShrinkPart(HDC screen, HICON icon, UINT part) {
    HDC big = CreateCompatibleDC(screen), small = CreateCompatibleDC(screen);
    HBITMAP bigBmp = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP smallBmp =
        part == DI_MASK ? CreateBitmap(16, 16, 1, 1, NULL) : CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ a = SelectObject(big, bigBmp), b = SelectObject(small, smallBmp);
    PatBlt(big, 0, 0, 32, 32, part == DI_MASK ? WHITENESS : BLACKNESS);
    DrawIconEx(big, 0, 0, icon, 32, 32, 0, NULL, part);
    SetStretchBltMode(small, COLORONCOLOR);
    StretchBlt(small, 0, 0, 16, 16, big, 0, 0, 32, 32, SRCCOPY);
    SelectObject(big, a);
    SelectObject(small, b);
    DeleteDC(big);
    DeleteDC(small);
    DeleteObject(bigBmp);
    return smallBmp;
}

HICON ShrinkIcon(HICON icon) {
    HDC screen = GetDC(NULL);
    HBITMAP mask = ShrinkPart(screen, icon, DI_MASK);
    HBITMAP image = ShrinkPart(screen, icon, DI_IMAGE);
    ReleaseDC(NULL, screen);
    ICONINFO ii = {TRUE, 8, 8, mask, image};
    HICON small = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(image);
    return small;
}
