// Small helpers the operations share: windows of the driven program, message boxes, texts.
#include "crashop.h"
#include "wrentest.h"

// Records a run's failure, finds and closes windows of the driven program, and carries a set of
// names through a file on disk, which CrashNote writes and CrashRecall reads back.
void CrashFail(CrashRun *run, const char *what) {
    // The first failure's note stays; a later one cannot overwrite it.
    if (run->ok)
        run->note = what;
    run->ok = 0;
}

HWND CrashWaitWindow(CrashRun *run, const wchar_t *cls, const wchar_t *title, DWORD ms) {
    HWND w = wt::WaitForWindow(cls, title, ms);
    if (!w)
        CrashFail(run, "the program's window did not come");
    return w;
}

HWND CrashWaitShown(DWORD pid, const wchar_t *cls, const wchar_t *title, DWORD ms) {
    HWND w = NULL;
    wt::WaitUntil(
        [&] { return (w = wt::FindProcessWindow(pid, cls, title)) && IsWindowVisible(w); }, ms);
    return w;
}

void CrashClose(CrashRun *run, HWND w) {
    // Set before the close is posted, so the flag is already up when the program begins to end.
    InterlockedExchange(&run->driven, 1);
    PostMessageW(w, WM_CLOSE, 0, 0);
}

HWND CrashMessageBox(std::wstring *caption, std::wstring *text) {
    for (HWND w : wt::TopLevelWindows()) {
        if (wt::ClassName(w) != L"#32770" || !IsWindowVisible(w))
            continue;
        if (caption)
            *caption = wt::WindowText(w);
        if (text) {
            text->clear();
            // The longest Static is taken as the message, since a message box's icon is a Static
            // too.
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (wt::ClassName(c) == L"Static" && wt::WindowText(c).size() > text->size())
                    *text = wt::WindowText(c);
        }
        return w;
    }
    return NULL;
}

std::string CrashNarrow(const std::wstring &w) {
    std::string s;
    for (wchar_t c : w)
        s += c < 128 ? (char)c : '?';
    return s;
}

#define CRASH_NOTE_FILE L"C:\\crash-before.txt"

int CrashNote(const std::set<std::wstring> &names) {
    std::string bytes;
    // The length 2 is explicit because the newline's high byte is zero: "ab" becomes six bytes, 61
    // 00 62 00 0A 00.
    for (const std::wstring &n : names)
        bytes.append((const char *)n.data(), n.size() * 2).append("\n\0", 2);
    return wt::WriteFileBytes(CRASH_NOTE_FILE, bytes);
}

std::set<std::wstring> CrashRecall() {
    std::string bytes;
    std::set<std::wstring> names;
    wt::ReadFileBytes(CRASH_NOTE_FILE, &bytes);
    std::wstring text((const wchar_t *)bytes.data(), bytes.size() / 2), line;
    for (wchar_t c : text) {
        if (c == L'\n') {
            // Only a newline completes a name, so a tail without one is dropped.
            names.insert(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return names;
}
