// Snippet's operations on its phrase file: a new phrase, an edit (which moves the record to
// the end), a delete of a folder (which moves every record behind it down) and a cut and
// paste of a phrase into a folder (folders themselves are not pasted). The invariant: the file
// walks to its end and holds every phrase it held before (and the new one once the operation
// finished), and Snippet starts on it again.
#include "crashop.h"
#include <algorithm>
#include <vector>
#include "wrentest.h"
#include "phrasestore.h"
#include <commctrl.h>
#include <string.h>

namespace {

// Builds a phrase file byte by byte, drives Snippet's toolbar, list and dialogs through one change
// to it, and then reads the file back without Snippet. The lay functions note the titles that must
// survive, and the check, running in a later call of the driver, recalls them and looks for each
// in what PhraseWalk visits. In the drive functions a toolbar mode has to be seen pressed before
// an item is tapped, and the count is armed just before the step that changes the file. Snippet is
// started again only after the file itself has passed.
const wchar_t kSnippet[] = L"C:\\Program Files\\Marlin\\Snippet.exe";
const int kList = 1001, kTools = 1000;
// Tool takes a button's index as its command less kInsert, so these ids must stay consecutive and
// in the toolbar's order: kPaste is button 4.
const int kInsert = 2000, kDelete = 2001, kProperties = 2002, kCut = 2003, kPaste = 2004,
          kNewPhrase = 2005;
const int kPhrases = 60;

std::wstring PhraseFile() {
    return wt::SuitePath(L"Phrases.phr");
}

std::string Units(const std::wstring &text) {
    return std::string((const char *)text.data(), text.size() * 2);
}

// A record is a four-byte header (parent, folder, length with the low byte first), the title, the
// text if it is a phrase, and one more null unit. The length counts the header too: "Keep" gives 8
// + 2 + 2 bytes of body and 4 of header, 16 in all. Parent and folder must fit in one byte, the
// length in two.
std::string Record(int parent, int folder, const std::wstring &title, const std::wstring &text,
                   bool phrase) {
    std::string body = Units(title) + std::string(2, '\0');
    if (phrase)
        body += Units(text) + std::string(2, '\0');
    body += std::string(2, '\0');
    size_t length = 4 + body.size();
    std::string bytes;
    bytes += (char)parent;
    bytes += (char)folder;
    bytes += (char)(length & 0xFF);
    bytes += (char)(length >> 8);
    return bytes + body;
}

std::wstring Numbered(int n) {
    wchar_t name[16];
    wsprintfW(name, L"P%02d", n);
    return name;
}

// Folders "Keep" (1) and "Move" (2, holding two phrases), then phrases P01.. at the top, each
// with a text long enough that the file spans several of the store's move chunks.
int Lay() {
    std::string bytes = Record(0, 1, L"Keep", L"", false) + Record(0, 2, L"Move", L"", false);
    bytes += Record(2, 0, L"Inner1", L"in the folder", true);
    bytes += Record(2, 0, L"Inner2", L"in the folder too", true);
    std::set<std::wstring> names = {L"Keep", L"Move", L"Inner1", L"Inner2"};
    for (int i = 1; i <= kPhrases; i++) {
        // The letter changes with the number, so neighbouring records differ: P01 is filled with
        // b, P25 with z, P26 with a. Each of these records takes 136 bytes, and the whole file
        // 8296.
        std::wstring text(60, (wchar_t)(L'a' + i % 26));
        bytes += Record(0, 0, Numbered(i), text, true);
        names.insert(Numbered(i));
    }
    return wt::WriteFileBytes(PhraseFile(), bytes) && CrashNote(names);
}

// Lets PhraseWalk run over bytes already read from the disk. Writing and resizing report 0 and do
// nothing, so the check cannot alter the file it judges.
struct MemoryFile : PhraseIo {
    std::string bytes;
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override {
        // Also keeps the subtraction below from wrapping when the offset lies past the end.
        if (at >= bytes.size())
            return 0;
        uint32_t got = (uint32_t)std::min<size_t>(n, bytes.size() - at);
        memcpy(buf, bytes.data() + at, got);
        return got;
    }
    int WriteAt(uint32_t, const uint8_t *, uint32_t) override { return 0; }
    uint32_t Length() override { return (uint32_t)bytes.size(); }
    int SetLength(uint32_t) override { return 0; }
};

// Called by PhraseWalk for a record; the context is CheckWith's set of titles.
int Visit(void *context, const PhraseVisit *v) {
    size_t at, units;
    PhraseTitleSpan(v->record, v->header.length, &at, &units);
    std::wstring title(units, L'\0');
    // The capacity of units + 1 takes in the string's own terminator.
    if (units)
        PhraseCopyUnits(v->record, at, units, (PhraseUnit *)&title[0], units + 1);
    std::multiset<std::wstring> *seen = (std::multiset<std::wstring> *)context;
    seen->insert(title.c_str());
    return 1;
}

// The list of the window: its texts.
std::vector<std::wstring> Items(HWND list) {
    std::vector<std::wstring> items;
    int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        items.push_back(wt::ListViewItemText(list, i));
    return items;
}

struct Phrases {
    HWND main = NULL, list = NULL, tools = NULL;
    bool Attach(CrashRun *run) {
        main = CrashWaitWindow(run, L"WBPhrase", NULL);
        if (!main || !wt::WaitUntil([&] { return IsWindowVisible(main) != 0; }, 15000)) {
            CrashFail(run, "Snippet's window was not shown");
            return false;
        }
        list = GetDlgItem(main, kList);
        tools = GetDlgItem(main, kTools);
        return list && tools;
    }
    int Find(const std::wstring &text) {
        std::vector<std::wstring> items = Items(list);
        for (size_t i = 0; i < items.size(); i++)
            if (items[i] == text)
                return (int)i;
        return -1;
    }
    void Tool(int command) {
        RECT r = {};
        // The toolbar writes the rectangle through the pointer it is given, and Windows does not
        // carry that across processes for this message, so the buffer must lie in Snippet's
        // memory.
        wt::RemoteBuffer remote(tools, sizeof r);
        SendMessageW(tools, TB_GETITEMRECT, command - kInsert, (LPARAM)remote.address);
        remote.Read(&r, sizeof r);
        wt::PostTap(tools, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool Pressed(int command) {
        return wt::WaitUntil(
            [&] { return (SendMessageW(tools, TB_GETSTATE, command, 0) & TBSTATE_PRESSED) != 0; },
            10000);
    }
    bool Tap(CrashRun *run, const std::wstring &text) {
        int i = -1;
        if (!wt::WaitUntil([&] { return (i = Find(text)) >= 0; }, 10000)) {
            CrashFail(run, "an item to tap is not in Snippet's list");
            return false;
        }
        RECT r = {};
        // LVM_GETITEMRECT reads the wanted part of the item from the left field, so the rectangle
        // is written to the remote buffer before the message as well as read after it.
        r.left = LVIR_LABEL;
        wt::RemoteBuffer remote(list, sizeof r);
        remote.Write(&r, sizeof r);
        SendMessageW(list, LVM_GETITEMRECT, i, (LPARAM)remote.address);
        remote.Read(&r, sizeof r);
        wt::PostTap(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
    }
    HWND Dialog(CrashRun *run, const wchar_t *title) {
        HWND d = NULL;
        if (!wt::WaitUntil(
                [&] { return (d = FindWindowW(L"#32770", title)) != NULL && IsWindowVisible(d); },
                10000))
            CrashFail(run, "Snippet's dialog did not open");
        return d;
    }
    // The mode falls back to Insert once the tap was handled.
    void Handled() { Pressed(kInsert); }
};

void DriveNew(CrashRun *run) {
    Phrases p;
    if (!p.Attach(run))
        return;
    p.Tool(kNewPhrase);
    HWND d = p.Dialog(run, L"Phrase Properties");
    if (!d)
        return;
    SetDlgItemTextW(d, 104, L"Fresh");
    SetDlgItemTextW(d, 105, L"a new phrase");
    // The dialog is already filled in, so the count covers only what OK sets off.
    CrashArm(run);
    PostMessageW(d, WM_COMMAND, IDOK, 0);
    wt::WaitWindowGone(d, 30000);
    wt::WaitUntil([&] { return p.Find(L"Fresh") >= 0; }, 10000);
    CrashClose(run, p.main);
}

void DriveEdit(CrashRun *run) {
    Phrases p;
    if (!p.Attach(run))
        return;
    p.Tool(kProperties);
    // A tap that came before the mode changed would be taken in the old mode.
    p.Pressed(kProperties);
    p.Tap(run, Numbered(1));
    HWND d = p.Dialog(run, L"Phrase Properties");
    if (!d)
        return;
    // Only the text changes; the title P01 stays, and CheckKept looks for it afterwards.
    SetDlgItemTextW(d, 105, L"an edited text");
    CrashArm(run);
    PostMessageW(d, WM_COMMAND, IDOK, 0);
    wt::WaitWindowGone(d, 30000);
    p.Handled();
    CrashClose(run, p.main);
}

void DriveDelete(CrashRun *run) {
    Phrases p;
    if (!p.Attach(run))
        return;
    p.Tool(kDelete);
    p.Pressed(kDelete);
    // No dialog comes between here, so the tap itself begins the delete. "Keep" is the first
    // record, which puts all the others behind it.
    CrashArm(run);
    p.Tap(run, L"Keep");
    p.Handled();
    CrashClose(run, p.main);
}

void DrivePaste(CrashRun *run) {
    Phrases p;
    if (!p.Attach(run))
        return;
    p.Tool(kCut);
    p.Pressed(kCut);
    p.Tap(run, Numbered(1));
    // The tap on "Keep" opens the folder only once the mode is back at Insert.
    p.Handled();
    p.Tap(run, L"Keep"); // opened: Paste puts the phrase inside it
    // The "Parent" entry shows that the list is now inside the folder, so P01 found after the
    // paste is the pasted one and not the one at the top level.
    wt::WaitUntil([&] { return p.Find(L"Parent") >= 0; }, 10000);
    CrashArm(run);
    p.Tool(kPaste);
    wt::WaitUntil([&] { return p.Find(Numbered(1)) >= 0; }, 10000);
    CrashClose(run, p.main);
}

// Snippet starts on the file and lists its top level, without a message.
bool SnippetStarts(std::string *why) {
    wt::Program prog;
    if (!wt::Start(kSnippet, L"", &prog)) {
        *why = "Snippet cannot be started";
        return false;
    }
    HWND main = wt::WaitForWindow(L"WBPhrase", NULL, 15000);
    bool shown = main && wt::WaitUntil([&] { return IsWindowVisible(main) != 0; }, 15000);
    // Gives a message box time to appear after the window; one that shows fails the start even if
    // the list is up.
    wt::Pump(200);
    std::wstring caption, text;
    HWND box = CrashMessageBox(&caption, &text);
    bool ok = shown && !box;
    if (box) {
        *why = "Snippet said \"" + CrashNarrow(caption) + ": " + CrashNarrow(text) + "\"";
        // The box is answered before the main window is asked to close.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    } else if (!shown) {
        *why = "Snippet did not show its list";
    }
    if (main)
        PostMessageW(main, WM_CLOSE, 0, 0);
    if (prog.Wait(10000) == STILL_ACTIVE)
        prog.Kill();
    return ok;
}

int CheckWith(int finished, const wchar_t *added, std::string *why) {
    MemoryFile file;
    // Read before SnippetStarts, so the check sees the file as the ended run left it.
    if (!wt::ReadFileBytes(PhraseFile(), &file.bytes)) {
        *why = "the phrase file is gone";
        return 0;
    }
    std::multiset<std::wstring> seen;
    uint32_t bufferSize = PHRASE_BUFFER_START;
    if (PhraseWalk(&file, &bufferSize, Visit, &seen) != PHRASE_WALK_DONE) {
        *why = "the phrase file does not walk to its end (" + std::to_string(file.bytes.size()) +
               " bytes)";
        return 0;
    }
    std::string missing;
    for (const std::wstring &n : CrashRecall())
        if (!seen.count(n))
            missing += " " + CrashNarrow(n);
    // The new phrase is demanded only of a finished run; an ended one may or may not have it.
    if (finished && added && !seen.count(added))
        missing += " " + CrashNarrow(added) + " (new)";
    if (!missing.empty()) {
        *why = "phrases missing:" + missing;
        return 0;
    }
    return SnippetStarts(why);
}

// Looks for titles only, so an edit may have left the old text or the new one.
int CheckKept(int finished, std::string *why) {
    return CheckWith(finished, NULL, why);
}
int CheckNew(int finished, std::string *why) {
    return CheckWith(finished, L"Fresh", why);
}

// Deleting the folder "Keep" removes it: it is not among what must stay.
int LayDelete() {
    if (!Lay())
        return 0;
    std::set<std::wstring> names = CrashRecall();
    // With the name taken out, the check passes whether the folder is still there or already gone.
    names.erase(L"Keep");
    return CrashNote(names);
}

} // namespace

const CrashOp kCrashSnippetOps[] = {
    {"snippet-new", kSnippet, L"", Lay, DriveNew, CheckNew},
    {"snippet-edit", kSnippet, L"", Lay, DriveEdit, CheckKept},
    {"snippet-delete", kSnippet, L"", LayDelete, DriveDelete, CheckKept},
    {"snippet-paste", kSnippet, L"", Lay, DrivePaste, CheckKept},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};
