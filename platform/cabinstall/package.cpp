// Parsing a package's description.
#include "package.h"
#include <string.h>

static int IsBlank(wchar_t c) {
    // The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF.
    return c == L' ' || c == L'\t' || c == L'\r';
}

// Copies [start, end) with the blanks around it trimmed; 0 when it does not fit.
static int CopyValue(const wchar_t *start, const wchar_t *end, wchar_t *out, size_t size) {
    while (start < end && IsBlank(*start))
        start++;
    while (end > start && IsBlank(end[-1]))
        end--;
    size_t n = (size_t)(end - start);
    // size counts the closing NUL: a name field of 64 takes 63 characters, and a longer value is
    // refused, not cut.
    if (n + 1 > size)
        return 0;
    wmemcpy(out, start, n);
    out[n] = 0;
    return 1;
}

static int KeyIs(const wchar_t *key, const wchar_t *name) {
    return wcscmp(key, name) == 0;
}

static int TakeLine(const wchar_t *line, const wchar_t *end, PackageDescription *out) {
    const wchar_t *p = line;
    while (p < end && IsBlank(*p))
        p++;
    // Blank and comment lines succeed without changing anything.
    if (p == end || *p == L';')
        return 1;
    const wchar_t *eq = p;
    // Stops at the first "=", so a value may itself contain that character.
    while (eq < end && *eq != L'=')
        eq++;
    wchar_t key[32];
    // A line without "=" is refused, and so is a key over 31 characters, which could match no
    // known key anyway.
    if (eq == end || !CopyValue(p, eq, key, 32))
        return 0;
    const wchar_t *value = eq + 1;
    if (KeyIs(key, L"Name"))
        return CopyValue(value, end, out->name, PACKAGE_NAME_MAX);
    if (KeyIs(key, L"InstallDir"))
        return CopyValue(value, end, out->installDir, PACKAGE_PATH_MAX);
    if (KeyIs(key, L"Setup"))
        return CopyValue(value, end, out->setup, PACKAGE_PATH_MAX);
    int destination;
    if (KeyIs(key, L"InstallDirFiles"))
        destination = PACKAGE_TO_INSTALL_DIR;
    else if (KeyIs(key, L"WindowsFiles"))
        destination = PACKAGE_TO_WINDOWS;
    else
        return 0;
    if (out->sourceCount >= PACKAGE_SOURCES_MAX)
        return 0;
    PackageSource *s = &out->sources[out->sourceCount];
    s->destination = destination;
    if (!CopyValue(value, end, s->pattern, PACKAGE_PATH_MAX) || !s->pattern[0])
        return 0;
    // Raised only after the pattern was accepted, so a refused entry is never counted.
    out->sourceCount++;
    return 1;
}

// A name that is one file name of its own (the kept setup library is named after the
// package): no folder parts, no drive, no wildcard, not "." or "..".
static int IsPlainName(const wchar_t *name) {
    if (!name[0] || wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
        return 0;
    return wcspbrk(name, L"\\/:*?\"<>|") == NULL;
}

// A path that stays inside the description's folder: relative, without a drive and without
// a ".." part.
static int StaysInside(const wchar_t *path) {
    if (path[0] == L'\\' || path[0] == L'/' || wcschr(path, L':'))
        return 0;
    for (const wchar_t *part = path; *part;) {
        size_t n = wcscspn(part, L"\\/");
        if (n == 2 && part[0] == L'.' && part[1] == L'.')
            return 0;
        part += n;
        if (*part)
            part++;
    }
    return 1;
}

static int StaysInFolders(const PackageDescription *d) {
    if (!IsPlainName(d->name) || !StaysInside(d->setup))
        return 0;
    for (int i = 0; i < d->sourceCount; i++)
        if (!StaysInside(d->sources[i].pattern))
            return 0;
    return 1;
}

int ParsePackageText(const wchar_t *text, PackageDescription *out) {
    memset(out, 0, sizeof(*out));
    const wchar_t *line = text;
    while (*line) {
        const wchar_t *end = line;
        while (*end && *end != L'\n')
            end++;
        if (!TakeLine(line, end, out))
            return 0;
        line = *end ? end + 1 : end;
    }
    return out->name[0] && out->installDir[0] && out->setup[0] && StaysInFolders(out);
}
