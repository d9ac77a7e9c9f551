// The themes applet applying a package with every element chosen. The invariant: each file
// the package puts in place holds its old bytes or its whole new ones (its new ones when the
// apply finished), and the settings record stays whole; the applet started again comes up,
// lists the package and shows no message.
#include "crashop.h"
#include "crashrestart.h"
#include "wrentest.h"
#include "themerecord.h"
#include "records.h"
#include <commctrl.h>
#include <string.h>

namespace {

// Lays down old files, a settings record and a package, has the themes applet apply the package,
// and then judges what is left on the disk and in the registry. PathOf, NewBytes and OldBytes
// rebuild paths and contents from an index into kPlaces, so Lay and Check agree without passing
// anything between them. Drive works the applet's sheet from outside and arms the run only when
// the choice is made, just before OK. Check compares the files first, then the record's length,
// and starts the applet again last. The table at the end joins the three steps into one operation.
const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const uint16_t kEveryElement = 0xFF00;

// The size is a floor and not an exact length: NewBytes stops at the first whole line that reaches
// it.
struct Place {
    const wchar_t *member;
    const wchar_t *path; // below C: ("~" for the suite's folder)
    size_t size;
};

// A row's index is part of the contents written for it, old and new, so a file that received
// another row's bytes fails in Check.
const Place kPlaces[] = {
    {L"Close.wav", L"windows\\Close.wav", 90000},
    {L"Exclam.wav", L"windows\\Exclam.wav", 20000},
    {L"WinWall.bmp", L"windows\\WinWall.bmp", 150000},
    {L"SysFont.ttf", L"windows\\Fonts\\SysFont.ttf", 30000},
    {L"Clock.ico", L"~Icons\\Clock.ico", 4096},
    {L"VeySkinMW.bmp", L"~Skins\\VeySkinMW.bmp", 50000},
};
const int kPlaceCount = sizeof(kPlaces) / sizeof(kPlaces[0]);

// The mark is dropped and the rest joined to the suite's folder: "~Icons\\Clock.ico" gives
// "C:\\Program Files\\Marlin\\Icons\\Clock.ico".
std::wstring PathOf(const Place &p) {
    if (p.path[0] == L'~')
        return wt::SuitePath(p.path + 1);
    return std::wstring(L"C:\\") + p.path;
}

// Whole lines are added until the size is reached. For Close.wav the line is 31 bytes, so 2904 of
// them make 90024 bytes, a little over the 90000 asked for.
std::string NewBytes(int i) {
    std::string line = "member " + std::to_string(i) + " of the package, whole\n";
    std::string bytes;
    while (bytes.size() < kPlaces[i].size)
        bytes += line;
    return bytes;
}

std::string OldBytes(int i) {
    return "the old file " + std::to_string(i) + " before the theme\n";
}

// A stored (uncompressed) zip archive of the members, written by hand.
uint32_t Crc32(const std::string &b) {
    // The CRC-32 that zip uses: all ones at the start, low bit first, inverted at the end, so
    // empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    // Taken as unsigned, because a byte of 0x80 or more would otherwise sign-extend and disturb
    // the upper bits of c.
    for (unsigned char ch : b) {
        c ^= ch;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

void Put16(std::string *b, unsigned v) {
    b->push_back((char)(v & 0xFF));
    b->push_back((char)(v >> 8 & 0xFF));
}
// Low half first, as zip's fields are little-endian: 0x04034b50 comes out as the bytes 50 4B 03
// 04.
void Put32(std::string *b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Two strings grow side by side: zip takes the local headers with their data, central the
// directory entries that point back at them. The directory and the end record can only follow when
// the last offset is known.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>> &members) {
    std::string zip, central;
    for (const auto &m : members) {
        // The offset is taken before the header is added, since the directory must point at the
        // header's first byte. The next member starts 30 bytes plus the name and the data further
        // on.
        uint32_t crc = Crc32(m.second), at = (uint32_t)zip.size();
        Put32(&zip, 0x04034b50);
        for (unsigned v : {10u, 0u, 0u, 0u, 0x21u})
            Put16(&zip, v); // version, flags, stored, time, date
        Put32(&zip, crc);
        // The packed and the unpacked size are the same number, because a stored member is not
        // compressed.
        Put32(&zip, (uint32_t)m.second.size());
        Put32(&zip, (uint32_t)m.second.size());
        Put16(&zip, (unsigned)m.first.size());
        Put16(&zip, 0);
        zip += m.first + m.second;
        Put32(&central, 0x02014b50);
        // One value more than in the local header: the version that made the entry comes before
        // the version needed to read it.
        for (unsigned v : {20u, 10u, 0u, 0u, 0u, 0x21u})
            Put16(&central, v);
        Put32(&central, crc);
        Put32(&central, (uint32_t)m.second.size());
        Put32(&central, (uint32_t)m.second.size());
        Put16(&central, (unsigned)m.first.size());
        for (int k = 0; k < 4; k++)
            Put16(&central, 0); // extra, comment, disk, internal attributes
        Put32(&central, 0);
        Put32(&central, at);
        central += m.first;
    }
    uint32_t at = (uint32_t)zip.size();
    zip += central;
    Put32(&zip, 0x06054b50);
    Put16(&zip, 0);
    Put16(&zip, 0);
    Put16(&zip, (unsigned)members.size());
    Put16(&zip, (unsigned)members.size());
    Put32(&zip, (uint32_t)central.size());
    Put32(&zip, at);
    Put16(&zip, 0);
    return zip;
}

// The look is cleared first, so whatever is not set here goes into the record as zero. The two
// paths name files that kPlaces also puts in place.
std::string Record() {
    ThemeLook look;
    memset(&look, 0, sizeof(look));
    lstrcpyW((wchar_t *)look.shortSound, L"\\Windows\\Close.wav");
    lstrcpyW((wchar_t *)look.platformWall, L"\\Windows\\WinWall.bmp");
    look.colors[1] = 0x336699;
    uint8_t bytes[THEME_READ_MAX];
    uint32_t n = ThemeWriteRecord(&look, bytes, sizeof(bytes));
    return std::string((const char *)bytes, n);
}

// The folders come before the files, since WriteFileBytes makes no folder. Results of
// CreateDirectoryW are not looked at, because a folder that is there already serves as well.
int Lay() {
    for (const wchar_t *f : {L"Themes", L"Icons", L"Skins"})
        CreateDirectoryW(wt::SuitePath(f).c_str(), NULL);
    CreateDirectoryW(L"C:\\windows\\Fonts", NULL);
    std::vector<std::pair<std::string, std::string>> members = {{"Marlin.thm", Record()}};
    for (int i = 0; i < kPlaceCount; i++) {
        if (!wt::WriteFileBytes(PathOf(kPlaces[i]), OldBytes(i)))
            return 0;
        members.push_back({CrashNarrow(kPlaces[i].member), NewBytes(i)});
    }
    ShellSettings s = {};
    s.viewerFlags = kEveryElement;
    s.colors[0] = 0x0000C0;
    return wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s,
                             sizeof(s)) &&
           wt::WriteFileBytes(wt::SuitePath(L"Themes\\Full.zip"), StoredZip(members));
}

HWND WaitVisible(DWORD pid, const wchar_t *title) {
    return CrashWaitShown(pid, L"#32770", title);
}

void Drive(CrashRun *run) {
    DWORD pid = run->stop->pi.dwProcessId;
    HWND sheet = WaitVisible(pid, L"Themes Properties");
    if (!sheet)
        return CrashFail(run, "the applet's sheet did not come");
    HWND page = (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND themes = GetDlgItem(page, 2234);
    int full = -1;
    // The list may fill after the sheet shows, so the question is repeated. CB_ERR is -1 and fails
    // the test, while index 0 counts as found.
    if (!wt::WaitUntil([&] {
            return (full = (int)SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                             (LPARAM)L"Full")) >= 0;
        }))
        return CrashFail(run, "the package is not listed");
    SendMessageW(themes, CB_SETCURSEL, full, 0);
    // CB_SETCURSEL sends no notification of its own, so the page is told by hand that the choice
    // changed.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_SELCHANGE), (LPARAM)themes);
    CrashArm(run);
    // Posted and not sent: a send could hold this thread until the apply is over, and it has to
    // wait for the note meanwhile.
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND fyi = WaitVisible(pid, L"FYI");
    if (!fyi)
        return CrashFail(run, "the applet did not note the restart");
    InterlockedExchange(&run->driven, 1);
    PostMessageW(fyi, WM_COMMAND, IDOK, 0); // the host ends after the note
}

// The applet started again reads the settings record (without it the sheet never comes) and
// lists the package on its Themes page.
int AppletStarts(std::string *why) {
    CrashRestart r;
    r.exe = kHost;
    r.args = L"themes.cpl";
    r.what = "the themes applet";
    // A sheet that exists but is not shown yet gives NULL, so it does not count as having come up.
    r.window = [](DWORD pid) {
        HWND w = wt::FindProcessWindow(pid, L"#32770", L"Themes Properties");
        return w && IsWindowVisible(w) ? w : NULL;
    };
    r.read = [](HWND sheet) {
        HWND page = (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        return page && SendMessageW(GetDlgItem(page, 2234), CB_FINDSTRINGEXACT, (WPARAM)-1,
                                    (LPARAM)L"Full") >= 0;
    };
    r.close = [](HWND sheet) { PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0); };
    return CrashRestartsClean(r, why);
}

// With finished set only the new bytes pass; otherwise the old ones pass too. A file cut short or
// mixed from both equals neither and fails.
int Check(int finished, std::string *why) {
    for (int i = 0; i < kPlaceCount; i++) {
        std::string bytes;
        std::wstring path = PathOf(kPlaces[i]);
        if (!wt::ReadFileBytes(path, &bytes)) {
            *why = CrashNarrow(path) + " is gone";
            return 0;
        }
        if (bytes == NewBytes(i) || (!finished && bytes == OldBytes(i)))
            continue;
        *why = CrashNarrow(path) + " holds neither its old nor its whole new bytes (" +
               std::to_string(bytes.size()) + " bytes)";
        return 0;
    }
    std::string record;
    // Only the length is compared here, so a record with old settings and one with new settings
    // both pass.
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record) ||
        record.size() != sizeof(ShellSettings)) {
        *why = "the settings record is not whole";
        return 0;
    }
    return AppletStarts(why);
}

} // namespace

const CrashOp kCrashThemesOps[] = {
    {"themes-apply", kHost, L"themes.cpl", Lay, Drive, Check},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};
