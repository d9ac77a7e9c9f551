// The StartUp shortcuts: the battery watch when it is enabled, and the shell when it is to
// start with the device. A shell on the storage card is started through the card launcher,
// which waits for the card's files. Removal takes them away while they still lead to the
// suite.
#include "wrenset.h"
#include "regpath.h"
#include "shortcutfile.h"
#include "folderenum.h"
#include "cmdline.h"
#include "trace.h"
#include <string.h>
#include <wchar.h>

#define SETTINGS_SIZE 132
#define SETTINGS_START_FLAGS_AT 26
#define SETTINGS_START_SHELL 0x0002
#define STUB_SIZE 104
#define STUB_FLAGS_AT 28
#define STUB_WATCH_ENABLED 0x0001
#define STARTUP_FOLDER L"\\Windows\\StartUp"
#define WATCH_PROGRAM L"\\Windows\\Voltmind.exe"
#define CARD_LAUNCHER_QUOTED L"\"\\Windows\\Cardwait.exe\""

static unsigned RecordWord(const unsigned char *record, int at) {
    return (unsigned)record[at] | ((unsigned)record[at + 1] << 8);
}

static LONG ReadRecord(const wchar_t *name, unsigned char *record, DWORD size) {
    memset(record, 0, size);
    DWORD got = size;
    return ReadSuiteValue(name, record, &got);
}

// A REG_SZ of the suite key, NUL-terminated; 0 when there is none.
static int ReadSuiteText(const wchar_t *name, wchar_t *text, int chars) {
    DWORD size = (DWORD)((chars - 1) * sizeof(wchar_t));
    memset(text, 0, chars * sizeof(wchar_t));
    return ReadSuiteValue(name, text, &size) == ERROR_SUCCESS && text[0];
}

static void StartupFolder(wchar_t *folder, int chars) {
    if (!ReadSuiteText(L"szStartUp", folder, chars))
        lstrcpynW(folder, STARTUP_FOLDER, chars);
}

static int VolumeSize(const wchar_t *folder, ULONGLONG *total) {
    ULARGE_INTEGER avail, size, free;
    if (!GetDiskFreeSpaceExW(folder, &avail, &size, &free))
        return 0;
    *total = size.QuadPart;
    return 1;
}

// The storage card: the stored folder, else the first folder under the root that lies on a
// volume of another size than the root's (it is then stored).
static int FindStorageCard(wchar_t *card, int chars) {
    if (ReadSuiteText(L"szStorageCard", card, chars))
        return 1;
    ULONGLONG root;
    if (!VolumeSize(L"\\", &root))
        return 0;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    int have = 0;
    for (int more = FolderEnumFirst(&e, L"\\*.*", &found); more && !have;
         more = FolderEnumNext(&e, &found)) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        wchar_t folder[WRENSET_PATH_MAX], probe[WRENSET_PATH_MAX];
        ULONGLONG size;
        if (JoinPath(folder, WRENSET_PATH_MAX, L"", found.cFileName) &&
            JoinPath(probe, WRENSET_PATH_MAX, folder, L"") && VolumeSize(probe, &size) &&
            size != root && (int)wcslen(folder) < chars) {
            lstrcpyW(card, folder);
            have = 1;
        }
    }
    FolderEnumClose(&e);
    if (have)
        WriteSuiteString(L"szStorageCard", card);
    return have;
}

// 1 when path lies inside folder (a whole folder name, not a longer one that starts alike).
static int PathInFolder(const wchar_t *path, const wchar_t *folder) {
    size_t n = wcslen(folder);
    while (n && folder[n - 1] == L'\\')
        n--;
    return n && _wcsnicmp(path, folder, n) == 0 && path[n] == L'\\';
}

static void WriteShellShortcut(const wchar_t *link, const wchar_t *shell) {
    wchar_t card[WRENSET_PATH_MAX];
    if (FindStorageCard(card, WRENSET_PATH_MAX) && PathInFolder(shell, card)) {
        wchar_t command[2 * WRENSET_PATH_MAX];
        _snwprintf(command, 2 * WRENSET_PATH_MAX, L"%s%s", CARD_LAUNCHER_QUOTED, shell);
        command[2 * WRENSET_PATH_MAX - 1] = 0;
        WriteShortcutCounted(link, (unsigned)wcslen(CARD_LAUNCHER_QUOTED), command);
    } else {
        WriteShortcutQuoted(link, shell, NULL);
    }
}

void WriteStartupShortcuts(const wchar_t *folder) {
    unsigned char settings[SETTINGS_SIZE], stub[STUB_SIZE];
    ReadRecord(L"riRegInfo", settings, SETTINGS_SIZE);
    wchar_t startUp[WRENSET_PATH_MAX], watchLink[WRENSET_PATH_MAX], shellLink[WRENSET_PATH_MAX],
        shell[WRENSET_PATH_MAX];
    StartupFolder(startUp, WRENSET_PATH_MAX);
    JoinPath(watchLink, WRENSET_PATH_MAX, startUp, L"Voltmind.lnk");
    JoinPath(shellLink, WRENSET_PATH_MAX, startUp, L"Marlin.lnk");
    LONG stubRead = ReadRecord(L"siStubInfo", stub, STUB_SIZE);
    int watch = (RecordWord(stub, STUB_FLAGS_AT) & STUB_WATCH_ENABLED) != 0;
    Trace(L"SetStart");
    TraceNumber((int)stubRead);
    TraceNumber(watch);
    Trace(shellLink);
    if (watch && watchLink[0])
        WriteShortcutQuoted(watchLink, WATCH_PROGRAM, NULL);
    if ((RecordWord(settings, SETTINGS_START_FLAGS_AT) & SETTINGS_START_SHELL) && shellLink[0] &&
        JoinPath(shell, WRENSET_PATH_MAX, folder, SHELL_PROGRAM))
        WriteShellShortcut(shellLink, shell);
}

// The target a shortcut leads to: its command, through the card launcher or not, without the
// quotes around the path.
static int ShortcutTarget(const wchar_t *link, wchar_t *target, int chars) {
    wchar_t command[2 * WRENSET_PATH_MAX];
    if (!ReadShortcutCommand(link, command, 2 * WRENSET_PATH_MAX))
        return 0;
    const wchar_t *rest = command;
    size_t launcher = wcslen(CARD_LAUNCHER_QUOTED);
    if (_wcsnicmp(rest, CARD_LAUNCHER_QUOTED, launcher) == 0)
        rest += launcher;
    return PathFromCommandLine(rest, target, chars);
}

static void RemoveShortcutTo(const wchar_t *link, const wchar_t *program) {
    wchar_t target[WRENSET_PATH_MAX];
    if (link[0] && ShortcutTarget(link, target, WRENSET_PATH_MAX) && SameText(target, program))
        DeleteFileW(link);
}

void RemoveStartupShortcuts(const wchar_t *folder) {
    wchar_t startUp[WRENSET_PATH_MAX], link[WRENSET_PATH_MAX], shell[WRENSET_PATH_MAX];
    StartupFolder(startUp, WRENSET_PATH_MAX);
    if (JoinPath(link, WRENSET_PATH_MAX, startUp, L"Voltmind.lnk"))
        RemoveShortcutTo(link, WATCH_PROGRAM);
    if (JoinPath(link, WRENSET_PATH_MAX, startUp, L"Marlin.lnk") &&
        JoinPath(shell, WRENSET_PATH_MAX, folder, SHELL_PROGRAM))
        RemoveShortcutTo(link, shell);
}
