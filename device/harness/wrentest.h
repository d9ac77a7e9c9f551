// The test side of a device. A test program runs inside its own fresh device (see
// device/in-device): it starts the suite's programs there, finds their windows by class and
// title, drives them with real messages, taps and keys, and reads back windows, files and
// the registry.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace wt {

// The installation folder of the suite on the device, with its trailing backslash.
std::wstring SuiteDir();
std::wstring SuitePath(const std::wstring &file);

// A program started on the device.
struct Program {
    PROCESS_INFORMATION pi = {};
    Program() = default;
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    ~Program();
    bool Running() const;
    // Waits for the program to end; returns its exit code, or STILL_ACTIVE after the time-out.
    DWORD Wait(DWORD ms = 10000);
    void Kill();
};

// Starts exe (a device path) with the command-line arguments args, current folder "C:\".
bool Start(const std::wstring &exe, const std::wstring &args, Program *program);

// Windows: waits (pumping this thread's messages) until FindWindowW finds the window.
HWND WaitForWindow(const wchar_t *cls, const wchar_t *title, DWORD ms = 10000);
bool WaitWindowGone(HWND window, DWORD ms = 10000);
// A top-level window of a given process, class (or null) and title (or null).
HWND FindProcessWindow(DWORD pid, const wchar_t *cls, const wchar_t *title);
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
std::vector<HWND> TopLevelWindows();
// Pumps this thread's messages for ms milliseconds.
void Pump(DWORD ms);

// Input: a stylus tap at client coordinates, posted as the button messages; a real tap at
// screen coordinates through the input queue; keys posted or sent through the input queue.
void PostTap(HWND window, int x, int y);
void SendTap(HWND window, int x, int y);
void RealTap(int screenX, int screenY);
// A real tap meant for window: its top-level window is brought to the front and the tap goes
// out only once the point shows that top-level window, covered by no other; false when it
// never did, and then nothing is tapped.
bool RealTapOn(HWND window, int screenX, int screenY, DWORD ms = 5000);
// Polls (pumping this thread's messages) until done() holds or ms have passed.
template <typename F> bool WaitUntil(F done, DWORD ms = 10000) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        Pump(10);
    }
    return true;
}
void RealKey(WORD vk);
void PostKey(HWND window, WORD vk);

// Memory in another process, for messages that carry structures (list views and the like).
struct RemoteBuffer {
    HANDLE process = NULL;
    void *address = NULL;
    SIZE_T size = 0;
    RemoteBuffer(HWND owner, SIZE_T bytes);
    ~RemoteBuffer();
    bool Write(const void *data, SIZE_T bytes, SIZE_T offset = 0);
    bool Read(void *data, SIZE_T bytes, SIZE_T offset = 0);
};
std::wstring ListViewItemText(HWND listView, int item, int subItem = 0);

// Files of the device.
// A host file as the device has it: the device reaches no host folder, and the test runner
// copies the files a test names (wren_device_files) into "C:\Host": "/a/b" gives
// "C:\Host\a\b".
std::wstring DevicePathOfHostFile(const char *hostPath);
bool ReadFileBytes(const std::wstring &path, std::string *bytes);
bool WriteFileBytes(const std::wstring &path, const std::string &bytes);
bool FileExists(const std::wstring &path);
// Makes link (a "C:\\" path of the device) a symbolic link to target: a "C:\\" path, or a
// path relative to the link's folder ("..", "."). The platform has no call that makes one, so
// the host's own program does, started through the host name space; false when it is not there
// within 5 s.
bool MakeHostLink(const std::wstring &link, const std::wstring &target);
// Whether the folder lists a name (a link shows even when its target does not exist).
bool Listed(const std::wstring &path);

// The registry of the device. Paths are "Software\\Quillmoor\\Marlin" style.
bool RegReadBytes(HKEY root, const std::wstring &key, const std::wstring &name, std::string *data,
                  DWORD *type = nullptr);
bool RegReadString(HKEY root, const std::wstring &key, const std::wstring &name,
                   std::wstring *value);
bool RegReadDword(HKEY root, const std::wstring &key, const std::wstring &name, DWORD *value);
bool RegWriteBytes(HKEY root, const std::wstring &key, const std::wstring &name, DWORD type,
                   const void *data, DWORD size);
bool RegWriteString(HKEY root, const std::wstring &key, const std::wstring &name,
                    const std::wstring &value);
bool RegWriteDword(HKEY root, const std::wstring &key, const std::wstring &name, DWORD value);
bool RegKeyExists(HKEY root, const std::wstring &key);
bool RegDeleteTree(HKEY root, const std::wstring &key);

// The screen: a 24-bit BMP of the whole device screen, and single pixels.
bool Screenshot(const std::wstring &bmpPath);
COLORREF ScreenPixel(int x, int y);

// Device settings (HKEY_LOCAL_MACHINE "Software\\WrenDevice"): platform version "3.0" or
// "2.11", and the simulated battery.
void SetPlatformVersion(const wchar_t *version);
void SetBattery(BYTE acLine, BYTE flag, BYTE percent, DWORD lifeSeconds = 0xFFFFFFFF,
                DWORD fullLifeSeconds = 0xFFFFFFFF);

// Small helpers for byte records.
inline unsigned short Word(const std::string &b, size_t at) {
    return (unsigned short)((unsigned char)b[at] | ((unsigned char)b[at + 1] << 8));
}
inline unsigned long Dword(const std::string &b, size_t at) {
    return (unsigned long)Word(b, at) | ((unsigned long)Word(b, at + 2) << 16);
}

} // namespace wt
