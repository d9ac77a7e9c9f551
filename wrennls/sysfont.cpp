// The seventeen font usages: the platform's system fonts (0 to 3) and the suite's (4 to 16),
// each a key with the values "Nm", "Ht", "It", "Wt" and "Cs".
#include "regpath.h"

// Stores one font setting per registry key, picked by usage number. GetSetSysFontID checks the
// number, gets the key from OpenFontKey, and then writes all five values or reads them, with
// FontDefaults filling the setting when the key or face name can't be read. Both directions use
// the same opener, so a read can create keys too. Usages below the suite's are kept under
// HKEY_LOCAL_MACHINE, the suite's under HKEY_CURRENT_USER.
#define FONT_DEFAULT_HEIGHT 14
#define FONT_JOBTRAY_HEIGHT 16
#define FONT_DIALOG_LIST_HEIGHT 13 // usages from "Wren Dialog List" on
#define FONT_DEFAULT_WEIGHT 400
#define FONT_JOBTRAY_WEIGHT 700
#define FONT_FIRST_SMALL_USAGE 9

// Opens the key of a usage: the top level opened, the levels below created.
static HKEY OpenFontKey(int id) {
    static const UINT kGdi[] = {NLS_SYSTEM, NLS_GDI};
    static const UINT kMenu[] = {NLS_SYSTEM, NLS_GWE, NLS_MENU};
    static const UINT kSuite[] = {NLS_SOFTWARE, NLS_QUILLMOOR, NLS_FONTS};
    HKEY root = id < FONT_USAGE_FIRST_SUITE ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const UINT *levels = id == 0 ? kGdi : id < FONT_USAGE_FIRST_SUITE ? kMenu : kSuite;
    int count = id == 0 ? 2 : 3;
    WCHAR name[REG_NAME_CHARS];
    HKEY key;
    TableName(levels[0], name);
    if (RegOpenKeyExW(root, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return NULL;
    // Runs one step beyond the level names: the last pass takes the usage's own key name. Usage 4
    // goes through the three suite levels and then string 1521 + 4 = 1525.
    for (int level = 1; level <= count; level++) {
        TableName(level < count ? levels[level] : NLS_FIRST_FONT_KEY + id, name);
        HKEY below;
        LONG r = RegCreateKeyExW(key, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &below, NULL);
        // Closed before the result is tested, so the parent is released on failure as well.
        RegCloseKey(key);
        if (r != ERROR_SUCCESS)
            return NULL;
        key = below;
    }
    return key;
}

static void FontDefaults(int id, SysFontSetting *s) {
    WCHAR face[SYS_FONT_FACE_CHARS];
    lstrcpynW(face, GetNLS(NLS_TAHOMA), SYS_FONT_FACE_CHARS);
    // The copy below leaves out the terminator; these zeros supply it.
    memset(s->face, 0, sizeof(s->face));
    memcpy(s->face, face, lstrlenW(face) * sizeof(WCHAR));
    // The job tray is tested first and so keeps height 16 whatever its number; of the rest, usages
    // from 9 on get 13 and lower ones 14.
    s->height = id == FONT_USAGE_JOBTRAY       ? FONT_JOBTRAY_HEIGHT
                : id >= FONT_FIRST_SMALL_USAGE ? FONT_DIALOG_LIST_HEIGHT
                                               : FONT_DEFAULT_HEIGHT;
    s->italic = 0;
    s->weight = id == FONT_USAGE_JOBTRAY ? FONT_JOBTRAY_WEIGHT : FONT_DEFAULT_WEIGHT;
    s->charSet = 0;
}

static void ReadDword(HKEY key, UINT number, int32_t *field) {
    WCHAR name[REG_NAME_CHARS];
    DWORD value, size = sizeof(value), type;
    TableName(number, name);
    // A missing value, or one that is not four bytes long, leaves the field as the caller set it.
    // Callers that need a known result must fill the setting beforehand.
    if (RegQueryValueExW(key, name, NULL, &type, (BYTE *)&value, &size) == ERROR_SUCCESS &&
        size == sizeof(value))
        *field = (int32_t)value;
}

static void WriteDword(HKEY key, UINT number, int32_t field) {
    WCHAR name[REG_NAME_CHARS];
    DWORD value = (DWORD)field;
    TableName(number, name);
    RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof(value));
}

// Always 1, as callers expect; an id outside the usages touches neither the registry nor the
// setting.
int WINAPI GetSetSysFontID(int id, SysFontSetting *setting, BYTE write) {
    if (id < 0 || id > FONT_USAGE_LAST || !setting)
        return 1;
    HKEY key = OpenFontKey(id);
    WCHAR name[REG_NAME_CHARS];
    TableName(NLS_FONT_NM, name);
    if (write) {
        if (!key)
            return 1;
        // Changes the caller's buffer: without a NUL in the last unit, lstrlenW could run past the
        // array.
        setting->face[SYS_FONT_FACE_CHARS - 1] = 0;
        // The size is in bytes and includes the NUL: "Tahoma" gives (6 + 1) * 2 = 14.
        DWORD bytes = (lstrlenW((const WCHAR *)setting->face) + 1) * sizeof(WCHAR);
        RegSetValueExW(key, name, 0, REG_SZ, (const BYTE *)setting->face, bytes);
        WriteDword(key, NLS_FONT_HT, setting->height);
        WriteDword(key, NLS_FONT_IT, setting->italic);
        WriteDword(key, NLS_FONT_WT, setting->weight);
        WriteDword(key, NLS_FONT_CS, setting->charSet);
        RegCloseKey(key);
        return 1;
    }
    uint16_t face[SYS_FONT_FACE_CHARS] = {0};
    DWORD size = sizeof(face), type = 0;
    // The face name decides for the whole setting. If it is missing or longer than 64 bytes, the
    // numbers stored beside it are not read and every field gets its default.
    if (!key || RegQueryValueExW(key, name, NULL, &type, (BYTE *)face, &size) != ERROR_SUCCESS) {
        FontDefaults(id, setting);
    } else {
        // A value that fills all 32 units may come without a terminator.
        face[SYS_FONT_FACE_CHARS - 1] = 0;
        memcpy(setting->face, face, sizeof(face));
        ReadDword(key, NLS_FONT_HT, &setting->height);
        ReadDword(key, NLS_FONT_IT, &setting->italic);
        ReadDword(key, NLS_FONT_WT, &setting->weight);
        ReadDword(key, NLS_FONT_CS, &setting->charSet);
    }
    if (key)
        RegCloseKey(key);
    return 1;
}
