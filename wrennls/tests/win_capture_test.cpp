// Screen captures: the files of the three forms with their exact sizes and headers, read back
// byte for byte and by ImageMagick on the host, and the numbering of CaptureScreen.
#include "winfixture.h"
#include "capturefile.h"
#include <string>

namespace {

// These tests put windows of known colours on the screen, capture it to a file and compare the
// size, headers and pixels with values worked out for a screen of 240 by 320. Windows come first,
// then the capture, then the read-back, because a capture records whatever is on show at that
// moment. WriteScreenCapture is called directly for the three file forms, while CaptureScreen goes
// through the bound library and picks its own file name. That name depends on the colour flag and
// on a counter in the library's stub information, both of which the fixture's helpers can set.
class Capture : public NlsTest {
  protected:
    void SetColourFlag(BYTE colour) {
        ShellSettings settings = {};
        Nls.SetVars(colour, &settings);
    }
    int Counter() {
        StubInfo stub;
        Nls.GetStubInfo(&stub);
        return stub.captureNumber;
    }
    // Reads the whole record first and changes one field, so the rest of the stub information goes
    // back as it was.
    void SetCounter(int n) {
        StubInfo stub;
        Nls.GetStubInfo(&stub);
        stub.captureNumber = (int16_t)n;
        Nls.SetStubInfo(&stub);
    }
};

// A top-most window filled with one colour.
LRESULT CALLBACK ColourProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // The class has no background brush, so the colour kept in the window's user data is painted
    // here; returning 1 tells Windows the erasing is done.
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(w, &r);
        HBRUSH brush = CreateSolidBrush((COLORREF)GetWindowLongPtrW(w, GWLP_USERDATA));
        FillRect((HDC)wp, &r, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// Windows made later lie above earlier ones, which lets a test paint single columns over a wide
// background. The destructor removes the window, so a colour lasts until the end of its scope.
struct ColourWindow {
    HWND window = NULL;
    ColourWindow(COLORREF colour, int x, int y, int width, int height) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ColourProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"CaptureColour";
        // From the second window on this fails because the class already exists; the result is
        // ignored and the existing class serves.
        RegisterClassW(&wc);
        window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP, x, y, width,
                                 height, NULL, NULL, wc.hInstance, NULL);
        // The colour has to be stored before the window is shown, or the first erase would paint
        // with 0, which is black.
        SetWindowLongPtrW(window, GWLP_USERDATA, (LONG_PTR)colour);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
        wt::Pump(200);
    }
    ~ColourWindow() { DestroyWindow(window); }
};

// The host's ImageMagick: "width height" of a picture file of the device, or "" on failure.
std::string HostIdentify(const std::wstring &devicePath) {
    const char *device = getenv("WREN_DEVICE");
    if (!device)
        return "";
    // A device path such as \pal.bmp becomes drive_c/pal.bmp under the device's folder, with each
    // backslash turned round.
    std::string unixPath = std::string(device) + "/drive_c";
    for (wchar_t c : devicePath)
        unixPath += c == L'\\' ? '/' : (char)c;
    std::string out = unixPath + ".txt";
    // The device has no drive onto the host: the host's program is named in Wine's own name
    // space for host paths.
    std::string line =
        "\\\\?\\unix\\usr\\bin\\convert " + unixPath + " -format \"%w %h\" info:" + out;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    // CreateProcess may write into its command line, hence the pointer into the string's own
    // buffer instead of a constant.
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return "";
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // A host program's handle does not tell when it ends: wait for its answer instead.
    std::string text;
    std::wstring outDevice = devicePath + L".txt";
    DWORD start = GetTickCount();
    // An empty file counts as no answer yet, since the file can exist before the text is written.
    // After 30 seconds the function gives up and returns "".
    while (!wt::ReadFileBytes(outDevice, &text) || text.empty()) {
        if (GetTickCount() - start > 30000)
            return "";
        Sleep(100);
    }
    return text;
}

std::string FileOf(const std::wstring &path) {
    std::string b;
    EXPECT_TRUE(wt::ReadFileBytes(path, &b)) << std::string(path.begin(), path.end());
    return b;
}

} // namespace

TEST_F(Capture, PaletteFormIsTheSuitePaletteAndItsIndexes) {
    ColourWindow red(RGB(0xFF, 0, 0), 0, 0, 240, 100);
    ASSERT_TRUE(WriteScreenCapture(L"\\pal.bmp", kCapturePalette));
    std::string b = FileOf(L"\\pal.bmp");
    // 14 bytes of file header, 40 of information header and 1024 of palette make 1078; 240 * 320
    // pixels of one byte add 76800, giving 77878.
    ASSERT_EQ(77878u, b.size());
    EXPECT_EQ("BM", b.substr(0, 2));
    EXPECT_EQ(77878u, wt::Dword(b, 2));
    EXPECT_EQ(0u, wt::Dword(b, 6));
    EXPECT_EQ(1078u, wt::Dword(b, 10));
    EXPECT_EQ(40u, wt::Dword(b, 14));
    EXPECT_EQ(240u, wt::Dword(b, 18));
    EXPECT_EQ(320u, wt::Dword(b, 22));
    EXPECT_EQ(1u, wt::Word(b, 26));
    EXPECT_EQ(8u, wt::Word(b, 28));
    EXPECT_EQ(0u, wt::Dword(b, 30));
    EXPECT_EQ(0u, wt::Dword(b, 34));
    EXPECT_EQ(5904u, wt::Dword(b, 38));
    EXPECT_EQ(256u, wt::Dword(b, 46));
    // The 40 leading bytes stand in for the information header, so the table starts at 40 here and
    // at 14 + 40 = 54 in the file.
    std::string palette(40 + 1024, '\0');
    Nls.SetBmiPal2((BITMAPINFO *)&palette[0]);
    EXPECT_EQ(palette.substr(40), b.substr(54, 1024));
    // Rows are bottom-up: the top row is the last; red is entry 249.
    EXPECT_EQ(std::string(240, (char)249), b.substr(1078 + 319 * 240, 240));
    EXPECT_EQ("240 320", HostIdentify(L"\\pal.bmp"));
}

TEST_F(Capture, GreyFormIsTwoBitsOfFourGreys) {
    // White goes first and the two one-pixel columns after it, at x = 1 and x = 6, so that they
    // lie on top of it.
    ColourWindow white(RGB(0xFF, 0xFF, 0xFF), 0, 0, 240, 50);
    ColourWindow black(RGB(0, 0, 0), 1, 0, 1, 50);
    ColourWindow silver(RGB(0xC0, 0xC0, 0xC0), 6, 0, 1, 50);
    ASSERT_TRUE(WriteScreenCapture(L"\\grey.2bp", kCaptureGrey));
    std::string b = FileOf(L"\\grey.2bp");
    // The pixels start at 14 + 40 + 4 * 4 = 70, and a row of 240 pixels at four to a byte takes 60
    // bytes.
    ASSERT_EQ(70u + 60u * 320u, b.size());
    EXPECT_EQ(b.size(), wt::Dword(b, 2));
    EXPECT_EQ(70u, wt::Dword(b, 10));
    EXPECT_EQ(40u, wt::Dword(b, 14));
    EXPECT_EQ(2u, wt::Word(b, 28));
    EXPECT_EQ(4u, wt::Dword(b, 46));
    EXPECT_EQ(4u, wt::Dword(b, 50));
    EXPECT_EQ(std::string("\x00\x00\x00\x00\x80\x80\x80\x80\xC0\xC0\xC0\xC0\xFF\xFF\xFF\xFF", 16),
              b.substr(54, 16));
    // The top row, four pixels a byte, leftmost highest: white 3, black 0, silver 2.
    std::string top = b.substr(70 + 319 * 60, 60);
    EXPECT_EQ(0xCF, (unsigned char)top[0]); // 3 0 3 3
    EXPECT_EQ(0xFB, (unsigned char)top[1]); // 3 3 2 3
    EXPECT_EQ(std::string(58, '\xFF'), top.substr(2));
}

TEST_F(Capture, TrueColourFormAndTheHost) {
    ColourWindow blue(RGB(0, 0, 0xFF), 0, 0, 240, 80);
    ASSERT_TRUE(WriteScreenCapture(L"\\deep.bmp", kCaptureTrueColour));
    std::string b = FileOf(L"\\deep.bmp");
    // A row is 240 * 3 = 720 bytes, already a multiple of four, so it has no padding; the pixels
    // follow the headers at 54 with no palette.
    ASSERT_EQ(54u + 720u * 320u, b.size());
    EXPECT_EQ(54u, wt::Dword(b, 10));
    EXPECT_EQ(24u, wt::Word(b, 28));
    EXPECT_EQ(0u, wt::Dword(b, 46));
    // Pixels are stored blue, green, red, so pure blue starts with FF.
    EXPECT_EQ(std::string("\xFF\x00\x00", 3), b.substr(54 + 319 * 720, 3));
    EXPECT_EQ("240 320", HostIdentify(L"\\deep.bmp"));
}

TEST_F(Capture, NeverReplacesAFile) {
    ASSERT_TRUE(wt::WriteFileBytes(L"\\taken.bmp", "keep"));
    EXPECT_FALSE(WriteScreenCapture(L"\\taken.bmp", kCaptureTrueColour));
    // The error code is read straight after the call, before another system call can replace it.
    EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError());
    EXPECT_EQ("keep", FileOf(L"\\taken.bmp"));
}

// The device's screen has 16 bits: captures are 24-bit, named by the colour flag.
TEST_F(Capture, ScreenGoesToTheNextFreeNumber) {
    SetColourFlag(1);
    EXPECT_EQ(0, Counter());
    ASSERT_EQ(1, Nls.CaptureScreen());
    EXPECT_EQ(230454u, FileOf(L"\\Capt0000.bmp").size());
    EXPECT_EQ(1, Counter());

    // With the counter at 1, numbers 1 and 2 are taken, so the capture lands on 3 and the counter
    // moves to 4.
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Capt0001.bmp", "older"));
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Capt0002.bmp", "older"));
    ASSERT_EQ(1, Nls.CaptureScreen());
    EXPECT_EQ("older", FileOf(L"\\Capt0001.bmp"));
    EXPECT_EQ("older", FileOf(L"\\Capt0002.bmp"));
    EXPECT_EQ(230454u, FileOf(L"\\Capt0003.bmp").size());
    EXPECT_EQ(4, Counter());

    // The cleared flag changes only the extension to .2bp: the size and the 24 bits per pixel stay
    // those of the true-colour form.
    SetColourFlag(0);
    ASSERT_EQ(1, Nls.CaptureScreen());
    std::string grey = FileOf(L"\\Capt0004.2bp");
    ASSERT_EQ(230454u, grey.size());
    EXPECT_EQ(24u, wt::Word(grey, 28));
    EXPECT_FALSE(wt::FileExists(L"\\Capt0004.bmp"));
    EXPECT_EQ(5, Counter());
}

TEST_F(Capture, NumbersWrapAfter9999) {
    SetColourFlag(1);
    // 9999 is the last four-digit number: it is still used for a file, and the counter then
    // restarts at 0.
    SetCounter(9999);
    ASSERT_EQ(1, Nls.CaptureScreen());
    EXPECT_TRUE(wt::FileExists(L"\\Capt9999.bmp"));
    EXPECT_EQ(0, Counter());
    ASSERT_EQ(1, Nls.CaptureScreen());
    EXPECT_TRUE(wt::FileExists(L"\\Capt0000.bmp"));
    EXPECT_EQ(1, Counter());
}
