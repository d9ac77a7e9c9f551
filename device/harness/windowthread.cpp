// Stand-in windows of other programs, on a thread of their own.
#include "windowthread.h"

namespace wt {

// Runs popup windows on a separate thread and records the close requests and commands they
// receive. Open starts Run and waits on ready_ until the window handles are stored; from then on
// Proc appends records under lock_, and Closes and Commands copy them out under the same lock.
// Open must come before either of those, because it initialises the lock. Destruction posts
// WM_QUIT to end the message loop and waits up to five seconds for the thread before the lock
// goes.
WindowThread::~WindowThread() {
    if (thread_) {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        DeleteCriticalSection(&lock_);
    }
    if (ready_)
        CloseHandle(ready_);
}

bool WindowThread::Open(const std::vector<WindowSpec> &specs) {
    specs_ = specs;
    windows_.assign(specs.size(), NULL);
    InitializeCriticalSection(&lock_);
    ready_ = CreateEventW(NULL, TRUE, FALSE, NULL);
    thread_ = CreateThread(NULL, 0, Run, this, 0, &threadId_);
    if (!thread_ || WaitForSingleObject(ready_, 10000) != WAIT_OBJECT_0)
        return false;
    // One window that could not be created makes the whole call fail, though the thread keeps
    // running until destruction.
    for (HWND w : windows_)
        if (!w)
            return false;
    return true;
}

HWND WindowThread::Window(int index) const {
    return windows_[index];
}

std::vector<Command> WindowThread::Commands() const {
    EnterCriticalSection(&lock_);
    std::vector<Command> copy = commands_;
    LeaveCriticalSection(&lock_);
    return copy;
}

std::vector<CloseRequest> WindowThread::Closes() const {
    EnterCriticalSection(&lock_);
    std::vector<CloseRequest> copy = closes_;
    LeaveCriticalSection(&lock_);
    return copy;
}

LRESULT CALLBACK WindowThread::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // The properties are attached only after CreateWindowW returns, so messages sent during
    // creation find no object and get the default handling.
    WindowThread *self = (WindowThread *)GetPropW(w, L"WrenTestThread");
    if ((msg != WM_CLOSE && msg != WM_COMMAND) || !self)
        return DefWindowProcW(w, msg, wp, lp);
    int index = (int)(INT_PTR)GetPropW(w, L"WrenTestIndex");
    if (msg == WM_COMMAND) {
        wchar_t text[512] = {0};
        // The text is taken now because a sender such as Trace sets it first and then sends the
        // command; the next text would replace it. At most 511 characters are kept.
        GetWindowTextW(w, text, 512);
        EnterCriticalSection(&self->lock_);
        self->commands_.push_back({index, wp, text});
        LeaveCriticalSection(&self->lock_);
        return 0;
    }
    EnterCriticalSection(&self->lock_);
    self->closes_.push_back({index, GetTickCount()});
    LeaveCriticalSection(&self->lock_);
    // No quit message is posted when a window goes, so the thread goes on serving the others.
    if (!self->specs_[index].staysOpen)
        DestroyWindow(w);
    return 0;
}

DWORD WINAPI WindowThread::Run(void *p) {
    WindowThread *self = (WindowThread *)p;
    HINSTANCE instance = GetModuleHandleW(NULL);
    for (size_t i = 0; i < self->specs_.size(); i++) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.lpszClassName = self->specs_[i].cls;
        // The result is not checked: when two specs share a class, the second registration fails
        // and its window uses the class already registered.
        RegisterClassW(&wc);
        HWND w = CreateWindowW(self->specs_[i].cls, self->specs_[i].title, WS_POPUP, 0, 0, 10, 10,
                               NULL, NULL, instance, NULL);
        if (w) {
            SetPropW(w, L"WrenTestThread", (HANDLE)self);
            SetPropW(w, L"WrenTestIndex", (HANDLE)(INT_PTR)i);
        }
        self->windows_[i] = w;
    }
    // Open reads windows_ without the lock, so the event is set only after the last handle is
    // stored.
    SetEvent(self->ready_);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
        DispatchMessageW(&msg);
    // Windows still open are destroyed here because only the thread that created a window can
    // destroy it.
    for (HWND w : self->windows_)
        if (IsWindow(w))
            DestroyWindow(w);
    return 0;
}

} // namespace wt
