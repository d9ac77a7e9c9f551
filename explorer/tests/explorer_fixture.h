// Explorer in a device: a prepared folder tree, Explorer started on it and found by class and
// title, its list and tree read back through the list and tree messages.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include <commctrl.h>
#include <string>
#include <vector>

namespace ex {

extern const wchar_t kExplorerKey[];
extern const wchar_t kSuiteKey[];

// A file of the fixture: its path below the tree, size and last write time (days before a
// fixed day, so dates order the files).
struct FixtureFile {
    const wchar_t *path;
    unsigned size;
    int age;
};

// Writes files of the given sizes and ages (folders end in a backslash).
void MakeTree(const std::wstring &root, const std::vector<FixtureFile> &files);

// The view record with the given flag words and the default splitter and view.
void WriteViewRecord(unsigned short viewFlags, unsigned short filterFlags);
// The stylus through the input queue at screen coordinates (flags: down, up or 0 to move),
// and a drag from one point to another in steps.
void Mouse(int x, int y, DWORD flags);
void DragTo(POINT from, POINT to);
// The same once window is in front and the starting point shows it; false when it never did.
bool DragOn(HWND window, POINT from, POINT to);

// Writes a translation file "Marlin.nls" of the built-in strings with one string replaced.
bool WriteTranslation(unsigned number, const std::wstring &replacement);

// The screen point in the middle of a list item's label.
POINT ItemPoint(HWND list, int item);
// Taps a screen point meant for a window once it shows that window; then waits until the
// window has the focus of its thread (a tap that gives a pane the focus).
bool TapOn(HWND window, POINT p);
bool TapForFocus(HWND window, POINT p);
// Waits for a popup menu to open; null after the time-out.
HWND WaitPopupMenu(DWORD ms = 5000);

// The record of the launch probe once it holds a whole line (the probe creates the file
// before it writes its line); empty after the time-out.
std::string WaitProbeRecord(DWORD ms = 10000);

// Waits until window's top-level window is in front and the screen point shows window.
bool WaitShown(HWND window, POINT p);

// A screenshot of the device's screen, kept in the folder WREN_SHOTS names when it is set.
bool Shot(const std::wstring &name);

struct Explorer {
    wt::Program program;
    HWND main = NULL, list = NULL, tree = NULL;
    ~Explorer();
    bool Start(const std::wstring &args = L"");
    // Waits until the list shows count items.
    bool WaitCount(int count, DWORD ms = 10000);
    std::vector<std::wstring> Column(int sub) const;
    void Command(UINT id) const;
    bool Close();
    // Waits for a visible top-level window of Explorer's process with the title.
    HWND WaitDialog(const wchar_t *title, DWORD ms = 10000) const;
    RECT ChildRect(HWND child) const; // in the main window's client coordinates
    // Selects exactly the list items at the given positions.
    void Select(const std::vector<int> &items) const;
    int IndexOf(const std::wstring &name) const;
    // Shows a folder (ending in a backslash) as a second Explorer would ask for it.
    bool Show(const std::wstring &folder, int count);
    // The text of the next kind-0 message ("I Don't Think So!"), which is then closed.
    std::wstring TakeMessage() const;
    // Posts a command (one that may open a dialog).
    void Post(UINT id) const;
    // Waits until Explorer runs no thread of its own code but its window thread: the icon
    // worker, which holds drags and folder changes back, has ended.
    bool WaitWorkerEnded(DWORD ms = 10000) const;
};

// The tree of another process: a node's text, the child of a given text, the screen point in
// the middle of a node's text.
std::wstring NodeText(HWND tree, HTREEITEM node);
HTREEITEM Child(HWND tree, HTREEITEM parent, const std::wstring &name);
RECT NodeTextRect(HWND tree, HTREEITEM node); // in the tree's client coordinates
POINT NodePoint(HWND tree, HTREEITEM node);

// Runs a command line of the host's shell; its exit code (0xFFFFFFFF when it never ended).
DWORD RunHost(const std::string &command);
// The host's path of a file of the device's C: drive.
std::string DeviceUnixPath(const std::string &inDriveC);

// The text of a control of another process.
std::wstring ControlText(HWND control);
// The text of a message box or dialog: its static texts joined.
std::wstring DialogText(HWND dialog);
// Answers a dialog by its button.
void Press(HWND dialog, int id);

} // namespace ex
