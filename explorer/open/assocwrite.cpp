// Writing and removing an association under HKEY_CLASSES_ROOT: the extension's class and the
// class's "Shell\Open\Command", each as the value named "Default".
#include "explorer.h"
#include "assocwrite.h"

// Composes, writes and removes the two parts of an association: an extension key that names a
// class, and the class's open command. ComposeClass and ComposeCommand only build texts and signal
// failure by an empty result, which must be checked before WriteAssociation is called with the
// command. RemoveAssociation works from the registry alone and keeps a class that another
// extension still names. Extensions come in without a dot, and Dotted adds it for the key names.
#define STR_DEFAULT_VALUE 1486
#define STR_SHELL 1487
#define STR_OPEN 1488
#define STR_COMMAND 1489
#define STR_DEFAULT_ICON 1506
#define STR_FILE_SUFFIX 1410
#define STR_ML 1411
#define STR_QUOTED_ARG 1482
#define STR_PLAIN_ARG 1483
#define IEXPLORE_CHARS 12

static int KeyExists(const wchar_t *name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    return 1;
}

// ".ext"; 0 when the extension is too long for the names kept here.
static int Dotted(const wchar_t *ext, wchar_t *dotted) {
    // The dot and the terminator both have to fit into ASSOC_NAME_CHARS.
    if (lstrlenW(ext) + 1 >= ASSOC_NAME_CHARS) {
        dotted[0] = 0;
        return 0;
    }
    wsprintfW(dotted, L".%s", ext);
    return 1;
}

void ComposeClass(const wchar_t *ext, wchar_t *cls, int size) {
    wchar_t dotted[ASSOC_NAME_CHARS + 2], command[PATH_CHARS];
    cls[0] = 0;
    if (!Dotted(ext, dotted))
        return;
    // The result is not needed: the class is read first and stays in cls even when its command is
    // missing.
    ReadAssociation(dotted, cls, size, command, PATH_CHARS);
    if (cls[0])
        return; // an associated extension keeps its class
    wchar_t plain[ASSOC_NAME_CHARS * 2];
    wsprintfW(plain, L"%s%s", ext, Nls.GetNLS(STR_FILE_SUFFIX));
    CharLowerW(plain);
    wchar_t chosen[ASSOC_NAME_CHARS * 2 + 8];
    // A key of the plain name already exists though this extension has no class, so a prefix keeps
    // the new class apart from it.
    if (KeyExists(plain))
        wsprintfW(chosen, L"%s%s", Nls.GetNLS(STR_ML), plain);
    else
        lstrcpyW(chosen, plain);
    // Otherwise cls stays empty, which WriteAssociation refuses.
    if (lstrlenW(chosen) < size)
        lstrcpyW(cls, chosen);
}

void ComposeCommand(const wchar_t *program, int quotes, wchar_t *command, int size) {
    const wchar_t *slash = wcsrchr(program, L'\\');
    const wchar_t *name = slash ? slash + 1 : program;
    const wchar_t *suffix = Nls.GetNLS(quotes ? STR_QUOTED_ARG : STR_PLAIN_ARG);
    // The result 2 means equal. At most the first 12 characters of the file name are compared, in
    // any case; this program gets its argument as a file: address instead of the usual suffix.
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, name,
                       lstrlenW(name) < IEXPLORE_CHARS ? lstrlenW(name) : IEXPLORE_CHARS,
                       L"iexplore.exe", IEXPLORE_CHARS) == 2)
        suffix = L" file:%1";
    // The 3 covers two quotes and the terminator.
    if (lstrlenW(program) + lstrlenW(suffix) + 3 >= size) {
        command[0] = 0;
        return;
    }
    // Only a path with a blank is quoted: \My Apps\a.exe gets quotes, \Windows\a.exe does not.
    wsprintfW(command, wcschr(program, L' ') ? L"\"%s\"%s" : L"%s%s", program, suffix);
}

// Creates the key when it is missing, parents included, so the whole command path needs one call.
// The byte count includes the terminator, as REG_SZ data should.
static void SetDefault(const wchar_t *path, const wchar_t *value) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, Nls.GetNLS(STR_DEFAULT_VALUE), 0, REG_SZ, (const BYTE *)value,
                   (DWORD)((lstrlenW(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

static void CommandKey(const wchar_t *cls, wchar_t *path) {
    wsprintfW(path, L"%s\\%s\\%s\\%s", cls, Nls.GetNLS(STR_SHELL), Nls.GetNLS(STR_OPEN),
              Nls.GetNLS(STR_COMMAND));
}

void WriteAssociation(const wchar_t *ext, const wchar_t *cls, const wchar_t *command) {
    wchar_t dotted[ASSOC_NAME_CHARS + 2], path[ASSOC_NAME_CHARS * 2 + 64];
    // Everything is checked before the first write, so a name that is refused changes nothing.
    if (!Dotted(ext, dotted) || !cls[0] || lstrlenW(cls) >= ASSOC_NAME_CHARS)
        return;
    SetDefault(dotted, cls);
    CommandKey(cls, path);
    SetDefault(path, command);
}

// 1 when an extension other than the given one names the class.
static int ClassStillUsed(const wchar_t *cls, const wchar_t *dotted) {
    wchar_t name[ASSOC_NAME_CHARS + 2];
    for (DWORD i = 0;; i++) {
        // Set again on each round, because RegEnumKeyExW overwrites it with the length of the name
        // it returned.
        DWORD chars = ASSOC_NAME_CHARS + 2;
        LONG rc = RegEnumKeyExW(HKEY_CLASSES_ROOT, i, name, &chars, NULL, NULL, NULL, NULL);
        // A key name too long for the buffer is passed over and the enumeration goes on.
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            return 0;
        if (name[0] != L'.' || lstrcmpiW(name, dotted) == 0)
            continue;
        wchar_t other[ASSOC_NAME_CHARS], command[PATH_CHARS];
        // The result is ignored on purpose: an extension that names the class counts even if the
        // class has no command.
        ReadAssociation(name, other, ASSOC_NAME_CHARS, command, PATH_CHARS);
        if (other[0] && lstrcmpiW(other, cls) == 0)
            return 1;
    }
}

void RemoveAssociation(const wchar_t *ext) {
    wchar_t dotted[ASSOC_NAME_CHARS + 2], cls[ASSOC_NAME_CHARS], command[PATH_CHARS];
    if (!Dotted(ext, dotted))
        return;
    ReadAssociation(dotted, cls, ASSOC_NAME_CHARS, command, PATH_CHARS);
    if (!cls[0])
        return; // no class can be read: nothing of it is touched
    RegDeleteKeyW(HKEY_CLASSES_ROOT, dotted);
    // If .htm and .html name one class, removing .htm leaves the class in place for .html.
    if (ClassStillUsed(cls, dotted))
        return;
    wchar_t path[ASSOC_NAME_CHARS * 2 + 64];
    CommandKey(cls, path);
    // The keys go from the deepest up, since RegDeleteKeyW on desktop Windows refuses a key that
    // still has subkeys. There, a class with further subkeys of its own keeps its top key.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);
    wsprintfW(path, L"%s\\%s\\%s", cls, Nls.GetNLS(STR_SHELL), Nls.GetNLS(STR_OPEN));
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);
    wsprintfW(path, L"%s\\%s", cls, Nls.GetNLS(STR_DEFAULT_ICON));
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);
    wsprintfW(path, L"%s\\%s", cls, Nls.GetNLS(STR_SHELL));
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, cls);
}
