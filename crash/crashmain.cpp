// The crash check's driver inside a device. One phase a call, so that the program can be ended
// from outside between them (crash/crash.sh):
//   CrashDriver measure OP        runs the operation to its end: "length N", the counted calls
//   CrashDriver run OP K HOW      runs it and holds the program before counted call K, then
//                                 ends it (HOW "terminate") or waits to be ended from outside
//                                 (HOW "hold": "C:\crash-held.txt" names the program)
//   CrashDriver check OP [done]   the invariant, after the program ended (done: it finished)
//   CrashDriver hold-lock OP      holds a handle on the stub record's lock (a setup starts it)
// Exit codes: 0 done, 1 the invariant failed, 2 the operation could not be driven, 3 the
// operation ended before call K.
#include "crashop.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CRASH_HELD_FILE L"C:\\crash-held.txt"
// The longest a run may take to reach its instant: the import of 300 shortcuts takes about
// 150 s under the debugger on a quiet machine.
#define CRASH_RUN_MS 420000

const CrashOp *CrashFindOp(const char *name) {
    for (const CrashOp *table :
         {kCrashDeskOps, kCrashSnippetOps, kCrashHiveOps, kCrashUnzipOps, kCrashExplorerOps,
          kCrashThemesOps, kCrashInstallOps, kCrashStubOps})
        for (const CrashOp *op = table; op->name; op++)
            if (strcmp(op->name, name) == 0)
                return op;
    return NULL;
}

struct Launch {
    const CrashOp *op;
    CrashRun *run;
};

static DWORD WINAPI Drive(void *p) {
    Launch *l = (Launch *)p;
    l->run->ok = 1;
    l->op->Drive(l->run);
    InterlockedExchange(&l->run->driven, 1);
    return 0;
}

// Starts the program under the debugger and its script; pumps until it is held, ends, or the
// time is up. 1 when it was started.
static int RunOp(const CrashOp *op, CrashStop *stop, CrashRun *run) {
    if (!op->Setup()) {
        fprintf(stderr, "crash: %s: the setup failed\n", op->name);
        return 0;
    }
    if (!CrashStart(stop, op->exe, op->args)) {
        fprintf(stderr, "crash: %s: cannot start the program (%lu)\n", op->name, GetLastError());
        return 0;
    }
    run->stop = stop;
    static Launch launch;
    launch.op = op;
    launch.run = run;
    HANDLE t = CreateThread(NULL, 0, Drive, &launch, 0, NULL);
    if (t)
        CloseHandle(t);
    DWORD start = GetTickCount();
    while (CrashPump(stop, 200) && GetTickCount() - start < CRASH_RUN_MS) {
    }
    return 1;
}

static int Measure(const CrashOp *op) {
    static CrashStop stop;
    static CrashRun run;
    stop.target = 0;
    if (!RunOp(op, &stop, &run))
        return 2;
    if (!stop.exited) {
        CrashTerminate(&stop);
        printf("crash: %s: the program did not end (%s)\n", op->name, run.note.c_str());
        return 2;
    }
    if (!run.ok) {
        printf("crash: %s: %s\n", op->name, run.note.c_str());
        return 2;
    }
    printf("length %ld\n", stop.count);
    printf("took %lu ms\n", GetTickCount() - run.armedAt);
    return 0;
}

static int RunTo(const CrashOp *op, long target, const char *how) {
    static CrashStop stop;
    static CrashRun run;
    stop.target = target;
    DeleteFileW(CRASH_HELD_FILE);
    if (!RunOp(op, &stop, &run))
        return 2;
    if (!stop.held) {
        if (!stop.exited)
            CrashTerminate(&stop);
        printf("ended after %ld calls%s%s\n", stop.count, run.ok ? "" : ": ", run.note.c_str());
        return stop.exited && run.ok ? 3 : 2;
    }
    printf("held before %s, call %ld\n", stop.heldCall, target);
    fflush(stdout);
    if (strcmp(how, "hold") == 0) {
        // The whole path: a bare "Explorer.exe" would also name the device's own desktop.
        std::string name = CrashNarrow(op->exe);
        HANDLE f = CreateFileW(CRASH_HELD_FILE, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD put = 0;
        WriteFile(f, name.data(), (DWORD)name.size(), &put, NULL);
        CloseHandle(f);
        if (!CrashAwaitEnd(&stop, 60000)) {
            printf("crash: nobody ended the held program\n");
            CrashTerminate(&stop);
        }
    } else {
        CrashTerminate(&stop);
    }
    // The script may still wait on the ended program's windows: it is not waited for.
    fflush(stdout);
    ExitProcess(0);
}

static int Check(const CrashOp *op, int finished) {
    std::string why;
    if (op->Check(finished, &why))
        return 0;
    printf("FAILED: %s\n", why.c_str());
    return 1;
}

int wmain(int argc, wchar_t **argv) {
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc < 3) {
        fprintf(stderr, "usage: CrashDriver measure|run|check OP [K HOW|done]\n");
        return 2;
    }
    std::string phase = CrashNarrow(argv[1]), name = CrashNarrow(argv[2]);
    const CrashOp *op = CrashFindOp(name.c_str());
    if (!op) {
        fprintf(stderr, "crash: no operation %s\n", name.c_str());
        return 2;
    }
    if (phase == "measure")
        return Measure(op);
    if (phase == "run" && argc >= 5)
        return RunTo(op, wcstol(argv[3], NULL, 10), CrashNarrow(argv[4]).c_str());
    if (phase == "hold-lock")
        return CrashHoldStubLock();
    if (phase == "check")
        return Check(op, argc >= 4 && wcscmp(argv[3], L"done") == 0);
    fprintf(stderr, "crash: unknown phase %s\n", phase.c_str());
    return 2;
}
