// Help pages to plain text, as a state machine over the page's characters: outside tags,
// inside a tag (its name first), inside an entity. Text inside the title, script and style
// elements is not part of the body.
#include "helppage.h"
#include <string.h>
#include <wchar.h>

// Converts HTML to text in one pass, one character at a time. HelpPageFromHtml hands each
// character to the handler of the current state, and the handlers collect tag and entity names and
// switch the state. Finished tags go to EndTag, which changes the area or ends a line; visible
// characters go through EmitVisible to Emit, which picks body, title or nothing by the area. All
// of them share one PageParser, whose zeroed form must mean plain body text.
enum PageState { kInText, kInTagName, kInTagRest, kInEntity };
enum PageArea { kBody, kTitle, kHidden };

struct PageParser {
    PageState state;
    PageArea area;
    // Lower-case name of the current tag, with the leading slash of a closing tag kept; cut at 15
    // characters.
    wchar_t tag[HELP_TAG_NAME_MAX];
    size_t tagLength;
    wchar_t entity[HELP_ENTITY_MAX];
    size_t entityLength;
    // Set when white space was seen but not yet written; the next visible character decides
    // whether it becomes a blank.
    int pendingBlank;
    HelpPage *page;
};

static void Emit(PageParser *p, wchar_t c) {
    HelpPage *page = p->page;
    if (p->area == kHidden)
        return;
    if (p->area == kTitle) {
        if (page->titleLength + 1 < HELP_TITLE_MAX)
            page->title[page->titleLength++] = c;
        return;
    }
    // One place is kept free for the terminator, which is written when the whole source has been
    // read.
    if (page->length + 1 < HELP_TEXT_MAX)
        page->text[page->length++] = c;
}

static int LastIsLineEnd(const PageParser *p) {
    return p->page->length == 0 || p->page->text[p->page->length - 1] == L'\n';
}

static void EmitLineEnd(PageParser *p) {
    // Drops white space waiting at the end of the line, so "a <br> b" becomes "a", a line end and
    // "b".
    p->pendingBlank = 0;
    if (p->area != kBody)
        return;
    // The pair is written whole or not at all, with room left for the terminator.
    if (p->page->length + 2 < HELP_TEXT_MAX) {
        p->page->text[p->page->length++] = L'\r';
        p->page->text[p->page->length++] = L'\n';
    }
}

// Runs of white space become one blank, and none at the start of a line.
static void EmitVisible(PageParser *p, wchar_t c) {
    if (p->pendingBlank && !(p->area == kBody && LastIsLineEnd(p)))
        Emit(p, L' ');
    p->pendingBlank = 0;
    Emit(p, c);
}

static int TagIs(const PageParser *p, const wchar_t *name) {
    return wcscmp(p->tag, name) == 0;
}

// Runs at the ">" of a tag, attributes already skipped. Both the opening and the closing paragraph
// tag end a line, so "</p><p>" leaves an empty line between two paragraphs.
static void EndTag(PageParser *p) {
    if (TagIs(p, L"title")) {
        p->area = kTitle;
    } else if (TagIs(p, L"/title") || TagIs(p, L"/script") || TagIs(p, L"/style")) {
        p->area = kBody;
    } else if (TagIs(p, L"script") || TagIs(p, L"style")) {
        p->area = kHidden;
    } else if (TagIs(p, L"br") || TagIs(p, L"p") || TagIs(p, L"/p") || TagIs(p, L"li") ||
               TagIs(p, L"tr") || TagIs(p, L"div") || TagIs(p, L"/div") ||
               (p->tag[0] == L'h' && p->tag[1] >= L'1' && p->tag[1] <= L'6') ||
               (p->tag[0] == L'/' && p->tag[1] == L'h' && p->tag[2] >= L'1' && p->tag[2] <= L'6')) {
        EmitLineEnd(p);
    }
    p->state = kInText;
}

static wchar_t EntityChar(const PageParser *p) {
    const wchar_t *e = p->entity;
    if (e[0] == L'#') {
        // Numbers may be decimal or hexadecimal: "#65" and "#x41" both give "A". Zero and values
        // from 0xFFFF up, which do not fit one unit here, become "?".
        unsigned long v =
            (e[1] == L'x' || e[1] == L'X') ? wcstoul(e + 2, NULL, 16) : wcstoul(e + 1, NULL, 10);
        return (v > 0 && v < 0xFFFF) ? (wchar_t)v : L'?';
    }
    static const struct {
        const wchar_t *name;
        wchar_t c;
    } kNames[] = {{L"amp", L'&'},   {L"lt", L'<'},   {L"gt", L'>'},   {L"quot", L'"'},
                  {L"apos", L'\''}, {L"nbsp", L' '}, {L"copy", 0xA9}, {L"reg", 0xAE}};
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); i++)
        if (wcscmp(e, kNames[i].name) == 0)
            return kNames[i].c;
    // Zero tells OnEntity that the name is not in the table.
    return 0;
}

static void OnText(PageParser *p, wchar_t c) {
    if (c == L'<') {
        p->state = kInTagName;
        p->tagLength = 0;
        p->tag[0] = 0;
    } else if (c == L'&') {
        p->state = kInEntity;
        p->entityLength = 0;
        p->entity[0] = 0;
    } else if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
        // The blank is not written yet, because a line end may follow and make it needless.
        p->pendingBlank = 1;
    } else {
        EmitVisible(p, c);
    }
}

static void OnText(PageParser *p, wchar_t c);

// A "<" that no tag name follows is text.
static void OnTagName(PageParser *p, wchar_t c) {
    int letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (p->tagLength == 0 && !letter && c != L'/' && c != L'!') {
        p->state = kInText;
        EmitVisible(p, L'<');
        // The character after the "<" is handled again as text, since it may be a blank or open an
        // entity: "a < b" comes out unchanged.
        OnText(p, c);
    } else if (c == L'>') {
        EndTag(p);
    } else if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' ||
               (c == L'/' && p->tagLength > 0)) {
        p->state = kInTagRest;
    } else if (p->tagLength + 1 < HELP_TAG_NAME_MAX) {
        p->tag[p->tagLength++] = (c >= L'A' && c <= L'Z') ? (wchar_t)(c + 32) : c;
        p->tag[p->tagLength] = 0;
    }
}

static void OnTagRest(PageParser *p, wchar_t c) {
    if (c == L'>')
        EndTag(p);
}

// An entity that is not one ends as literal text.
static void OnEntity(PageParser *p, wchar_t c) {
    if (c == L';') {
        wchar_t e = EntityChar(p);
        p->state = kInText;
        // A resolved character counts as visible, so two "&nbsp;" in a row give two blanks instead
        // of collapsing into one.
        if (e)
            EmitVisible(p, e);
        return;
    }
    int nameChar = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                   (c >= L'0' && c <= L'9') || c == L'#';
    if (nameChar && p->entityLength + 1 < HELP_ENTITY_MAX) {
        p->entity[p->entityLength++] = c;
        p->entity[p->entityLength] = 0;
        return;
    }
    // Reached by a character that cannot be part of a name, or by a name longer than nine
    // characters. In "AT&T x" the blank ends the entity: "&T" is written out, then the blank goes
    // through OnText, as it could equally have been a "<" or another "&".
    p->state = kInText;
    EmitVisible(p, L'&');
    for (size_t i = 0; i < p->entityLength; i++)
        EmitVisible(p, p->entity[i]);
    OnText(p, c);
}

int HelpPageFromHtml(const wchar_t *source, size_t count, HelpPage *page) {
    PageParser p;
    // Zeroing selects kInText and kBody because they come first in their enums; reordering either
    // enum would change the starting state.
    memset(&p, 0, sizeof(p));
    p.page = page;
    page->length = 0;
    page->titleLength = 0;
    for (size_t i = 0; i < count && source[i]; i++) {
        switch (p.state) {
        case kInText:
            OnText(&p, source[i]);
            break;
        case kInTagName:
            OnTagName(&p, source[i]);
            break;
        case kInTagRest:
            OnTagRest(&p, source[i]);
            break;
        case kInEntity:
            OnEntity(&p, source[i]);
            break;
        }
    }
    page->text[page->length] = 0;
    page->title[page->titleLength] = 0;
    return 1;
}
