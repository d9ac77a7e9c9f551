// The button file's byte layout: a new file, the record layouts and their strings.
#include <gtest/gtest.h>
#include <string.h>
#include "btn_fixture.h"

namespace {

// Little-endian pieces of an expected file.
void U32(std::string &b, uint32_t v) {
    // Low byte first: 12 becomes 0C 00 00 00.
    for (int i = 0; i < 4; i++)
        b.push_back((char)(v >> (8 * i)));
}
void Node(std::string &b, uint32_t parent, uint32_t link, uint32_t next, uint32_t self,
          uint32_t length) {
    // Five words make the 20 bytes that start each record, so next lies 8 bytes in and length 16
    // bytes in.
    U32(b, parent);
    U32(b, link);
    U32(b, next);
    U32(b, self);
    U32(b, length);
}
void Units(std::string &b, const WideText &s) {
    for (wchar_t c : s) {
        // Each character takes two bytes, low byte first, and a two-byte zero ends the string:
        // "Tasks" takes 12 bytes.
        b.push_back((char)(c & 0xFF));
        b.push_back((char)(c >> 8));
    }
    b.append(2, '\0');
}
void ShortStrings(std::string &b, const WideText &name) {
    // Six zero bytes are three empty strings (path, reserved and params), which come before the
    // name in a record.
    b.append(6, '\0');
    Units(b, name);
}

} // namespace

TEST(BtnFormat, NewFileIsTheFixedStartThenTheRepairedRoot) {
    MemFile f;
    std::string want;
    // The first word holds the root's offset. With the eight reserved bytes the start is 12 bytes
    // long, so the root's node lies at 12.
    U32(want, 12); // the root
    U32(want, 0);  // reserved: a new file has eight zero bytes
    U32(want, 0);
    // In a folder's node, link holds the offset of its first item instead of a kind. The root is a
    // bare node of 20 bytes, so its first item is at 12 + 20 = 32.
    Node(want, 0, 32, 0, 12, 20);
    // 20 bytes of node, 6 of empty strings and 12 for "Tasks" make 38, which puts the next record
    // at 32 + 38 = 70.
    Node(want, 12, 1, 70, 32, 38);
    ShortStrings(want, L"Tasks");
    ASSERT_EQ(70u, want.size());
    Node(want, 12, 5, 114, 70, 44);
    ShortStrings(want, L"Explorer");
    // The folder's own 30 bytes end at 144, where its Parent link is stored. The next item of the
    // root therefore comes after that link, at 144 + 40 = 184.
    Node(want, 12, 144, 184, 114, 30); // the control-panel folder and its Parent link
    ShortStrings(want, WideText(1, (wchar_t)2));
    Node(want, 114, 2, 0, 144, 40);
    ShortStrings(want, L"Parent");
    // A link of 0 marks a folder without items, so no Parent link is expected in the Recycle Bin
    // yet.
    Node(want, 12, 0, 214, 184, 30); // the Recycle Bin, empty
    ShortStrings(want, WideText(1, (wchar_t)1));
    Node(want, 12, 6, 0, 214, 38);
    ShortStrings(want, L"Clock");
    EXPECT_EQ(want, FileBytes(&f.bf));
    EXPECT_EQ(12u, f.bf.current.self);
    EXPECT_TRUE(f.test.messages.empty());
    std::vector<WideText> root = {L"Tasks", L"Explorer", L"<cpl>", L"<bin>", L"Clock"};
    EXPECT_EQ(root, Labels(&f.bf, 12));
}

TEST(BtnFormat, RecordsKeepTheirStringsInEachLayout) {
    struct Case {
        int colour;
        // The strings follow node, image and mask: 20 + 2088 + 128 = 2236 in colour and 20 + 256 +
        // 128 = 404 in grey. A folder with an image of its own uses the same offsets as a program.
        bool folderWithIcon;
        uint32_t stringsAt;
    } cases[] = {{1, false, 2236}, {0, false, 404}, {1, true, 2236}, {0, true, 404}};
    for (const Case &c : cases) {
        ButtonDescriptor d;
        memset(&d, 0, sizeof(d));
        d.kind = 4;
        wcscpy(d.path, c.folderWithIcon ? L"<Folder>" : L"\\Windows\\pword.exe");
        wcscpy(d.reserved, L"r");
        wcscpy(d.params, L"\\My Documents\\a.pwd");
        wcscpy(d.name, L"Word");
        d.ownImage = c.folderWithIcon;
        memset(d.image, 0x11, sizeof(d.image));
        memset(d.mask, 0x22, sizeof(d.mask));
        ButtonRecord rec;
        BtnBuildFromDescriptor(&rec, &d, c.colour);
        // The path "<Folder>" overrides the kind of 4: the link becomes 0, as a folder just built
        // has no items.
        EXPECT_EQ(c.folderWithIcon ? 0u : 4u, rec.node.link);
        EXPECT_EQ(c.stringsAt, BtnStringsAt(&rec.node, c.colour));
        const wchar_t *s[4];
        BtnStringTable(&rec, c.colour, s);
        EXPECT_STREQ(d.path, s[0]);
        EXPECT_STREQ(L"r", s[1]);
        EXPECT_STREQ(L"\\My Documents\\a.pwd", s[2]);
        EXPECT_STREQ(L"Word", s[3]);
        EXPECT_EQ(rec.node.length, BtnRecomputeLength(&rec, c.colour));
        // These two bytes sit on either side of the border between image and mask, so an image
        // size wrong by one byte shows up here.
        EXPECT_EQ(0x22, rec.bytes[c.colour ? 2108 : 276]);
        EXPECT_EQ(0x11, rec.bytes[c.colour ? 2107 : 275]);
    }
}

TEST(BtnFormat, LongestRecordFitsAndLongerStringsAreCut) {
    ButtonDescriptor d;
    memset(&d, 0, sizeof(d));
    d.kind = 4;
    // The loops fill 260, 32 and 64 characters and leave no terminator among them. The record must
    // cut each string one short to make room for its own zero, hence 259, 31 and 63 below.
    for (int i = 0; i < 260; i++)
        d.path[i] = d.params[i] = L'x';
    for (int i = 0; i < 32; i++)
        d.reserved[i] = L'y';
    for (int i = 0; i < 64; i++)
        d.name[i] = L'z';
    ButtonRecord rec;
    BtnBuildFromDescriptor(&rec, &d, 1);
    EXPECT_EQ((uint32_t)BTN_MAX_RECORD, rec.node.length);
    const wchar_t *s[4];
    BtnStringTable(&rec, 1, s);
    EXPECT_EQ(259u, wcslen(s[0]));
    EXPECT_EQ(31u, wcslen(s[1]));
    EXPECT_EQ(63u, wcslen(s[3]));
}

// A colour record of the earlier layout: strings at 2108, ASCII only, ending at the length.
static void EarlierRecord(BtnMemIo *io, uint32_t at, const WideText &name, int extra) {
    ButtonRecord rec;
    memset(&rec, 0, sizeof(rec));
    // The image fills 20 to 2107 and no mask follows, so the strings start 128 bytes earlier than
    // in the current colour layout.
    memset(rec.bytes + 20, 0x33, 2088);
    uint32_t p = 2108;
    for (const WideText &s :
         {WideText(L"\\Windows\\calc.exe"), WideText(), WideText(L"-x"), name}) {
        memcpy(rec.bytes + p, s.c_str(), s.size() * 2);
        // The terminators are already there from clearing the record, so p only has to step over
        // them. With the name "Calc" the strings take 36 + 2 + 6 + 10 bytes and end at 2162.
        p += (uint32_t)s.size() * 2 + 2;
    }
    // node shares its storage with the first 20 bytes of the record, so this also fills in the
    // header that is written out. A nonzero extra leaves zero bytes between the last string and
    // the stated length.
    rec.node = {12, 4, 0, at, p + extra};
    io->Write(at, rec.bytes, rec.node.length);
}

TEST(BtnFormat, EarlierColourLayoutReadsWithItsStringsAndAnEmptyMask) {
    struct Case {
        const wchar_t *name;
        int extra;
        int colour;
        bool converted;
    } cases[] = {
        {L"Calc", 0, 1, true},
        {L"Calc\x00e9", 0, 1, false}, // a character of 128 or more: the current layout
        {L"Calc", 2, 1, false},       // the strings end before the record does
        {L"Calc", 0, 0, false},       // grey displays have no earlier layout
    };
    for (const Case &c : cases) {
        MemFile f(c.colour);
        // The record is appended at the end of the file and linked into no folder; it is read by
        // its offset alone.
        uint32_t at = f.io.Size();
        EarlierRecord(&f.io, at, c.name, c.extra);
        ButtonRecord rec;
        ASSERT_TRUE(BtnReadNode(&f.bf, at, &rec.node));
        ASSERT_TRUE(BtnReadRecord(&f.bf, &rec));
        const wchar_t *s[4];
        // The colour offset is used even for the grey case, so the name can only match where the
        // strings were moved from 2108 to 2236.
        BtnStringTable(&rec, 1, s);
        EXPECT_EQ(c.converted, WideText(s[3]) == c.name) << c.name;
        if (c.converted) {
            EXPECT_STREQ(L"\\Windows\\calc.exe", s[0]);
            EXPECT_STREQ(L"-x", s[2]);
            // The move leaves 128 zero bytes where the strings began, which serve as the mask.
            for (int i = 0; i < 128; i++)
                ASSERT_EQ(0, rec.bytes[2108 + i]);
            EXPECT_EQ(0x33, rec.bytes[2107]);
        }
        std::string stored(rec.node.length, '\0');
        f.io.Read(at, &stored[0], rec.node.length);
        // The length of 8 is given because the literal contains zero bytes. Finding the path still
        // at 2108 shows that the conversion happens in memory only.
        EXPECT_EQ(0, stored.compare(2108, 8, std::string("\\\0W\0i\0n\0", 8))); // file unchanged
    }
}

TEST(BtnFormat, GreyRecordOnAColourDisplayIsNotInterchangeable) {
    MemFile grey(0);
    uint32_t at = MakeButton(&grey.bf, 12, L"Notes");
    ButtonRecord rec;
    ASSERT_TRUE(BtnReadNode(&grey.bf, at, &rec.node));
    ASSERT_TRUE(BtnReadRecord(&grey.bf, &rec));
    const wchar_t *s[4];
    BtnStringTable(&rec, 0, s);
    EXPECT_STREQ(L"Notes", s[3]);
    // Only the setting changes, not the stored record. Its grey strings run from 404 to 456, while
    // the colour layout looks for them at 2236, so the record is read again and must not yield its
    // name.
    grey.bf.colour = 1;
    ASSERT_TRUE(BtnReadRecord(&grey.bf, &rec));
    BtnStringTable(&rec, 1, s);
    EXPECT_STRNE(L"Notes", s[3]);
}

// A folder without an image of its own whose strings would pass 404 bytes cannot be short:
// it would be read as the long form. It is written in the long form and reads whole.
TEST(BtnFormat, AFolderWithLongStringsIsWrittenSoThatItReadsWhole) {
    struct Case {
        int colour;
        size_t wallpaperChars;
        // The node takes 20 bytes, "<Folder>" 18, the empty string 2 and "Pictures" 18. A
        // wallpaper of 172 characters adds 346 and gives exactly 404, which is still short; 173
        // gives 406 and needs the long form.
        bool shortForm;
    } cases[] = {{1, 172, true}, {1, 173, false}, {0, 172, true}, {0, 173, false}};
    for (const Case &c : cases) {
        MemFile f(c.colour);
        ButtonDescriptor d;
        memset(&d, 0, sizeof(d));
        wcscpy(d.path, L"<Folder>");
        // The backslash and ".bmp" account for the 5 characters taken off, so the string has
        // exactly wallpaperChars characters.
        WideText wallpaper = L"\\" + WideText(c.wallpaperChars - 5, L'p') + L".bmp";
        wcscpy(d.params, wallpaper.c_str());
        wcscpy(d.name, L"Pictures");
        uint32_t made = 0;
        ASSERT_EQ(1, BtnMakeRecord(&f.bf, &d, 12, &made));
        ButtonRecord rec;
        ASSERT_TRUE(BtnReadNode(&f.bf, made, &rec.node));
        ASSERT_TRUE(BtnReadRecord(&f.bf, &rec));
        EXPECT_TRUE(BtnIsFolder(&rec.node));
        EXPECT_EQ(c.shortForm, BtnStringsAt(&rec.node, c.colour) == BTN_STRINGS_SHORT)
            << c.wallpaperChars;
        const wchar_t *s[4];
        BtnStringTable(&rec, c.colour, s);
        EXPECT_STREQ(L"<Folder>", s[0]);
        EXPECT_EQ(wallpaper, s[2]);
        EXPECT_STREQ(L"Pictures", s[3]);
        EXPECT_EQ(rec.node.length, BtnRecomputeLength(&rec, c.colour));
        EXPECT_EQ((L"^"), Labels(&f.bf, made).at(0)); // a new folder, with its Parent link
    }
}
