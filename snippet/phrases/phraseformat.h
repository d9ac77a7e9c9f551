// The phrase file's record: a four-byte header (the folder that holds it, its own folder
// number, its length) followed by the title and, for a phrase, the text, each UTF-16LE and
// NUL-terminated, then zero bytes up to the length. The builder and the parser stand side by
// side; no windows.h, so the format builds natively too.
#pragma once
#include <stddef.h>
#include <stdint.h>

typedef uint16_t PhraseUnit;

enum {
    PHRASE_HEADER_SIZE = 4,
    PHRASE_RECORD_MAX = 65535,  // the record length is 16 bits
    PHRASE_FOLDER_MAX = 255,    // folder numbers run from 1 to 255; 0 is the top level
    PHRASE_UNTITLED_UNITS = 28, // title room of a phrase saved without a title
    PHRASE_SHORT_TITLE = 24,    // such a title: the text's first 24 characters, then "..."
};

struct PhraseHeader {
    uint8_t parent; // the folder that holds the record; 0 is the top level
    uint8_t folder; // 0 for a phrase, else the folder's own number
    uint16_t length;
};

// The header at bytes when avail holds all four of its bytes and the length covers them.
int PhraseParseHeader(const uint8_t *bytes, size_t avail, PhraseHeader *header);
void PhrasePutHeader(const PhraseHeader *header, uint8_t *bytes);

// The length of the record the builder makes for a title and a text of these lengths (text
// only when hasText); 0 when it would not fit the 16-bit length.
uint32_t PhraseRecordLength(size_t titleLen, size_t textLen, int hasText);

// Builds a record of PhraseRecordLength bytes into out. An empty title is replaced by the
// text cut to its first 24 characters and "...". 0 when the record does not fit the length
// limit or out; else the record's length.
uint32_t PhraseBuildRecord(uint8_t parent, uint8_t folder, const PhraseUnit *title, size_t titleLen,
                           const PhraseUnit *text, size_t textLen, int hasText, uint8_t *out,
                           size_t size);

// Where the title and the text lie in a record of length bytes: the byte offset and the
// number of units before the NUL (or the record's end, for a damaged record).
void PhraseTitleSpan(const uint8_t *record, size_t length, size_t *at, size_t *units);
void PhraseTextSpan(const uint8_t *record, size_t length, size_t *at, size_t *units);

// Copies units of a span into out (size units, NUL included, cut to fit); returns the units
// copied.
size_t PhraseCopyUnits(const uint8_t *record, size_t at, size_t units, PhraseUnit *out,
                       size_t size);
