// The desktop under test, started in the device and driven with real messages.
#include "desk_fixture.h"
#include <vector>
#include <algorithm>
#include "btndisk.h"

namespace desk {

// Drives the real desktop program from a separate test process: it prepares what the program reads
// at start-up, launches it, and then works its windows with messages. The registry record and the
// button file have to be written before Desktop::Start. Start fills in main, list and tool, and
// the other Desktop methods rely on those handles. Taps and commands are posted and then followed
// by Settle, while changes that take longer are polled for with a time limit. The archive helpers
// stand apart and load their library for each call.
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const wchar_t kMarlin[] = L"C:\\Program Files\\Marlin\\Marlin.exe";

bool Settings::Read() {
    return wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &bytes);
}

void Settings::Write() const {
    wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, bytes.data(),
                      (DWORD)bytes.size());
}

// The offset counts bytes, not words, and the low byte goes first: 21140 (0x5294) at 44 stores
// 0x94 in byte 44 and 0x52 in byte 45. The record must already reach at + 1, since nothing here
// enlarges it.
void Settings::SetWord(int at, unsigned short v) {
    bytes[at] = (char)(v & 0xFF);
    bytes[at + 1] = (char)(v >> 8);
}

// Changes only the given bits and keeps the rest of the word: clearing 0x0080 in 0x0082 leaves
// 0x0002.
void Settings::SetBits(int at, unsigned short bits, bool on) {
    SetWord(at, on ? (Word(at) | bits) : (Word(at) & ~bits));
}

// The defaults the library gives a new record, with the first-run colour step done.
void StoreSettings(std::initializer_list<std::pair<int, unsigned short>> words) {
    Settings s;
    s.bytes.assign(132, '\0');
    s.SetWord(0, 21);
    s.SetWord(2, 2);
    s.SetWord(4, 75);
    s.SetWord(6, 80);
    s.SetWord(8, 4);
    s.SetWord(10, 1);
    s.SetWord(12, 239);
    s.SetWord(14, 1);
    s.SetWord(16, 239);
    s.SetWord(18, 160);
    s.SetWord(22, 0x82);
    s.SetWord(24, 8);
    s.SetWord(44, 21140);
    s.SetWord(46, 660);
    s.SetWord(48, 5);
    s.SetWord(54, 0xFE00);
    s.SetWord(58, 0x0008); // no first-run colours
    s.SetWord(64, 0x8000);
    s.SetWord(66, 0x0080); // teal background
    s.SetWord(84, 2);
    // Applied last so the caller's words win. Each replaces its whole word rather than adding
    // bits: {58, 0x0060} also drops the 0x0008 set above.
    for (auto &w : words)
        s.SetWord(w.first, w.second);
    s.Write();
}

bool Desktop::Start() {
    if (!wt::Start(kMarlin, L"", &program)) {
        ADD_FAILURE() << "cannot start " << GetLastError();
        return false;
    }
    main = wt::WaitForWindow(L"Mrl", L"Marlin");
    if (!main) {
        ADD_FAILURE() << "no desktop window; running " << program.Running();
        return false;
    }
    // The window exists before its children: wait for the filled list.
    DWORD start = GetTickCount();
    // An expected box can come up before the list is filled, so both are looked for on every pass.
    while (GetTickCount() - start < 10000) {
        if (expectMessage)
            if (HWND box = FindMessageBox(expectMessage)) {
                // The text has to be read before OK is posted, because the answer closes the box.
                messageText = MessageText(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        list = GetDlgItem(main, 2114);
        if (list && IsWindowVisible(list) && ItemCount() > 0)
            break;
        wt::Pump(20);
    }
    tool = FindWindowExW(main, NULL, L"WrenMap", NULL);
    wt::Pump(100);
    return list != NULL;
}

DWORD Desktop::Close() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    return program.Wait(10000);
}

int Desktop::ItemCount() const {
    return (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
}

std::wstring Desktop::Label(int i) const {
    return wt::ListViewItemText(list, i);
}

// The list belongs to another process and this message carries a bare pointer, so the POINT must
// lie in memory that process can write and is then copied back. If the list refuses the index, the
// result stays (-1, -1).
POINT Desktop::Position(int i) const {
    POINT p = {-1, -1};
    wt::RemoteBuffer buf(list, sizeof(POINT));
    if (SendMessageW(list, LVM_GETITEMPOSITION, i, (LPARAM)buf.address))
        buf.Read(&p, sizeof(p));
    return p;
}

// With duplicate labels the lowest index wins.
int Desktop::Find(const std::wstring &label) const {
    for (int i = 0; i < ItemCount(); i++)
        if (Label(i) == label)
            return i;
    return -1;
}

bool Desktop::WaitForItems(int count, DWORD ms) const {
    DWORD start = GetTickCount();
    while (ItemCount() != count) {
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to
        // zero.
        if (GetTickCount() - start > ms)
            return false;
        wt::Pump(20);
    }
    wt::Pump(50);
    return true;
}

bool Desktop::WaitForLabels(const std::wstring &first, DWORD ms) const {
    DWORD start = GetTickCount();
    // The count is tested first so that an empty list is never asked for item 0. Only the first
    // label is compared, so it has to differ from the one shown before the refill.
    while (ItemCount() == 0 || Label(0) != first) {
        if (GetTickCount() - start > ms)
            return false;
        wt::Pump(20);
    }
    wt::Pump(50);
    return true;
}

void Desktop::TapItem(int i) const {
    POINT p = Position(i);
    // Aims inside the icon rather than at its corner: an item at (10, 20) is tapped at (26, 36).
    wt::PostTap(list, p.x + 16, p.y + 16);
    Settle();
}

void Desktop::Command(UINT id) const {
    PostMessageW(main, WM_COMMAND, id, 0);
    Settle();
}

// Posted messages are taken in order, so once the marker shows up as the callback mask, what was
// posted earlier to the same thread has been dispatched. Reading the mask is a sent message and
// can overtake the posted marker, hence the repeated comparison.
bool Desktop::Settle(DWORD ms) const {
    static unsigned marker = 0;
    LPARAM unused = 0;
    // The number changes with each call, 0x10000 and then 0x20000, so a mask left by the previous
    // call is not taken for this one.
    WPARAM mark = (WPARAM)(++marker & 0x7FFF) << 16; // bits no list state uses
    PostMessageW(list, LVM_SETCALLBACKMASK, mark, unused);
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; wt::Pump(10)) {
        DWORD_PTR got = 0;
        // The one-second limit keeps a busy desktop from blocking the test for good; a last try
        // may therefore run past ms.
        if (SendMessageTimeoutW(list, LVM_GETCALLBACKMASK, 0, 0, SMTO_NORMAL, 1000, &got) &&
            got == mark)
            return true;
    }
    return false;
}

bool WaitSteady(DWORD ms) {
    auto sample = []() {
        std::vector<COLORREF> grid;
        HDC screen = GetDC(NULL);
        // Samples 20 rows (4 to 308) of 15 points (4 to 228), 300 pixels in all. A change that
        // falls between these points goes unnoticed.
        for (int y = 4; y < 320; y += 16)
            for (int x = 4; x < 240; x += 16)
                grid.push_back(GetPixel(screen, x, y));
        ReleaseDC(NULL, screen);
        return grid;
    };
    std::vector<COLORREF> last = sample();
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
        wt::Pump(150);
        std::vector<COLORREF> now = sample();
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

HWND FindMessageBox(const wchar_t *caption) {
    HWND box = FindWindowW(L"#32770", caption);
    return box && IsWindowVisible(box) ? box : NULL;
}

std::wstring MessageText(HWND box) {
    // Skips Static controls with 8 characters or fewer, such as the one holding the icon. A
    // message that short gives an empty string as well.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (wt::ClassName(c) == L"Static" && wt::WindowText(c).size() > 8)
            return wt::WindowText(c);
    return L"";
}

void AddButton(const wchar_t *path, const wchar_t *params, const wchar_t *name,
               const std::string &image) {
    static ButtonFile bf;
    static ButtonDescriptor button;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    // The descriptor is static and still holds the previous button, so it is cleared; an image
    // shorter than the field then ends in zeros.
    memset(&button, 0, sizeof(button));
    memcpy(button.image, image.data(), std::min(image.size(), sizeof(button.image)));
    lstrcpyW(button.path, path);
    lstrcpyW(button.params, params);
    lstrcpyW(button.name, name);
    uint32_t made = 0;
    EXPECT_EQ(1, BtnMakeRecord(&bf, &button, BTN_ROOT_OFFSET, &made));
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
}

void AddFolder(const wchar_t *name, const wchar_t *wallpaper) {
    // A folder is a button with this special path, and its wallpaper travels in the params field.
    // The empty image leaves the image bytes zero.
    AddButton(L"<Folder>", wallpaper, name, std::string());
}

// The calls of cezip.dll the tests use, in the shapes of the platform's file calls.
typedef HANDLE(WINAPI *ZipCreateCall)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                      HANDLE);
typedef HANDLE(WINAPI *ZipOpenCall)(HANDLE, LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                    DWORD, HANDLE);
typedef BOOL(WINAPI *ZipReadCall)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
typedef BOOL(WINAPI *ZipWriteCall)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
typedef BOOL(WINAPI *ZipCloseCall)(HANDLE);

struct ZipCalls {
    // Must stay the first member: initialisers run in declaration order and each Get below needs
    // lib. The destructor unloads the library, so archive handles have to be closed while the
    // object still exists.
    HMODULE lib = LoadLibraryW(L"cezip");
    ZipCreateCall create = (ZipCreateCall)Get("ZipCreate");
    ZipOpenCall open = (ZipOpenCall)Get("ZipCreateFile");
    ZipReadCall read = (ZipReadCall)Get("ZipReadFile");
    ZipWriteCall write = (ZipWriteCall)Get("ZipWriteFile");
    ZipCloseCall close = (ZipCloseCall)Get("ZipCloseHandle");
    FARPROC Get(const char *name) { return lib ? GetProcAddress(lib, name) : NULL; }
    bool Bound() const { return create && open && read && write && close; }
    ~ZipCalls() {
        if (lib)
            FreeLibrary(lib);
    }
};

std::string ArchiveMember(const wchar_t *name) {
    ZipCalls zip;
    std::string bytes;
    if (!zip.Bound())
        return bytes;
    HANDLE archive = zip.create(wt::SuitePath(L"Marlin.zip").c_str(), GENERIC_READ, 0, NULL,
                                OPEN_EXISTING, 0, NULL);
    if (archive != INVALID_HANDLE_VALUE) {
        HANDLE member = zip.open(archive, name, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (member != INVALID_HANDLE_VALUE) {
            char buf[4096];
            DWORD got;
            // Reads until a call fails or delivers nothing. Appending by length keeps NUL bytes
            // inside the member.
            while (zip.read(member, buf, sizeof(buf), &got, NULL) && got)
                bytes.append(buf, got);
            zip.close(member);
        }
        zip.close(archive);
    }
    return '\0' + bytes;
}

bool WriteArchive(const wchar_t *name, const std::string &bytes) {
    ZipCalls zip;
    if (!zip.Bound())
        return false;
    bool ok = false;
    // CREATE_ALWAYS discards the existing archive, so its former members are gone even if the
    // write below fails.
    HANDLE archive = zip.create(wt::SuitePath(L"Marlin.zip").c_str(), GENERIC_WRITE, 0, NULL,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (archive != INVALID_HANDLE_VALUE) {
        HANDLE member = zip.open(archive, name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        if (member != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            // A short write counts as failure too.
            ok = zip.write(member, bytes.data(), (DWORD)bytes.size(), &written, NULL) &&
                 written == bytes.size();
            zip.close(member);
        }
        zip.close(archive);
    }
    return ok;
}

HWND MakeOtherTask() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"DeskTestTask";
    // On a second call the class already exists and registration fails, which is harmless because
    // the window is created by class name. The caller owns the window and must destroy it from the
    // same thread.
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"DeskTestTask", L"Other Task", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                             320, NULL, NULL, GetModuleHandleW(NULL), NULL);
    wt::Pump(100);
    return w;
}

// A smaller number is nearer the top. Rule out -1 before comparing two places, or a missing window
// would seem to be in front.
int ZOrderOf(HWND w) {
    std::vector<HWND> all = wt::TopLevelWindows();
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == w)
            return (int)i;
    return -1;
}

std::wstring Labels(const Desktop &d) {
    std::wstring all;
    // The separator goes before every label but the first, giving "A|B|C"; an empty list gives an
    // empty string.
    for (int i = 0; i < d.ItemCount(); i++)
        all += (i ? L"|" : L"") + d.Label(i);
    return all;
}

} // namespace desk
