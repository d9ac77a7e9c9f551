// The Button Properties dialog for New in the real desktop: driven through its combo, its
// Browse buttons and the Browse dialog with taps; the records read back from the button file
// after the desktop closed.
#include "desk_fixture.h"
#include "btndisk.h"
#include "btnwalk.h"
#include "listtaps.h"
#include <vector>

using desk::Desktop;

namespace {

const wchar_t kTitle[] = L"Button Properties";
// Ids of the dialog's controls. The dialog is accepted with kOk, which is not the standard IDOK,
// so TapOk has to tap this control.
const int kShortcuts = 2081, kApp = 2093, kAppBrowse = 1036, kIcon = 2074, kDoc = 2094,
          kDocBrowse = 1037, kName = 2095, kOk = 1606;

// Meant for failure messages. Each wide character is cut to one char, so plain ASCII names come
// through unchanged and others do not.
std::string Narrow(const std::wstring &w) {
    return std::string(w.begin(), w.end());
}

// Opens the dialog through the desktop's command 1140. The window can be found before it is shown,
// so up to 100 rounds of 20 ms wait for it to become visible, because the tests tap its controls
// on the screen. Returns NULL if no dialog came.
HWND OpenNew(const Desktop &d) {
    d.Command(1140);
    HWND dialog = wt::WaitForWindow(L"#32770", kTitle);
    for (int i = 0; dialog && i < 100 && !IsWindowVisible(dialog); i++)
        wt::Pump(20);
    if (dialog)
        SetForegroundWindow(dialog);
    return dialog;
}

// The check does not stop the test: if the dialog stays open, a failure is recorded and the caller
// goes on.
void TapOk(HWND dialog) {
    lt::TapWindow(GetDlgItem(dialog, kOk));
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

// Picks a file of the folder the Browse dialog opens in by double-tapping its row.
void PickInBrowse(const wchar_t *title, const std::wstring &file) {
    // A failed ASSERT leaves this helper but not the test that called it. Callers therefore check
    // afterwards that the picked file reached the dialog.
    HWND browse = wt::WaitForWindow(L"#32770", title);
    ASSERT_TRUE(browse != NULL) << Narrow(title);
    HWND list = GetDlgItem(browse, 2228);
    // RowOf gives a negative number while the file is not in the list. The list gets up to 150
    // rounds of 20 ms, about 3 seconds, to show it.
    int row = -1;
    for (int i = 0; i < 150 && (row = lt::RowOf(list, file)) < 0; i++)
        wt::Pump(20);
    ASSERT_GE(row, 0) << Narrow(file);
    lt::DoubleTapRow(list, row);
    ASSERT_TRUE(wt::WaitWindowGone(browse));
}

// A copy of one record that stays valid after the button file is closed. The tests find the
// program in strings[0], the document or wallpaper in strings[2] and the name in strings[3]. A
// link up to BTN_MAX_KIND is a kind of item and a larger one marks a folder. The self value is
// what ReadItems takes to list a folder's contents.
struct Item {
    std::wstring strings[4];
    uint32_t link;
    uint32_t self;
};

// Walks the items of one folder in the button file, starting from the folder's own node. The
// result is empty for an empty folder, but also when the file cannot be opened or the node cannot
// be read, so tests check the size or look for a name. The tests call it after the desktop has
// closed.
std::vector<Item> ReadItems(uint32_t folder) {
    static ButtonFile bf;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    std::vector<Item> items;
    if (!BtnOpenFile(&bf, wt::SuiteDir().c_str()))
        return items;
    ButtonNode node;
    BtnWalk w;
    if (BtnReadNode(&bf, folder, &node) && BtnWalkFirst(&w, &bf, &node)) {
        do {
            static ButtonRecord rec;
            rec.node = w.node;
            // In a do-while loop, continue goes to the condition, so BtnWalkNext still moves on
            // and an unreadable record is left out instead of being read forever.
            if (!BtnReadRecord(&bf, &rec))
                continue;
            const wchar_t *s[4];
            BtnStringTable(&rec, bf.colour, s);
            // The strings are copied into the Item here because rec is used again for the next
            // record.
            Item item = {{s[0], s[1], s[2], s[3]}, w.node.link, w.node.self};
            items.push_back(item);
        } while (BtnWalkNext(&w));
    }
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
    return items;
}

// Returns the first item of that name, or nullptr. The pointer leads into the caller's vector,
// which must stay alive and unchanged while the pointer is used.
const Item *Named(const std::vector<Item> &items, const std::wstring &name) {
    for (const Item &i : items)
        if (i.strings[3] == name)
            return &i;
    return nullptr;
}

// A red picture, 64 x 32, 24 bits per pixel.
std::string RedBitmap() {
    std::string bmp = "BM";
    // Bitmap rows are padded to a multiple of 4 bytes. Here a row is 64 * 3 = 192 bytes, which
    // needs no padding; another width might. The file is 54 + 192 * 32 = 6198 bytes, where 54 is
    // the 14-byte file header plus the 40-byte picture header.
    int w = 64, h = 32, row = w * 3, size = 54 + row * h;
    auto put32 = [&](int v) {
        for (int i = 0; i < 4; i++)
            bmp += (char)((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](int v) {
        bmp += (char)(v & 0xFF);
        bmp += (char)((v >> 8) & 0xFF);
    };
    // In order: file size, reserved, offset of the pixels, size of the picture header, width,
    // height, planes and bits per pixel. The order is the file format, so no call may be moved.
    put32(size), put32(0), put32(54), put32(40), put32(w), put32(h), put16(1), put16(24);
    // In order: no compression, size of the pixel data, the two resolutions in pixels per metre
    // (about 72 per inch), and two zero colour counts, as 24-bit pixels need no palette.
    put32(0), put32(row * h), put32(2835), put32(2835), put32(0), put32(0);
    // Pixels are stored blue, green, red, so the last byte makes them red. The length 3 is needed
    // because the text starts with a zero byte, which would otherwise end it at once.
    for (int i = 0; i < w * h; i++)
        bmp += std::string("\x00\x00\xFF", 3);
    return bmp;
}

// An icon file with one square image of 32 bits per pixel, opaque all over, of one colour
// (blue, green, red, alpha).
std::string IconFile(int side, const char *bgra) {
    std::string image, ico;
    auto put = [](std::string *to, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++)
            *to += (char)((v >> (8 * i)) & 0xFF);
    };
    int maskBytes = side * (((side + 31) / 32) * 4);
    put(&image, 40, 4), put(&image, side, 4), put(&image, 2 * side, 4);
    put(&image, 1, 2), put(&image, 32, 2), put(&image, 0, 4);
    put(&image, side * side * 4 + maskBytes, 4);
    image += std::string(16, '\0'); // resolutions and colour counts: none
    for (int i = 0; i < side * side; i++)
        image += std::string(bgra, 4);
    image += std::string(maskBytes, '\0'); // the mask: nothing transparent
    put(&ico, 0, 2), put(&ico, 1, 2), put(&ico, 1, 2);
    put(&ico, side, 1), put(&ico, side, 1), put(&ico, 0, 2), put(&ico, 1, 2), put(&ico, 32, 2);
    put(&ico, (uint32_t)image.size(), 4), put(&ico, 22, 4);
    return ico + image;
}

const char kBlue[] = "\xFF\x00\x00\xFF", kRed[] = "\x00\x00\xFF\xFF";

// Writes a file into \windows, starts the desktop with the last browse folder there, opens
// New and picks the file with one of the Browse buttons. The dialog, or NULL.
HWND NewWithBrowsedFile(Desktop *d, const std::wstring &file, const std::string &bytes,
                        int browseButton, const wchar_t *browseTitle) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The file and
    // the browse folder are in place before the desktop starts.
    EXPECT_TRUE(wt::WriteFileBytes(L"C:\\windows\\" + file, bytes));
    EXPECT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szBrowsePath", L"\\windows\\"));
    if (!d->Start())
        return NULL;
    HWND dialog = OpenNew(*d);
    if (!dialog)
        return NULL;
    lt::TapWindow(GetDlgItem(dialog, browseButton));
    PickInBrowse(browseTitle, file);
    return dialog;
}

// Taps OK, waits for the new item, closes the desktop and reads the root's items.
std::vector<Item> AcceptAndRead(Desktop *d, HWND dialog) {
    // Fits a root that began with the five built-in items, since it waits for a sixth. The desktop
    // is closed before the file is read, so that the records are those it left behind.
    TapOk(dialog);
    EXPECT_TRUE(d->WaitForItems(6));
    EXPECT_EQ(0u, d->Close());
    return ReadItems(BTN_ROOT_OFFSET);
}

// The colour at the middle of the icon preview once it passes the test.
COLORREF WaitPreview(HWND dialog, bool (*wanted)(COLORREF)) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, kIcon), &r);
    COLORREF centre = 0;
    for (int i = 0; i < 100; i++) {
        centre = wt::ScreenPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (wanted(centre))
            break;
        wt::Pump(20);
    }
    return centre;
}

bool IsBlue(COLORREF c) {
    return GetBValue(c) > 200 && GetRValue(c) < 60;
}
bool IsNotBlue(COLORREF c) {
    return !IsBlue(c);
}

bool IsRed(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 60;
}

// Waits until the desktop's thread has handled what came before (a refill after a dialog).
bool Settled(const Desktop &d) {
    DWORD_PTR r;
    return SendMessageTimeoutW(d.main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
}

} // namespace

TEST(DeskProps, NewWithNothingChosenMakesNoRecord) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    wt::Screenshot(L"\\props.bmp");
    TapOk(dialog);
    ASSERT_TRUE(Settled(d));
    EXPECT_EQ(5, d.ItemCount());
    ASSERT_EQ(0u, d.Close());
    EXPECT_EQ(5u, ReadItems(BTN_ROOT_OFFSET).size());
}

TEST(DeskProps, NewFolderMakesAFolderWithItsParentLink) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    HWND combo = GetDlgItem(dialog, kShortcuts);
    // The start index -1 searches the whole list. A missing entry gives CB_ERR, which is negative
    // and fails the next check.
    int entry = (int)SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"->NewFolder");
    ASSERT_GE(entry, 0);
    SendMessageW(combo, CB_SETCURSEL, entry, 0);
    // CB_SETCURSEL changes the selection without telling the parent window, so the test sends the
    // notification that a user's choice would cause.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kShortcuts, CBN_SELCHANGE), (LPARAM)combo);
    EXPECT_EQ(L"New Folder", wt::WindowText(GetDlgItem(dialog, kName)));
    TapOk(dialog);
    ASSERT_TRUE(d.WaitForItems(6));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *folder = Named(root, L"New Folder");
    ASSERT_TRUE(folder != nullptr);
    // The link of a folder is larger than any kind value. Its contents are then read through self
    // and must be just the Parent link.
    EXPECT_GT(folder->link, (uint32_t)BTN_MAX_KIND);
    std::vector<Item> inside = ReadItems(folder->self);
    ASSERT_EQ(1u, inside.size());
    EXPECT_EQ((uint32_t)BTN_KIND_PARENT, inside[0].link);
}

// The two bytes in the file are enough, as the program is picked but not run. The dialog shows the
// bare file name, while the record must hold the full path.
TEST(DeskProps, BrowsingToCalcNamesTheButtonCalc) {
    Desktop d;
    HWND dialog = NewWithBrowsedFile(&d, L"calc.exe", "MZ", kAppBrowse, L"Browse for Applications");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kName), L"Calc"));
    EXPECT_EQ(L"calc.exe", wt::WindowText(GetDlgItem(dialog, kApp)));
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *calc = Named(root, L"Calc");
    ASSERT_TRUE(calc != nullptr);
    EXPECT_EQ(L"\\windows\\calc.exe", calc->strings[0]);
    EXPECT_EQ((uint32_t)BTN_KIND_PROGRAM, calc->link);
    // The folder browsed in must still be the stored browse folder after the desktop has closed.
    std::wstring browsePath;
    EXPECT_TRUE(
        wt::RegReadString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szBrowsePath", &browsePath));
    EXPECT_EQ(L"\\windows\\", browsePath);
}

TEST(DeskProps, AControlPanelDocumentRunsThroughCtlpnl) {
    Desktop d;
    HWND dialog = NewWithBrowsedFile(&d, L"owner.cpl", "MZ", kDocBrowse, L"Browse for Documents");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kApp), L"ctlpnl.exe"));
    EXPECT_EQ(L"owner.cpl", wt::WindowText(GetDlgItem(dialog, kDoc)));
    // The name comes from the control-panel table.
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kName), L"Owner"));
    // Focusing the document field keeps the browsed document.
    lt::TapWindow(GetDlgItem(dialog, kDoc));
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *button = Named(root, L"Owner");
    ASSERT_TRUE(button != nullptr);
    EXPECT_EQ(L"\\Windows\\ctlpnl.exe", button->strings[0]);
    EXPECT_EQ(L"\\windows\\owner.cpl", button->strings[2]);
}

// The same red picture in PNG: 64 x 32, 8 bits a channel.
const char kRedPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x40\x00\x00"
    "\x00\x20\x08\x02\x00\x00\x00\x2d\xff\xe9\xd3\x00\x00\x00\x34\x49\x44\x41\x54\x78\xda\xed"
    "\xcf\x41\x09\x00\x00\x08\x00\xb1\xeb\x5f\x5a\x33\xf8\x14\x06\x2b\xb0\xa6\x5e\x4b\x40\x40"
    "\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\xe0\x6a"
    "\x01\x32\xc3\xf8\x6a\x4f\xe7\xe3\x57\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// A red picture chosen as a new button's document: the button shows it as its thumbnail and
// is opened internally (by the image viewer, when pictures go to it).
void ExpectRedPictureButton(const wchar_t *file, const std::string &bytes) {
    Desktop d;
    HWND dialog = NewWithBrowsedFile(&d, file, bytes, kDocBrowse, L"Browse for Documents");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kApp), L"Internal"));
    EXPECT_EQ(L"Red", wt::WindowText(GetDlgItem(dialog, kName)));
    COLORREF centre = WaitPreview(dialog, IsRed);
    EXPECT_TRUE(IsRed(centre)) << std::hex << centre;
    wt::Screenshot(L"\\propspicture.bmp");
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *button = Named(root, L"Red");
    ASSERT_TRUE(button != nullptr);
    EXPECT_EQ(L"Internal", button->strings[0]);
    EXPECT_EQ(L"\\windows\\" + std::wstring(file), button->strings[2]);
}

TEST(DeskProps, APictureDocumentGetsItsThumbnailAndOpensInternally) {
    ExpectRedPictureButton(L"red.bmp", RedBitmap());
}

TEST(DeskProps, APngPictureGetsItsThumbnailLikeTheOthers) {
    ExpectRedPictureButton(L"red.png", std::string(kRedPng, sizeof(kRedPng) - 1));
}

// A damaged PNG chosen as a document gets no thumbnail, and the button is made all the same.
void ExpectButtonWithoutThumbnail(const wchar_t *file, const wchar_t *name,
                                  const std::string &bytes) {
    Desktop d;
    HWND dialog = NewWithBrowsedFile(&d, file, bytes, kDocBrowse, L"Browse for Documents");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kApp), L"Internal"));
    EXPECT_EQ(name, wt::WindowText(GetDlgItem(dialog, kName)));
    EXPECT_FALSE(IsRed(WaitPreview(dialog, IsRed)));
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *button = Named(root, name);
    ASSERT_TRUE(button != nullptr);
    EXPECT_EQ(L"\\windows\\" + std::wstring(file), button->strings[2]);
}

TEST(DeskProps, APngCutShortGetsNoThumbnail) {
    const std::string red(kRedPng, sizeof(kRedPng) - 1);
    ExpectButtonWithoutThumbnail(L"cut.png", L"Cut", red.substr(0, red.size() / 2));
}

// A header of 65,535 x 65,535 pixels (its check sum no longer fits).
TEST(DeskProps, APngOfHugeSizeGetsNoThumbnail) {
    std::string huge(kRedPng, sizeof(kRedPng) - 1);
    huge.replace(16, 8, std::string("\0\0\xff\xff\0\0\xff\xff", 8));
    ExpectButtonWithoutThumbnail(L"huge.png", L"Huge", huge);
}

namespace {

// The tool control does not slide in, so that a tap mode chosen is taken at once (one chosen
// while it slides is held until it is in place).
void NoSlideIn() {
    // Callers store this setting before they start the desktop.
    desk::StoreSettings({{58, 0x0004}});
}

// Opens the dialog for an item in tap mode Properties.
HWND OpenItem(const Desktop &d, const std::wstring &label) {
    // Command 1139 is sent before each tap because the mode serves one tap: afterwards a tap runs
    // or opens an item again. The label is the one the desktop shows, which can differ from the
    // stored name.
    d.Command(1139);
    d.TapItem(d.Find(label));
    HWND dialog = wt::WaitForWindow(L"#32770", kTitle);
    for (int i = 0; dialog && i < 100 && !IsWindowVisible(dialog); i++)
        wt::Pump(20);
    if (dialog)
        SetForegroundWindow(dialog);
    return dialog;
}

void TypeName(HWND dialog, const std::wstring &name) {
    HWND field = GetDlgItem(dialog, kName);
    lt::TapWindow(field);
    // Selecting the whole text makes the typing replace the old name instead of adding to it. The
    // wait at the end makes sure that all of the keys have arrived before the caller taps OK.
    SendMessageW(field, EM_SETSEL, 0, -1);
    lt::TypeText(name);
    ASSERT_TRUE(lt::WaitText(field, name));
}

// Polls for up to 250 rounds of 20 ms, about 5 seconds. The labels are compared once more at the
// end, so a change during the last round still counts.
bool WaitLabels(const Desktop &d, const std::wstring &labels) {
    for (int i = 0; i < 250 && desk::Labels(d) != labels; i++)
        wt::Pump(20);
    return desk::Labels(d) == labels;
}

// The bin's record holds the single character 1 as its name, although the desktop shows "Recycle".
// Looking it up by the shown label with Named would not find it.
const Item *RecycleBin(const std::vector<Item> &root) {
    for (const Item &i : root)
        if (i.strings[3] == L"\x0001")
            return &i;
    return nullptr;
}

// A folder as the import makes it: the short form with an empty first string.
void AddShortFolder(const wchar_t *name) {
    static ButtonFile bf;
    static ButtonRecord rec;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    // The record is built, then appended to the root, and then its parent link is checked, as that
    // last call needs the folder's own place in the file. The tests later find exactly one item,
    // the Parent link, inside.
    BtnBuildShort(&rec, 0, name);
    ASSERT_EQ(1, BtnAppendChild(&bf, &rec, BTN_ROOT_OFFSET));
    ASSERT_EQ(1, BtnCheckParentLinks(&bf, rec.node.self));
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
}

} // namespace

TEST(DeskProps, RenamingAButtonKeepsItsPlaceAndBinsTheOldOne) {
    NoSlideIn();
    desk::AddButton(L"\\Windows\\alpha.exe", L"", L"Alpha", std::string());
    desk::AddButton(L"\\Windows\\beta.exe", L"", L"Beta", std::string());
    Desktop d;
    ASSERT_TRUE(d.Start());
    ASSERT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock|Alpha|Beta", desk::Labels(d));
    HWND dialog = OpenItem(d, L"Alpha");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_EQ(L"alpha.exe", wt::WindowText(GetDlgItem(dialog, kApp)));
    TypeName(dialog, L"gamma");
    TapOk(dialog);
    // The new name must stand where Alpha stood, before Beta, and not at the end of the list.
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock|gamma|Beta"))
        << Narrow(desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *gamma = Named(root, L"gamma");
    ASSERT_TRUE(gamma != nullptr);
    EXPECT_EQ(L"\\Windows\\alpha.exe", gamma->strings[0]);
    const Item *bin = RecycleBin(root);
    ASSERT_TRUE(bin != nullptr);
    // The Recycle Bin is read like any folder, through its self value. The record under the old
    // name must be there.
    std::vector<Item> binned = ReadItems(bin->self);
    EXPECT_TRUE(Named(binned, L"Alpha") != nullptr);
}

// A button the user placed by hand stays where it was when it is renamed.
TEST(DeskProps, RenamingAPlacedButtonKeepsItsPlaceOnTheDesktop) {
    desk::StoreSettings({{58, 0x0004 | 0x0010}}); // no slide-in; free positions
    desk::AddButton(L"\\Windows\\alpha.exe", L"", L"Alpha", std::string());
    desk::AddButton(L"\\Windows\\beta.exe", L"", L"Beta", std::string());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *alpha = Named(root, L"Alpha");
    ASSERT_TRUE(alpha != nullptr);
    const int16_t x = 130, y = 170;
    std::string entry(8, '\0');
    memcpy(&entry[0], &alpha->self, 4);
    memcpy(&entry[4], &x, 2);
    memcpy(&entry[6], &y, 2);
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"spShortPos", REG_BINARY,
                                  entry.data(), 8));
    Desktop d;
    ASSERT_TRUE(d.Start());
    POINT before = d.Position(d.Find(L"Alpha"));
    ASSERT_EQ(x, before.x);
    ASSERT_EQ(y, before.y);
    HWND dialog = OpenItem(d, L"Alpha");
    ASSERT_TRUE(dialog != NULL);
    TypeName(dialog, L"gamma");
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock|gamma|Beta"))
        << Narrow(desk::Labels(d));
    POINT after = d.Position(d.Find(L"gamma"));
    EXPECT_EQ(x, after.x);
    EXPECT_EQ(y, after.y);
    wt::Screenshot(L"\\propsplaced.bmp");
    ASSERT_EQ(0u, d.Close());
}

// Typing into the document field edits the whole parameters, folder included.
TEST(DeskProps, TypingAfterTheDocumentKeepsItsFolder) {
    NoSlideIn();
    desk::AddButton(L"\\Windows\\notepad.exe", L"\\My Documents\\notes.txt", L"Notes",
                    std::string());
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Notes");
    ASSERT_TRUE(dialog != NULL);
    HWND field = GetDlgItem(dialog, kDoc);
    EXPECT_EQ(L"notes.txt", wt::WindowText(field));
    lt::TapWindow(field);
    wt::RealKey(VK_END);
    lt::TypeText(L" /s");
    ASSERT_TRUE(lt::WaitText(field, L"\\My Documents\\notes.txt /s"))
        << Narrow(wt::WindowText(field));
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock|Notes"));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *notes = Named(root, L"Notes");
    ASSERT_TRUE(notes != nullptr);
    EXPECT_EQ(L"\\My Documents\\notes.txt /s", notes->strings[2]);
}

TEST(DeskProps, TheRecycleBinsNameCannotBeEdited) {
    NoSlideIn();
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Recycle");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kName)));
    EXPECT_EQ(L"Recycle", wt::WindowText(GetDlgItem(dialog, kName)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAppBrowse)));
    TapOk(dialog);
    ASSERT_TRUE(Settled(d));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    EXPECT_TRUE(RecycleBin(ReadItems(BTN_ROOT_OFFSET)) != nullptr);
}

// A folder without a first string (as imported) is renamed, not left as it was.
TEST(DeskProps, AnImportedFolderCanBeRenamed) {
    NoSlideIn();
    AddShortFolder(L"Programs");
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Programs");
    ASSERT_TRUE(dialog != NULL);
    TypeName(dialog, L"tools");
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock|tools"))
        << Narrow(desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *tools = Named(root, L"tools");
    ASSERT_TRUE(tools != nullptr);
    EXPECT_GT(tools->link, (uint32_t)BTN_MAX_KIND);
    std::vector<Item> inside = ReadItems(tools->self);
    ASSERT_EQ(1u, inside.size()); // its Parent link, now pointing at the renamed folder
    EXPECT_EQ((uint32_t)BTN_KIND_PARENT, inside[0].link);
    // The old version in the Recycle Bin does not share the renamed folder's items.
    const Item *bin = RecycleBin(root);
    ASSERT_TRUE(bin != nullptr);
    std::vector<Item> binned = ReadItems(bin->self);
    const Item *old = Named(binned, L"Programs");
    ASSERT_TRUE(old != nullptr);
    EXPECT_NE(tools->link, old->link);
}

// The combo offers the Start Menu's shortcuts; choosing one takes its program and name.
TEST(DeskProps, AStartMenuShortcutGivesProgramAndName) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    HWND combo = GetDlgItem(dialog, kShortcuts);
    int entry = (int)SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Explorer");
    ASSERT_GE(entry, 0);
    SendMessageW(combo, CB_SETCURSEL, entry, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kShortcuts, CBN_SELCHANGE), (LPARAM)combo);
    EXPECT_EQ(L"Explorer.exe", wt::WindowText(GetDlgItem(dialog, kApp)));
    EXPECT_EQ(L"Explorer", wt::WindowText(GetDlgItem(dialog, kName)));
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *button = nullptr; // the root's own Explorer item carries the name too
    // The name alone is not enough here, as Named could return the built-in item. The link tells
    // them apart: the new button is of the program kind.
    for (const Item &i : root)
        if (i.strings[3] == L"Explorer" && i.link == BTN_KIND_PROGRAM)
            button = &i;
    ASSERT_TRUE(button != nullptr);
    EXPECT_EQ(L"\\Program Files\\Marlin\\Explorer.exe", button->strings[0]);
}

TEST(DeskProps, AFolderTakesABitmapAsItsWallpaper) {
    NoSlideIn();
    desk::AddFolder(L"Pics", L"");
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\red.bmp", RedBitmap()));
    // A file of another type in the same folder, to show that the dialog filters by type.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\red.txt", "not a bitmap"));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szBrowsePath", L"\\windows\\"));
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Pics");
    ASSERT_TRUE(dialog != NULL);
    // For a folder, the document field takes the wallpaper instead, and its label says so.
    // Choosing a program is switched off.
    EXPECT_EQ(L"Wallpaper:", wt::WindowText(GetDlgItem(dialog, 1034)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAppBrowse)));
    lt::TapWindow(GetDlgItem(dialog, kDocBrowse));
    HWND browse = wt::WaitForWindow(L"#32770", L"Browse for Bitmaps");
    ASSERT_TRUE(browse != NULL);
    EXPECT_LT(lt::RowOf(GetDlgItem(browse, 2228), L"red.txt"), 0); // only bitmaps are listed
    PickInBrowse(L"Browse for Bitmaps", L"red.bmp");
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kDoc), L"red.bmp"));
    TapOk(dialog);
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *pics = Named(root, L"Pics");
    ASSERT_TRUE(pics != nullptr);
    EXPECT_GT(pics->link, (uint32_t)BTN_MAX_KIND);
    // A folder's wallpaper is kept in the same string that holds a button's document.
    EXPECT_EQ(L"\\windows\\red.bmp", pics->strings[2]);
}

// The preview shows the icon file's 32-pixel image; a file without one gives the icon of the
// program (none yet), not a stretched smaller image.
TEST(DeskProps, AnIconFileBecomesTheButtonsIconWhenItHasA32PixelImage) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\blue.ico", IconFile(32, kBlue)));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\small.ico", IconFile(16, kRed)));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szBrowsePath", L"\\windows\\"));
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    lt::TapWindow(GetDlgItem(dialog, kIcon));
    PickInBrowse(L"Browse for ICO Files", L"blue.ico");
    COLORREF centre = WaitPreview(dialog, IsBlue);
    EXPECT_TRUE(IsBlue(centre)) << std::hex << centre;
    lt::TapWindow(GetDlgItem(dialog, kIcon));
    PickInBrowse(L"Browse for ICO Files", L"small.ico");
    centre = WaitPreview(dialog, IsNotBlue);
    EXPECT_TRUE(IsNotBlue(centre)) << std::hex << centre;
    EXPECT_FALSE(IsRed(centre)) << std::hex << centre;
    wt::Screenshot(L"\\propsicon.bmp");
    lt::TapWindow(GetDlgItem(dialog, 1607));
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

// Items of the other kinds keep their kind under a new name.
TEST(DeskProps, TheClockAndAParentLinkCanBeRenamed) {
    NoSlideIn();
    desk::AddFolder(L"Box", L"");
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Clock");
    ASSERT_TRUE(dialog != NULL);
    TypeName(dialog, L"time");
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|time|Box"))
        << Narrow(desk::Labels(d));
    d.TapItem(d.Find(L"Box")); // the tap mode is Run again: the folder opens
    ASSERT_TRUE(WaitLabels(d, L"Parent")) << Narrow(desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    Desktop again; // back in the folder it showed last
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(WaitLabels(again, L"Parent")) << Narrow(desk::Labels(again));
    dialog = OpenItem(again, L"Parent");
    ASSERT_TRUE(dialog != NULL) << Narrow(desk::Labels(again));
    TypeName(dialog, L"up");
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(again, L"up")) << Narrow(desk::Labels(again));
    again.TapItem(again.Find(L"up")); // still the way back
    ASSERT_TRUE(WaitLabels(again, L"Tasks|Explorer|Control Panel|Recycle|time|Box"))
        << Narrow(desk::Labels(again));
    ASSERT_EQ(0u, again.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *time = Named(root, L"time");
    ASSERT_TRUE(time != nullptr);
    EXPECT_EQ((uint32_t)BTN_KIND_CLOCK, time->link);
    const Item *box = Named(root, L"Box");
    ASSERT_TRUE(box != nullptr);
    std::vector<Item> inside = ReadItems(box->self);
    ASSERT_EQ(1u, inside.size());
    EXPECT_EQ(L"up", inside[0].strings[3]);
    EXPECT_EQ((uint32_t)BTN_KIND_PARENT, inside[0].link);
    // The old Parent link is not kept in the Recycle Bin (which has a Parent link of its
    // own once shown); the old Clock is.
    const Item *bin = RecycleBin(root);
    ASSERT_TRUE(bin != nullptr);
    std::vector<Item> binned = ReadItems(bin->self);
    EXPECT_TRUE(Named(binned, L"Clock") != nullptr);
    EXPECT_TRUE(Named(binned, L"Parent") == nullptr);
}

namespace {

// A folder record whose first string is text of its own, not "<Folder>", holding a button.
void AddFolderWithFirstString(const wchar_t *first, const wchar_t *name) {
    static ButtonFile bf;
    static ButtonRecord rec;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    memset(&rec, 0, sizeof(rec));
    size_t at = BTN_NODE_SIZE;
    for (const wchar_t *text : {first, L"", L"", name}) {
        size_t n = wcslen(text) + 1;
        memcpy(rec.bytes + at, text, n * sizeof(wchar_t));
        at += n * sizeof(wchar_t);
    }
    rec.node.length = (uint32_t)at;
    ASSERT_EQ(1, BtnAppendChild(&bf, &rec, BTN_ROOT_OFFSET));
    uint32_t folder = rec.node.self;
    ASSERT_EQ(1, BtnCheckParentLinks(&bf, folder));
    static ButtonDescriptor d;
    memset(&d, 0, sizeof(d));
    d.kind = BTN_KIND_PROGRAM;
    wcscpy(d.path, L"\\Windows\\inside.exe");
    wcscpy(d.name, L"Inside");
    ASSERT_EQ(1, BtnMakeRecord(&bf, &d, folder, NULL));
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
}

} // namespace

// Editing a folder keeps it a folder whatever its first string holds: its items stay in it.
TEST(DeskProps, AFolderWithItsOwnFirstStringStaysAFolder) {
    NoSlideIn();
    AddFolderWithFirstString(L"Stuff", L"Box");
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Box");
    ASSERT_TRUE(dialog != NULL);
    TypeName(dialog, L"crate");
    TapOk(dialog);
    ASSERT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock|crate"))
        << Narrow(desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    const Item *crate = Named(root, L"crate");
    ASSERT_TRUE(crate != nullptr);
    EXPECT_GT(crate->link, (uint32_t)BTN_MAX_KIND);
    std::vector<Item> inside = ReadItems(crate->self);
    EXPECT_TRUE(Named(inside, L"Inside") != nullptr);
}

// A document whose association carries a switch: the program is the command without it, as
// Explorer reads the association.
TEST(DeskProps, AnAssociationWithASwitchGivesTheProgramAlone) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".pwd", L"", L"pwdfile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L"pwdfile\\Shell\\Open\\Command", L"",
                                   L"\\Windows\\pword.exe /opendoc %1"));
    Desktop d;
    HWND dialog =
        NewWithBrowsedFile(&d, L"letter.pwd", "text", kDocBrowse, L"Browse for Documents");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_TRUE(lt::WaitText(GetDlgItem(dialog, kApp), L"pword.exe"))
        << Narrow(wt::WindowText(GetDlgItem(dialog, kApp)));
    EXPECT_EQ(L"Letter", wt::WindowText(GetDlgItem(dialog, kName)));
    std::vector<Item> root = AcceptAndRead(&d, dialog);
    const Item *button = Named(root, L"Letter");
    ASSERT_TRUE(button != nullptr);
    EXPECT_EQ(L"\\Windows\\pword.exe", button->strings[0]);
    EXPECT_EQ(L"\\windows\\letter.pwd", button->strings[2]);
}

// The shortcut list leaves out names that begin with ".": no empty entry.
TEST(DeskProps, TheShortcutListHasNoEmptyEntry) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\Start Menu\\.x.lnk", "19#\"\\Windows\\x.exe\""));
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    HWND combo = GetDlgItem(dialog, kShortcuts);
    EXPECT_GE(SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Explorer"), 0);
    EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L""));
    for (int i = 0; i < (int)SendMessageW(combo, CB_GETCOUNT, 0, 0); i++)
        EXPECT_GT(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0), 0) << i;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_EQ(0u, d.Close());
}

// An automatic import that falls due while an item is edited waits for the edit's end: the
// edited item keeps its place, and the import does not take it.
TEST(DeskProps, AnEditWithTheAutomaticImportDueKeepsItsPlace) {
    NoSlideIn();
    desk::AddButton(L"\\Windows\\alpha.exe", L"", L"Alpha", std::string());
    desk::AddButton(L"\\Windows\\beta.exe", L"", L"Beta", std::string());
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenItem(d, L"Alpha");
    ASSERT_TRUE(dialog != NULL);
    TypeName(dialog, L"gamma");
    // Auto Update is switched on while the dialog is open: the import is due at its end.
    desk::StoreSettings({{58, 0x006C}});
    DWORD_PTR r;
    ASSERT_TRUE(SendMessageTimeoutW(d.main, WM_COMMAND, 43015, 0, SMTO_NORMAL, 5000, &r));
    TapOk(dialog);
    ASSERT_TRUE(Settled(d));
    ASSERT_TRUE(wt::WaitUntil([&] { return d.Find(L"gamma") == 5; })) << Narrow(desk::Labels(d));
    EXPECT_EQ(6, d.Find(L"Beta")) << Narrow(desk::Labels(d));
    ASSERT_EQ(0u, d.Close());
    std::vector<Item> root = ReadItems(BTN_ROOT_OFFSET);
    ASSERT_GE(root.size(), 7u);
    EXPECT_EQ(L"gamma", root[5].strings[3]);
    EXPECT_EQ(L"Beta", root[6].strings[3]);
}

// The shortcut list stays what the user chose from while other programs change the Start
// Menu: a shortcut picked after new ones came in gives its own program or none (the list is
// then filled anew), never another shortcut's.
TEST(DeskProps, AShortcutPickedAfterTheStartMenuChangedIsTheOneShown) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND dialog = OpenNew(d);
    ASSERT_TRUE(dialog != NULL);
    HWND combo = GetDlgItem(dialog, kShortcuts);
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(
            wt::WriteFileBytes(L"C:\\Windows\\Start Menu\\new" + std::to_wstring(i) + L".lnk",
                               "19#\"\\Windows\\other.exe\""));
    for (int pick = 0; pick < 2; pick++) {
        SCOPED_TRACE(pick);
        int entry = (int)SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Explorer");
        ASSERT_GE(entry, 0);
        SendMessageW(combo, CB_SETCURSEL, entry, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kShortcuts, CBN_SELCHANGE), (LPARAM)combo);
        std::wstring app = wt::WindowText(GetDlgItem(dialog, kApp));
        EXPECT_NE(L"other.exe", app);
        if (app == L"Explorer.exe")
            break;
        // Refused: the list now shows the Start Menu as it is.
        EXPECT_EQ(0, pick);
        EXPECT_GE(SendMessageW(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"new0"), 0);
    }
    EXPECT_EQ(L"Explorer.exe", wt::WindowText(GetDlgItem(dialog, kApp)));
    EXPECT_EQ(L"Explorer", wt::WindowText(GetDlgItem(dialog, kName)));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_EQ(0u, d.Close());
}

// A Start Menu with more folder names than the walk's stack holds: the shortcut list says
// that it is incomplete.
TEST(DeskProps, AnIncompleteShortcutListIsReported) {
    for (int i = 0; i < 130; i++) {
        std::wstring folder = L"C:\\Windows\\Start Menu\\W" + std::to_wstring(i);
        folder.resize(folder.size() + 32, L'w');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL));
    }
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Command(1140);
    HWND box = NULL;
    ASSERT_TRUE(wt::WaitUntil([&] { return (box = desk::FindMessageBox(L"I'm Sorry.")) != NULL; }));
    EXPECT_NE(std::wstring::npos, desk::MessageText(box).find(L"not listed"))
        << Narrow(desk::MessageText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(box));
    HWND dialog = wt::WaitForWindow(L"#32770", kTitle);
    ASSERT_TRUE(dialog != NULL);
    EXPECT_GE(SendMessageW(GetDlgItem(dialog, kShortcuts), CB_FINDSTRINGEXACT, (WPARAM)-1,
                           (LPARAM)L"Explorer"),
              0);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_EQ(0u, d.Close());
}
