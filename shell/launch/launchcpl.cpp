// Filling a new control-panel folder of the button file: on version-3 platforms the built-in
// table (sub-folders "System" and "Connections", then the main entries, each with the shell's
// icon of its number); on older platforms the entries of the string table whose files exist.
#include "launchstate.h"
#include "btnfile.h"
#include "nlsbind.h"
#include <string.h>
#include <wchar.h>

// The longest list string of the older platforms' table, in units.
#define CPL_OLD_TABLE_MAX 1024

// Makes the control-panel sub-folder name (marker U+0002 and the name) in folder; its offset.
static uint32_t MakeSubFolder(ButtonFile *bf, uint32_t folder, const wchar_t *name) {
    wchar_t marked[BTN_NAME_CHARS + 1] = {BTN_MARKER_CTLPNL, 0};
    LaunchAppend(marked, name, BTN_NAME_CHARS + 1);
    ButtonRecord rec;
    BtnBuildShort(&rec, 0, marked);
    if (!BtnAppendChild(bf, &rec, folder))
        return 0;
    BtnCheckParentLinks(bf, rec.node.self);
    return rec.node.self;
}

static void ClearDescriptor(ButtonDescriptor *d) {
    memset(d, 0, sizeof(*d));
    d->kind = BTN_KIND_PROGRAM;
}

static void FillVersion3(const LaunchText *t, ButtonFile *bf, uint32_t folder,
                         ButtonDescriptor *d) {
    uint32_t current = MakeSubFolder(bf, folder, CPL_SYSTEM_FOLDER);
    if (!current)
        return;
    for (const CplTableEntry &e : kCplTable3) {
        int n = CplEntryNumber(e.argument);
        ClearDescriptor(d);
        LaunchString(t, LT_CTLPNL, d->path, BTN_PATH_CHARS + 1);
        CplEntryParams(t, e.argument, d->params, BTN_PARAMS_CHARS + 1);
        LaunchCopy(d->name, e.name, BTN_NAME_CHARS + 1);
        HICON icon = LaunchBuiltInIcon(CPL_ICON_BASE + n);
        d->icon = CaptureIcon(d, NULL, icon);
        BtnMakeRecord(bf, d, current, NULL);
        if (n == CPL_LAST_SYSTEM)
            current = MakeSubFolder(bf, folder, CPL_CONNECTIONS_FOLDER);
        else if (n == CPL_LAST_CONNECTIONS)
            current = folder;
        if (!current)
            return;
    }
}

// A copy of the older platforms' table (a list string, so it holds NULs: copied item by
// item up to its empty item).
static void CopyOldTable(const LaunchText *t, wchar_t *pairs) {
    const wchar_t *list = t->Text ? t->Text(t->ctx, LT_OLD_CPL_TABLE) : 0;
    size_t at = 0;
    for (const wchar_t *item = list; item && *item && at + wcslen(item) + 2 < CPL_OLD_TABLE_MAX;
         item += wcslen(item) + 1) {
        wcscpy(pairs + at, item);
        at += wcslen(item) + 1;
    }
    pairs[at] = 0;
}

int LaunchCplName(const wchar_t *cplPath, wchar_t *name) {
    LaunchText t;
    LaunchTextSource(&t);
    wchar_t pairs[CPL_OLD_TABLE_MAX], base[LAUNCH_PATH_MAX];
    CopyOldTable(&t, pairs);
    LaunchCopy(base, LaunchFileName(cplPath), LAUNCH_PATH_MAX);
    wchar_t *dot = wcsrchr(base, L'.');
    if (dot)
        *dot = 0;
    return CplLookupName(pairs, base, name);
}

static void FillOlder(const LaunchText *t, ButtonFile *bf, uint32_t folder, ButtonDescriptor *d) {
    wchar_t pairs[CPL_OLD_TABLE_MAX];
    CopyOldTable(t, pairs);
    for (const wchar_t *base = pairs; *base;) {
        const wchar_t *name = base + wcslen(base) + 1;
        if (!*name)
            break;
        ClearDescriptor(d);
        CplOldEntry(t, base, d->path, d->params);
        wchar_t tested[LAUNCH_PATH_MAX];
        CplOldTestedPath(t, d->params[0] ? d->params : d->path, tested, LAUNCH_PATH_MAX);
        if (LaunchFileExists(tested)) {
            LaunchCopy(d->name, name, BTN_NAME_CHARS + 1);
            BtnMakeRecord(bf, d, folder, NULL);
        }
        base = name + wcslen(name) + 1;
    }
}

void LaunchFillControlPanel(void *, ButtonFile *bf, uint32_t folder) {
    LaunchText t;
    LaunchTextSource(&t);
    ButtonDescriptor *d = (ButtonDescriptor *)HeapAlloc(GetProcessHeap(), 0, sizeof(*d));
    if (!d)
        return;
    if (g_launch.version3)
        FillVersion3(&t, bf, folder, d);
    else
        FillOlder(&t, bf, folder, d);
    HeapFree(GetProcessHeap(), 0, d);
}
