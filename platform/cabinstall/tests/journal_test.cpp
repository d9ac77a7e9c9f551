// The installer's journal on bytes: a journal reads back as written; one cut short, grown, with
// any bit changed, an unknown state or flag, or counts that point past its end is refused (its
// checksum made to fit again, so that the reader's own bounds are what refuses it); and a whole
// journal whose places reach outside the folders it names (other folders, "..", device names, host
// paths, misplaced aside names, a setup library elsewhere) is refused.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "journal.h"

namespace {

void SetText(CiJournal *j, int t, const wchar_t *text) {
    memset(j->text[t], 0, sizeof(j->text[t]));
    for (size_t i = 0; text[i]; i++)
        j->text[t][i] = text[i];
}

void Add(std::vector<wchar_t> *list, const wchar_t *item) {
    for (size_t i = 0; item[i]; i++)
        list->push_back(item[i]);
    list->push_back(0);
}

// An update of "WrenCheck" over an older version in the same folder.
CiJournal Sample() {
    CiJournal j;
    memset(j.text, 0, sizeof(j.text));
    j.state = CIJ_BEGUN;
    j.flags = CIJ_OLD_PRESENT;
    SetText(&j, CIJ_NAME, L"WrenCheck");
    SetText(&j, CIJ_DESCRIPTION, L"C:\\Pack\\Check.pkg");
    SetText(&j, CIJ_INSTALL_DIR, L"\\Program Files\\Wren Check");
    SetText(&j, CIJ_SETUP, L"\\Windows\\Packages\\WrenCheck.dll");
    SetText(&j, CIJ_OLD_INSTALL_DIR, L"\\Program Files\\Wren Check");
    SetText(&j, CIJ_OLD_SETUP, L"\\Windows\\Packages\\WrenCheck.dll");
    Add(&j.list[CIJ_ORIGINALS], L"\\Program Files\\Wren Check\\a.bin");
    Add(&j.list[CIJ_ORIGINALS], L"C:\\Windows\\CheckWait.exe");
    Add(&j.list[CIJ_ORIGINALS], L"\\Windows\\Packages\\WrenCheck.dll");
    Add(&j.list[CIJ_ASIDE], L"\\Program Files\\Wren Check\\~ci1a2b.tmp");
    Add(&j.list[CIJ_ASIDE], L"C:\\Windows\\~ci3.tmp");
    Add(&j.list[CIJ_ASIDE], L"\\Windows\\Packages\\~CIFFFF.TMP");
    Add(&j.list[CIJ_NEW_FILES], L"\\Program Files\\Wren Check\\a.bin");
    Add(&j.list[CIJ_NEW_FILES], L"\\Program Files\\Wren Check\\Icons\\b.ico");
    Add(&j.list[CIJ_NEW_FILES], L"\\Windows\\Packages\\WrenCheck.dll");
    Add(&j.list[CIJ_MADE_FOLDERS], L"\\Program Files\\Wren Check\\Icons");
    Add(&j.list[CIJ_RECORD_FOLDERS], L"\\Program Files");
    Add(&j.list[CIJ_RECORD_FOLDERS], L"\\Program Files\\Wren Check");
    Add(&j.list[CIJ_RECORD_FOLDERS], L"\\Program Files\\Wren Check\\Icons");
    return j;
}

std::vector<uint8_t> Bytes(const CiJournal &j) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(CiJournalEncode(&j, &out));
    return out;
}

uint32_t Get32(const std::vector<uint8_t> &b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
           (uint32_t)b[at + 3] << 24;
}

void Put32(std::vector<uint8_t> *b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        (*b)[at + i] = (uint8_t)(v >> (8 * i));
}

// The size and checksum made to fit the bytes again.
void Reseal(std::vector<uint8_t> *b) {
    Put32(b, 4, (uint32_t)b->size());
    uint32_t h = 2166136261u;
    for (size_t i = 4; i + 4 < b->size(); i++)
        h = (h ^ (*b)[i]) * 16777619u;
    Put32(b, b->size() - 4, h);
}

// Decodes from a buffer of exactly the journal's size, so that a read past it shows.
int Decode(const std::vector<uint8_t> &b, CiJournal *j) {
    std::vector<uint8_t> exact(b);
    return CiJournalDecode(exact.data(), exact.size(), j);
}

TEST(InstallerJournal, ReadsBackAsWritten) {
    CiJournal in = Sample(), out;
    in.state = CIJ_COPIED;
    ASSERT_TRUE(Decode(Bytes(in), &out));
    EXPECT_EQ(out.state, (uint32_t)CIJ_COPIED);
    EXPECT_EQ(out.flags, (uint32_t)CIJ_OLD_PRESENT);
    for (int t = 0; t < CIJ_TEXTS; t++)
        EXPECT_EQ(0, memcmp(in.text[t], out.text[t], sizeof(in.text[t]))) << "text " << t;
    for (int l = 0; l < CIJ_LISTS; l++)
        EXPECT_TRUE(in.list[l] == out.list[l]) << "list " << l;
    EXPECT_EQ(CiJournalCount(out.list[CIJ_ASIDE]), 3u);
    EXPECT_EQ(CiJournalItem(out.list[CIJ_ASIDE], 3), nullptr);
    EXPECT_TRUE(CiJournalPlacesAllowed(&out));
}

TEST(InstallerJournal, ADamagedJournalIsRefused) {
    const std::vector<uint8_t> good = Bytes(Sample());
    CiJournal j;
    for (size_t at = 0; at < good.size(); at++)
        for (int bit = 0; bit < 8; bit++) {
            std::vector<uint8_t> b = good;
            b[at] ^= (uint8_t)(1 << bit);
            ASSERT_FALSE(Decode(b, &j)) << "bit " << bit << " of byte " << at;
        }
    for (size_t n = 0; n < good.size(); n++)
        ASSERT_FALSE(Decode(std::vector<uint8_t>(good.begin(), good.begin() + n), &j)) << n;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(Decode(longer, &j));
}

// Every count and length of the journal pointed anywhere, the checksum made to fit: the
// reader stays inside the bytes and refuses them.
TEST(InstallerJournal, CountsPastTheEndAreRefused) {
    const std::vector<uint8_t> good = Bytes(Sample());
    CiJournal j;
    for (size_t at = 16; at + 8 <= good.size(); at++)
        for (uint32_t v : {0x7FFFFFFFu, 0xFFFFFFFFu, 130u, 259u, 260u, 1000u}) {
            std::vector<uint8_t> b = good;
            if (Get32(b, at) == v)
                continue;
            Put32(&b, at, v);
            Reseal(&b);
            if (Decode(b, &j))
                EXPECT_TRUE(CiJournalCount(j.list[CIJ_ORIGINALS]) ==
                            CiJournalCount(j.list[CIJ_ASIDE]));
        }
    struct Head {
        size_t at;
        uint32_t value;
        bool taken;
    };
    const Head heads[] = {
        {8, 3, false},                             // no such state
        {12, CIJ_REMOVAL, false},                  // a removal of nothing
        {12, 4, false},                            // no such flag
        {12, CIJ_REMOVAL | CIJ_OLD_PRESENT, true}, // the removal of the installed version
        {12, 0, true},                             // an installation over nothing
    };
    for (const Head &h : heads) {
        std::vector<uint8_t> b = good;
        Put32(&b, h.at, h.value);
        Reseal(&b);
        EXPECT_EQ(Decode(b, &j), h.taken ? 1 : 0) << h.at << " " << h.value;
    }
    // A journal with an aside name too few.
    CiJournal fewer = Sample();
    fewer.list[CIJ_ASIDE].clear();
    EXPECT_FALSE(Decode(Bytes(fewer), &j));
}

TEST(InstallerJournal, APlaceOutsideTheFoldersItNamesIsRefused) {
    struct Case {
        int list; // -1: a text
        int index;
        const wchar_t *place;
    };
    const Case cases[] = {
        {CIJ_ORIGINALS, 0, L"\\My Documents\\a.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\..\\..\\My Documents\\a.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\.\\a.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Checker\\a.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\CON"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\com1.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\a.bin."},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\a.bin:stream"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\*.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check/../a.bin"},
        {CIJ_ORIGINALS, 0, L"\\Program Files\\Wren Check\\\\a.bin"},
        {CIJ_ORIGINALS, 1, L"\\\\?\\C:\\Windows\\CheckWait.exe"},
        {CIJ_ORIGINALS, 1, L"\\\\server\\share\\Windows\\CheckWait.exe"},
        {CIJ_ORIGINALS, 1, L"D:\\Windows\\CheckWait.exe"},
        {CIJ_ORIGINALS, 1, L"Windows\\CheckWait.exe"},
        {CIJ_ORIGINALS, 1, L"\\Windows"},
        {CIJ_ASIDE, 0, L"\\Program Files\\Wren Check\\Icons\\~ci1a2b.tmp"},
        {CIJ_ASIDE, 0, L"\\Program Files\\Wren Check\\a.bin"},
        {CIJ_ASIDE, 0, L"\\Program Files\\Wren Check\\~ci12345.tmp"},
        {CIJ_ASIDE, 0, L"\\Program Files\\Wren Check\\~cixyz.tmp"},
        {CIJ_ASIDE, 0, L"\\Program Files\\Wren Check\\~ci.tmp"},
        {CIJ_NEW_FILES, 1, L"\\My Documents\\b.ico"},
        {CIJ_NEW_FILES, 1, L"\\Program Files\\Wren Check\\Icons\\NUL.ico"},
        {CIJ_MADE_FOLDERS, 0, L"\\My Documents"},
        {CIJ_MADE_FOLDERS, 0, L"\\Program Files\\Wren Check\\..\\.."},
        {CIJ_RECORD_FOLDERS, 0, L"\\Program Files\\Other"},
        {-1, CIJ_INSTALL_DIR, L"\\"},
        {-1, CIJ_INSTALL_DIR, L"C:\\"},
        {-1, CIJ_INSTALL_DIR, L"\\Program Files\\..\\My Documents"},
        {-1, CIJ_SETUP, L"\\Windows\\Packages\\Other.dll"},
        {-1, CIJ_SETUP, L"\\Windows\\kernel32.dll"},
        {-1, CIJ_OLD_SETUP, L"\\Program Files\\Wren Check\\WrenCheck.dll"},
        {-1, CIJ_NAME, L"..\\WrenCheck"},
        {-1, CIJ_NAME, L"NUL"},
    };
    for (const Case &c : cases) {
        CiJournal j = Sample();
        if (c.list < 0) {
            SetText(&j, c.index, c.place);
        } else {
            std::vector<wchar_t> list;
            for (size_t i = 0, n = CiJournalCount(j.list[c.list]); i < n; i++)
                Add(&list, i == (size_t)c.index ? c.place : CiJournalItem(j.list[c.list], i));
            j.list[c.list] = list;
        }
        CiJournal read;
        ASSERT_TRUE(Decode(Bytes(j), &read)) << c.list << " " << c.index;
        EXPECT_FALSE(CiJournalPlacesAllowed(&read)) << "list " << c.list << " item " << c.index;
    }
    // Without an older version, its folder is none of the journal's places.
    CiJournal j = Sample();
    SetText(&j, CIJ_OLD_INSTALL_DIR, L"\\My Documents");
    EXPECT_TRUE(CiJournalPlacesAllowed(&j)) << "an older folder that holds none of its files";
    std::vector<wchar_t> list;
    Add(&list, L"\\My Documents\\a.bin");
    Add(&list, L"C:\\Windows\\CheckWait.exe");
    Add(&list, L"\\Windows\\Packages\\WrenCheck.dll");
    j.list[CIJ_ORIGINALS] = list;
    std::vector<wchar_t> aside;
    Add(&aside, L"\\My Documents\\~ci1.tmp");
    Add(&aside, L"C:\\Windows\\~ci3.tmp");
    Add(&aside, L"\\Windows\\Packages\\~CIFFFF.TMP");
    j.list[CIJ_ASIDE] = aside;
    EXPECT_TRUE(CiJournalPlacesAllowed(&j)) << "the older version's folder";
    j.flags = 0;
    EXPECT_FALSE(CiJournalPlacesAllowed(&j)) << "no older version, yet its folder";
}

} // namespace
