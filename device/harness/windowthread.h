// Windows that stand for other programs' windows in a test: made by class and title on a
// thread of their own, so that the code under test can find them, post to them and wait for
// them while the test's thread is busy. Each notes the close requests it gets and closes, or
// stays open when asked to; it notes the commands it gets with its text at the time.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace wt {

struct WindowSpec {
    const wchar_t *cls;
    const wchar_t *title;
    bool staysOpen;
};

struct CloseRequest {
    int window; // index into the specs
    DWORD tick; // GetTickCount when it came
};

struct Command {
    int window;        // index into the specs
    WPARAM id;         // the command's wParam
    std::wstring text; // the window's text when the command came
};

class WindowThread {
  public:
    WindowThread() = default;
    WindowThread(const WindowThread &) = delete;
    WindowThread &operator=(const WindowThread &) = delete;
    ~WindowThread();
    // Makes the windows and returns once they exist.
    bool Open(const std::vector<WindowSpec> &specs);
    HWND Window(int index) const;
    // The close requests and WM_COMMAND messages so far, in the order they came.
    std::vector<CloseRequest> Closes() const;
    std::vector<Command> Commands() const;

  private:
    static DWORD WINAPI Run(void *self);
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    std::vector<WindowSpec> specs_;
    std::vector<HWND> windows_;
    std::vector<CloseRequest> closes_;
    std::vector<Command> commands_;
    mutable CRITICAL_SECTION lock_;
    HANDLE thread_ = NULL;
    HANDLE ready_ = NULL;
    DWORD threadId_ = 0;
};

} // namespace wt
