// Reading shortcut files through the platform's SHGetShortcutTarget: the target and its
// arguments, and the Properties lines that name a shortcut's target.
#include "explorer.h"
#include "shortcuttarget.h"
#include "shortcut.h"

#define STR_SHORTCUT_TO 1250
#define STR_LNK 1214

int IsShortcutPath(const wchar_t *path) {
    const wchar_t *dot = wcsrchr(path, L'.');
    return dot && !wcschr(dot, L'\\') && lstrcmpiW(dot, Nls.GetNLS(STR_LNK)) == 0;
}

// The arguments follow the last quote and its blank; with exactly two quotes the target is
// what they enclose; any quote left is removed from the target. 0 when a part does not fit:
// a target or arguments cut short would name something else.
static int SplitShortcutText(const wchar_t *text, wchar_t *target, int targetSize, wchar_t *args,
                             int argsSize) {
    const wchar_t *last = wcsrchr(text, L'"');
    args[0] = target[0] = 0;
    if (last && lstrlenW(last + 1) >= 2) {
        if (lstrlenW(last + 2) >= argsSize)
            return 0;
        lstrcpyW(args, last + 2);
    }
    int quotes = 0;
    for (const wchar_t *p = text; *p; p++)
        quotes += *p == L'"';
    const wchar_t *from = text;
    int length = lstrlenW(text);
    if (quotes == 2) {
        from = wcschr(text, L'"') + 1;
        length = (int)(last - from);
    }
    int n = 0;
    for (int i = 0; i < length; i++) {
        if (from[i] == L'"')
            continue;
        if (n + 1 >= targetSize) {
            target[0] = 0;
            return 0;
        }
        target[n++] = from[i];
    }
    target[n] = 0;
    return 1;
}

int ReadShortcutParts(const wchar_t *path, wchar_t *target, int targetSize, wchar_t *args,
                      int argsSize) {
    if (!IsShortcutPath(path))
        return 0;
    wchar_t text[SHORTCUT_COMMAND_CHARS];
    if (!SHGetShortcutTarget(path, text, SHORTCUT_COMMAND_CHARS))
        return 0;
    return SplitShortcutText(text, target, targetSize, args, argsSize) && target[0] != 0;
}

void AppendShortcutLines(const wchar_t *path, wchar_t *label, wchar_t *value, int size) {
    wchar_t target[PATH_CHARS], args[SHORTCUT_COMMAND_CHARS];
    if (!ReadShortcutParts(path, target, PATH_CHARS, args, SHORTCUT_COMMAND_CHARS))
        return;
    const wchar_t *slash = wcsrchr(target, L'\\');
    const wchar_t *name = slash ? slash + 1 : target;
    if (lstrlenW(label) + lstrlenW(Nls.GetNLS(STR_SHORTCUT_TO)) < size)
        lstrcatW(label, Nls.GetNLS(STR_SHORTCUT_TO));
    if (lstrlenW(value) + lstrlenW(name) + 2 < size) {
        lstrcatW(value, name);
        lstrcatW(value, L"\r\n");
    }
}

// A failed start is said, and Explorer stays open.
void ReportOpenFailure(const wchar_t *path) {
    wchar_t text[PATH_CHARS + 64];
    const wchar_t *slash = wcsrchr(path, L'\\');
    wsprintfW(text, L"%s could not be opened.", slash ? slash + 1 : path);
    Nls.ShowMessageD(0, text, g_exp.main);
}
