// The control-panel folder of a new button file: on a version-3 device the "System" and
// "Connections" sub-folders and the main entries with their parameters and icons; on an older
// device exactly the applets the device has.
#include "launch_fixture.h"
#include "btnfile.h"
#include "launchtext.h"
#include <string.h>

namespace {

// The record is kept whole beside the decoded strings because the tests later compare its raw
// image and mask bytes.
struct Item {
    ButtonNode node;
    int marker;
    std::wstring app, params, name;
    ButtonRecord rec;
};

// Reads the folder's node, steps to its first child and then follows the sibling chain, with n
// holding the current node throughout. The result keeps the order of the chain. It is empty when
// the folder cannot be read or has no child.
std::vector<Item> Items(ButtonFile *bf, uint32_t folder) {
    std::vector<Item> items;
    ButtonNode n;
    if (!BtnReadNode(bf, folder, &n) || !BtnReadFirstChild(bf, &n))
        return items;
    // The cap of 100 ends the walk even if a damaged chain loops back on itself.
    for (int guard = 0; guard < 100; guard++) {
        Item it;
        it.node = n;
        it.rec.node = n;
        BtnReadRecord(bf, &it.rec);
        it.marker = BtnMarker(&it.rec);
        // Slots 0, 2 and 3 are used as application, parameters and name, and slot 1 is passed
        // over. The assignments copy the text, so an item does not depend on the pointers in s.
        const wchar_t *s[4];
        BtnStringTable(&it.rec, bf->colour, s);
        it.app = s[0];
        it.params = s[2];
        it.name = s[3];
        items.push_back(it);
        if (!BtnReadNext(bf, &n))
            break;
    }
    return items;
}

// A new button file in memory with launching's hooks; returns the control-panel folder.
uint32_t NewFile(ButtonFile *bf, BtnMemIo *io, int colour) {
    BtnHost h = {};
    h.PrepareImage = LaunchPrepareImage;
    h.FillControlPanel = LaunchFillControlPanel;
    BtnInit(bf, &h, colour);
    // The file keeps only a pointer to io, so the caller's io must live as long as it goes on
    // reading from bf.
    bf->io = io;
    // An EXPECT, since gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(1, BtnCreateNew(bf));
    // The folder is recognised by its marker, not by its label. Its own offset is returned, ready
    // to be passed to Items; 0 means that no such folder was found, and the tests stop on it.
    for (const Item &it : Items(bf, BTN_ROOT_OFFSET)) {
        if (it.marker == BTN_MARKER_CTLPNL)
            return it.node.self;
    }
    return 0;
}

// Keeps order and duplicates, so comparing two name lists also checks the sequence and the count.
std::vector<std::wstring> Names(const std::vector<Item> &items) {
    std::vector<std::wstring> names;
    for (const Item &it : items)
        names.push_back(it.name);
    return names;
}

} // namespace

TEST_F(LaunchTest, Version3ControlPanelFolder) {
    ButtonFile bf;
    BtnMemIo io;
    uint32_t cpl = NewFile(&bf, &io, host.colour);
    ASSERT_NE(0u, cpl);
    std::vector<Item> top = Items(&bf, cpl);
    // The literal for Connections is split after its prefix because a hex escape takes in every
    // hex digit that follows: "\x02Connections" would begin with the single character 0x2C. System
    // needs no split, as S is not a hex digit.
    std::vector<std::wstring> expected = {L"Parent",
                                          L"\x02System",
                                          L"\x02"
                                          L"Connections",
                                          L"Marlin",
                                          L"Buttons",
                                          L"Input",
                                          L"Menus",
                                          L"Owner Information",
                                          L"Password",
                                          L"Sounds & Reminders",
                                          L"SysInfo",
                                          L"Today",
                                          L"Themes"};
    // Fatal on a mismatch, because the lines below pick entries of top by position: 1 is System, 2
    // is Connections and the last is Themes.
    ASSERT_EQ(expected, Names(top));
    std::vector<Item> system = Items(&bf, top[1].node.self);
    std::vector<std::wstring> systemNames = {
        L"Parent",         L"About",   L"Align Screen", L"Backlight", L"Clock",
        L"Contrast",       L"Skyrail", L"Memory",       L"Power",     L"Regional Settings",
        L"Remove Programs"};
    EXPECT_EQ(systemNames, Names(system));
    std::vector<std::wstring> connections = {L"Parent", L"AvantGo Connect", L"Modem", L"Network",
                                             L"PC"};
    EXPECT_EQ(connections, Names(Items(&bf, top[2].node.self)));
    // Every entry runs the host; About shows the icon of entry 5 (2254).
    const Item &about = system[1];
    EXPECT_EQ(BTN_KIND_PROGRAM, about.node.link);
    EXPECT_EQ(L"\\Windows\\ctlpnl.exe", about.app);
    EXPECT_EQ(L"\\Windows\\cplmain.cpl,5,0", about.params);
    EXPECT_EQ(L"\\Windows\\themes.cpl", top.back().params);
    // The expected picture goes through the same CaptureIcon conversion, here from a given icon
    // instead of a path. The returned icon is only destroyed; the comparison uses what was written
    // to d.
    ButtonDescriptor d = {};
    HICON icon = CaptureIcon(&d, NULL, TestBuiltInIcon(CPL_ICON_BASE + 5));
    DestroyIcon(icon);
    EXPECT_EQ(0, memcmp(about.rec.bytes + BTN_COLOUR_IMAGE_AT, d.image, BTN_COLOUR_IMAGE_SIZE));
    EXPECT_EQ(0, memcmp(about.rec.bytes + BTN_COLOUR_MASK_AT, d.mask, BTN_MASK_SIZE));
    // Entries differ in their icons.
    EXPECT_NE(0, memcmp(system[1].rec.bytes + BTN_COLOUR_IMAGE_AT,
                        system[2].rec.bytes + BTN_COLOUR_IMAGE_AT, BTN_COLOUR_IMAGE_SIZE));
}

TEST_F(LaunchTest, OlderControlPanelFolderHoldsTheAppletsTheDeviceHas) {
    // The version must be set before InitHost, which reads it again; the host made in SetUp still
    // reflects the earlier one.
    wt::SetPlatformVersion(L"2.11");
    InitHost();
    ASSERT_EQ(0, host.version3);
    // One byte of content is enough, since these entries depend on the files being there. They
    // must exist before NewFile, which creates the folder's contents.
    for (const wchar_t *f : {L"C:\\Windows\\system.cpl", L"C:\\Windows\\passwrd.cpl",
                             L"C:\\Windows\\screeng.cpl", L"C:\\Windows\\clock.exe"})
        ASSERT_TRUE(wt::WriteFileBytes(f, "x"));
    ButtonFile bf;
    BtnMemIo io;
    uint32_t cpl = NewFile(&bf, &io, host.colour);
    ASSERT_NE(0u, cpl);
    std::vector<Item> items = Items(&bf, cpl);
    // The suite's own applets are installed in "\Windows\" too (SysInfo and Themes among
    // them).
    std::vector<std::wstring> expected = {
        L"Parent", L"Marlin",   L"System",  L"Stylus / Mouse", L"Remove Programs", L"Display",
        L"Owner",  L"Password", L"SysInfo", L"Themes",         L"World Clock"};
    // The list is flat, without the two sub-folders of version 3. Its 11 names make 10 the last
    // valid index below, so a mismatch has to stop the test here.
    ASSERT_EQ(expected, Names(items));
    EXPECT_EQ(L"\\Windows\\ctlpnl.exe", items[1].app);
    EXPECT_EQ(L"\\Windows\\marlin.cpl", items[1].params);
    EXPECT_EQ(L"\\Windows\\owner.cpl", items[6].params);
    EXPECT_EQ(L"\\Windows\\themes.cpl", items[9].params);
    // A .cpl entry runs the host with the applet as its parameter, while a program such as
    // clock.exe is the application itself and has no parameters.
    EXPECT_EQ(L"\\Windows\\clock.exe", items[10].app);
    EXPECT_EQ(L"", items[10].params);
    // The owner entry carries the owner icon, captured when its record was made.
    ButtonDescriptor d = {};
    HICON icon = CaptureIcon(&d, NULL, TestBuiltInIcon(LAUNCH_ICON_OWNER));
    DestroyIcon(icon);
    EXPECT_EQ(0, memcmp(items[6].rec.bytes + BTN_COLOUR_IMAGE_AT, d.image, BTN_COLOUR_IMAGE_SIZE));
}

TEST_F(LaunchTest, ControlPanelFilesAreNamedFromTheTable) {
    struct {
        const wchar_t *path, *name;
        int found;
    } cases[] = {
        {L"\\Windows\\themes.cpl", L"Themes", 1},    {L"stylus.cpl", L"Stylus / Mouse", 1},
        {L"\\Windows\\flctrl.cpl", L"Backlight", 1}, {L"\\Windows\\cplprobe.cpl", L"", 0},
        {L"\\Windows\\Themes.cpl", L"", 0}, // names compare exactly
    };
    for (const auto &c : cases) {
        // The buffer starts as "x" so that a failed lookup is seen to clear it: for cplprobe.cpl
        // the result is 0 and the name must be empty, not left as it was.
        wchar_t name[LAUNCH_NAME_MAX] = L"x";
        EXPECT_EQ(c.found, LaunchCplName(c.path, name)) << std::wstring(c.path).c_str();
        EXPECT_STREQ(c.name, name);
    }
}
