// The desktop's operations on its button file: adding (the Create menu's Clock), deleting,
// moving (cut and paste into a folder), Undo, the compaction of a 1,000-button file and the
// import of 300 Start-Menu shortcuts. The invariant: the file opens, names its root and holds
// every button that was there before the operation (and its result once it finished), and
// the desktop starts on it again without a repair message.
#include "crashop.h"
#include "wrentest.h"
#include "btnfile.h"
#include "btndisk.h"
#include "btnwalk.h"
#include <commctrl.h>
#include <set>
#include <string.h>
#include <vector>
#include "listtaps.h"

// The settings of a fresh desktop (the root shown), as the shell's tests store them.
void CrashStoreSettings() {
    std::string s(132, '\0');
    auto set = [&](int at, unsigned v) {
        s[at] = (char)(v & 0xFF);
        s[at + 1] = (char)(v >> 8);
    };
    const int words[][2] = {{0, 21},      {2, 2},       {4, 75},      {6, 80},      {8, 4},
                            {10, 1},      {12, 239},    {14, 1},      {16, 239},    {18, 160},
                            {22, 0x82},   {24, 8},      {44, 21140},  {46, 660},    {48, 5},
                            {54, 0xFE00}, {58, 0x0008}, {64, 0x8000}, {66, 0x0080}, {84, 2}};
    for (auto &w : words)
        set(w[0], (unsigned)w[1]);
    wt::RegWriteBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"riRegInfo", REG_BINARY,
                      s.data(), (DWORD)s.size());
}

bool CrashTypeInto(CrashRun *run, HWND dialog, int id, const std::wstring &text) {
    HWND field = GetDlgItem(dialog, id);
    lt::TapWindow(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    lt::TypeText(text);
    if (lt::WaitText(field, text, 15000))
        return true;
    CrashFail(run, "a field of a dialog did not take the text typed");
    return false;
}

namespace {

const wchar_t kMarlin[] = L"C:\\Program Files\\Marlin\\Marlin.exe";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const wchar_t kStartMenu[] = L"C:\\Windows\\Start Menu\\Imported\\";
const int kList = 2114;
const UINT kDelete = 1138, kCompact = 1144, kMakeClock = 1151, kUndo = 1156, kCut = 1157,
           kPaste = 1158, kImport = 1730;
const int kEverything = 1732, kPreserve = 1734, kOk = 1606;
const int kBigButtons = 1000;

// The shortcuts of the import: 300, or WREN_CRASH_SHORTCUTS of them (the short form's
// import under the debugger takes about half a second a shortcut).
int Shortcuts() {
    wchar_t text[16];
    if (GetEnvironmentVariableW(L"WREN_CRASH_SHORTCUTS", text, 16) && _wtoi(text) > 0)
        return _wtoi(text);
    return 300;
}

// Which layout the operation starts from.
enum Layout { LAYOUT_SMALL, LAYOUT_BIG };

std::wstring Numbered(const wchar_t *prefix, int n) {
    wchar_t name[32];
    wsprintfW(name, L"%ls%04d", prefix, n);
    return name;
}

void Describe(ButtonDescriptor *d, const std::wstring &name, bool folder) {
    memset(d, 0, sizeof *d);
    lstrcpyW(d->path, folder ? L"<Folder>" : L"\\Windows\\notepad.exe");
    lstrcpynW(d->name, name.c_str(), BTN_NAME_CHARS + 1);
    d->kind = BTN_KIND_PROGRAM;
}

uint32_t Add(ButtonFile *bf, uint32_t folder, const std::wstring &name, bool isFolder) {
    static ButtonDescriptor d;
    Describe(&d, name, isFolder);
    uint32_t made = 0;
    BtnMakeRecord(bf, &d, folder, &made);
    return made;
}

// A button as the tree holds it: its strings, its place and whether its image is blue.
struct TreeItem {
    std::wstring strings[4];
    uint32_t self = 0, folder = 0;
    bool blue = false;
};

// The names of every record of the tree (a walk that never follows a link twice), the items
// of the root in their order, and the first fault of its links: an item whose parent field
// names another folder, or one that two chains share.
struct Tree {
    std::set<std::wstring> names;
    std::set<std::wstring> inBin; // names inside the Recycle Bin
    std::vector<TreeItem> items;  // every named item, in walk order
    std::vector<std::wstring> rootOrder;
    std::set<uint32_t> seen;
    std::string fault;
    bool rootOk = false;
};

// The middle pixel of a colour record's 8-bit image, through its palette.
bool BlueImage(const ButtonRecord &rec) {
    if (rec.node.length < BTN_STRINGS_COLOUR)
        return false;
    const uint8_t *b = rec.bytes;
    uint8_t index = b[BTN_COLOUR_IMAGE_AT + 40 + 1024 + 16 * 32 + 16];
    const uint8_t *rgb = b + BTN_COLOUR_IMAGE_AT + 40 + 4 * index;
    return rgb[0] > 200 && rgb[2] < 60;
}

void Collect(ButtonFile *bf, const ButtonNode &folder, bool bin, Tree *t, int depth) {
    BtnWalk w;
    if (depth > 16 || !BtnWalkFirst(&w, bf, &folder))
        return;
    do {
        static ButtonRecord rec;
        rec.node = w.node;
        if (t->fault.empty() && w.node.parent != folder.self)
            t->fault = "an item at " + std::to_string(w.node.self) +
                       " names another folder than its own as its parent";
        if (!t->seen.insert(w.node.self).second) {
            if (t->fault.empty())
                t->fault = "the item at " + std::to_string(w.node.self) + " is in two chains";
            continue;
        }
        if (!BtnReadRecord(bf, &rec))
            continue;
        const wchar_t *s[4];
        BtnStringTable(&rec, bf->colour, s);
        bool isBin = BtnIsFolder(&w.node) && s[3][0] == BTN_MARKER_RECYCLE;
        if (depth == 0)
            t->rootOrder.push_back(s[3]);
        if (s[3][0] > 2) {
            t->names.insert(s[3]);
            if (bin)
                t->inBin.insert(s[3]);
            TreeItem item;
            for (int i = 0; i < 4; i++)
                item.strings[i] = s[i];
            item.self = w.node.self;
            item.folder = folder.self;
            item.blue = !BtnIsFolder(&w.node) && BlueImage(rec);
            t->items.push_back(item);
        }
        if (BtnIsFolder(&w.node) && w.node.link > BTN_MAX_KIND) {
            ButtonNode sub = w.node;
            Collect(bf, sub, bin || isBin, t, depth + 1);
        }
    } while (BtnWalkNext(&w));
}

// Reads a copy of the file (so that nothing of it is changed) with the shell's own code.
bool ReadTree(Tree *t, std::string *why) {
    std::string bytes;
    if (!wt::ReadFileBytes(wt::SuitePath(L"Marlin.btn"), &bytes)) {
        *why = "the button file is gone";
        return false;
    }
    if (bytes.size() < BTN_HEADER_SIZE + BTN_NODE_SIZE || wt::Dword(bytes, 0) != BTN_ROOT_OFFSET) {
        *why =
            "the button file does not name its root (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    static ButtonFile bf;
    static BtnMemIo io;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    io.bytes = bytes;
    bf.io = &io;
    ButtonNode root;
    if (!BtnReadRoot(&bf, &root) || root.self != BTN_ROOT_OFFSET || root.parent != 0) {
        *why = "the root record is damaged";
        return false;
    }
    t->rootOk = true;
    Collect(&bf, root, false, t, 0);
    bf.io = NULL;
    return true;
}

// What each operation starts from and must keep.
struct DeskCase {
    Layout layout;
    std::set<std::wstring> before; // names there before the operation
};
DeskCase gCase;

int Lay(Layout layout) {
    gCase.layout = layout;
    gCase.before.clear();
    for (const wchar_t *f : {L"Marlin.btn", L"Marlin.btb", L"Marlin.Btc", L"Marlin.btj"})
        DeleteFileW(wt::SuitePath(f).c_str());
    CrashStoreSettings();
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_ALL_ACCESS, &key) == 0) {
        RegDeleteValueW(key, L"spShortPos");
        RegDeleteValueW(key, L"ftLastImport");
        RegCloseKey(key);
    }
    static ButtonFile bf;
    static BtnMemIo io;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    io.bytes.clear();
    bf.io = &io;
    if (!BtnCreateNew(&bf))
        return 0;
    for (const wchar_t *n : {L"Alpha", L"Beta", L"Gamma"})
        Add(&bf, BTN_ROOT_OFFSET, n, false);
    uint32_t work = Add(&bf, BTN_ROOT_OFFSET, L"Work", true);
    Add(&bf, work, L"Notes", false);
    Add(&bf, work, L"Sums", false);
    if (layout == LAYOUT_BIG) {
        uint32_t big = Add(&bf, BTN_ROOT_OFFSET, L"Big", true);
        for (int i = 1; i <= kBigButtons; i++)
            Add(&bf, big, Numbered(L"B", i), false);
    }
    BtnWriteReserved(&bf);
    bf.io = NULL;
    if (!wt::WriteFileBytes(wt::SuitePath(L"Marlin.btn"), io.bytes))
        return 0;
    Tree t;
    std::string why;
    if (!ReadTree(&t, &why))
        return 0;
    gCase.before = t.names;
    return CrashNote(gCase.before);
}

int LaySmall() {
    return Lay(LAYOUT_SMALL);
}
int LayBig() {
    return Lay(LAYOUT_BIG);
}

int LayStartMenu() {
    if (!Lay(LAYOUT_SMALL))
        return 0;
    CreateDirectoryW(kStartMenu, NULL);
    for (int i = 1, n = Shortcuts(); i <= n; i++) {
        std::string text = "22#\"\\Windows\\notepad.exe\"";
        if (!wt::WriteFileBytes(kStartMenu + Numbered(L"S", i) + L".lnk", text))
            return 0;
    }
    return 1;
}

// The desktop of a driven run: its window and list, found once it is filled.
struct Desk {
    HWND main = NULL, list = NULL;
    bool Attach(CrashRun *run) {
        main = CrashWaitWindow(run, L"Mrl", L"Marlin");
        if (!main)
            return false;
        bool filled = wt::WaitUntil(
            [&] {
                list = GetDlgItem(main, kList);
                return list && IsWindowVisible(list) &&
                       SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0;
            },
            15000);
        if (!filled)
            CrashFail(run, "the desktop list was not filled");
        return filled;
    }
    int Find(const std::wstring &label) const {
        int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            if (wt::ListViewItemText(list, i) == label)
                return i;
        return -1;
    }
    // Waits until the desktop has handled everything posted to it before.
    bool Settle() const {
        static unsigned marker = 0;
        WPARAM mark = (WPARAM)(++marker & 0x7FFF) << 16;
        PostMessageW(list, LVM_SETCALLBACKMASK, mark, 0);
        return wt::WaitUntil(
            [&] {
                DWORD_PTR got = 0;
                return SendMessageTimeoutW(list, LVM_GETCALLBACKMASK, 0, 0, SMTO_NORMAL, 1000,
                                           &got) &&
                       got == mark;
            },
            60000);
    }
    void Command(UINT id) const {
        PostMessageW(main, WM_COMMAND, id, 0);
        Settle();
    }
    bool Tap(CrashRun *run, const std::wstring &label) const {
        int i = Find(label);
        if (i < 0) {
            CrashFail(run, "an item to tap is not on the desktop");
            return false;
        }
        POINT p = {-1, -1};
        wt::RemoteBuffer buf(list, sizeof p);
        if (SendMessageW(list, LVM_GETITEMPOSITION, i, (LPARAM)buf.address))
            buf.Read(&p, sizeof p);
        wt::PostTap(list, p.x + 16, p.y + 16);
        return Settle();
    }
};

void DriveAdd(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    CrashArm(run);
    d.Command(kMakeClock);
    CrashClose(run, d.main);
}

void DriveDelete(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    CrashArm(run);
    d.Command(kDelete);
    d.Tap(run, L"Alpha");
    CrashClose(run, d.main);
}

void DriveUndo(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    d.Command(kDelete);
    d.Tap(run, L"Alpha");
    d.Tap(run, L"Recycle");
    CrashArm(run);
    d.Command(kUndo);
    CrashClose(run, d.main);
}

void DriveMove(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    CrashArm(run);
    d.Command(kCut);
    d.Tap(run, L"Alpha");
    d.Tap(run, L"Work");
    d.Command(kPaste);
    CrashClose(run, d.main);
}

void DriveCompact(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    // Two buttons in the Recycle Bin, which the compaction empties.
    d.Command(kDelete);
    d.Tap(run, L"Beta");
    d.Command(kDelete);
    d.Tap(run, L"Gamma");
    CrashArm(run);
    d.Command(kCompact);
    CrashClose(run, d.main);
}

bool TapControl(HWND dialog, int id) {
    RECT r;
    HWND c = GetDlgItem(dialog, id);
    if (!c || !GetWindowRect(c, &r))
        return false;
    return wt::RealTapOn(c, r.left + 6, (r.top + r.bottom) / 2);
}

void DriveImport(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    PostMessageW(d.main, WM_COMMAND, kImport, 0);
    HWND dialog = CrashWaitWindow(run, L"#32770", L"Import from Start Menu");
    if (!dialog)
        return;
    wt::WaitUntil([&] { return IsWindowVisible(dialog) != 0; }, 5000);
    TapControl(dialog, kEverything);
    wt::WaitUntil([&] { return IsDlgButtonChecked(dialog, kEverything) == BST_CHECKED; }, 5000);
    if (IsDlgButtonChecked(dialog, kPreserve) == BST_CHECKED) {
        TapControl(dialog, kPreserve);
        wt::WaitUntil([&] { return IsDlgButtonChecked(dialog, kPreserve) != BST_CHECKED; }, 5000);
    }
    CrashArm(run);
    RECT r;
    GetWindowRect(GetDlgItem(dialog, kOk), &r);
    if (!wt::RealTapOn(GetDlgItem(dialog, kOk), (r.left + r.right) / 2, (r.top + r.bottom) / 2))
        CrashFail(run, "the import dialog's OK could not be tapped");
    wt::WaitWindowGone(dialog, 60000);
    d.Settle();
    CrashClose(run, d.main);
}

// The desktop starts on the file without a message, and closes again.
bool DesktopStarts(std::string *why) {
    wt::Program p;
    if (!wt::Start(kMarlin, L"", &p)) {
        *why = "the desktop cannot be started";
        return false;
    }
    HWND main = wt::WaitForWindow(L"Mrl", L"Marlin", 15000);
    HWND list = NULL;
    std::wstring caption, text;
    bool filled = main && wt::WaitUntil(
                              [&] {
                                  if (CrashMessageBox(&caption, &text))
                                      return true;
                                  list = GetDlgItem(main, kList);
                                  return list && IsWindowVisible(list) &&
                                         SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0;
                              },
                              15000);
    // A message shown while the list fills comes a moment later.
    wt::Pump(300);
    HWND box = CrashMessageBox(&caption, &text);
    bool ok = true;
    if (box) {
        *why = "the desktop said \"" + CrashNarrow(caption) + ": " + CrashNarrow(text) + "\"";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ok = false;
    } else if (!filled) {
        *why = "the desktop did not fill its list";
        ok = false;
    }
    if (main)
        PostMessageW(main, WM_CLOSE, 0, 0);
    if (p.Wait(15000) == STILL_ACTIVE)
        p.Kill();
    return ok;
}

std::string Missing(const std::set<std::wstring> &want, const Tree &t, const char *what) {
    std::string out;
    int n = 0;
    for (const std::wstring &name : want)
        if (!t.names.count(name) && n++ < 5)
            out += " " + CrashNarrow(name);
    if (n)
        out = std::to_string(n) + " " + what + " missing:" + out;
    return out;
}

// Every button of before, those the compaction empties from the Recycle Bin excepted.
int CheckDesk(int finished, const std::set<std::wstring> &added, bool binEmptied,
              const std::set<std::wstring> &removed, std::string *why) {
    // The settings and stub records the desktop writes are whole (each one value write).
    std::string record;
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record) ||
        record.size() != 132) {
        *why = "the settings record is not whole (" + std::to_string(record.size()) + " bytes)";
        return 0;
    }
    if (wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", &record) &&
        record.size() != 104) {
        *why = "the stub record is not whole (" + std::to_string(record.size()) + " bytes)";
        return 0;
    }
    // The desktop first: opening the file completes a change it was ended in the middle of.
    if (!DesktopStarts(why))
        return 0;
    Tree t;
    if (!ReadTree(&t, why))
        return 0;
    if (!t.fault.empty()) {
        *why = t.fault;
        return 0;
    }
    std::set<std::wstring> want;
    for (const std::wstring &n : gCase.before)
        if (!(binEmptied && removed.count(n)))
            want.insert(n);
    std::string missing = Missing(want, t, "buttons");
    if (finished && missing.empty())
        missing = Missing(added, t, "new buttons");
    if (finished && binEmptied)
        for (const std::wstring &n : removed)
            if (t.names.count(n))
                missing = "the emptied Recycle Bin still holds " + CrashNarrow(n);
    if (!missing.empty()) {
        *why = missing;
        return 0;
    }
    return 1;
}

int CheckKept(int finished, std::string *why) {
    return CheckDesk(finished, {}, false, {}, why);
}

int CheckCompact(int finished, std::string *why) {
    return CheckDesk(finished, {}, true, {L"Beta", L"Gamma"}, why);
}

int CheckImport(int finished, std::string *why) {
    std::set<std::wstring> added;
    for (int i = 1, n = Shortcuts(); i <= n; i++)
        added.insert(Numbered(L"S", i));
    return CheckDesk(finished, added, false, {}, why);
}

// The names before the operation, as the setup noted them (the check runs in a program of
// its own, after the setup's program ended).
void Recall() {
    gCase.before = CrashRecall();
}

int CheckSmall(int finished, std::string *why) {
    Recall();
    return CheckKept(finished, why);
}
int CheckBig(int finished, std::string *why) {
    Recall();
    return CheckCompact(finished, why);
}
int CheckImported(int finished, std::string *why) {
    Recall();
    return CheckImport(finished, why);
}

// Editing: Button Properties gives Alpha another program (regedit, by Browse), typed
// parameters, the picture of an icon file and a typed name, then gives the folder Work a new
// name. Each edit is the whole old item or the whole new one in its place.
const wchar_t kPropsTitle[] = L"Button Properties";
const int kProperties = 1139, kAppBrowse = 1036, kIcon = 2074, kDoc = 2094, kName = 2095;
const wchar_t kEditedName[] = L"edited", kEditedParams[] = L"zz", kEditedFolder[] = L"office";
const wchar_t kEditedProgram[] = L"\\windows\\regedit.exe";

// An icon file of one opaque blue 32-pixel square, 32 bits a pixel.
std::string BlueIcon() {
    std::string image, ico;
    auto put = [](std::string *to, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++)
            *to += (char)((v >> (8 * i)) & 0xFF);
    };
    put(&image, 40, 4), put(&image, 32, 4), put(&image, 64, 4);
    put(&image, 1, 2), put(&image, 32, 2), put(&image, 0, 4);
    put(&image, 32 * 32 * 4 + 128, 4);
    image += std::string(16, '\0');
    for (int i = 0; i < 32 * 32; i++)
        image += std::string("\xFF\x00\x00\xFF", 4);
    image += std::string(128, '\0');
    put(&ico, 0, 2), put(&ico, 1, 2), put(&ico, 1, 2);
    put(&ico, 32, 1), put(&ico, 32, 1), put(&ico, 0, 2), put(&ico, 1, 2), put(&ico, 32, 2);
    put(&ico, (uint32_t)image.size(), 4), put(&ico, 22, 4);
    return ico + image;
}

int LayEdit() {
    if (!Lay(LAYOUT_SMALL) || !wt::WriteFileBytes(L"C:\\windows\\blue.ico", BlueIcon()))
        return 0;
    return wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szBrowsePath", L"\\windows\\");
}

// Picks a file in the Browse dialog of that title by double-tapping its row.
bool PickInBrowse(CrashRun *run, const wchar_t *title, const std::wstring &file) {
    HWND browse = CrashWaitWindow(run, L"#32770", title);
    if (!browse)
        return false;
    HWND list = GetDlgItem(browse, 2228);
    if (!wt::WaitUntil([&] { return lt::RowOf(list, file) >= 0; }, 15000) ||
        !lt::DoubleTapRow(list, lt::RowOf(list, file)) || !wt::WaitWindowGone(browse, 15000)) {
        CrashFail(run, "a file could not be picked in the Browse dialog");
        return false;
    }
    return true;
}

// Opens Button Properties for an item (tap mode Properties, then a tap on it).
HWND OpenProperties(CrashRun *run, const Desk &d, const std::wstring &label) {
    d.Command(kProperties);
    if (!d.Tap(run, label))
        return NULL;
    HWND dialog = CrashWaitWindow(run, L"#32770", kPropsTitle);
    if (dialog)
        wt::WaitUntil([&] { return IsWindowVisible(dialog) != 0; }, 5000);
    return dialog;
}

bool TapOk(CrashRun *run, HWND dialog) {
    if (lt::TapWindow(GetDlgItem(dialog, kOk)) && wt::WaitWindowGone(dialog, 60000))
        return true;
    CrashFail(run, "Button Properties did not take its OK");
    return false;
}

void DriveEdit(CrashRun *run) {
    Desk d;
    if (!d.Attach(run))
        return;
    HWND dialog = OpenProperties(run, d, L"Alpha");
    if (!dialog)
        return;
    lt::TapWindow(GetDlgItem(dialog, kAppBrowse));
    if (!PickInBrowse(run, L"Browse for Applications", L"regedit.exe"))
        return;
    lt::TapWindow(GetDlgItem(dialog, kIcon));
    if (!PickInBrowse(run, L"Browse for ICO Files", L"blue.ico") ||
        !CrashTypeInto(run, dialog, kDoc, kEditedParams) ||
        !CrashTypeInto(run, dialog, kName, kEditedName))
        return;
    CrashArm(run);
    if (!TapOk(run, dialog))
        return;
    d.Settle();
    dialog = OpenProperties(run, d, L"Work");
    if (!dialog || !CrashTypeInto(run, dialog, kName, kEditedFolder) || !TapOk(run, dialog))
        return;
    d.Settle();
    CrashClose(run, d.main);
}

const TreeItem *FindItem(const Tree &t, const std::wstring &name) {
    for (const TreeItem &i : t.items)
        if (i.strings[3] == name)
            return &i;
    return NULL;
}

// One edit: the old item in its folder, or the new one with every edited value and the old
// one in the Recycle Bin. 1 for new, 0 for old, -1 (and why) for anything else.
int EditState(const Tree &t, const std::wstring &was, const std::wstring &now, bool program,
              std::string *why) {
    const TreeItem *old = FindItem(t, was), *edited = FindItem(t, now);
    if (!edited) {
        if (old && !t.inBin.count(was))
            return 0;
        *why = CrashNarrow(was) + " is gone and " + CrashNarrow(now) + " is not there";
        return -1;
    }
    if (!old || !t.inBin.count(was) || t.inBin.count(now)) {
        *why = CrashNarrow(now) + " is there but " + CrashNarrow(was) + " is not in the Bin";
        return -1;
    }
    if (program && (lstrcmpiW(edited->strings[0].c_str(), kEditedProgram) != 0 ||
                    edited->strings[2] != kEditedParams || !edited->blue)) {
        *why = CrashNarrow(now) + " lacks an edited value (program \"" +
               CrashNarrow(edited->strings[0]) + "\", parameters \"" +
               CrashNarrow(edited->strings[2]) + "\", blue " + (edited->blue ? "yes" : "no") + ")";
        return -1;
    }
    if (!program) {
        for (const wchar_t *inside : {L"Notes", L"Sums"}) {
            const TreeItem *i = FindItem(t, inside);
            if (!i || i->folder != edited->self) {
                *why = CrashNarrow(inside) + " is not in " + CrashNarrow(now);
                return -1;
            }
        }
    }
    return 1;
}

int CheckEdit(int finished, std::string *why) {
    Recall();
    if (!CheckKept(finished, why))
        return 0;
    Tree t;
    if (!ReadTree(&t, why))
        return 0;
    int button = EditState(t, L"Alpha", kEditedName, true, why);
    int folder = button < 0 ? -1 : EditState(t, L"Work", kEditedFolder, false, why);
    if (button < 0 || folder < 0)
        return 0;
    if (finished && !(button && folder)) {
        *why = "the finished edits are not both in the file";
        return 0;
    }
    if (folder && !button) {
        *why = "the folder was edited before the button";
        return 0;
    }
    // Each edited item stands where the old one stood.
    std::vector<std::wstring> want;
    for (const wchar_t *n :
         {L"Tasks", L"Explorer", L"", L"", L"Clock", L"Alpha", L"Beta", L"Gamma", L"Work"})
        want.push_back(n);
    if (button)
        want[5] = kEditedName;
    if (folder)
        want[8] = kEditedFolder;
    std::vector<std::wstring> got = t.rootOrder;
    for (std::wstring &n : got)
        if (!n.empty() && n[0] <= 2)
            n.clear();
    if (got != want) {
        std::string order;
        for (const std::wstring &n : got)
            order += " " + (n.empty() ? std::string("(special)") : CrashNarrow(n));
        *why = "the desktop's order is not the old or the new one:" + order;
        return 0;
    }
    return 1;
}

} // namespace

const CrashOp kCrashDeskOps[] = {
    {"desk-add", kMarlin, L"", LaySmall, DriveAdd, CheckSmall},
    {"desk-delete", kMarlin, L"", LaySmall, DriveDelete, CheckSmall},
    {"desk-move", kMarlin, L"", LaySmall, DriveMove, CheckSmall},
    {"desk-undo", kMarlin, L"", LaySmall, DriveUndo, CheckSmall},
    {"desk-compact", kMarlin, L"", LayBig, DriveCompact, CheckBig},
    {"desk-import", kMarlin, L"", LayStartMenu, DriveImport, CheckImported},
    {"desk-edit", kMarlin, L"", LayEdit, DriveEdit, CheckEdit},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};
