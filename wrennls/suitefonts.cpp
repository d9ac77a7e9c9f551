// The suite fonts: one font for each usage 4 to 16, shared between usages whose settings are
// equal, and the logical-font and face-list helpers.
#include "suitefonts.h"
#include <string.h>
#include <wchar.h>

// The face table LoadFontNamesD hands out: 16 entries of 32 units (1024 bytes).
#define FONT_FACE_NAME_CHARS (FONT_FACE_ENTRY_CHARS - 1)
#define FONT_FACE_TABLE_BYTES (FONT_FACE_MAX * FONT_FACE_ENTRY_CHARS * sizeof(WCHAR))
// Face names longer than this are cut.
#define FONT_FACE_NAME_KEPT 30

// Slot 0 is usage 4 and slot 12 is usage 16. Usages with equal settings hold the same handle, so
// deleting the font of one slot would take it from the others as well.
static HFONT g_suiteFonts[SUITE_FONT_COUNT];

HFONT SuiteFont(int usage) {
    if (usage < FONT_USAGE_FIRST_SUITE || usage > FONT_USAGE_LAST)
        return NULL;
    return g_suiteFonts[usage - FONT_USAGE_FIRST_SUITE];
}

int WINAPI MakeFontDesc(LOGFONTW *font, const WCHAR *face, int height, int weight, BYTE italic) {
    if (!font)
        return 0;
    // Clearing first leaves the remaining members at 0, which lets the font mapper choose, and
    // leaves the face name empty when face is NULL.
    memset(font, 0, sizeof(*font));
    font->lfHeight = height;
    font->lfWeight = weight;
    font->lfItalic = italic;
    font->lfCharSet = DEFAULT_CHARSET;
    if (face)
        lstrcpynW(font->lfFaceName, face, LF_FACESIZE);
    return 1;
}

static int SameFontSetting(const SysFontSetting *a, const SysFontSetting *b) {
    // Only the face ignores case: "Tahoma" and "TAHOMA" share a font, but any difference in the
    // numbers makes a separate one.
    return _wcsicmp((const wchar_t *)a->face, (const wchar_t *)b->face) == 0 &&
           a->height == b->height && a->italic == b->italic && a->weight == b->weight &&
           a->charSet == b->charSet;
}

int WINAPI MakeMarlinFontsD(HFONT *fonts) {
    SysFontSetting settings[SUITE_FONT_COUNT];
    // GetSetSysFontID leaves a number alone when its registry value is missing, so without this
    // the comparison and the new font would use leftover stack contents.
    memset(settings, 0, sizeof(settings));
    for (int i = 0; i < SUITE_FONT_COUNT; i++) {
        GetSetSysFontID(FONT_USAGE_FIRST_SUITE + i, &settings[i], 0);
        settings[i].face[SYS_FONT_FACE_CHARS - 1] = 0;
        HFONT font = NULL;
        // Slots are filled in rising order, so those below i already belong to this run. If usages
        // 4, 5 and 7 are equal, 4 creates the font and the other two take its handle. A slot left
        // NULL by a failed creation does not end the search.
        for (int j = 0; j < i && !font; j++)
            if (SameFontSetting(&settings[j], &settings[i]))
                font = g_suiteFonts[j];
        if (!font) {
            LOGFONTW desc;
            MakeFontDesc(&desc, (const WCHAR *)settings[i].face, settings[i].height,
                         settings[i].weight, (BYTE)settings[i].italic);
            font = CreateFontIndirectW(&desc);
        }
        g_suiteFonts[i] = font;
    }
    // The caller's array must have room for all the suite's handles, in usage order.
    if (fonts)
        memcpy(fonts, g_suiteFonts, sizeof(g_suiteFonts));
    return 1;
}

static int CALLBACK AddFaceProc(const LOGFONTW *font, const TEXTMETRICW *metrics, DWORD,
                                LPARAM lp) {
    FontFaceList *list = (FontFaceList *)lp;
    // Returning 0 ends the enumeration, so families beyond the sixteenth are left out.
    if (list->count >= FONT_FACE_MAX)
        return 0;
    // Each entry is 32 units: a TrueType mark in unit 0, then up to 30 characters and a NUL. The
    // third entry therefore starts at unit 64 and its name at unit 65.
    WCHAR *entry = list->faces + list->count * FONT_FACE_ENTRY_CHARS;
    entry[0] = (metrics->tmPitchAndFamily & TMPF_TRUETYPE) ? 1 : 0;
    lstrcpynW(entry + 1, font->lfFaceName, FONT_FACE_NAME_KEPT + 1);
    list->count++;
    return 1;
}

// The table stays with the library for the life of the process: callers keep its pointer.
int WINAPI LoadFontNamesD(FontFaceList *out) {
    FontFaceList list = {};
    // LPTR zeroes the block, so entries past the count read as empty names.
    list.faces = (WCHAR *)LocalAlloc(LPTR, FONT_FACE_TABLE_BYTES);
    if (!list.faces)
        return 0;
    HDC screen = GetDC(NULL);
    // With no family named, the callback gets one font of each family.
    EnumFontFamiliesW(screen, NULL, (FONTENUMPROCW)AddFaceProc, (LPARAM)&list);
    ReleaseDC(NULL, screen);
    if (out)
        *out = list;
    return 1;
}

int ChildFontUsage(const WCHAR *cls, DWORD style, int previous) {
    if (_wcsicmp(cls, L"BUTTON") == 0) {
        // The low four bits hold the button type; the rest are other style bits. A style of
        // 0x50010009 gives 9 and so the radio font, while types 10 to 15 keep the previous usage.
        switch (style & 0x0F) {
        case 0:
        case 1:
            return FONT_USAGE_DIALOG_BUTTON;
        case 2:
        case 3:
            return FONT_USAGE_DIALOG_CHECK;
        case 4:
        case 5:
        case 6:
        case 7:
            return FONT_USAGE_DIALOG_GROUP;
        case 8:
        case 9:
            return FONT_USAGE_DIALOG_RADIO;
        default:
            return previous;
        }
    }
    if (_wcsicmp(cls, L"COMBOBOX") == 0)
        return FONT_USAGE_DIALOG_COMBO;
    if (_wcsicmp(cls, L"EDIT") == 0)
        return FONT_USAGE_DIALOG_EDIT;
    if (_wcsicmp(cls, L"LISTBOX") == 0 || _wcsicmp(cls, L"SysListView32") == 0)
        return FONT_USAGE_DIALOG_LIST;
    if (_wcsicmp(cls, L"STATIC") == 0)
        return FONT_USAGE_DIALOG_TEXT;
    return previous;
}

// A child of another class that comes before any known one keeps its own font.
int WINAPI SetDlgChildFonts(HWND dialog) {
    SendMessageW(dialog, WM_SETFONT, (WPARAM)SuiteFont(FONT_USAGE_DIALOG_TITLE), TRUE);
    // Carried from child to child, so the window order matters: an unknown class right after a
    // STATIC gets the text font, and after an EDIT the edit font.
    int usage = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Starts empty so that a failed GetClassNameW matches no class and the child is treated as
        // unknown.
        WCHAR cls[32] = L"";
        GetClassNameW(child, cls, 32);
        SetNLSChildText(child);
        usage = ChildFontUsage(cls, (DWORD)GetWindowLongW(child, GWL_STYLE), usage);
        if (usage)
            SendMessageW(child, WM_SETFONT, (WPARAM)SuiteFont(usage), TRUE);
    }
    return 1;
}
