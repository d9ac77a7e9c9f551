// File associations: zip archives open with the zip extractor, pictures with the image viewer.
// Classes and extensions that already have their value are left as they are; the extensions
// the installation set are noted in the suite key ("dwAssocMade", one bit a row of the table).
// Removal takes away what leads to the suite's programs, value by value, and the keys left
// empty by that; an extension's value that was there before the installation stays.
#include "wrenset.h"
#include "regpath.h"
#include <wchar.h>

// Links extensions to classes and classes to programs under HKEY_CLASSES_ROOT, and undoes those
// links on removal. Registration fills in only missing values, building the command and icon texts
// from the install folder. Removal builds the same texts again and deletes a value only when it
// still matches, so the two sides must keep identical formats. Writing goes through path lists,
// whereas removal opens keys directly so that looking at a key does not create it.
struct Association {
    const wchar_t *extension;
    const wchar_t *cls;
    const wchar_t *program;
};

static const Association kAssociations[] = {
    {L".zip", L"ZipFile", L"UnZip.exe"},    {L".bmp", L"ImageFile", L"Pictor.exe"},
    {L".2bp", L"ImageFile", L"Pictor.exe"}, {L".gif", L"ImageFile", L"Pictor.exe"},
    {L".jpg", L"ImageFile", L"Pictor.exe"}, {L".jpeg", L"ImageFile", L"Pictor.exe"},
    {L".png", L"ImageFile", L"Pictor.exe"},
};

#define COMMAND_KEY L"Shell\\Open\\Command"
#define MADE_VALUE L"dwAssocMade"
// The extra room over a path covers the two quotes and the blank with %1 that OpenCommand adds.
#define COMMAND_MAX (WRENSET_PATH_MAX + 8)

// The command that opens a file with program P: P (quoted when it holds a blank), " %1".
static int OpenCommand(const wchar_t *program, wchar_t *command, int chars) {
    // C:\Suite\UnZip.exe becomes C:\Suite\UnZip.exe %1, while C:\My Suite\UnZip.exe becomes "C:\My
    // Suite\UnZip.exe" %1. The doubled percent sign prints as one.
    const wchar_t *format = wcschr(program, L' ') ? L"\"%s\" %%1" : L"%s %%1";
    int n = _snwprintf(command, chars, format, program);
    // A result of exactly chars characters is refused too, because it leaves no room for the
    // terminator.
    if (n < 0 || n >= chars) {
        command[0] = 0;
        return 0;
    }
    return 1;
}

// The path list "key names of sub (below cls), default".
static int ClassList(wchar_t *list, int chars, const wchar_t *cls, const wchar_t *sub) {
    // Each backslash turns into a terminator, so ZipFile with Shell\Open\Command gives the items
    // ZipFile, Shell, Open, Command, default. A null sub adds nothing: .zip gives just .zip,
    // default.
    int n = 0;
    const wchar_t *parts[] = {cls, sub};
    for (const wchar_t *part : parts) {
        for (const wchar_t *p = part; p && *p; p++) {
            if (n + 1 >= chars)
                return 0;
            list[n++] = *p == L'\\' ? 0 : *p;
        }
        if (part) {
            if (n + 1 >= chars)
                return 0;
            list[n++] = 0;
        }
    }
    static const wchar_t kDefault[] = L"default";
    if (n + (int)(sizeof(kDefault) / sizeof(wchar_t)) + 1 > chars)
        return 0;
    wmemcpy(list + n, kDefault, sizeof(kDefault) / sizeof(wchar_t));
    // The copy above includes the terminator of "default"; this second zero ends the whole list.
    list[n + sizeof(kDefault) / sizeof(wchar_t)] = 0;
    return 1;
}

static int HasDefault(const wchar_t *cls, const wchar_t *sub) {
    wchar_t list[WRENSET_PATH_MAX];
    DWORD size = 0;
    // With no buffer and size 0 the call only asks whether the value exists.
    return ClassList(list, WRENSET_PATH_MAX, cls, sub) &&
           GetSetDelRegData(HKEY_CLASSES_ROOT, list, NULL, &size, 0, REG_PATH_READ) ==
               ERROR_SUCCESS;
}

static void SetDefault(const wchar_t *cls, const wchar_t *sub, const wchar_t *text) {
    wchar_t list[WRENSET_PATH_MAX];
    DWORD size = (DWORD)((wcslen(text) + 1) * sizeof(wchar_t));
    if (ClassList(list, WRENSET_PATH_MAX, cls, sub))
        GetSetDelRegData(HKEY_CLASSES_ROOT, list, (void *)text, &size, REG_SZ, REG_PATH_WRITE);
}

static void CreateClass(const wchar_t *cls, const wchar_t *program) {
    wchar_t icon[COMMAND_MAX], command[COMMAND_MAX];
    // Both texts are built before anything is written, so a command that does not fit leaves the
    // class untouched.
    if (_snwprintf(icon, COMMAND_MAX, L"%s,0", program) < 0 ||
        !OpenCommand(program, command, COMMAND_MAX))
        return;
    icon[COMMAND_MAX - 1] = 0;
    SetDefault(cls, L"DefaultIcon", icon);
    SetDefault(cls, COMMAND_KEY, command);
}

// The rows whose extension the installation set; 0 when no installation noted any.
static int ReadMade(DWORD *made) {
    DWORD size = sizeof(*made);
    *made = 0;
    return ReadSuiteValue(MADE_VALUE, made, &size) == ERROR_SUCCESS && size == sizeof(*made);
}

void RegisterAssociations(const wchar_t *folder) {
    DWORD made = 0;
    ReadMade(&made);
    int row = 0;
    for (const Association &a : kAssociations) {
        wchar_t program[WRENSET_PATH_MAX];
        int bit = row++;
        if (!JoinPath(program, WRENSET_PATH_MAX, folder, a.program))
            continue;
        if (!HasDefault(a.cls, COMMAND_KEY))
            CreateClass(a.cls, program);
        if (!HasDefault(a.extension, NULL)) {
            SetDefault(a.extension, NULL, a.cls);
            made |= 1u << bit;
        }
    }
    WriteSuiteDword(MADE_VALUE, made);
}

// The unnamed value of HKEY_CLASSES_ROOT\key as text, without creating the key.
static int ReadDefault(const wchar_t *key, wchar_t *text, int chars) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return 0;
    // One character is held back from the size, and the buffer is zeroed first, so the text ends
    // properly even if the registry data has no terminator. Longer data makes the query fail.
    DWORD type = 0, size = (DWORD)((chars - 1) * sizeof(wchar_t));
    ZeroMemory(text, chars * sizeof(wchar_t));
    LONG r = RegQueryValueExW(k, NULL, NULL, &type, (BYTE *)text, &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS && type == REG_SZ;
}

static int DefaultIs(const wchar_t *key, const wchar_t *expected) {
    wchar_t text[COMMAND_MAX];
    return ReadDefault(key, text, COMMAND_MAX) && SameText(text, expected);
}

// Deletes the unnamed value of key, then key and its parents up to (and with) the top one
// while they are left empty.
static void DeleteDefaultAndEmptyKeys(const wchar_t *key) {
    // Opening instead of creating means a missing key simply ends the removal.
    HKEY k;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(k, NULL);
    RegCloseKey(k);
    wchar_t path[WRENSET_PATH_MAX];
    lstrcpynW(path, key, WRENSET_PATH_MAX);
    for (;;) {
        // Starting at 1 makes a key whose query fails count as not empty, so it is kept.
        DWORD subkeys = 1, values = 1;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &k) != ERROR_SUCCESS)
            return;
        RegQueryInfoKeyW(k, NULL, NULL, NULL, &subkeys, NULL, NULL, &values, NULL, NULL, NULL,
                         NULL);
        RegCloseKey(k);
        if (subkeys || values || RegDeleteKeyW(HKEY_CLASSES_ROOT, path) != ERROR_SUCCESS)
            return;
        // Moves to the parent: ZipFile\Shell\Open\Command is followed by ZipFile\Shell\Open, and
        // so on. A path without a backslash is the top key, and the climb ends there.
        wchar_t *cut = wcsrchr(path, L'\\');
        if (!cut)
            return;
        *cut = 0;
    }
}

// A class is ours only if its command equals the one registration would write for this folder; a
// copy installed elsewhere does not match.
static int ClassIsOurs(const wchar_t *cls, const wchar_t *program) {
    wchar_t key[WRENSET_PATH_MAX], command[COMMAND_MAX];
    return JoinPath(key, WRENSET_PATH_MAX, cls, COMMAND_KEY) &&
           OpenCommand(program, command, COMMAND_MAX) && DefaultIs(key, command);
}

void RemoveAssociations(const wchar_t *folder) {
    int ours[sizeof(kAssociations) / sizeof(kAssociations[0])];
    int i = 0;
    // Decided while every class still holds its command.
    for (const Association &a : kAssociations) {
        wchar_t program[WRENSET_PATH_MAX];
        ours[i++] =
            JoinPath(program, WRENSET_PATH_MAX, folder, a.program) && ClassIsOurs(a.cls, program);
    }
    // Without a note (an installation by an older setup library) every extension that names
    // the class counts as set by the installation.
    DWORD made = 0;
    int noted = ReadMade(&made);
    i = 0;
    for (const Association &a : kAssociations) {
        int row = i++;
        if (ours[row] && (!noted || (made & (1u << row))) && DefaultIs(a.extension, a.cls))
            DeleteDefaultAndEmptyKeys(a.extension);
    }
    DeleteSuiteValue(MADE_VALUE);
    i = 0;
    for (const Association &a : kAssociations) {
        if (!ours[i++])
            continue;
        wchar_t program[WRENSET_PATH_MAX], key[WRENSET_PATH_MAX], icon[COMMAND_MAX];
        if (!JoinPath(program, WRENSET_PATH_MAX, folder, a.program) || !ClassIsOurs(a.cls, program))
            continue;
        JoinPath(key, WRENSET_PATH_MAX, a.cls, COMMAND_KEY);
        DeleteDefaultAndEmptyKeys(key);
        _snwprintf(icon, COMMAND_MAX, L"%s,0", program);
        icon[COMMAND_MAX - 1] = 0;
        if (JoinPath(key, WRENSET_PATH_MAX, a.cls, L"DefaultIcon") && DefaultIs(key, icon))
            DeleteDefaultAndEmptyKeys(key);
    }
}
