// The desktop under test: Marlin.exe started in the test's device, its main window, its
// desktop list and tool control, and the settings record it keeps.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include <commctrl.h>
#include <string>

namespace desk {

extern const wchar_t kSuiteKey[];
extern const wchar_t kMarlin[];

// The settings record "riRegInfo" as bytes, and its words.
struct Settings {
    std::string bytes;
    bool Read();
    void Write() const;
    unsigned short Word(int at) const { return wt::Word(bytes, at); }
    void SetWord(int at, unsigned short v);
    void SetBits(int at, unsigned short bits, bool on);
};
// Stores a default settings record changed by the given words before the desktop starts.
void StoreSettings(std::initializer_list<std::pair<int, unsigned short>> words);

struct Desktop {
    wt::Program program;
    HWND main = NULL, list = NULL, tool = NULL;
    // A message box the start-up is expected to show: its caption; Start answers it with OK
    // and notes that it came.
    const wchar_t *expectMessage = nullptr;
    std::wstring messageText;
    // Starts the desktop and waits for its list to be filled.
    bool Start();
    // Closes it with WM_CLOSE and waits for the process to end; its exit code.
    DWORD Close();
    int ItemCount() const;
    std::wstring Label(int i) const;
    POINT Position(int i) const;
    int Find(const std::wstring &label) const;
    // Waits until the list shows count items (after a refill).
    bool WaitForItems(int count, DWORD ms = 5000) const;
    bool WaitForLabels(const std::wstring &first, DWORD ms = 5000) const;
    // A tap on item i of the list (its icon square), posted as stylus messages; a command
    // posted to the main window. Each returns once the desktop has taken it (Settle).
    void TapItem(int i) const;
    void Command(UINT id) const;
    // Returns once the desktop has dispatched everything posted to it before: a marker posted
    // behind it to the list (its callback mask, which the desktop does not use) is waited for.
    bool Settle(DWORD ms = 10000) const;
};

// Waits until the screen holds still: two samples of a grid of its pixels, 150 ms apart, alike.
bool WaitSteady(DWORD ms = 5000);

// A message box of the suite with that caption, or NULL.
HWND FindMessageBox(const wchar_t *caption);
// The text of a message box.
std::wstring MessageText(HWND box);

// Adds a folder with its own wallpaper to the root of the button file (made when missing),
// before the desktop starts.
void AddFolder(const wchar_t *name, const wchar_t *wallpaper);
// Adds a button to the root with the given bytes as its stored image (header, palette and
// pixels), before the desktop starts.
void AddButton(const wchar_t *path, const wchar_t *params, const wchar_t *name,
               const std::string &image);

// A member of the installation's "Marlin.zip", read through cezip.dll.
std::string ArchiveMember(const wchar_t *name);

// A visible top-level window of the test standing for another running program.
HWND MakeOtherTask();
// The place of a top-level window in the Z-order, top first; -1 when it is not there.
int ZOrderOf(HWND w);

// Writes the installation's "Marlin.zip" anew with one member, through cezip.dll.
bool WriteArchive(const wchar_t *name, const std::string &bytes);

// The labels of the list in order, joined by "|".
std::wstring Labels(const Desktop &d);

} // namespace desk
