// The program that opens a file: programs open themselves, other files through their
// association under HKEY_CLASSES_ROOT (extension, class, "Shell\Open\Command").
#include "explorer.h"
#include "model/assoctext.h"
#include "open/assocwrite.h"

#define STR_EXE 1212
#define STR_CPL 1213
#define STR_DEFAULT_VALUE 1486
#define STR_SHELL 1487
#define STR_OPEN 1488
#define STR_COMMAND 1489
#define ASSOC_CLASS_CHARS 260

static const wchar_t *ExtensionOf(const wchar_t *path) {
    const wchar_t *slash = wcsrchr(path, L'\\');
    const wchar_t *dot = wcsrchr(slash ? slash : path, L'.');
    return dot ? dot : L"";
}

int IsProgramPath(const wchar_t *path) {
    const wchar_t *ext = ExtensionOf(path);
    return lstrcmpiW(ext, Nls.GetNLS(STR_EXE)) == 0 || lstrcmpiW(ext, Nls.GetNLS(STR_CPL)) == 0;
}

// The string value named "Default" of a key, or else the key's unnamed value (where the
// installer keeps its associations); 1 when it was read whole.
static int ReadDefault(HKEY root, const wchar_t *subkey, wchar_t *out, int size) {
    HKEY key;
    out[0] = 0;
    if (RegOpenKeyExW(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0, bytes = (DWORD)((size - 1) * sizeof(wchar_t));
    LONG rc =
        RegQueryValueExW(key, Nls.GetNLS(STR_DEFAULT_VALUE), NULL, &type, (BYTE *)out, &bytes);
    if (rc == ERROR_FILE_NOT_FOUND) {
        bytes = (DWORD)((size - 1) * sizeof(wchar_t));
        rc = RegQueryValueExW(key, NULL, NULL, &type, (BYTE *)out, &bytes);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        out[0] = 0; // what a value of another type left there is no text
        return 0;
    }
    out[bytes / sizeof(wchar_t)] = 0;
    out[size - 1] = 0;
    return out[0] != 0;
}

// The command of an extension (with its dot); 1 when both keys were read.
int ReadAssociation(const wchar_t *ext, wchar_t *cls, int clsSize, wchar_t *command,
                    int commandSize) {
    if (!ReadDefault(HKEY_CLASSES_ROOT, ext, cls, clsSize))
        return 0;
    wchar_t key[ASSOC_CLASS_CHARS + 64];
    if (!CommandKeyPath(cls, key, (int)(sizeof(key) / sizeof(key[0]))))
        return 0;
    return ReadDefault(HKEY_CLASSES_ROOT, key, command, commandSize);
}

int ClassKeyPath(const wchar_t *cls, const wchar_t *first, const wchar_t *second, wchar_t *path,
                 int size) {
    const wchar_t *parts[] = {cls, first, second};
    int n = 0;
    path[0] = 0;
    for (const wchar_t *part : parts) {
        if (!part)
            continue;
        int length = lstrlenW(part);
        if (n + length + 2 > size) {
            path[0] = 0;
            return 0;
        }
        if (n)
            path[n++] = L'\\';
        memcpy(path + n, part, (length + 1) * sizeof(wchar_t));
        n += length;
    }
    return 1;
}

int CommandKeyPath(const wchar_t *cls, wchar_t *path, int size) {
    wchar_t shellOpen[ASSOC_CLASS_CHARS];
    return ClassKeyPath(Nls.GetNLS(STR_SHELL), Nls.GetNLS(STR_OPEN), NULL, shellOpen,
                        ASSOC_CLASS_CHARS) &&
           ClassKeyPath(cls, shellOpen, Nls.GetNLS(STR_COMMAND), path, size);
}

static void SetCode(wchar_t *out, wchar_t code) {
    out[0] = code;
    out[1] = 0;
}

// The program of a document by its association; 0 when there is none.
static int ProgramOfDocument(const wchar_t *path, AssocProgram *program) {
    const wchar_t *ext = ExtensionOf(path);
    wchar_t cls[ASSOC_CLASS_CHARS], command[ASSOC_COMMAND_CHARS];
    memset(program, 0, sizeof(*program));
    return lstrlenW(ext) >= 2 &&
           ReadAssociation(ext, cls, ASSOC_CLASS_CHARS, command, ASSOC_COMMAND_CHARS) &&
           AssocProgramOf(command, program);
}

int ResolveForOpening(const wchar_t *path, AssocProgram *program) {
    return ProgramOfDocument(path, program);
}

// A shortcut resolves through its target: a folder gives code 1, a program itself.
// 1 when that settled the result; else path holds the target to go on with.
static int ThroughShortcut(const wchar_t *folder, wchar_t *path, int pathSize, wchar_t *out,
                           int size) {
    wchar_t full[PATH_CHARS * 2], target[PATH_CHARS], args[PATH_CHARS];
    if (path[0] == L'\\' || !folder)
        lstrcpynW(full, path, PATH_CHARS);
    else
        wsprintfW(full, L"%s%s", folder, path);
    if (!ReadShortcutParts(full, target, PATH_CHARS, args, PATH_CHARS))
        return 0;
    DWORD attributes = GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetCode(out, KEY_CODE_FOLDER);
        return 1;
    }
    if (IsProgramPath(target)) {
        lstrcpynW(out, target, size);
        return 1;
    }
    lstrcpynW(path, target, pathSize);
    return 0;
}

void ResolveProgramIn(const wchar_t *folder, const wchar_t *name, wchar_t *out, int size) {
    if (IsProgramPath(name)) {
        lstrcpynW(out, name, size);
        return;
    }
    wchar_t path[PATH_CHARS];
    lstrcpynW(path, name, PATH_CHARS);
    if (IsShortcutPath(path) && ThroughShortcut(folder, path, PATH_CHARS, out, size))
        return;
    AssocProgram program;
    if (!ProgramOfDocument(path, &program)) {
        SetCode(out, KEY_CODE_NONE);
        return;
    }
    lstrcpynW(out, program.program, size);
}

void ResolveProgram(const wchar_t *path, wchar_t *out, int size) {
    ResolveProgramIn(g_exp.shown, path, out, size);
}
