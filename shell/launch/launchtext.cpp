// The text side of launching: names, extensions, command lines, the control-panel renames and
// tables. Nothing here touches windows; files are tested through LaunchText.
#include "launchtext.h"
#include <wchar.h>

// Builds the names, command lines and control-panel parameters used at launch, in buffers the
// caller owns. Strings are fetched by number through LaunchString, so a missing one arrives as
// empty text, and are then compared or joined with LaunchCopy and LaunchAppend. Button parameters
// go through LaunchRenameCpl and the older platform's entries through CplOldTestedPath; both
// finish with LaunchGreyVariant, which lets the files present decide the final name. The tables
// are constant and nothing is kept between calls.
const CplTableEntry kCplTable3[CPL_TABLE3_COUNT] = {
    {L"o5", L"About"},
    {L"o7", L"Align Screen"},
    {L"o6", L"Backlight"},
    {L"o16", L"Clock"},
    {L"o0", L"Contrast"},
    {L"skyrailg.cpl", L"Skyrail"},
    {L"o4", L"Memory"},
    {L"o3", L"Power"},
    {L"o18", L"Regional Settings"},
    {L"o10", L"Remove Programs"},
    {L"mobilelink.cpl", L"AvantGo Connect"},
    {L"o15", L"Modem"},
    {L"o17", L"Network"},
    {L"o14", L"PC"},
    {L"marlin.cpl", L"Marlin"},
    {L"o12", L"Buttons"},
    {L"o8", L"Input"},
    {L"o11", L"Menus"},
    {L"o2", L"Owner Information"},
    {L"o1", L"Password"},
    {L"o9", L"Sounds & Reminders"},
    {L"wrensi.cpl", L"SysInfo"},
    {L"o13", L"Today"},
    {L"themes.cpl", L"Themes"},
};

// The applet files of the version-3 table and their numbers.
struct CplFileNumber {
    const wchar_t *file;
    int number;
};
// These numbers lie above the "o" entries of kCplTable3, which end at 18, so a file's icon number
// cannot meet theirs: skyrailg.cpl gives 2249 + 21 = 2270. All are above 14 too, which places the
// files in the control-panel folder itself.
static const CplFileNumber kCplFileNumbers[] = {
    {L"mobilelink.cpl", 19}, {L"skyrailg.cpl", 21}, {L"marlin.cpl", 22},
    {L"wrensi.cpl", 23},     {L"themes.cpl", 24},
};

// cap must be at least 1, since the terminator is written even when nothing else fits. With cap 4,
// "clock" becomes "clo" and the result is 0.
int LaunchCopy(wchar_t *dest, const wchar_t *src, int cap) {
    int i = 0;
    for (; src[i] && i < cap - 1; i++)
        dest[i] = src[i];
    dest[i] = 0;
    return src[i] == 0;
}

int LaunchAppend(wchar_t *dest, const wchar_t *src, int cap) {
    size_t have = wcslen(dest), add = wcslen(src);
    // The sum leaves out the terminator, so equality is already too long: a buffer of 260 takes at
    // most 259 characters.
    if ((int)(have + add) >= cap)
        return 0;
    wmemcpy(dest + have, src, add + 1);
    return 1;
}

// A missing Text callback and an unknown string both give empty text, so callers test the first
// character instead of a pointer. A string longer than cap is cut without notice.
void LaunchString(const LaunchText *t, uint32_t number, wchar_t *out, int cap) {
    const wchar_t *text = t->Text ? t->Text(t->ctx, number) : 0;
    LaunchCopy(out, text ? text : L"", cap);
}

static wchar_t Lower(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? (wchar_t)(c + 32) : c;
}

int LaunchSameText(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; a++, b++) {
        if (Lower(*a) != Lower(*b))
            return 0;
    }
    // The loop ends at the shorter text, so this is true only when both ended together; "clock"
    // and "clocks" differ here.
    return *a == *b;
}

const wchar_t *LaunchFileName(const wchar_t *path) {
    const wchar_t *name = path;
    for (const wchar_t *c = path; *c; c++) {
        if (*c == L'\\')
            name = c + 1;
    }
    return name;
}

void LaunchExtension(const wchar_t *path, wchar_t *out, int cap) {
    const wchar_t *dot = wcsrchr(path, L'.');
    LaunchCopy(out, dot ? dot + 1 : L"", cap);
    for (wchar_t *c = out; *c; c++)
        *c = Lower(*c);
}

int LaunchIsPicture(const LaunchText *t, const wchar_t *path) {
    wchar_t ext[LAUNCH_EXT_MAX], type[LAUNCH_EXT_MAX];
    LaunchExtension(path, ext, LAUNCH_EXT_MAX);
    for (uint32_t n = LT_PICTURE_FIRST; n <= LT_PICTURE_LAST; n++) {
        LaunchString(t, n, type, LAUNCH_EXT_MAX);
        // A path without an extension yields empty text, as does a missing string; without the
        // first test the two would match and count as a picture. Only ext is lowered, so the
        // table's types have to be in lower case to match.
        if (type[0] && wcscmp(ext, type) == 0)
            return 1;
    }
    return 0;
}

int LaunchCommandLine(const wchar_t *app, const wchar_t *args, wchar_t *out, int cap) {
    out[0] = 0;
    if (!LaunchAppend(out, L"\"", cap) || !LaunchAppend(out, app, cap) ||
        !LaunchAppend(out, L"\"", cap))
        return 0;
    if (args && args[0] && (!LaunchAppend(out, L" ", cap) || !LaunchAppend(out, args, cap))) {
        // By now out holds the quoted program, which is a valid command line by itself. It is
        // emptied so that the program cannot be started without its arguments.
        out[0] = 0;
        return 0;
    }
    return 1;
}

static int Exists(const LaunchText *t, const wchar_t *path) {
    return t->Exists && t->Exists(t->ctx, path);
}

// path must be a bare file path: with parameters such as ",x,1,0" behind it, the existence tests
// would look for the wrong name. "\Windows\comm.cpl" has its dot at 13, so the variant tried is
// "\Windows\commg.cpl". When neither file exists, path stays as it was.
void LaunchGreyVariant(const LaunchText *t, wchar_t *path, int cap) {
    if (t->version3 || Exists(t, path))
        return;
    wchar_t *dot = wcschr((wchar_t *)LaunchFileName(path), L'.');
    // The variant is one character longer, so path needs room for that and the terminator before
    // anything is built.
    if (!dot || (int)wcslen(path) + 1 >= cap)
        return;
    wchar_t grey[LAUNCH_PATH_MAX];
    size_t head = (size_t)(dot - path);
    if (head + 1 + wcslen(dot) >= LAUNCH_PATH_MAX)
        return;
    wmemcpy(grey, path, head);
    grey[head] = L'g';
    wcscpy(grey + head + 1, dot);
    if (Exists(t, grey))
        LaunchCopy(path, grey, cap);
}

// One rename of a button's parameters: which file name, on which platforms, to which path.
enum CplRenameWhen { ON_ANY, ON_211_OR_LATER, ON_OLDER };
// file and path are string numbers, not texts; append tells whether LAUNCH_CPL_APPEND follows the
// new path.
struct CplRename {
    uint32_t file;
    CplRenameWhen when;
    uint32_t path;
    int append;
};
// system2.cpl has two rows with opposite platform conditions, so just one can apply: from 2.11 on
// it becomes the plain system path, before that the same path with the applet and page appended.
// system.cpl itself is renamed only from 2.11 on.
static const CplRename kCplRenames[] = {
    {LT_SYSTEM_CPL, ON_211_OR_LATER, LT_SYSTEM_CPL_PATH, 1},
    {LT_SYSTEM2_CPL, ON_211_OR_LATER, LT_SYSTEM_CPL_PATH, 0},
    {LT_SYSTEM2_CPL, ON_OLDER, LT_SYSTEM_CPL_PATH, 1},
    {LT_OWNER_CPL, ON_ANY, LT_PASSWRD_CPL_PATH, 1},
    {LT_STYLUS_CPL, ON_ANY, LT_SCREEN_CPL_PATH, 1},
    {LT_DIALING_CPL, ON_ANY, LT_COMM_CPL_PATH, 1},
};

static int RenameApplies(const LaunchText *t, const CplRename *r, const wchar_t *name) {
    if (r->when == ON_211_OR_LATER && !t->version211)
        return 0;
    if (r->when == ON_OLDER && t->version211)
        return 0;
    wchar_t file[LAUNCH_PATH_MAX];
    LaunchString(t, r->file, file, LAUNCH_PATH_MAX);
    // The comparison is exact, case included. The empty test keeps a missing string from matching
    // parameters that end in a backslash.
    return file[0] && wcscmp(name, file) == 0;
}

void LaunchRenameCpl(const LaunchText *t, wchar_t *params) {
    // name points into params, so params may be overwritten only once the search is over; the loop
    // returns right after its copy.
    const wchar_t *name = LaunchFileName(params);
    for (const CplRename &r : kCplRenames) {
        if (!RenameApplies(t, &r, name))
            continue;
        wchar_t path[LAUNCH_PATH_MAX];
        LaunchString(t, r.path, path, LAUNCH_PATH_MAX);
        // The variant is chosen before the append because the file test needs the bare path. On an
        // older platform with only systemg.cpl present, system2.cpl ends as
        // "\Windows\systemg.cpl,x,1,0".
        LaunchGreyVariant(t, path, LAUNCH_PATH_MAX);
        if (r.append)
            LaunchAppend(path, LAUNCH_CPL_APPEND, LAUNCH_PATH_MAX);
        LaunchCopy(params, path, LAUNCH_PATH_MAX);
        return;
    }
    wchar_t ext[LAUNCH_EXT_MAX], cpl[LAUNCH_EXT_MAX];
    LaunchExtension(params, ext, LAUNCH_EXT_MAX);
    LaunchString(t, LT_CPL, cpl, LAUNCH_EXT_MAX);
    // Parameters that already carry an applet number have an extension like "cpl,5,0", so they
    // fail this test and stay unchanged.
    if (cpl[0] && wcscmp(ext, cpl) == 0)
        LaunchGreyVariant(t, params, LAUNCH_PATH_MAX);
}

int CplEntryNumber(const wchar_t *argument) {
    // Only the second character decides, the "o" itself is not checked; a file name with a digit
    // in that place would be read as a number. CplEntryParams uses the same test, and the two have
    // to stay alike.
    if (argument[0] && argument[1] >= L'0' && argument[1] <= L'9') {
        int n = 0;
        // The bound stops the loop once n reaches 1000, so n never exceeds 9999 and cannot
        // overflow.
        for (const wchar_t *c = argument + 1; *c >= L'0' && *c <= L'9' && n < 1000; c++)
            n = n * 10 + (*c - L'0');
        return n;
    }
    for (const CplFileNumber &f : kCplFileNumbers) {
        if (LaunchSameText(argument, f.file))
            return f.number;
    }
    return -1;
}

void CplEntryParams(const LaunchText *t, const wchar_t *argument, wchar_t *out, int cap) {
    LaunchString(t, LT_WINDOWS_FOLDER, out, cap);
    if (argument[0] && argument[1] >= L'0' && argument[1] <= L'9') {
        wchar_t entry[LAUNCH_PATH_MAX];
        // The digits are passed on as text: "o16" gives "cplmain.cpl,16,0" behind the Windows
        // folder.
        swprintf(entry, LAUNCH_PATH_MAX, LAUNCH_CPLMAIN_FORMAT, argument + 1);
        LaunchAppend(out, entry, cap);
    } else {
        LaunchAppend(out, argument, cap);
    }
}

// app and params must each hold LAUNCH_PATH_MAX units. "clock" gives "\Windows\clock.exe" with
// empty params; "owner" gives "\Windows\ctlpnl.exe" with "\Windows\owner.cpl".
void CplOldEntry(const LaunchText *t, const wchar_t *base, wchar_t *app, wchar_t *params) {
    wchar_t clock[LAUNCH_NAME_MAX], contrast[LAUNCH_NAME_MAX];
    LaunchString(t, LT_CLOCK, clock, LAUNCH_NAME_MAX);
    LaunchString(t, LT_CONTRAST, contrast, LAUNCH_NAME_MAX);
    params[0] = 0;
    if (wcscmp(base, clock) == 0 || wcscmp(base, contrast) == 0) {
        LaunchString(t, LT_WINDOWS_FOLDER, app, LAUNCH_PATH_MAX);
        LaunchAppend(app, base, LAUNCH_PATH_MAX);
        LaunchAppend(app, L".exe", LAUNCH_PATH_MAX);
        return;
    }
    LaunchString(t, LT_CTLPNL, app, LAUNCH_PATH_MAX);
    LaunchString(t, LT_WINDOWS_FOLDER, params, LAUNCH_PATH_MAX);
    LaunchAppend(params, base, LAUNCH_PATH_MAX);
    LaunchAppend(params, L".cpl", LAUNCH_PATH_MAX);
}

// The older platform's substitutions of the tested path: from the match to the end.
struct CplOldSubstitution {
    uint32_t from;
    uint32_t to;
};
static const CplOldSubstitution kCplOldSubstitutions[] = {
    {LT_OWNER, LT_PASSWRD_CPL},
    {LT_SYSTEM2, LT_SYSTEM_CPL},
    {LT_DIALING, LT_COMM_CPL},
    {LT_STYLUS, LT_SCREEN_CPL},
};

static void Substitute(wchar_t *path, const wchar_t *from, const wchar_t *to) {
    // wcsstr finds an empty text at the very start, which would wipe the whole path, so an empty
    // from counts as no match.
    wchar_t *at = from[0] ? wcsstr(path, from) : 0;
    if (!at)
        return;
    *at = 0;
    LaunchAppend(path, to, LAUNCH_PATH_MAX);
}

void CplOldTestedPath(const LaunchText *t, const wchar_t *run, wchar_t *out, int cap) {
    wchar_t path[LAUNCH_PATH_MAX], from[LAUNCH_NAME_MAX], to[LAUNCH_NAME_MAX];
    // The work is done in a local copy because Substitute and LaunchGreyVariant are given the full
    // LAUNCH_PATH_MAX, while out may be smaller.
    LaunchCopy(path, run, LAUNCH_PATH_MAX);
    for (const CplOldSubstitution &s : kCplOldSubstitutions) {
        LaunchString(t, s.from, from, LAUNCH_NAME_MAX);
        LaunchString(t, s.to, to, LAUNCH_NAME_MAX);
        Substitute(path, from, to);
    }
    // "marlin" stands for the platform's own system applet on older platforms.
    wchar_t marlin[LAUNCH_NAME_MAX];
    LaunchString(t, LT_MARLIN, marlin, LAUNCH_NAME_MAX);
    wchar_t *dot = wcschr(marlin, L'.');
    if (dot)
        *dot = 0;
    LaunchString(t, LT_SYSTEM_CPL, to, LAUNCH_NAME_MAX);
    // With the ".cpl" cut off, "\Windows\marlin.cpl" matches at "marlin" and becomes
    // "\Windows\system.cpl". The grey variant comes last, so it is looked up for the substituted
    // name.
    Substitute(path, marlin, to);
    LaunchGreyVariant(t, path, LAUNCH_PATH_MAX);
    LaunchCopy(out, path, cap);
}

// pairs is a run of terminated strings closed by an empty one, as in "clock", "Clock", "". The
// search steps over two strings at a time, so a display name is never taken for a key. A null list
// or a key without a second string gives 0 and empty out.
int CplLookupName(const wchar_t *pairs, const wchar_t *name, wchar_t *out) {
    out[0] = 0;
    for (const wchar_t *first = pairs; first && *first;) {
        const wchar_t *second = first + wcslen(first) + 1;
        if (!*second)
            return 0;
        if (wcscmp(first, name) == 0) {
            LaunchCopy(out, second, LAUNCH_NAME_MAX);
            return 1;
        }
        first = second + wcslen(second) + 1;
    }
    return 0;
}
