// The crash check's debugger. A break instruction is put at the entry of each system-call
// stub of ntdll that changes a file or the registry; the stubs begin with "mov eax, number",
// which the debugger carries out itself when it lets the call go on, so the break stays in
// place for every thread and no single-stepping is needed.
#include "crashstop.h"
#include <stdio.h>
#include <string.h>

#define CRASH_FILE_OPEN 1
#define CRASH_FILE_POSITION_INFORMATION 14
#define CRASH_DELETE_ON_CLOSE 0x1000
#define CRASH_MOV_EAX 0xB8
#define CRASH_BREAK 0xCC

// Which calls count: every one, or only those whose argument at `arg` (in 4-byte stack slots
// above the return address) says they change something.
// (A file is deleted through NtCreateFile with delete-on-close; NtOpenFile, which the loader
// calls for every library, is left alone.)
enum CallFilter { CALL_ALWAYS, CALL_CREATE, CALL_SET_INFORMATION };

struct Hook {
    const char *name;
    CallFilter filter;
    BYTE *address;
    DWORD number; // the system-call number the stub loads into eax
};

static Hook gHooks[] = {
    {"NtWriteFile", CALL_ALWAYS},
    {"NtWriteFileGather", CALL_ALWAYS},
    {"NtSetInformationFile", CALL_SET_INFORMATION},
    {"NtCreateFile", CALL_CREATE},

    {"NtDeleteFile", CALL_ALWAYS},
    {"NtSetValueKey", CALL_ALWAYS},
    {"NtDeleteValueKey", CALL_ALWAYS},
    {"NtDeleteKey", CALL_ALWAYS},
};
static const int kHooks = sizeof gHooks / sizeof gHooks[0];

// The stubs' addresses and numbers, read from this process's ntdll (mapped at the same place
// in every process of the device); 0 when a stub does not look as expected.
static int FindStubs(void) {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    for (Hook &h : gHooks) {
        h.address = ntdll ? (BYTE *)GetProcAddress(ntdll, h.name) : NULL;
        if (!h.address || h.address[0] != CRASH_MOV_EAX)
            return 0;
        memcpy(&h.number, h.address + 1, 4);
    }
    return 1;
}

static int PutBreaks(HANDLE process) {
    for (Hook &h : gHooks) {
        BYTE there = 0, mark = CRASH_BREAK;
        SIZE_T n = 0;
        if (!ReadProcessMemory(process, h.address, &there, 1, &n) || there != CRASH_MOV_EAX)
            return 0;
        if (!WriteProcessMemory(process, h.address, &mark, 1, &n))
            return 0;
    }
    FlushInstructionCache(process, NULL, 0);
    return 1;
}

static Hook *HookAt(void *address) {
    for (Hook &h : gHooks)
        if (h.address == (BYTE *)address)
            return &h;
    return NULL;
}

static DWORD StackArg(HANDLE process, DWORD esp, int slot) {
    DWORD value = 0;
    SIZE_T n = 0;
    ReadProcessMemory(process, (void *)(ULONG_PTR)(esp + 4 * slot), &value, 4, &n);
    return value;
}

static int Counts(const Hook *h, HANDLE process, DWORD esp) {
    switch (h->filter) {
    case CALL_CREATE: // NtCreateFile: disposition is argument 8, options argument 9
        return StackArg(process, esp, 8) != CRASH_FILE_OPEN ||
               (StackArg(process, esp, 9) & CRASH_DELETE_ON_CLOSE);
    case CALL_SET_INFORMATION: // NtSetInformationFile: moving the file pointer changes nothing
        return StackArg(process, esp, 5) != CRASH_FILE_POSITION_INFORMATION;
    default:
        return 1;
    }
}

int CrashStart(CrashStop *s, const wchar_t *exe, const wchar_t *args) {
    s->armed = s->count = s->held = s->exited = 0;
    if (!FindStubs())
        return 0;
    wchar_t line[1024];
    _snwprintf(line, 1024, L"\"%ls\"%ls%ls", exe, args && *args ? L" " : L"", args ? args : L"");
    line[1023] = 0;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    return CreateProcessW(exe, line, NULL, NULL, FALSE, DEBUG_ONLY_THIS_PROCESS, NULL, L"C:\\", &si,
                          &s->pi) != 0;
}

// Carries out the stub's first instruction for the thread and moves it past it.
static void StepOver(const Hook *h, DWORD tid) {
    HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, tid);
    if (!thread)
        return;
    CONTEXT c = {};
    c.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
    if (GetThreadContext(thread, &c)) {
        c.Eax = h->number;
        c.Eip = (DWORD)(ULONG_PTR)h->address + 5;
        SetThreadContext(thread, &c);
    }
    CloseHandle(thread);
}

static DWORD ThreadEsp(DWORD tid) {
    HANDLE thread = OpenThread(THREAD_GET_CONTEXT, FALSE, tid);
    CONTEXT c = {};
    c.ContextFlags = CONTEXT_CONTROL;
    DWORD esp = thread && GetThreadContext(thread, &c) ? c.Esp : 0;
    if (thread)
        CloseHandle(thread);
    return esp;
}

// One breakpoint in a stub: counted, held, or let go on. 1 when the program was held.
static int OnBreak(CrashStop *s, const DEBUG_EVENT &e, Hook *h) {
    if (s->armed && Counts(h, s->pi.hProcess, ThreadEsp(e.dwThreadId))) {
        LONG n = InterlockedIncrement(&s->count);
        if (s->target && n == s->target) {
            s->pending = e;
            lstrcpynA(s->heldCall, h->name, sizeof s->heldCall);
            s->held = 1;
            return 1;
        }
    }
    StepOver(h, e.dwThreadId);
    ContinueDebugEvent(e.dwProcessId, e.dwThreadId, DBG_CONTINUE);
    return 0;
}

static void OnEvent(CrashStop *s, const DEBUG_EVENT &e) {
    DWORD how = DBG_CONTINUE;
    switch (e.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
        if (e.u.CreateProcessInfo.hFile)
            CloseHandle(e.u.CreateProcessInfo.hFile);
        if (!PutBreaks(s->pi.hProcess))
            fprintf(stderr, "crash: cannot set the breaks in the program\n");
        break;
    case LOAD_DLL_DEBUG_EVENT:
        if (e.u.LoadDll.hFile)
            CloseHandle(e.u.LoadDll.hFile);
        break;
    case EXIT_PROCESS_DEBUG_EVENT:
        s->exited = 1;
        break;
    case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD &r = e.u.Exception.ExceptionRecord;
        if (r.ExceptionCode == EXCEPTION_BREAKPOINT) {
            if (Hook *h = HookAt(r.ExceptionAddress)) {
                OnBreak(s, e, h);
                return;
            }
        } else {
            how = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
    }
    default:
        break;
    }
    ContinueDebugEvent(e.dwProcessId, e.dwThreadId, how);
}

int CrashPump(CrashStop *s, DWORD ms) {
    DWORD start = GetTickCount();
    while (!s->held && !s->exited) {
        DEBUG_EVENT e;
        DWORD left = ms - (GetTickCount() - start);
        if (GetTickCount() - start >= ms)
            break;
        if (WaitForDebugEvent(&e, left < 20 ? left : 20))
            OnEvent(s, e);
        else if (WaitForSingleObject(s->pi.hProcess, 0) == WAIT_OBJECT_0)
            s->exited = 1;
    }
    return !s->held && !s->exited;
}

int CrashAwaitEnd(CrashStop *s, DWORD ms) {
    DWORD start = GetTickCount();
    if (s->held) {
        // The held thread stays where it is until the program ends; the others go on.
        s->held = 0;
        s->target = 0;
        s->armed = 0;
    }
    while (!s->exited && GetTickCount() - start < ms) {
        // A program killed from outside may end without a last event while one is held.
        if (WaitForSingleObject(s->pi.hProcess, 0) == WAIT_OBJECT_0) {
            s->exited = 1;
            break;
        }
        DEBUG_EVENT e;
        if (WaitForDebugEvent(&e, 20)) {
            if (e.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                e.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT &&
                HookAt(e.u.Exception.ExceptionRecord.ExceptionAddress))
                continue; // held as well: nothing more is written
            OnEvent(s, e);
        }
    }
    return s->exited;
}

void CrashTerminate(CrashStop *s) {
    TerminateProcess(s->pi.hProcess, 255);
    CrashAwaitEnd(s, 10000);
}

void CrashRelease(CrashStop *s) {
    if (!s->held)
        return;
    s->held = 0;
    s->target = 0;
    Hook *h = HookAt(s->pending.u.Exception.ExceptionRecord.ExceptionAddress);
    if (h)
        StepOver(h, s->pending.dwThreadId);
    ContinueDebugEvent(s->pending.dwProcessId, s->pending.dwThreadId, DBG_CONTINUE);
}
