// The operations of the crash check: for each, how its data is laid out before it starts,
// which program runs it, how the program is driven through it, and the invariant that must
// hold for the user's data after the program was ended at any instant and started again.
#pragma once
#include <windows.h>
#include <set>
#include <string>
#include "crashstop.h"

struct CrashRun {
    CrashStop *stop;
    volatile LONG driven; // the driving script has finished (the program was asked to close)
    int ok;               // the script reached every step
    std::string note;     // why it did not
    DWORD armedAt;        // when the operation began
};

struct CrashOp {
    const char *name;
    const wchar_t *exe;  // the program that runs the operation
    const wchar_t *args; // its command line
    // Lays out the files and settings the operation starts from (every run anew).
    int (*Setup)(void);
    // Drives the started program through the operation: waits for it, arms the count just
    // before the operation begins, waits for its end and closes the program. Runs on a
    // thread of its own; it may be abandoned at any point when the program is ended.
    void (*Drive)(CrashRun *run);
    // After the program ended (at an instant, or after finishing when `finished`): 1 when the
    // data holds its invariant; otherwise why in *why.
    int (*Check)(int finished, std::string *why);
};

// The table of every operation, ended by an entry with a null name.
extern const CrashOp kCrashOps[];
const CrashOp *CrashFindOp(const char *name);

// Operations of each program (one table each, joined into kCrashOps).
extern const CrashOp kCrashDeskOps[];
extern const CrashOp kCrashSnippetOps[];
extern const CrashOp kCrashHiveOps[];
extern const CrashOp kCrashUnzipOps[];
extern const CrashOp kCrashExplorerOps[];
extern const CrashOp kCrashThemesOps[];
extern const CrashOp kCrashInstallOps[];
extern const CrashOp kCrashStubOps[];

// Helpers for the operations.
// Arms the count: the operation begins with the next call.
inline void CrashArm(CrashRun *run) {
    run->armedAt = GetTickCount();
    InterlockedExchange(&run->stop->armed, 1);
}
// Fails the script with a note (the run is then reported as not driven).
void CrashFail(CrashRun *run, const char *what);
// A top-level window of the running program with that class and title.
HWND CrashWaitWindow(CrashRun *run, const wchar_t *cls, const wchar_t *title, DWORD ms = 15000);
// A visible top-level window of process pid with that class and title (either may be NULL),
// once one shows within ms; NULL when none did.
HWND CrashWaitShown(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms = 20000);
// Asks the program to close (WM_CLOSE to w) and marks the script finished.
void CrashClose(CrashRun *run, HWND w);
// A visible message box of the device (any program), or NULL.
HWND CrashMessageBox(std::wstring *caption, std::wstring *text);
std::string CrashNarrow(const std::wstring &w);
// What the setup notes for the check (names, one a line, in "C:\crash-before.txt").
int CrashNote(const std::set<std::wstring> &names);
std::set<std::wstring> CrashRecall();
// Taps an edit of a dialog, selects its text and types text over it; 1 once it shows it.
bool CrashTypeInto(CrashRun *run, HWND dialog, int id, const std::wstring &text);
// Stores the settings record "riRegInfo" of a fresh desktop (the root shown).
void CrashStoreSettings();
// Holds a handle on the stub record's lock until the next check ends it (a lock its owner
// left when it was ended stays, abandoned, for the next writer to meet).
int CrashHoldStubLock();
