// Starting a program again after the crash check ended it, and watching it come up.
#include "crashrestart.h"
#include "crashop.h"
#include "wrentest.h"

namespace {

// A visible dialog-class window of the program other than its own window: a message box.
// The windows of the ended program, which the device may still list for a moment, are not
// its; nor is its own window shown before it was found.
HWND OtherDialog(const CrashRestart &r, DWORD pid, HWND own, std::wstring *caption,
                 std::wstring *text) {
    for (HWND w : wt::TopLevelWindows()) {
        DWORD of = 0;
        GetWindowThreadProcessId(w, &of);
        if (w == own || of != pid || wt::ClassName(w) != L"#32770" || !IsWindowVisible(w))
            continue;
        if (!own && r.window(pid) == w)
            continue;
        *caption = wt::WindowText(w);
        text->clear();
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (wt::ClassName(c) == L"Static" && wt::WindowText(c).size() > text->size())
                *text = wt::WindowText(c);
        return w;
    }
    return NULL;
}

} // namespace

int CrashFolderCount(const std::wstring &folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            n++;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

int CrashRestartsClean(const CrashRestart &r, std::string *why) {
    wt::Program p;
    if (!wt::Start(r.exe, r.args, &p)) {
        *why = std::string(r.what) + " cannot be started again";
        return 0;
    }
    HWND main = NULL, box = NULL;
    std::wstring caption, text;
    bool read = wt::WaitUntil(
        [&] {
            if (!main)
                main = r.window(p.pi.dwProcessId);
            if ((box = OtherDialog(r, p.pi.dwProcessId, main, &caption, &text)) != NULL)
                return true;
            return main && r.read(main);
        },
        30000);
    // A message shown while the data is read comes a moment later.
    if (!box) {
        wt::Pump(300);
        box = OtherDialog(r, p.pi.dwProcessId, main, &caption, &text);
    }
    int ok = 0;
    if (box) {
        *why = std::string(r.what) + " said \"" + CrashNarrow(caption) + ": " + CrashNarrow(text) +
               "\" when started again";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    } else if (!main) {
        *why = std::string(r.what) + " did not come up when started again";
    } else if (!read) {
        *why = std::string(r.what) + " did not show its data when started again";
    } else {
        ok = 1;
    }
    if (main)
        r.close(main);
    if (p.Wait(15000) == STILL_ACTIVE) {
        p.Kill();
        if (ok)
            *why = std::string(r.what) + " did not close when started again";
        ok = 0;
    }
    return ok;
}
