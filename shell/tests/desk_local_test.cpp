// The desktop's localization commands: a Localize.txt compiled into Marlin.nls changes the
// names the desktop shows, Kill Nls brings the English back, and the D key dumps the file.
#include "desk_fixture.h"

using desk::Desktop;

// A Localize.txt of the built-in table (read through the shared library) with one text
// replaced.
static std::string LocalizeText(unsigned number, const char *replacement) {
    HMODULE nls = LoadLibraryW(wt::SuitePath(L"wrennls.dll").c_str());
    typedef int(WINAPI * Init)(void);
    typedef int(WINAPI * Copy)(WCHAR *, UINT);
    Init init = (Init)GetProcAddress(nls, "InitNLS");
    Copy copy = (Copy)GetProcAddress(nls, "CopyNLS");
    if (!init || !copy)
        return "";
    init();
    std::string text;
    static WCHAR buf[4096];
    for (unsigned n = 1000; n <= 1735; n++) {
        buf[0] = buf[1] = 0;
        copy(buf, n);
        size_t len = 0;
        while (buf[len] || buf[len + 1])
            len++;
        std::string line = std::to_string(n) + " \"";
        if (n == number) {
            line += replacement;
        } else {
            for (size_t i = 0; i < len; i++) {
                WCHAR c = buf[i];
                if (c == 0)
                    line += "\\0";
                else if (c == '"')
                    line += "\\\"";
                else if (c == '\\')
                    line += "\\\\";
                else if (c == '\r')
                    line += "\\r";
                else if (c == '\n')
                    line += "\\n";
                else
                    line += c < 128 ? (char)c : '?';
            }
        }
        text += line + "\"\r\n";
    }
    FreeLibrary(nls);
    return text;
}

TEST(DeskLocal, ACompiledTranslationRenamesAndKillNlsBringsEnglishBack) {
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), LocalizeText(1362, "Bin")));
    Desktop d;
    ASSERT_TRUE(d.Start());
    PostMessageW(d.main, WM_COMMAND, 1472, 0);
    HWND box = NULL;
    for (int i = 0; i < 100 && !box; i++, wt::Pump(50))
        box = desk::FindMessageBox(L"Complete");
    ASSERT_TRUE(box != NULL);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    wt::Pump(500);
    EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Bin|Clock", desk::Labels(d));

    PostMessageW(d.list, WM_KEYDOWN, 'D', 0);
    wt::Pump(500);
    std::string dump;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Data.txt", &dump));
    EXPECT_EQ("0x04, 0x00, 0x00, 0x00, ", dump.substr(0, 24));
    EXPECT_EQ("\r\n\t", dump.substr(16 * 6, 3));

    d.Command(1583);
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
}
