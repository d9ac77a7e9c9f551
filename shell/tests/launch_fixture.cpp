// The launching tests' fixture: the test program as the shell (see launch_fixture.h).
#include "launch_fixture.h"
#include "nlsbind.h"

// At file scope because the window procedure has no fixture object to reach. SetUp and
// ClosesReceived set it back to 0.
static int g_closes = 0;

// WM_CLOSE is counted and not passed on, as DefWindowProcW would destroy the window. It thus
// survives several closes, until TearDown destroys it.
static LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        g_closes++;
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

// The fixture does not empty this between tests, so a test that checks it clears it first.
std::vector<int> gBuiltInAsked;

HICON TestBuiltInIcon(int id) {
    gBuiltInAsked.push_back(id);
    // Loaded without LR_SHARED, so the icon is a new one that has to be released with DestroyIcon.
    HICON icon =
        (HICON)LoadImageW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0);
    if (!icon) // not one of launching's: the owner icon stands in for it
        icon = (HICON)LoadImageW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(LAUNCH_ICON_OWNER),
                                 IMAGE_ICON, 32, 32, 0);
    return icon;
}

HWND WaitShown(const wchar_t *cls, const wchar_t *title) {
    HWND window = wt::WaitForWindow(cls, title);
    // Waits up to about 5 seconds more (100 times 50 ms) for visibility. A window still hidden
    // after that is returned all the same; NULL means it was not found.
    for (int i = 0; window && !IsWindowVisible(window) && i < 100; i++)
        wt::Pump(50);
    return window;
}

void LaunchTest::SetUp() {
    // Comes before BindNls so that libraries loaded from then on are also looked for in the
    // suite's folder.
    SetDllDirectoryW(L"C:\\Program Files\\Marlin");
    ASSERT_EQ(1, BindNls());
    Nls.InitNLS();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"LaunchTestMain";
    RegisterClassW(&wc);
    mainWindow = CreateWindowExW(0, L"LaunchTestMain", L"Launch test", WS_POPUP | WS_VISIBLE, 0, 0,
                                 100, 100, NULL, NULL, wc.hInstance, NULL);
    desktopList = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, mainWindow,
                                  NULL, wc.hInstance, NULL);
    g_closes = 0;
    // Last, because the host takes over the window handles created above.
    InitHost();
}

void LaunchTest::InitHost() {
    // The defaults go in first, so that the fields set below are not overwritten by them;
    // LaunchInit then gets the completed host.
    LaunchInitDefaults(&host);
    host.mainWindow = mainWindow;
    host.desktopList = desktopList;
    host.settings = &settings;
    host.BuiltInIcon = TestBuiltInIcon;
    wcscpy(host.suiteFolder, L"C:\\Program Files\\Marlin\\");
    LaunchInit(&host);
}

void LaunchTest::TearDown() {
    if (mainWindow)
        DestroyWindow(mainWindow);
    // TearDown runs even when SetUp stopped at a failed assertion, so the window and this function
    // pointer may be unset.
    if (Nls.CloseNLS)
        Nls.CloseNLS();
    ReleaseNls();
}

void LaunchTest::InstallProbe(const std::wstring &path) {
    ASSERT_TRUE(CopyFileW(L"C:\\Windows\\launchprobe.exe", path.c_str(), FALSE))
        << std::string(path.begin(), path.end());
}

static std::wstring Widen(const std::string &s) {
    // UTF-8 never yields more UTF-16 units than it has bytes, so this size suffices; the resize
    // trims the rest, and a failed conversion gives an empty string.
    std::wstring w(s.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), &w[0], (int)w.size());
    w.resize(n > 0 ? n : 0);
    return w;
}

static std::vector<ProbeStart> ReadStarts() {
    std::vector<ProbeStart> starts;
    std::string bytes;
    if (!wt::ReadFileBytes(L"C:\\launchprobe.txt", &bytes))
        return starts;
    size_t begin = 0;
    // Only lines ended by a newline count, so one still being written is left for the next read.
    for (size_t end; (end = bytes.find('\n', begin)) != std::string::npos; begin = end + 1) {
        std::wstring line = Widen(bytes.substr(begin, end - begin));
        std::vector<std::wstring> fields;
        size_t from = 0;
        for (size_t bar; (bar = line.find(L'|', from)) != std::wstring::npos; from = bar + 1)
            fields.push_back(line.substr(from, bar - from));
        fields.push_back(line.substr(from));
        ProbeStart s;
        s.module = fields[0];
        s.commandLine = fields.size() > 1 ? fields[1] : L"";
        s.argsText = fields.size() > 2 ? fields[2] : L"";
        // Arguments start at the fourth field: "m|c|t|x|y" gives x and y, and a line of three
        // fields or fewer gives none.
        s.args.assign(fields.begin() + (fields.size() > 3 ? 3 : fields.size()), fields.end());
        starts.push_back(s);
    }
    return starts;
}

// Polls for about 10 seconds. The count covers all starts in the file, not just new ones, and on a
// timeout fewer are returned, so callers check the size.
std::vector<ProbeStart> LaunchTest::WaitStarts(size_t count) {
    std::vector<ProbeStart> starts;
    for (int i = 0; i < 100; i++) {
        starts = ReadStarts();
        if (starts.size() >= count)
            break;
        wt::Pump(100);
    }
    return starts;
}

int LaunchTest::Run(const wchar_t *application, const wchar_t *parameters) {
    int hibernate = RunButton(application, parameters);
    if (hibernate)
        AfterLaunch();
    return hibernate;
}

int LaunchTest::ClosesReceived() {
    // Pumping lets posted closes arrive. The result also includes closes counted during earlier
    // pumping, since the last reset.
    wt::Pump(200);
    int n = g_closes;
    g_closes = 0;
    return n;
}
