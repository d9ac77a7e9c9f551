// The text side of launching over the real string table, with a made-up set of files: the
// renames and grey variants, the desktop command line, picture types and the control-panel
// tables.
#include <gtest/gtest.h>
#include "launchtext.h"
#include "nlsbind.h"
#include <set>
#include <string>

namespace {

// Ties a LaunchText to the real string table and an in-memory list of files, so no applet has to
// exist on disk. t.ctx holds this object's own address, so a copy would still answer from the
// original's files.
struct TextFixture {
    std::set<std::wstring> files;
    LaunchText t = {};
    TextFixture(int version211, int version3) {
        // The suite's folder has to be on the DLL search path before BindNls runs, and the binding
        // has to be there before InitNLS is called through it.
        SetDllDirectoryW(L"C:\\Program Files\\Marlin");
        EXPECT_EQ(1, BindNls());
        Nls.InitNLS();
        t.ctx = this;
        t.Text = [](void *, uint32_t n) { return (const wchar_t *)Nls.GetNLS(n); };
        // The set is looked up at each call, so a test may fill files after construction. Paths
        // must match exactly, case included; an empty set makes every file missing.
        t.Exists = [](void *ctx, const wchar_t *path) {
            return (int)((TextFixture *)ctx)->files.count(path);
        };
        t.version211 = version211;
        t.version3 = version3;
    }
    // CloseNLS is reached through the binding, so it comes before ReleaseNls.
    ~TextFixture() {
        Nls.CloseNLS();
        ReleaseNls();
    }
    // LaunchRenameCpl rewrites its text in place, hence the writable copy with the full
    // LAUNCH_PATH_MAX of room for a result longer than the input.
    std::wstring Renamed(const wchar_t *params) {
        wchar_t p[LAUNCH_PATH_MAX];
        LaunchCopy(p, params, LAUNCH_PATH_MAX);
        LaunchRenameCpl(&t, p);
        return p;
    }
};

// The two version flags go to the TextFixture as they are; expected is the whole parameter text
// after the rename, with any page suffix.
struct RenameCase {
    int version211, version3;
    const wchar_t *params;
    const wchar_t *expected;
};

} // namespace

TEST(LaunchText, ControlPanelRenamesAndGreyVariants) {
    // The system pair swaps with version211: at 1 system.cpl gains ",x,1,0" and system2.cpl
    // becomes plain system.cpl, at 0 it is the other way round.
    const RenameCase cases[] = {
        {1, 1, L"\\Windows\\owner.cpl", L"\\Windows\\passwrd.cpl,x,1,0"},
        {1, 1, L"owner.cpl", L"\\Windows\\passwrd.cpl,x,1,0"},
        {1, 1, L"\\Windows\\stylus.cpl", L"\\Windows\\screen.cpl,x,1,0"},
        {1, 1, L"\\Windows\\dialing.cpl", L"\\Windows\\comm.cpl,x,1,0"},
        {1, 1, L"\\Windows\\system.cpl", L"\\Windows\\system.cpl,x,1,0"},
        {1, 1, L"\\Windows\\system2.cpl", L"\\Windows\\system.cpl"},
        {0, 0, L"\\Windows\\system2.cpl", L"\\Windows\\system.cpl,x,1,0"},
        {0, 0, L"\\Windows\\system.cpl", L"\\Windows\\system.cpl"},
        {1, 1, L"\\Windows\\Owner.cpl", L"\\Windows\\Owner.cpl"}, // names compare exactly
        {1, 1, L"\\Windows\\cplmain.cpl,5,0", L"\\Windows\\cplmain.cpl,5,0"},
        {1, 1, L"\\My Documents\\letter.txt", L"\\My Documents\\letter.txt"},
        // Before version 3 a missing applet gives way to its grey variant when that exists.
        {1, 0, L"\\Windows\\owner.cpl", L"\\Windows\\passwrdg.cpl,x,1,0"},
        {1, 0, L"\\Windows\\themes.cpl", L"\\Windows\\themesg.cpl"},
        {1, 0, L"\\Windows\\wrensi.cpl", L"\\Windows\\wrensi.cpl"},
        {1, 1, L"\\Windows\\themes.cpl", L"\\Windows\\themes.cpl"},
    };
    for (const RenameCase &c : cases) {
        TextFixture f(c.version211, c.version3);
        // Only grey variants exist here, so every plain applet counts as missing. With version3 at
        // 0, owner.cpl first becomes passwrd.cpl, then passwrdg.cpl, and keeps ",x,1,0";
        // wrensi.cpl stays because the set has no grey file for it.
        f.files = {L"\\Windows\\passwrdg.cpl", L"\\Windows\\themesg.cpl"};
        EXPECT_EQ(c.expected, f.Renamed(c.params))
            << c.version211 << c.version3 << " " << std::wstring(c.params).c_str();
    }
}

TEST(LaunchText, CommandLinesPictureTypesAndNames) {
    TextFixture f(1, 1);
    wchar_t line[LAUNCH_LINE_MAX];
    // Only the application is quoted; the parameters follow one space later, unchanged.
    ASSERT_EQ(1, LaunchCommandLine(L"\\Windows\\ctlpnl.exe", L"\\Windows\\a.cpl,5,0", line,
                                   LAUNCH_LINE_MAX));
    EXPECT_STREQ(L"\"\\Windows\\ctlpnl.exe\" \\Windows\\a.cpl,5,0", line);
    ASSERT_EQ(1, LaunchCommandLine(L"\\Windows\\app.exe", L"", line, LAUNCH_LINE_MAX));
    EXPECT_STREQ(L"\"\\Windows\\app.exe\"", line);
    // The quoted program takes 18 characters and would fit in 20, but the space and nine digits
    // make 28 plus the terminator. The result is then 0 and an empty line, not a shortened
    // command.
    EXPECT_EQ(0, LaunchCommandLine(L"\\Windows\\app.exe", L"123456789", line, 20));
    EXPECT_STREQ(L"", line);

    // Only the last extension of the file name counts, in either case: a picture extension further
    // in, on a folder, or without its dot does not.
    struct {
        const wchar_t *path;
        int picture;
    } pictures[] = {{L"\\a\\b.jpg", 1}, {L"B.JPEG", 1}, {L"x.2bp", 1},     {L"x.Bmp", 1},
                    {L"x.gif", 1},      {L"x.png", 1},  {L"Y.PNG", 1},     {L"x.jpg.txt", 0},
                    {L"jpg", 0},        {L"x.pngs", 0}, {L"\\a.png\\b", 0}};
    for (const auto &p : pictures)
        EXPECT_EQ(p.picture, LaunchIsPicture(p.path)) << std::wstring(p.path).c_str();

    EXPECT_STREQ(L"calc.exe", LaunchFileName(L"\\Windows\\calc.exe"));
    EXPECT_STREQ(L"calc.exe", LaunchFileName(L"calc.exe"));
    EXPECT_EQ(1, LaunchSameText(L"\\WINDOWS\\Reset.EXE", L"\\Windows\\reset.exe"));
    // The whole text has to match, so one trailing character makes a difference where case does
    // not.
    EXPECT_EQ(0, LaunchSameText(L"\\Windows\\reset.exe2", L"\\Windows\\reset.exe"));
}

TEST(LaunchText, ControlPanelTables) {
    TextFixture f(1, 1);
    // An argument of "o" and digits is an entry of cplmain.cpl: o10 gives number 10 and ",10,0".
    // Any other argument is a file name under \Windows, which still gets its parameters when its
    // number is -1.
    struct {
        const wchar_t *argument;
        int number;
        const wchar_t *params;
    } entries[] = {
        {L"o5", 5, L"\\Windows\\cplmain.cpl,5,0"},
        {L"o10", 10, L"\\Windows\\cplmain.cpl,10,0"},
        {L"o0", 0, L"\\Windows\\cplmain.cpl,0,0"},
        {L"mobilelink.cpl", 19, L"\\Windows\\mobilelink.cpl"},
        {L"skyrailg.cpl", 21, L"\\Windows\\skyrailg.cpl"},
        {L"Marlin.cpl", 22, L"\\Windows\\Marlin.cpl"},
        {L"wrensi.cpl", 23, L"\\Windows\\wrensi.cpl"},
        {L"themes.cpl", 24, L"\\Windows\\themes.cpl"},
        {L"other.cpl", -1, L"\\Windows\\other.cpl"},
    };
    for (const auto &e : entries) {
        wchar_t params[LAUNCH_PATH_MAX];
        EXPECT_EQ(e.number, CplEntryNumber(e.argument)) << std::wstring(e.argument).c_str();
        CplEntryParams(&f.t, e.argument, params, LAUNCH_PATH_MAX);
        EXPECT_STREQ(e.params, params);
    }
    // Checking both ends catches an entry added before the first or after the last.
    EXPECT_STREQ(L"About", kCplTable3[0].name);
    EXPECT_STREQ(L"Themes", kCplTable3[CPL_TABLE3_COUNT - 1].name);

    // The tested path is the applet's file after the rename, without the page suffix: owner gives
    // passwrd.cpl, not "passwrd.cpl,x,1,0".
    struct {
        const wchar_t *base, *app, *params, *tested;
    } old[] = {
        {L"clock", L"\\Windows\\clock.exe", L"", L"\\Windows\\clock.exe"},
        {L"contrast", L"\\Windows\\contrast.exe", L"", L"\\Windows\\contrast.exe"},
        {L"owner", L"\\Windows\\ctlpnl.exe", L"\\Windows\\owner.cpl", L"\\Windows\\passwrd.cpl"},
        {L"system2", L"\\Windows\\ctlpnl.exe", L"\\Windows\\system2.cpl", L"\\Windows\\system.cpl"},
        {L"marlin", L"\\Windows\\ctlpnl.exe", L"\\Windows\\marlin.cpl", L"\\Windows\\system.cpl"},
        {L"stylus", L"\\Windows\\ctlpnl.exe", L"\\Windows\\stylus.cpl", L"\\Windows\\screen.cpl"},
        {L"dialing", L"\\Windows\\ctlpnl.exe", L"\\Windows\\dialing.cpl", L"\\Windows\\comm.cpl"},
        {L"sip", L"\\Windows\\ctlpnl.exe", L"\\Windows\\sip.cpl", L"\\Windows\\sip.cpl"},
    };
    for (const auto &o : old) {
        wchar_t app[LAUNCH_PATH_MAX], params[LAUNCH_PATH_MAX], tested[LAUNCH_PATH_MAX];
        CplOldEntry(&f.t, o.base, app, params);
        EXPECT_STREQ(o.app, app);
        EXPECT_STREQ(o.params, params);
        // Entries that are programs themselves, such as clock, have empty parameters, so their
        // application path is tested instead.
        CplOldTestedPath(&f.t, params[0] ? params : app, tested, LAUNCH_PATH_MAX);
        EXPECT_STREQ(o.tested, tested);
    }

    // The pairs come from Nls, which f's destructor closes, so f has to live until the last
    // lookup.
    const wchar_t *pairs = Nls.GetNLS(LT_OLD_CPL_TABLE);
    wchar_t name[LAUNCH_NAME_MAX];
    EXPECT_EQ(1, CplLookupName(pairs, L"stylus", name));
    EXPECT_STREQ(L"Stylus / Mouse", name);
    EXPECT_EQ(1, CplLookupName(pairs, L"flctrl", name));
    EXPECT_STREQ(L"Backlight", name);
    EXPECT_EQ(0, CplLookupName(pairs, L"Marlin", name)); // display names are not keys
    EXPECT_EQ(0, CplLookupName(pairs, L"nothing", name));
}
