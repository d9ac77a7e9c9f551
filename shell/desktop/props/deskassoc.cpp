// Shortcut targets and file associations, as the Start-Menu import and the Button Properties
// dialog take programs from them.
#include "deskassoc.h"
#include "assoctext.h"
#include <wchar.h>

#define ASSOC_CLASS_BYTES 64
#define ASSOC_COMMAND_BYTES 520

static void RemoveQuotes(WCHAR *text) {
    WCHAR *out = text;
    for (WCHAR *c = text; *c; c++)
        if (*c != L'"')
            *out++ = *c;
    *out = 0;
}

static int CountQuotes(const WCHAR *text) {
    int n = 0;
    for (; *text; text++)
        n += *text == L'"';
    return n;
}

int SplitShortcutTarget(const WCHAR *target, WCHAR *path, WCHAR *params) {
    const WCHAR *end = target;
    if (*end == L'"') {
        end++;
        while (*end && *end != L'"')
            end++;
    }
    while (*end && *end != L' ')
        end++;
    size_t length = (size_t)(end - target);
    const WCHAR *rest = *end ? end + 1 : L"";
    int whole = length < MAX_PATH && wcslen(rest) < MAX_PATH;
    if (length >= MAX_PATH)
        length = MAX_PATH - 1;
    wmemcpy(path, target, length);
    path[length] = 0;
    lstrcpynW(params, rest, MAX_PATH);
    if (CountQuotes(path) == 2) {
        WCHAR *open = wcschr(path, L'"'), *close = wcschr(open + 1, L'"');
        size_t inner = (size_t)(close - open - 1);
        wmemmove(path, open + 1, inner);
        path[inner] = 0;
    }
    RemoveQuotes(path);
    return whole;
}

// The default value of a key of HKEY_CLASSES_ROOT, at most bytes long.
static int ReadClassValue(const WCHAR *key, WCHAR *out, DWORD bytes) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0, size = bytes - sizeof(WCHAR);
    LONG rc = RegQueryValueExW(k, NULL, NULL, &type, (BYTE *)out, &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    out[size / sizeof(WCHAR)] = 0;
    return out[0] != 0;
}

int ProgramForDocument(const WCHAR *document, WCHAR *program, WCHAR *params) {
    const WCHAR *dot = wcsrchr(document, L'.');
    const WCHAR *slash = wcsrchr(document, L'\\');
    if (!dot || (slash && dot < slash) || wcslen(dot) > 32)
        return 0;
    WCHAR cls[ASSOC_CLASS_BYTES / sizeof(WCHAR) + 1];
    if (!ReadClassValue(dot, cls, sizeof(cls)))
        return 0;
    WCHAR key[ASSOC_CLASS_BYTES / sizeof(WCHAR) + 32];
    wcscpy(key, cls);
    wcscat(key, L"\\Shell\\Open\\Command");
    WCHAR command[ASSOC_COMMAND_BYTES / sizeof(WCHAR) + 1];
    if (!ReadClassValue(key, command, sizeof(command)))
        return 0;
    // The command is split as Explorer splits it: quotes and switches go, the placeholder
    // and what follows it are cut off, a word glued to the placeholder leads the document.
    AssocProgram split;
    if (!AssocProgramOf(command, &split))
        return 0;
    const WCHAR *quote = split.quoted ? L"\"" : L"";
    size_t needed = wcslen(split.prefix) + 2 * wcslen(quote) + wcslen(document);
    if (wcslen(split.program) >= MAX_PATH || needed >= MAX_PATH)
        return 0;
    wcscpy(program, split.program);
    wcscpy(params, split.prefix);
    wcscat(params, quote);
    wcscat(params, document);
    wcscat(params, quote);
    return 1;
}
