// A program of the device run under the crash check's debugger: every system call that
// changes a file or the registry (a write, a create that may make or truncate a file, a
// rename, delete or size change, a registry value or key set or deleted) is counted once the
// check arms the count, and the program is held just before the call numbered `target`, so
// that it can be ended there. Between two such calls nothing the program keeps changes, so
// holding before each of them in turn reaches every state its files can be left in.
#pragma once
#include <windows.h>

struct CrashStop {
    LONG target;          // hold before this counted call (1 = the first); 0 never holds
    volatile LONG armed;  // calls are counted once this is set
    volatile LONG count;  // the calls counted so far
    volatile LONG held;   // the program is held before call `target`
    volatile LONG exited; // the program has ended
    PROCESS_INFORMATION pi;
    DEBUG_EVENT pending; // the event the program is held in
    char heldCall[32];   // the name of the call it is held before
};

// Starts exe (with args, current folder "C:\") under the debugger; the calling thread must
// be the one that then runs CrashPump.
int CrashStart(CrashStop *s, const wchar_t *exe, const wchar_t *args);
// Handles the program's debug events for at most ms milliseconds, or until it is held or
// has ended; 1 while it runs on.
int CrashPump(CrashStop *s, DWORD ms);
// Ends the held (or running) program with TerminateProcess and waits for its end.
void CrashTerminate(CrashStop *s);
// Lets the program be ended from outside (kill -9, or the wine server killed): waits, while
// handling its events, for at most ms milliseconds; 1 when it ended.
int CrashAwaitEnd(CrashStop *s, DWORD ms);
// Lets a held program go on (for measuring and for the instants after the last call).
void CrashRelease(CrashStop *s);
