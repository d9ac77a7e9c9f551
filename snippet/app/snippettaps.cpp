// What a tap on a list item does in each tap mode (Insert, Delete, Properties, Cut), and the
// tool bar's Paste, New Phrase and New Folder. Every change reads the phrase file anew.
#include "snippet.h"
#include "phrasedisk.h"
#include "trace.h"
#include <string.h>

// Carries out what a tapped item or a tool bar button asks for. SnippetTap branches on
// g_snip.tapMode, and the item's value says what was tapped: PHRASE_ITEM_PARENT for the parent
// link, otherwise a negated folder number or the byte offset of a phrase. Deleting and pasting can
// move records, so the list is filled again afterwards to keep its offsets true. Each action opens
// the phrase file for itself and closes it before a dialog runs. Delete, Properties and Cut last
// for one tap and then fall back to Insert.
static_assert(sizeof(wchar_t) == sizeof(PhraseUnit), "phrase texts are UTF-16");

void SnippetSetTapMode(int mode) {
    g_snip.tapMode = mode;
    // The loop relies on the four modes having consecutive numbers that are also the buttons'
    // command ids. Each button gets its whole state, so the one pressed before comes up again.
    for (int command = TAP_INSERT; command <= TAP_CUT; command++)
        SendMessageW(g_snip.toolbar, TB_SETSTATE, command,
                     command == mode ? TBSTATE_PRESSED | TBSTATE_ENABLED : TBSTATE_ENABLED);
}

// The text with name in place of its one "%s"; any other "%" stays as it is.
static void FillName(const wchar_t *format, const wchar_t *name, wchar_t *out, size_t chars) {
    size_t n = 0;
    int filled = 0;
    // One unit is always kept for the NUL, so chars must be at least 1. "File %s!" with the name
    // "a.b" gives "File a.b!"; a "%s" inside the name is copied as it stands.
    for (; *format && n + 1 < chars; format++) {
        if (!filled && format[0] == L'%' && format[1] == L's') {
            for (const wchar_t *c = name; *c && n + 1 < chars; c++)
                out[n++] = *c;
            filled = 1;
            format++;
        } else {
            out[n++] = *format;
        }
    }
    out[n] = 0;
}

void SnippetReportFailure(HWND owner) {
    wchar_t format[128], text[256];
    lstrcpynW(format, Nls.GetNLS(STR_CANT_PROCESS), 128);
    FillName(format, Nls.GetNLS(STR_PHRASE_FILE), text, 256);
    Nls.ShowMessageD(0, text, owner);
}

// The question before a damaged file is cut; "%s" is the file's name.
static const wchar_t kCutQuestion[] =
    L"%s is damaged: the phrases behind its last whole record cannot be read. Cut the file "
    L"there? A copy of the damaged file is kept beside it.";

// Keeps a copy of the damaged open file beside it and cuts the file at its last whole record;
// 1 when the file is whole afterwards.
static int CutDamagedFile(PhraseDisk *disk) {
    return PhraseDiskKeepCopy(disk, g_snip.path) && PhraseCutAtLastWhole(disk, &g_snip.bufferSize);
}

// A phrase file that a walk cannot read to its end is changed only when the user lets it be
// cut at its last whole record (a copy of the damaged file kept beside it); otherwise it is
// left as it is. 0 when it stays damaged; a file that cannot be opened now is left to the
// change itself, which then fails.
static int FileWholeOrRepaired(void) {
    PhraseDisk disk;
    if (!PhraseDiskOpen(&disk, g_snip.path) || PhraseFileWhole(&disk, &g_snip.bufferSize))
        return 1;
    wchar_t name[MAX_PATH], text[MAX_PATH + 160];
    lstrcpynW(name, Nls.GetNLS(STR_PHRASE_FILE), MAX_PATH);
    FillName(kCutQuestion, name, text, sizeof(text) / sizeof(text[0]));
    // The file stays open meanwhile, so nothing else writes it between the question and the cut.
    if (Nls.ShowMessageD(MESSAGE_ARE_YOU_SURE, text, g_snip.main) != IDYES)
        return 0;
    int whole = CutDamagedFile(&disk);
    PhraseDiskClose(&disk);
    if (!whole)
        SnippetReportFailure(g_snip.main);
    SnippetFill();
    return whole;
}

// The phrase's text as clipboard data; the key strokes follow only when the clipboard holds
// it, so that nothing older is pasted.
static int PutOnClipboard(const PhraseRecord *record) {
    size_t at, units;
    PhraseTextSpan(record->bytes, record->header.length, &at, &units);
    // The clipboard takes only movable global memory. The extra unit holds the NUL, so a text of 5
    // units takes 12 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t));
    if (!block)
        return 0;
    PhraseCopyUnits(record->bytes, at, units, (PhraseUnit *)GlobalLock(block), units + 1);
    GlobalUnlock(block);
    TraceNumber((int)units);
    BOOL opened = OpenClipboard(g_snip.main);
    TraceNumber(opened);
    HANDLE stored = NULL;
    if (opened) {
        EmptyClipboard();
        stored = SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    TraceNumber(stored != NULL);
    TraceNumber((int)GetLastError());
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
    // after a failure it is still ours.
    if (!stored)
        GlobalFree(block);
    return stored != NULL;
}

static void TypePaste(void) {
    BYTE control = (BYTE)MapVirtualKeyW(VK_CONTROL, 0);
    BYTE v = (BYTE)MapVirtualKeyW('V', 0);
    // Control goes down before V and comes up after it, so the window with the focus sees Ctrl+V.
    // That is why the Snippet window must not take the focus.
    keybd_event(VK_CONTROL, control, 0, 0);
    keybd_event('V', v, 0, 0);
    keybd_event('V', v, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, control, KEYEVENTF_KEYUP, 0);
}

static void InsertPhrase(uint32_t offset) {
    PhraseDisk disk;
    PhraseRecord record;
    int read = PhraseDiskOpen(&disk, g_snip.path) &&
               PhraseReadRecord(&disk, &g_snip.bufferSize, offset, &record);
    PhraseDiskClose(&disk);
    if (read) {
        if (PutOnClipboard(&record))
            TypePaste();
        PhraseFreeRecord(&record);
    }
    // One tapped phrase ends the program, even when the record could not be read or the clipboard
    // refused it.
    PostMessageW(g_snip.main, WM_CLOSE, 0, 0);
}

static void OnInsert(int32_t value) {
    Trace(L"DoClick");
    TraceNumber(value);
    // The parent link is tested before the sign decides: -5 opens folder 5, while 300 inserts the
    // phrase at offset 300. Only the folder moves reach the refill below, since a phrase closes
    // the window.
    if (value == PHRASE_ITEM_PARENT)
        g_snip.current = g_snip.parent;
    else if (value < 0)
        g_snip.current = (uint8_t)-value;
    else
        return InsertPhrase((uint32_t)value);
    SnippetFill();
}

static void OnDelete(int32_t value) {
    if (value != PHRASE_ITEM_PARENT && FileWholeOrRepaired()) {
        PhraseDisk disk;
        if (PhraseDiskOpen(&disk, g_snip.path))
            PhraseDeleteItem(&disk, &g_snip.bufferSize, value, g_snip.current);
        PhraseDiskClose(&disk);
        SnippetFill();
    }
    SnippetSetTapMode(TAP_INSERT);
}

// The record of the item for editing: a phrase at its offset, a folder's last record.
static int ReadItemRecord(int32_t value, PhraseRecord *record) {
    PhraseDisk disk;
    if (!PhraseDiskOpen(&disk, g_snip.path))
        return 0;
    // For a folder this cast has no meaning yet; PhraseFolderOffset supplies the real offset
    // below. On a result of 1 the caller owns the record's bytes and must free them.
    uint32_t offset = (uint32_t)value;
    int found = 1;
    if (value < 0) {
        g_snip.nextFolder = (uint8_t)-value;
        found = PhraseFolderOffset(&disk, &g_snip.bufferSize, g_snip.nextFolder, &offset);
    }
    found = found && PhraseReadRecord(&disk, &g_snip.bufferSize, offset, record);
    PhraseDiskClose(&disk);
    return found;
}

static void OnProperties(int32_t value) {
    PhraseRecord record;
    if (value != PHRASE_ITEM_PARENT && FileWholeOrRepaired() && ReadItemRecord(value, &record)) {
        SnippetRunDialog(value < 0 ? IDD_FOLDER : IDD_PHRASE, &record);
        PhraseFreeRecord(&record);
    }
    SnippetSetTapMode(TAP_INSERT);
    SnippetShow();
}

static void OnCut(int32_t value) {
    PhraseDisk disk;
    int opened = PhraseDiskOpen(&disk, g_snip.path);
    PhraseCutItem(opened ? &disk : NULL, &g_snip.bufferSize, &g_snip.cut, value);
    PhraseDiskClose(&disk);
    SnippetSetTapMode(TAP_INSERT);
}

void SnippetTap(int32_t value) {
    switch (g_snip.tapMode) {
    case TAP_INSERT:
        OnInsert(value);
        break;
    case TAP_DELETE:
        OnDelete(value);
        break;
    case TAP_PROPERTIES:
        OnProperties(value);
        break;
    case TAP_CUT:
        OnCut(value);
        break;
    }
}

void SnippetPaste(void) {
    if (g_snip.cut.mark < 0 || !FileWholeOrRepaired())
        return;
    PhraseDisk disk;
    int moved = PhraseDiskOpen(&disk, g_snip.path) &&
                PhrasePaste(&disk, &g_snip.bufferSize, &g_snip.cut, g_snip.current);
    PhraseDiskClose(&disk);
    if (moved)
        SnippetFill();
}

void SnippetNewPhrase(void) {
    if (FileWholeOrRepaired())
        SnippetRunDialog(IDD_PHRASE, NULL);
    SnippetShow();
}

void SnippetNewFolder(void) {
    if (!FileWholeOrRepaired()) {
        SnippetShow();
        return;
    }
    PhraseDisk disk;
    int free = PhraseDiskOpen(&disk, g_snip.path) &&
               PhraseFreeFolder(&disk, &g_snip.bufferSize, &g_snip.nextFolder);
    PhraseDiskClose(&disk);
    if (free)
        SnippetRunDialog(IDD_FOLDER, NULL);
    else
        MessageBeep(MB_ICONHAND);
    SnippetShow();
}
