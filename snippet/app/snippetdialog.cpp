// The phrase dialog (1661: title and text) and the folder dialog (1663: name). OK builds the
// record and writes it: appended when new, in place of the old record when edited.
#include "snippet.h"
#include "phrasedisk.h"
#include "dlginit.h"
#include <stdlib.h>

// Positions of characters are those of their upper left corner; the margins add room for the
// character itself.
#define SCROLL_MARGIN_Y 12
#define SCROLL_MARGIN_X 8

struct DialogRun {
    int templateId;
    const PhraseRecord *record;
    DWORD sipState;
};

// Carries the arguments of SnippetRunDialog to the dialog procedure, and the input panel state
// from opening to closing. There is one copy, so only one dialog can run at a time.
static DialogRun g_run;

// An edit's whole text in memory of its own (NUL-terminated); its length goes to length.
static wchar_t *EditText(HWND dialog, int id, size_t *length) {
    // A missing edit, such as the text of the folder dialog, gives an empty string and length 0.
    // Null comes back only when memory runs out, and the caller frees the result.
    HWND edit = GetDlgItem(dialog, id);
    int n = edit ? GetWindowTextLengthW(edit) : 0;
    wchar_t *text = (wchar_t *)calloc((size_t)n + 1, sizeof(wchar_t));
    if (text && n)
        n = GetWindowTextW(edit, text, n + 1);
    *length = text ? (size_t)n : 0;
    return text;
}

static void UpdateScrollBars(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_TEXT);
    if (!edit)
        return;
    RECT client;
    GetClientRect(edit, &client);
    int n = GetWindowTextLengthW(edit);
    // A first visible line other than 0 means the text is already scrolled, so it is taller than
    // the edit.
    int vertical = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) != 0;
    int horizontal = 0;
    if (n > 0) {
        // The coordinates are signed 16-bit halves, negative for text scrolled out of view, hence
        // the casts to short. With a client height of 100, a last character at y 90 asks for the
        // bar, since 90 + 12 is more than 100.
        LRESULT last = SendMessageW(edit, EM_POSFROMCHAR, n - 1, 0);
        vertical = vertical || (short)HIWORD(last) + SCROLL_MARGIN_Y > client.bottom;
        int lines = (int)SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        for (int line = 0; line < lines && !horizontal; line++) {
            int start = (int)SendMessageW(edit, EM_LINEINDEX, line, 0);
            int end = start + (int)SendMessageW(edit, EM_LINELENGTH, start, 0);
            // The index is held to the last character, because a position past the end of the text
            // has no coordinates to return.
            LRESULT pos = SendMessageW(edit, EM_POSFROMCHAR, end < n - 1 ? end : n - 1, 0);
            horizontal = (short)LOWORD(pos) + SCROLL_MARGIN_X > client.right;
        }
    }
    DWORD before = (DWORD)GetWindowLongW(edit, GWL_STYLE);
    Nls.SetWindStyle(edit, WS_VSCROLL | WS_HSCROLL,
                     (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0));
    // The frame is recalculated only when a bar came or went, which saves a redraw on each
    // keystroke.
    if ((DWORD)GetWindowLongW(edit, GWL_STYLE) != before)
        SetWindowPos(edit, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

static BOOL CALLBACK GiveChildText(HWND child, LPARAM) {
    Nls.SetNLSChildText(child);
    return TRUE;
}

// The edited record's title and text into the edits.
static void ShowRecord(HWND dialog, const PhraseRecord *record) {
    size_t at, units;
    const uint8_t *bytes = record->bytes;
    // The record's length is in bytes and a unit takes two, so half of it plus a terminator holds
    // either part. The one buffer serves the title first and then the text.
    wchar_t *text = (wchar_t *)calloc(record->header.length / 2 + 1, sizeof(wchar_t));
    if (!text)
        return;
    PhraseTitleSpan(bytes, record->header.length, &at, &units);
    PhraseCopyUnits(bytes, at, units, (PhraseUnit *)text, record->header.length / 2 + 1);
    SetDlgItemTextW(dialog, IDC_TITLE, text);
    if (GetDlgItem(dialog, IDC_TEXT)) {
        PhraseTextSpan(bytes, record->header.length, &at, &units);
        PhraseCopyUnits(bytes, at, units, (PhraseUnit *)text, record->header.length / 2 + 1);
        SetDlgItemTextW(dialog, IDC_TEXT, text);
    }
    free(text);
    UpdateScrollBars(dialog);
}

static INT_PTR OnInit(HWND dialog) {
    InitSuiteDialog(dialog, 0);
    EnumChildWindows(dialog, GiveChildText, 0);
    Nls.SetNLSDlgText(dialog, (UINT)g_run.templateId);
    Nls.SetWindStyle(dialog, WS_POPUP, WS_POPUP);
    RECT r;
    GetWindowRect(dialog, &r);
    // Centred on a screen 240 wide: a dialog of 200 starts at x 20. Its top lines up with the main
    // window's.
    SetWindowPos(dialog, NULL, (240 - (r.right - r.left)) / 2, g_snip.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    if (g_run.record)
        ShowRecord(dialog, g_run.record);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dialog);
    Nls.SetSipD(1, &g_run.sipState);
    return TRUE;
}

// Builds the record from the edits and writes it; 1 when the file holds it.
static int Save(HWND dialog) {
    size_t titleLen, textLen;
    int hasText = GetDlgItem(dialog, IDC_TEXT) != NULL;
    wchar_t *title = EditText(dialog, IDC_TITLE, &titleLen);
    wchar_t *text = EditText(dialog, IDC_TEXT, &textLen);
    uint32_t length = PhraseRecordLength(titleLen, textLen, hasText);
    uint8_t *record = length ? (uint8_t *)malloc(length) : NULL;
    int saved = 0;
    if (title && text && record &&
        PhraseBuildRecord(g_snip.current, hasText ? 0 : g_snip.nextFolder, (PhraseUnit *)title,
                          titleLen, (PhraseUnit *)text, textLen, hasText, record, length)) {
        if (g_snip.bufferSize < length)
            g_snip.bufferSize = length;
        PhraseDisk disk;
        uint32_t offset;
        if (PhraseDiskOpen(&disk, g_snip.path))
            saved = g_run.record
                        ? PhraseReplace(&disk, &g_snip.bufferSize, g_run.record, record, length)
                        : PhraseAppend(&disk, &g_snip.bufferSize, record, length, &offset);
        saved = PhraseDiskClose(&disk) && saved;
    }
    free(record);
    free(title);
    free(text);
    return saved;
}

static void OnOk(HWND dialog) {
    // On failure the dialog stays open, so what was typed is kept for another try.
    if (!Save(dialog)) {
        SnippetReportFailure(dialog);
        return;
    }
    SnippetFill();
    EndDialog(dialog, 1);
}

static INT_PTR OnCommand(HWND dialog, WPARAM wp) {
    switch (LOWORD(wp)) {
    case IDOK:
        OnOk(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_TEXT:
        // EN_UPDATE arrives before the changed text is drawn, so the bars are settled first.
        if (HIWORD(wp) == EN_UPDATE)
            UpdateScrollBars(dialog);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(dialog);
    case WM_COMMAND:
        return OnCommand(dialog, wp);
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        // OK, Cancel and the close button all end in this message, so the saved panel state is
        // handed back once, here.
        Nls.SetSipD(0, &g_run.sipState);
        return FALSE;
    }
    return FALSE;
}

int SnippetRunDialog(int templateId, const PhraseRecord *record) {
    // Set before the dialog starts, as WM_INITDIALOG already reads both. Only the pointer is kept,
    // so the record must stay valid until the dialog returns.
    g_run.templateId = templateId;
    g_run.record = record;
    // Comparing with 1 turns a failure to create the dialog, like a cancel, into 0.
    return DialogBoxParamW(g_snip.instance, MAKEINTRESOURCEW(templateId), g_snip.main, DialogProc,
                           templateId) == 1;
}
