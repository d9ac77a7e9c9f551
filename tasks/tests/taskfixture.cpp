// Shared pieces of the task programs' device tests.
#include "taskfixture.h"
#include <commctrl.h>

// These helpers put settings in the registry for the programs under test, then find, read and tap
// controls in their windows. Item and button boxes are fetched through memory in the owning
// process and turned into screen coordinates, which is what the tap and drag input takes. Settings
// records start zeroed, so unset fields are 0.
static const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";

ShellSettings TestSettings(uint16_t flags8, uint16_t flags26, int16_t batteryLife) {
    ShellSettings s = {};
    s.flags = flags8;
    s.startFlags = flags26;
    s.batteryLife = batteryLife;
    s.background = RGB(255, 255, 224);
    s.colors[0] = RGB(0, 0, 128);
    s.colors[3] = RGB(128, 0, 0);
    return s;
}

void WriteSettings(const ShellSettings &s) {
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

void WriteBatteryTimeUsed(uint32_t ms) {
    StubInfo stub = {};
    stub.batteryTimeMs = ms;
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", REG_BINARY, &stub,
                                  sizeof(stub)));
}

static RECT ToScreen(HWND window, RECT r) {
    // The count of 2 maps the RECT as two points, its top-left and bottom-right corners.
    MapWindowPoints(window, NULL, (POINT *)&r, 2);
    return r;
}

RECT ListItemRect(HWND list, int item) {
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    wt::RemoteBuffer remote(list, sizeof(RECT));
    // LVM_GETITEMRECT reads the wanted part from the left field, so LVIR_BOUNDS must be in the
    // remote buffer before the message goes out.
    remote.Write(&r, sizeof(r));
    SendMessageW(list, LVM_GETITEMRECT, (WPARAM)item, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    return ToScreen(list, r);
}

RECT ToolButtonRect(HWND toolbar, int command) {
    RECT r = {};
    wt::RemoteBuffer remote(toolbar, sizeof(RECT));
    SendMessageW(toolbar, TB_GETRECT, (WPARAM)command, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    return ToScreen(toolbar, r);
}

int ToolButtonState(HWND toolbar, int command) {
    // An unknown command yields -1, which has every state bit set, so a bit test on it passes.
    return (int)SendMessageW(toolbar, TB_GETSTATE, (WPARAM)command, 0);
}

std::vector<std::wstring> ListTitles(HWND list) {
    std::vector<std::wstring> titles;
    int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        titles.push_back(wt::ListViewItemText(list, i));
    return titles;
}

void TapAt(const RECT &r) {
    wt::RealTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

static void MouseInput(DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(in));
    wt::Pump(50);
}

void DragBetween(POINT from, POINT to) {
    SetCursorPos(from.x, from.y);
    wt::Pump(100);
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 10; i++) {
        // Multiplying before dividing keeps short drags moving: over 5 pixels, step 4 gives 5 * 4
        // / 10 = 2, and step 10 lands exactly on the end point.
        SetCursorPos(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
        MouseInput(MOUSEEVENTF_MOVE);
    }
    MouseInput(MOUSEEVENTF_LEFTUP);
}

struct ChildFind {
    const wchar_t *cls;
    HWND found;
};

static BOOL CALLBACK FindChildProc(HWND w, LPARAM lp) {
    ChildFind *f = (ChildFind *)lp;
    if (wt::ClassName(w) == f->cls) {
        f->found = w;
        // FALSE stops the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

HWND FindChildOfClass(HWND parent, const wchar_t *cls) {
    ChildFind f = {cls, NULL};
    EnumChildWindows(parent, FindChildProc, (LPARAM)&f);
    return f.found;
}

bool BecomesForeground(HWND window, DWORD ms) {
    return WaitFor([&] { return GetForegroundWindow() == window; }, ms);
}
