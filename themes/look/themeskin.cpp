// The installed bar skin ("Schemes\VeySkin.lbh" and the "Skins" description it names) as
// its registry image under the VeyBar key, and the notice to a running bar program.
#include "themelook.h"
#include "themereg.h"
#include "skinformat.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

// Turns the skin files in the suite folder into registry values that the bar program can load. The
// scheme file is required and is read first; the description it names is optional and starts as
// all zeros. Description lines travel from the byte splitter through a code-page conversion to the
// parser, with the description passed along as the context pointer. Only after both are in memory
// are images, actions, slots and sizes written, and the bar is told to reload last.
#define SKIN_SCHEME_FILE L"Schemes\\VeySkin.lbh"
#define VEYBAR_CLASS L"VeyBar"
#define VEYBAR_RELOAD 1001

static DWORD ReadSmallFile(const wchar_t *path, void *bytes, DWORD size) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD got = 0;
    if (!ReadFile(file, bytes, size, &got, NULL))
        got = 0;
    CloseHandle(file);
    return got;
}

static int ReadScheme(const wchar_t *suite, SkinScheme *scheme) {
    wchar_t path[MAX_PATH];
    // The two parts are joined without a separator, so suite has to end in a backslash. The sum
    // must stay below MAX_PATH to leave room for the NUL.
    if (wcslen(suite) + wcslen(SKIN_SCHEME_FILE) >= MAX_PATH)
        return 0;
    wcscpy(path, suite);
    wcscat(path, SKIN_SCHEME_FILE);
    // The spare byte exposes a file that is too long: it reads as 965 bytes and fails the
    // exact-size test, where a 964-byte buffer would make it look right.
    uint8_t bytes[SKIN_SCHEME_BYTES + 1];
    return SkinReadScheme(bytes, ReadSmallFile(path, bytes, sizeof(bytes)), scheme);
}

static void ConvertLine(void *context, const char *line, size_t length) {
    uint16_t units[SKIN_LINE_UNITS];
    // MultiByteToWideChar treats a length of 0 as an error, so an empty line skips the call and
    // goes on as 0 units.
    int n = length ? MultiByteToWideChar(CP_ACP, 0, line, (int)length, (wchar_t *)units,
                                         SKIN_LINE_UNITS - 1)
                   : 0;
    if (length && !n && GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        n = SKIN_LINE_UNITS - 1; // a line too long for its room is cut
    SkinApplyLine(units, (size_t)(n > 0 ? n : 0), (SkinDescription *)context);
}

// The description the scheme names; a name with path characters names nothing.
static void ReadDescription(const wchar_t *suite, const uint16_t *skin, SkinDescription *d) {
    // Every early return, and a description file that cannot be opened, leaves this zeroed state;
    // ApplySkin then writes zero sizes and no images.
    memset(d, 0, sizeof(*d));
    const wchar_t *name = (const wchar_t *)skin;
    wchar_t path[MAX_PATH];
    if (!name[0] || wcspbrk(name, L"\\/:") || wcsstr(name, L"..") ||
        _snwprintf(path, MAX_PATH, L"%lsSkins\\%ls.txt", suite, name) < 0)
        return;
    // _snwprintf adds no NUL when the text fills the buffer exactly, and that case is not
    // negative.
    path[MAX_PATH - 1] = 0;
    char text[SKIN_DESCRIPTION_MAX];
    DWORD got = ReadSmallFile(path, text, sizeof(text));
    SkinSplitLines(text, got, ConvertLine, d);
}

static void WriteImages(const SkinDescription *d) {
    // The picture's file name is the value's name and the slot number its data, so names from the
    // previous skin would remain beside the new ones. If slots 2 and 5 name the same picture, one
    // value remains, holding 5.
    RegDeleteKeyW(HKEY_CURRENT_USER, VEYBAR_KEY L"\\Image"); // values only: no subkeys
    for (int n = 0; n < SKIN_IMAGE_COUNT; n++)
        if (d->images[n][0])
            RegPutDword(HKEY_CURRENT_USER, VEYBAR_KEY L"\\Image", (const wchar_t *)d->images[n],
                        (DWORD)n);
}

static void WriteScheme(const SkinScheme *s) {
    for (int g = 0; g < SKIN_ACTION_GROUPS; g++) {
        wchar_t key[64], name[8];
        swprintf(key, 64, L"%ls\\Action%d", VEYBAR_KEY, g + 1);
        for (int v = 0; v < SKIN_ACTION_VALUES; v++) {
            swprintf(name, 8, L"%d", v);
            RegPutDword(HKEY_CURRENT_USER, key, name, s->actions[g][v]);
        }
    }
    for (int i = 0; i < SKIN_SLOT_COUNT; i++) {
        wchar_t name[8];
        // Even indexes are the normal state and odd ones the pressed state: 0 gives "1", 1 gives
        // "1P" and 11 gives "6P".
        swprintf(name, 8, i % 2 ? L"%dP" : L"%d", i / 2 + 1);
        RegPutText(HKEY_CURRENT_USER, VEYBAR_KEY L"\\Slot", name, (const wchar_t *)s->slots[i]);
    }
}

int ApplySkin(void) {
    wchar_t suite[MAX_PATH];
    SkinScheme scheme;
    // Leaving here keeps the previous skin's registry values whole, since nothing has been written
    // yet.
    if (!SuiteFolder(suite, MAX_PATH) || !ReadScheme(suite, &scheme))
        return 0;
    SkinDescription d;
    ReadDescription(suite, scheme.name, &d);
    WriteImages(&d);
    WriteScheme(&scheme);
    RegPutText(HKEY_CURRENT_USER, VEYBAR_KEY, L"szSkin", (const wchar_t *)scheme.name);
    RegPutDword(HKEY_CURRENT_USER, VEYBAR_KEY, L"dwPlugInDX", (DWORD)d.plugInDX);
    RegPutDword(HKEY_CURRENT_USER, VEYBAR_KEY, L"dwPlugInDY", (DWORD)d.plugInDY);
    RegPutDword(HKEY_CURRENT_USER, VEYBAR_KEY, L"dwMWStretch", (DWORD)d.mwStretch);
    RegPutDword(HKEY_CURRENT_USER, VEYBAR_KEY, L"dwBackWidth", (DWORD)d.backWidth);
    RegPutBytes(HKEY_CURRENT_USER, VEYBAR_KEY, L"rcMenuWall", REG_BINARY, d.menuWall,
                sizeof(d.menuWall));
    RegPutText(HKEY_CURRENT_USER, VEYBAR_KEY L"\\PlugIn", L"OK", L"IntOK");
    RegPutText(HKEY_CURRENT_USER, VEYBAR_KEY L"\\PlugIn", L"Info", L"IntInfo");
    RegPutText(HKEY_CURRENT_USER, VEYBAR_KEY L"\\PlugIn", L"Clock", L"IntClock");
    // The message comes after the last write so that a reload finds the complete set. It is
    // posted, so this call does not wait for the bar; with no bar window the values simply stay in
    // the registry.
    HWND bar = FindWindowW(VEYBAR_CLASS, NULL);
    if (bar)
        PostMessageW(bar, WM_COMMAND, VEYBAR_RELOAD, 0);
    return 1;
}
