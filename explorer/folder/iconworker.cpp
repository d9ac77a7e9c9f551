// The list's images, one pair per distinct program, made by a second thread so that listing
// a folder never waits for icon extraction; and the program's own icons with their ".ico"
// replacements in the "Icons" folder.
#include "explorer.h"
#include "icofile.h"

// Makes the icon images on a worker thread and supplies icons that a file in the icons folder can
// replace. LoadFolder prepares the program records and image lists, then StartIconWorker lets the
// thread turn each record into one large and one small image, in record order, so that they land
// on the indexes already given to the entries. Icons come from a themed file, the program's own
// resources or the path itself, with a stock icon as the fallback. JoinIconWorker must be called
// before the shared records or lists are freed.
struct ThemableIcon {
    UINT id;
    const wchar_t *name;
};

// Ids absent here, such as ICON_FOLDER_SMALL, have no replacement file and come from the
// resources.
static const ThemableIcon kThemable[] = {
    {ICON_SPEAKING, L"Clock"}, {2149, L"CtlPnl"},        {ICON_DIRECTORY, L"ExpFold"},
    {2151, L"Explorer"},       {ICON_FOLDER, L"Folder"}, {ICON_MY_COMPUTER, L"MyComp"},
    {2158, L"Parent"},         {2159, L"Recycle"},       {2160, L"RecyFull"},
    {2222, L"Hivewright"},     {2165, L"Tasks"},
};

// The 32-pixel image of an icon file that the display wants; NULL when there is none.
static HICON IconFromFile(const wchar_t *path) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return NULL;
    HICON icon = NULL;
    DWORD size = GetFileSize(f, NULL);
    if (size != INVALID_FILE_SIZE && size <= ICO_MAX_FILE_BYTES) {
        // An empty file still asks for one byte, so a null result means that the allocation
        // failed.
        BYTE *data = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
        DWORD got = 0;
        IcoImage image;
        // The order matters: the whole file must have been read before an image is chosen, and the
        // chosen image is checked against the file's size before its offset is used.
        if (data && ReadFile(f, data, size, &got, NULL) && got == size &&
            IcoChooseImage(data, size, g_exp.color, &image) && IcoImageIsSound(data, size, &image))
            icon = CreateIconFromResourceEx(data + image.offset, image.bytes, TRUE, 0x00030000,
                                            ICO_WANTED_SIDE, ICO_WANTED_SIDE, LR_DEFAULTCOLOR);
        if (data)
            HeapFree(GetProcessHeap(), 0, data);
    }
    CloseHandle(f);
    return icon;
}

// What the icon lookup needs of the string table, copied once on the window thread before
// any worker starts: the worker never calls the library, whose results are shared.
struct IconTexts {
    wchar_t iconFolder[MAX_PATH]; // the program folder's "Icons" folder with its backslash
    wchar_t speaking[MAX_PATH];   // the program file name that takes the themable clock icon
};

static IconTexts g_texts;

void PrepareIconTexts(void) {
    wchar_t folder[MAX_PATH];
    ProgramFolder(folder, MAX_PATH);
    const wchar_t *icons = Nls.GetNLS(STR_ICONS_FOLDER);
    g_texts.iconFolder[0] = 0;
    if (lstrlenW(folder) + lstrlenW(icons) + 1 < MAX_PATH)
        wsprintfW(g_texts.iconFolder, L"%s%s\\", folder, icons);
    lstrcpynW(g_texts.speaking, Nls.GetNLS(STR_SPEAKING), MAX_PATH);
}

static HICON ThemedIcon(UINT id) {
    if (!g_texts.iconFolder[0])
        return NULL; // no room for the folder's name: the program's own icons serve
    for (const ThemableIcon &t : kThemable) {
        if (t.id != id)
            continue;
        wchar_t path[MAX_PATH];
        if (lstrlenW(g_texts.iconFolder) + lstrlenW(t.name) + 4 >= MAX_PATH)
            return NULL;
        wsprintfW(path, L"%s%s.ico", g_texts.iconFolder, t.name);
        return IconFromFile(path);
    }
    return NULL;
}

// The caller owns the icon and must destroy it. A themed icon ignores side and comes in its one
// wanted size; AddIconImage stretches it when drawing.
HICON ProgramIcon(HINSTANCE instance, UINT id, int side) {
    if (HICON icon = ThemedIcon(id))
        return icon;
    return (HICON)LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, side, side, 0);
}

// Adds a plain square even for a null icon, since skipping an image would shift the indexes of
// those after it. The icon remains the caller's.
void AddIconImage(HIMAGELIST list, HICON icon, int side, int colour) {
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen, because a new memory DC holds a monochrome bitmap and would yield
    // another.
    HBITMAP bmp = CreateCompatibleBitmap(screen, side, side);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r = {0, 0, side, side};
    FillRect(dc, &r, GetSysColorBrush(colour));
    if (icon)
        DrawIconEx(dc, 0, 0, icon, side, side, 0, NULL, DI_NORMAL);
    // The bitmap must be out of the DC before ImageList_Add can use it. The list keeps a copy, so
    // the bitmap is deleted afterwards.
    SelectObject(dc, old);
    ImageList_Add(list, bmp, NULL);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
}

static int IsSpeaking(const wchar_t *path) {
    const wchar_t *slash = wcsrchr(path, L'\\');
    return g_texts.speaking[0] && lstrcmpiW(slash ? slash + 1 : path, g_texts.speaking) == 0;
}

// The icon pair of a program path.
static void ProgramPair(const wchar_t *path, HICON *large, HICON *small) {
    *large = *small = NULL;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *large = ProgramIcon(g_exp.instance, ICON_NO_ASSOC, 32);
        *small = ProgramIcon(g_exp.instance, ICON_NO_ASSOC_SMALL, 16);
        return;
    }
    UINT themed = IsSpeaking(path)                          ? ICON_SPEAKING
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ICON_DIRECTORY
                                                            : 0;
    if (themed)
        *large = ThemedIcon(themed);
    if (*large) {
        *small = CopyIcon(*large);
        return;
    }
    // A count of 0 means no icon, whatever the handles say (a file without icons can leave
    // blank ones there).
    UINT got = ExtractIconExW(path, 0, large, small, 1);
    if (got == 0 || got == (UINT)-1) {
        if (*large)
            DestroyIcon(*large);
        if (*small)
            DestroyIcon(*small);
        *large = *small = NULL;
    }
    if (!*large)
        *large = ProgramIcon(g_exp.instance, ICON_NO_ASSOC, 32);
    if (!*small)
        *small = ProgramIcon(g_exp.instance, ICON_NO_ASSOC_SMALL, 16);
}

// The table rows follow the order of the key codes, the first code being 1, so a new code needs
// its row in the same place. Empty keys do not arrive here, as GiveIconIndexes records none.
static void KeyPair(const wchar_t *key, HICON *large, HICON *small) {
    static const UINT kCodes[4][2] = {{ICON_FOLDER, ICON_FOLDER_SMALL},
                                      {ICON_NO_ASSOC, ICON_NO_ASSOC_SMALL},
                                      {ICON_FIXED_A, ICON_FIXED_A_SMALL},
                                      {ICON_FIXED_B, ICON_FIXED_B_SMALL}};
    if (key[0] >= KEY_CODE_FOLDER && key[0] <= KEY_CODE_FIXED_B) {
        *large = ProgramIcon(g_exp.instance, kCodes[key[0] - 1][0], 32);
        *small = ProgramIcon(g_exp.instance, kCodes[key[0] - 1][1], 16);
        return;
    }
    ProgramPair(key, large, small);
}

static DWORD WINAPI IconWorker(void *) {
    for (uint32_t at = 0; at != RECBUF_NONE && at < g_exp.programs.used;
         at = RecNext(&g_exp.programs, at)) {
        const wchar_t *key = (const wchar_t *)RecAt(&g_exp.programs, at);
        HICON large, small;
        KeyPair(key, &large, &small);
        AddIconImage(g_exp.large, large, 32, COLOR_WINDOW);
        AddIconImage(g_exp.small, small, 16, COLOR_WINDOW);
        if (large)
            DestroyIcon(large);
        if (small)
            DestroyIcon(small);
    }
    // Only the rows on the screen are drawn again (the others are drawn from the images made
    // now when they come into view). Invalidating sends nothing: the window thread may be
    // waiting for this thread to end.
    InvalidateRect(g_exp.list, NULL, FALSE);
    InterlockedExchange(&g_exp.workerRunning, 0);
    return 0;
}

int StartIconWorker(void) {
    // Set before the thread exists: a quick worker could otherwise finish and clear the flag
    // first, leaving it stuck at 1.
    InterlockedExchange(&g_exp.workerRunning, 1);
    g_exp.worker = CreateThread(NULL, 0, IconWorker, NULL, 0, NULL);
    // Without a thread the entries keep their numbers, but the lists hold no image beyond the
    // default.
    if (!g_exp.worker) {
        InterlockedExchange(&g_exp.workerRunning, 0);
        return 0;
    }
    return 1;
}

// Blocks until the worker has gone through its records. The handle is kept after the thread ends
// by itself, so this call is also what closes it; with no worker it does nothing.
void JoinIconWorker(void) {
    if (!g_exp.worker)
        return;
    WaitForSingleObject(g_exp.worker, INFINITE);
    CloseHandle(g_exp.worker);
    g_exp.worker = NULL;
    InterlockedExchange(&g_exp.workerRunning, 0);
}
