// The control-panel host's command-line parser, a small state machine: leading blanks, the
// file name (quoted or bare), then the applet field, the page field and the rest.
#include "cplargs.h"

namespace {

// Splits the host's command line in one pass, a character at a time. ParseCplArgs hands each
// character to Step, which calls the handler for the current state; the handlers write into the
// caller's CplArgs and pick the next state. CplParse carries the lengths and digit counts between
// characters. The strings get their final terminators only after the loop, and an applet field cut
// short by the end of the text is also settled there.
enum CplArgState {
    ST_LEAD,
    ST_QUOTED,
    ST_BARE,
    ST_AFTER_QUOTE,
    ST_APPLET,
    ST_PAGE,
    ST_REST,
    ST_DONE,
    ST_FAIL
};

struct CplParse {
    CplArgState state;
    CplArgs *out;
    size_t fileLen;
    size_t pageLen;
    int appletDigits; // digits seen in the applet field
    int appletOther;  // other characters seen in the applet field
    int appletValue;
    int pageDigits;
};

int IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}
int IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// One place is kept for the terminator, so 259 characters fit and the next one ends the parse in
// failure.
void PutFile(CplParse *p, wchar_t c) {
    if (p->fileLen + 1 >= CPL_ARGS_PATH_MAX) {
        p->state = ST_FAIL;
        return;
    }
    p->out->file[p->fileLen++] = c;
}

// Text past 63 characters is dropped without failing the parse; the page number is gathered
// separately.
void PutPageText(CplParse *p, wchar_t c) {
    if (p->pageLen + 1 < CPL_ARGS_PAGE_MAX)
        p->out->pageText[p->pageLen++] = c;
}

// The applet field ends: a number selects that applet, anything else the first one.
void EndApplet(CplParse *p) {
    // "x" has no digits and "5x" has another character besides, so both give applet 0.
    p->out->applet = (p->appletDigits > 0 && !p->appletOther) ? p->appletValue : 0;
}

void OnLead(CplParse *p, wchar_t c) {
    if (IsBlank(c))
        return;
    if (c == L'"') {
        p->state = ST_QUOTED;
        return;
    }
    p->state = ST_BARE;
    // A leading comma leaves the file name empty. The fields are still read, so ",1,2" gives
    // applet 1 and page 2, but the result is 0.
    if (c == L',')
        p->state = ST_APPLET;
    else
        PutFile(p, c);
}

void OnQuoted(CplParse *p, wchar_t c) {
    if (c == L'"')
        p->state = ST_AFTER_QUOTE;
    else
        PutFile(p, c);
}

void OnBare(CplParse *p, wchar_t c) {
    if (c == L',')
        p->state = ST_APPLET;
    else
        PutFile(p, c);
}

// Whatever stands between the closing quote and the comma is dropped.
void OnAfterQuote(CplParse *p, wchar_t c) {
    if (c == L',')
        p->state = ST_APPLET;
}

void OnApplet(CplParse *p, wchar_t c) {
    if (c == L',') {
        EndApplet(p);
        p->out->hasPage = 1;
        p->state = ST_PAGE;
        return;
    }
    if (IsBlank(c))
        return;
    if (IsDigit(c)) {
        // The limit is applied after each digit, so the product never passes 1000009 and cannot
        // overflow an int.
        p->appletValue = p->appletValue * 10 + (c - L'0');
        if (p->appletValue > CPL_ARGS_APPLET_LIMIT)
            p->appletValue = CPL_ARGS_APPLET_LIMIT;
        p->appletDigits++;
    } else {
        p->appletOther = 1;
    }
}

void OnPage(CplParse *p, wchar_t c) {
    // Stored before the comma is looked at, so that the comma stays in the text: "1,0" gives page
    // 1 and the text "1,0".
    PutPageText(p, c);
    if (c == L',') {
        p->state = ST_REST;
        return;
    }
    if (IsDigit(c) && p->pageDigits < 6) {
        p->out->page = p->out->page * 10 + (c - L'0');
        p->pageDigits++;
    }
}

void OnRest(CplParse *p, wchar_t c) {
    PutPageText(p, c);
}

void Step(CplParse *p, wchar_t c) {
    switch (p->state) {
    case ST_LEAD:
        OnLead(p, c);
        break;
    case ST_QUOTED:
        OnQuoted(p, c);
        break;
    case ST_BARE:
        OnBare(p, c);
        break;
    case ST_AFTER_QUOTE:
        OnAfterQuote(p, c);
        break;
    case ST_APPLET:
        OnApplet(p, c);
        break;
    case ST_PAGE:
        OnPage(p, c);
        break;
    case ST_REST:
        OnRest(p, c);
        break;
    default:
        break;
    }
}

// Blanks may belong inside a name, so those at its end can be told only once it is complete:
// "probe.cpl ,3,2" names "probe.cpl".
void TrimFile(CplParse *p) {
    while (p->fileLen > 0 && IsBlank(p->out->file[p->fileLen - 1]))
        p->fileLen--;
    p->out->file[p->fileLen] = 0;
}

} // namespace

int ParseCplArgs(const wchar_t *text, CplArgs *args) {
    CplParse p = {};
    p.state = ST_LEAD;
    p.out = args;
    args->file[0] = 0;
    args->applet = 0;
    args->hasPage = 0;
    args->page = 0;
    args->pageText[0] = 0;
    for (const wchar_t *c = text ? text : L""; *c && p.state != ST_FAIL; c++)
        Step(&p, *c);
    // The name has no terminator at this point, so it is emptied rather than left half written.
    if (p.state == ST_FAIL) {
        args->file[0] = 0;
        return 0;
    }
    // In "cplmain.cpl,18" no comma closes the applet field, so its number is taken here.
    if (p.state == ST_APPLET)
        EndApplet(&p);
    args->pageText[p.pageLen] = 0;
    TrimFile(&p);
    return p.fileLen > 0;
}

int CplPathHasFolder(const wchar_t *path) {
    for (const wchar_t *c = path; *c; c++) {
        if (*c == L'\\' || *c == L'/' || *c == L':')
            return 1;
    }
    return 0;
}
