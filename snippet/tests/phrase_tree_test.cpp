// The phrase file as a tree: listing a folder, folder numbers, deleting folders and phrases,
// edits that move a record to the end, and cut and paste, on the device's file.
#include <gtest/gtest.h>
#include "phrase_fixture.h"
#include <vector>

namespace {

struct Listed {
    int32_t value;
    WideText title;
};

void Sink(void *context, const PhraseVisit *visit, int32_t value) {
    ((std::vector<Listed> *)context)->push_back({value, pf::Title(visit)});
}

std::vector<Listed> List(uint8_t current, uint8_t *parent) {
    pf::Open file;
    std::vector<Listed> listed;
    PhraseListFolder(&file.disk, &file.bufferSize, current, Sink, &listed, parent);
    return listed;
}

// A small tree: top level "Mail" (folder 1) holding "Sign" (folder 2) and a phrase; "Sign"
// holds one phrase; one phrase at the top.
struct Tree {
    std::string mail = pf::Folder(0, 1, L"Mail");
    std::string hello = pf::Phrase(1, L"Hello", L"Dear all,");
    std::string sign = pf::Folder(1, 2, L"Sign");
    std::string regards = pf::Phrase(2, L"Regards", L"Kind regards");
    std::string top = pf::Phrase(0, L"Top", L"at the top");
    std::string All() const { return mail + hello + sign + regards + top; }
    uint32_t At(const std::string &record) const { return (uint32_t)All().find(record); }
};

} // namespace

TEST(PhraseTree, AFolderListsItsRecordsAndLearnsItsParent) {
    Tree t;
    pf::Write(t.All());
    uint8_t parent = 99;
    std::vector<Listed> top = List(0, &parent);
    ASSERT_EQ(2u, top.size());
    EXPECT_EQ(-1, top[0].value);
    EXPECT_EQ(L"Mail", top[0].title);
    EXPECT_EQ((int32_t)t.At(t.top), top[1].value);
    EXPECT_EQ(99, parent) << "the top level has no folder record";
    std::vector<Listed> sign = List(2, &parent);
    ASSERT_EQ(1u, sign.size());
    EXPECT_EQ(L"Regards", sign[0].title);
    EXPECT_EQ(1, parent);
}

TEST(PhraseTree, TheSmallestFreeFolderNumberAndTheFullCase) {
    struct Case {
        const char *what;
        std::vector<int> folders;
        int expected; // 0: none left
    } cases[] = {
        {"empty file", {}, 1},          {"phrases only", {0, 0}, 1}, {"a gap", {1, 2, 4, 0}, 3},
        {"out of order", {3, 1, 2}, 4}, {"255 taken", {}, 0},
    };
    cases[4].folders.clear();
    for (int n = 255; n >= 1; n--)
        cases[4].folders.push_back(n);
    for (const Case &c : cases) {
        std::string bytes;
        for (int n : c.folders)
            bytes += n ? pf::Folder(0, n, L"f") : pf::Phrase(0, L"p", L"x");
        pf::Write(bytes);
        pf::Open file;
        uint8_t number = 0;
        int found = PhraseFreeFolder(&file.disk, &file.bufferSize, &number);
        EXPECT_EQ(c.expected != 0, found != 0) << c.what;
        if (c.expected) {
            EXPECT_EQ(c.expected, number) << c.what;
        }
    }
}

TEST(PhraseTree, DeletingAFolderMovesItsRecordsIntoTheFolderThatHeldIt) {
    Tree t;
    pf::Write(t.All());
    {
        pf::Open file;
        ASSERT_TRUE(PhraseDeleteItem(&file.disk, &file.bufferSize, -1, 0));
    }
    std::string hello = t.hello, sign = t.sign;
    hello[0] = 0; // now at the top level
    sign[0] = 0;
    EXPECT_EQ(hello + sign + t.regards + t.top, pf::Read());
    // The subfolder keeps its contents.
    uint8_t parent = 0;
    std::vector<Listed> inSign = List(2, &parent);
    ASSERT_EQ(1u, inSign.size());
    EXPECT_EQ(L"Regards", inSign[0].title);
}

TEST(PhraseTree, DeletingAPhraseMovesTheLaterRecordsDown) {
    Tree t;
    pf::Write(t.All());
    pf::Open file;
    ASSERT_TRUE(PhraseDeleteItem(&file.disk, &file.bufferSize, (int32_t)t.At(t.hello), 1));
    EXPECT_EQ(t.mail + t.sign + t.regards + t.top, pf::Read());
    // The parent link and offsets that are no record start delete nothing.
    EXPECT_FALSE(PhraseDeleteItem(&file.disk, &file.bufferSize, PHRASE_ITEM_PARENT, 1));
    EXPECT_FALSE(PhraseDeleteItem(&file.disk, &file.bufferSize, 3, 0));
    // A phrase offset that now names a folder record is not deleted as a phrase.
    EXPECT_FALSE(PhraseDeleteItem(&file.disk, &file.bufferSize, (int32_t)t.mail.size(), 0));
    EXPECT_EQ(t.mail + t.sign + t.regards + t.top, pf::Read());
}

TEST(PhraseTree, AnEditMovesTheRecordToTheEndKeepingItsFolderNumber) {
    Tree t;
    pf::Write(t.All());
    pf::Open file;
    PhraseRecord old;
    ASSERT_TRUE(PhraseReadRecord(&file.disk, &file.bufferSize, t.At(t.sign), &old));
    std::string renamed = pf::Folder(1, 2, L"Signatures");
    ASSERT_TRUE(PhraseReplace(&file.disk, &file.bufferSize, &old, (const uint8_t *)renamed.data(),
                              (uint32_t)renamed.size()));
    EXPECT_EQ(t.mail + t.hello + t.regards + t.top + renamed, pf::Read());
    // The record that was edited is gone from its old place: a second replace of it is
    // refused and changes nothing.
    EXPECT_FALSE(PhraseReplace(&file.disk, &file.bufferSize, &old, (const uint8_t *)renamed.data(),
                               (uint32_t)renamed.size()));
    EXPECT_EQ(t.mail + t.hello + t.regards + t.top + renamed, pf::Read());
    PhraseFreeRecord(&old);
}

TEST(PhraseTree, PasteMovesOnlyTheCutPhraseWhileItIsStillThere) {
    Tree t;
    std::string all = t.All();
    struct Case {
        const char *what;
        int32_t mark;
    } refused[] = {
        {"no cut", PHRASE_NO_CUT},
        {"a folder", -1},
        {"the parent link", PHRASE_ITEM_PARENT},
        {"not a record start", (int32_t)t.At(t.hello) + 2},
    };
    for (const Case &c : refused) {
        pf::Write(all);
        pf::Open file;
        PhraseCut cut;
        PhraseCutInit(&cut);
        if (c.mark != PHRASE_NO_CUT)
            PhraseCutItem(&file.disk, &file.bufferSize, &cut, c.mark);
        EXPECT_FALSE(PhrasePaste(&file.disk, &file.bufferSize, &cut, 2)) << c.what;
        EXPECT_EQ(all, pf::Read()) << c.what;
        PhraseCutFree(&cut);
    }

    pf::Write(all);
    pf::Open file;
    PhraseCut cut;
    PhraseCutInit(&cut);
    PhraseCutItem(&file.disk, &file.bufferSize, &cut, (int32_t)t.At(t.top));
    EXPECT_EQ((int32_t)t.At(t.top), cut.mark);
    ASSERT_TRUE(PhrasePaste(&file.disk, &file.bufferSize, &cut, 2));
    std::string moved = t.top;
    moved[0] = 2;
    EXPECT_EQ(t.mail + t.hello + t.sign + t.regards + moved, pf::Read());
    // The mark stays: the phrase can be pasted again elsewhere.
    ASSERT_TRUE(PhrasePaste(&file.disk, &file.bufferSize, &cut, 1));
    moved[0] = 1;
    EXPECT_EQ(t.mail + t.hello + t.sign + t.regards + moved, pf::Read());

    // A stale mark: an earlier record was deleted, the offset now lies elsewhere.
    ASSERT_TRUE(PhraseDeleteItem(&file.disk, &file.bufferSize, (int32_t)t.At(t.hello), 1));
    std::string before = pf::Read();
    EXPECT_FALSE(PhrasePaste(&file.disk, &file.bufferSize, &cut, 0));
    EXPECT_EQ(before, pf::Read());
    PhraseCutFree(&cut);
}

// A file the walk cannot read to its end (a record of length 2, a last record cut short) is
// changed in no way: an append would land behind the damage, where no walk reaches it, and
// an edit would then lose the phrase it replaces.
TEST(PhraseTree, ADamagedFileIsNeverChanged) {
    Tree t;
    std::string lengthTwo("\x00\x00\x02\x00", 4);
    std::string cut = t.top.substr(0, t.top.size() - 2);
    struct Damage {
        const char *what;
        std::string bytes;
    } damages[] = {
        {"a record of length 2", t.mail + t.hello + lengthTwo + t.top},
        {"a cut last record", t.mail + t.hello + cut},
    };
    std::string added = pf::Phrase(0, L"New", L"text");
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        pf::Write(d.bytes);
        pf::Open file;
        EXPECT_FALSE(PhraseFileWhole(&file.disk, &file.bufferSize));
        uint32_t offset;
        EXPECT_FALSE(PhraseAppend(&file.disk, &file.bufferSize, (const uint8_t *)added.data(),
                                  (uint32_t)added.size(), &offset));
        PhraseRecord old;
        ASSERT_TRUE(PhraseReadRecord(&file.disk, &file.bufferSize, t.At(t.hello), &old));
        EXPECT_FALSE(PhraseReplace(&file.disk, &file.bufferSize, &old,
                                   (const uint8_t *)added.data(), (uint32_t)added.size()));
        PhraseFreeRecord(&old);
        EXPECT_FALSE(PhraseDeleteItem(&file.disk, &file.bufferSize, (int32_t)t.At(t.hello), 0));
        EXPECT_FALSE(PhraseDeleteItem(&file.disk, &file.bufferSize, -1, 0));
        PhraseCut mark;
        PhraseCutInit(&mark);
        PhraseCutItem(&file.disk, &file.bufferSize, &mark, (int32_t)t.At(t.hello));
        EXPECT_FALSE(PhrasePaste(&file.disk, &file.bufferSize, &mark, 0));
        PhraseCutFree(&mark);
        EXPECT_EQ(d.bytes, pf::Read());
    }
    // A whole file takes the same changes.
    pf::Write(t.All());
    pf::Open file;
    EXPECT_TRUE(PhraseFileWhole(&file.disk, &file.bufferSize));
    uint32_t offset;
    ASSERT_TRUE(PhraseAppend(&file.disk, &file.bufferSize, (const uint8_t *)added.data(),
                             (uint32_t)added.size(), &offset));
    EXPECT_EQ((uint32_t)t.All().size(), offset);
    EXPECT_EQ(t.All() + added, pf::Read());
}

// A file whose reads come back short from some offset on, as a failing card would.
struct ShortReads : PhraseIo {
    PhraseIo &real;
    uint32_t limit;
    ShortReads(PhraseIo &file, uint32_t from) : real(file), limit(from) {}
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override {
        if (at >= limit)
            return 0;
        return real.ReadAt(at, buf, limit - at < n ? limit - at : n);
    }
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override {
        return real.WriteAt(at, buf, n);
    }
    uint32_t Length() override { return real.Length(); }
    int SetLength(uint32_t length) override { return real.SetLength(length); }
};

// A walk stopped by reads that fail is no damage: nothing is cut.
TEST(PhraseTree, AFailedReadIsNotCutAsDamage) {
    Tree t;
    pf::Write(t.All());
    pf::Open file;
    ShortReads failing(file.disk, t.At(t.sign) + 2);
    EXPECT_FALSE(PhraseCutAtLastWhole(&failing, &file.bufferSize));
    EXPECT_EQ(t.All(), pf::Read());
}

// A damaged file asked to be cut loses only what no walk reaches: it ends at its last whole
// record and then takes changes again; a whole file is not cut at all.
TEST(PhraseTree, ADamagedFileIsCutAtItsLastWholeRecord) {
    Tree t;
    std::string lengthTwo("\x00\x00\x02\x00", 4);
    std::string pastEnd("\x00\x00\x00\x01", 4); // a length of 256 in a 4-byte tail
    struct Damage {
        const char *what;
        std::string bytes, kept;
    } damages[] = {
        {"a record of length 2", t.mail + t.hello + lengthTwo + t.top, t.mail + t.hello},
        {"a cut last record", t.mail + t.hello + t.top.substr(0, t.top.size() - 2),
         t.mail + t.hello},
        {"a tail shorter than a header", t.All() + std::string("\x01\x02", 2), t.All()},
        {"a record past the end", t.All() + pastEnd, t.All()},
        {"a whole file", t.All(), t.All()},
    };
    std::string added = pf::Phrase(0, L"New", L"text");
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        pf::Write(d.bytes);
        pf::Open file;
        EXPECT_TRUE(PhraseCutAtLastWhole(&file.disk, &file.bufferSize));
        EXPECT_EQ(d.kept, pf::Read());
        uint32_t offset;
        EXPECT_TRUE(PhraseAppend(&file.disk, &file.bufferSize, (const uint8_t *)added.data(),
                                 (uint32_t)added.size(), &offset));
        EXPECT_EQ(d.kept + added, pf::Read());
    }
}
