// Small fixtures for the button file's tests, on files in memory.
#include "btn_fixture.h"
#include <string.h>

// The message is stored before the kind is looked at, so Saw finds questions as well as plain
// notices. Only a yes/no question gets yesNo as its answer; other kinds get 1.
static int RecordMessage(void *ctx, int kind, uint32_t text) {
    TestHost *t = (TestHost *)ctx;
    t->messages.push_back({kind, text});
    return kind == BTN_STYLE_YESNO ? t->yesNo : 1;
}

// The count goes up before ask runs, so a callback already sees its own question included in
// asked. When ask is set, recycleAnswer is not used.
static int AnswerRecycle(void *ctx) {
    TestHost *t = (TestHost *)ctx;
    t->asked++;
    return t->ask ? t->ask(t) : t->recycleAnswer;
}

// Files in memory empty the Recycle Bin by compacting into a second buffer.
static int CompactMemory(void *, ButtonFile *bf) {
    // The cast needs bf->io to be a BtnMemIo.
    BtnMemIo *old = (BtnMemIo *)bf->io;
    BtnMemIo fresh;
    if (!BtnCompactToIo(bf, &fresh))
        return 0;
    // fresh ends with this call, so its bytes move into the lasting object and bf->io is pointed
    // back at that one; otherwise bf would keep a dangling pointer.
    old->bytes.swap(fresh.bytes);
    bf->io = old;
    return 1;
}

TestHost::TestHost() {
    // ctx points at the object itself, so a TestHost must stay where it was built: a copy would
    // still record into the first one.
    host.ctx = this;
    host.Message = RecordMessage;
    host.AskRecycleBin = AnswerRecycle;
    host.PositionsValue = TestPositionsValue;
    host.Compact = CompactMemory;
}

bool TestHost::Saw(uint32_t text) const {
    for (auto &m : messages)
        if (m.second == text)
            return true;
    return false;
}

TestFile::TestFile(bool onDisk, int colour) : disk(onDisk) {
    BtnInit(&bf, &test.host, colour);
    if (disk) {
        OpenDeviceFile(this);
        return;
    }
    bf.io = &io;
    BtnCreateNew(&bf);
}

TestFile::~TestFile() {
    if (disk)
        CloseDeviceFile(this);
    BtnPosFree(&bf);
}

std::string FileKind(const testing::TestParamInfo<bool> &info) {
    return info.param ? "Disk" : "Memory";
}

std::string FileBytes(ButtonFile *bf) {
    std::string b(bf->io->Size(), '\0');
    if (!b.empty())
        bf->io->Read(0, &b[0], (uint32_t)b.size());
    return b;
}

std::vector<WideText> Labels(ButtonFile *bf, uint32_t folder) {
    std::vector<WideText> out;
    ButtonNode item;
    // The limit ends the walk after 10000 items, even if a looping chain keeps yielding more.
    for (int i = 0; BtnItemAt(bf, folder, i, &item, nullptr) && i < 10000; i++) {
        ButtonRecord rec;
        rec.node = item;
        // A Parent link is labelled from its node alone, before a record is read for it.
        if (item.link == BTN_KIND_PARENT) {
            out.push_back(L"^");
            continue;
        }
        if (!BtnReadRecord(bf, &rec)) {
            out.push_back(L"?");
            continue;
        }
        int marker = BtnMarker(&rec);
        if (marker) {
            out.push_back(marker == BTN_MARKER_RECYCLE ? L"<bin>" : L"<cpl>");
            continue;
        }
        const wchar_t *s[4];
        BtnStringTable(&rec, bf->colour, s);
        out.push_back(s[3]);
    }
    return out;
}

int IndexOf(ButtonFile *bf, uint32_t folder, const WideText &label) {
    std::vector<WideText> l = Labels(bf, folder);
    for (size_t i = 0; i < l.size(); i++)
        if (l[i] == label)
            return (int)i;
    return -1;
}

// The index counts Parent links too, as Labels and BtnItemAt walk the same chain. Of equal labels
// the first wins.
uint32_t Find(ButtonFile *bf, uint32_t folder, const WideText &label) {
    int i = IndexOf(bf, folder, label);
    ButtonNode item;
    if (i < 0 || !BtnItemAt(bf, folder, i, &item, nullptr))
        return 0;
    return item.self;
}

static uint32_t Make(ButtonFile *bf, uint32_t folder, const wchar_t *path, const wchar_t *name) {
    static ButtonDescriptor d;
    // d is static and keeps the last call's strings and flags until cleared here.
    memset(&d, 0, sizeof(d));
    d.kind = BTN_KIND_PROGRAM;
    wcscpy(d.path, path);
    wcscpy(d.name, name);
    // The image depends on the first letter of the name: "a" gives 97, 104, 111 and so on,
    // wrapping at 256.
    for (int i = 0; i < BTN_COLOUR_IMAGE_SIZE; i++)
        d.image[i] = (uint8_t)(i * 7 + name[0]);
    memset(d.mask, 0x5A, sizeof(d.mask));
    uint32_t made = 0;
    if (!BtnMakeRecord(bf, &d, folder, &made))
        return 0;
    return made;
}

uint32_t MakeButton(ButtonFile *bf, uint32_t folder, const wchar_t *name) {
    return Make(bf, folder, L"\\Windows\\calc.exe", name);
}

uint32_t MakeFolder(ButtonFile *bf, uint32_t folder, const wchar_t *name) {
    // Only the path sets a folder apart here; the kind passed is the same as a button's.
    return Make(bf, folder, L"<Folder>", name);
}

uint32_t RecycleBin(ButtonFile *bf) {
    ButtonNode bin;
    return BtnFindRecycleBin(bf, &bin) ? bin.self : 0;
}

void Show(ButtonFile *bf, uint32_t folder) {
    ButtonNode node;
    if (BtnValidateFolder(bf, folder, &node))
        BtnCheckParentLinks(bf, folder);
}

// Writes straight to the stored bytes, so a test can damage a link; nodes already read into memory
// keep their old values.
void PutWord(ButtonFile *bf, uint32_t at, uint32_t value) {
    bf->io->Write(at, &value, 4);
}

uint32_t GetWord(ButtonFile *bf, uint32_t at) {
    uint32_t v = 0;
    bf->io->Read(at, &v, 4);
    return v;
}
