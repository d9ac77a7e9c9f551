// The phrase record: building one from a title and a text, and reading its header, title
// and text back within its length.
#include "phraseformat.h"
#include <string.h>

// Packs a title and an optional text into one run of bytes and finds them again by their NULs. No
// offset of the text is stored: the builder puts it right behind the title's NUL, and
// PhraseTextSpan looks for it there. Both sides handle bytes singly, low byte first, so the result
// doesn't depend on the machine's byte order. The span functions stay within the given length even
// when a NUL is missing.
static const PhraseUnit kEllipsis[] = {'.', '.', '.'};

int PhraseParseHeader(const uint8_t *bytes, size_t avail, PhraseHeader *header) {
    if (avail < PHRASE_HEADER_SIZE)
        return 0;
    header->parent = bytes[0];
    header->folder = bytes[1];
    header->length = (uint16_t)(bytes[2] | (bytes[3] << 8));
    // A length of 0 would keep PhraseWalk at the same offset forever. The length is not compared
    // with avail; the callers do that.
    return header->length >= PHRASE_HEADER_SIZE;
}

void PhrasePutHeader(const PhraseHeader *header, uint8_t *bytes) {
    bytes[0] = header->parent;
    bytes[1] = header->folder;
    bytes[2] = (uint8_t)(header->length & 0xFF);
    bytes[3] = (uint8_t)(header->length >> 8);
}

uint32_t PhraseRecordLength(size_t titleLen, size_t textLen, int hasText) {
    // Checked first so that the sums below can't wrap around.
    if (titleLen > PHRASE_RECORD_MAX || textLen > PHRASE_RECORD_MAX)
        return 0;
    size_t t = titleLen ? titleLen + 1 : PHRASE_UNTITLED_UNITS;
    size_t x = hasText ? textLen + 1 : 0;
    // The 3 stands for two header units and one spare zero unit. A title of 5 and a text of 10
    // give 2 * (6 + 11 + 3) = 40 bytes.
    size_t length = 2 * (t + x + 3);
    return length > PHRASE_RECORD_MAX ? 0 : (uint32_t)length;
}

static void PutUnit(uint8_t *record, size_t unit, PhraseUnit value) {
    record[PHRASE_HEADER_SIZE + 2 * unit] = (uint8_t)(value & 0xFF);
    record[PHRASE_HEADER_SIZE + 2 * unit + 1] = (uint8_t)(value >> 8);
}

static void PutUnits(uint8_t *record, size_t unit, const PhraseUnit *units, size_t count) {
    for (size_t i = 0; i < count; i++)
        PutUnit(record, unit + i, units[i]);
}

uint32_t PhraseBuildRecord(uint8_t parent, uint8_t folder, const PhraseUnit *title, size_t titleLen,
                           const PhraseUnit *text, size_t textLen, int hasText, uint8_t *out,
                           size_t size) {
    if (!hasText)
        textLen = 0;
    uint32_t length = PhraseRecordLength(titleLen, textLen, hasText);
    if (!length || size < length)
        return 0;
    // The zeros serve as both NULs and as the padding, so no terminator is written below.
    memset(out, 0, length);
    PhraseHeader header = {parent, folder, (uint16_t)length};
    PhrasePutHeader(&header, out);
    size_t titleEnd; // the unit of the title's NUL
    if (titleLen) {
        PutUnits(out, 0, title, titleLen);
        titleEnd = titleLen;
    } else if (textLen >= PHRASE_SHORT_TITLE) {
        PutUnits(out, 0, text, PHRASE_SHORT_TITLE);
        PutUnits(out, PHRASE_SHORT_TITLE, kEllipsis, 3);
        titleEnd = PHRASE_SHORT_TITLE + 3;
    } else {
        // A shorter text becomes the title whole; room it leaves over ends up as zeros at the
        // record's end.
        PutUnits(out, 0, text, textLen);
        titleEnd = textLen;
    }
    if (hasText)
        PutUnits(out, titleEnd + 1, text, textLen);
    return length;
}

// The units from byte at up to the first NUL unit or the end of the record.
static size_t UnitsToNul(const uint8_t *record, size_t length, size_t at) {
    size_t units = 0;
    // Both bytes of a unit must lie inside the record, so an odd last byte is ignored.
    while (at + 2 * units + 1 < length && (record[at + 2 * units] || record[at + 2 * units + 1]))
        units++;
    return units;
}

void PhraseTitleSpan(const uint8_t *record, size_t length, size_t *at, size_t *units) {
    *at = PHRASE_HEADER_SIZE;
    *units = length > PHRASE_HEADER_SIZE ? UnitsToNul(record, length, PHRASE_HEADER_SIZE) : 0;
}

void PhraseTextSpan(const uint8_t *record, size_t length, size_t *at, size_t *units) {
    size_t titleAt, titleUnits;
    PhraseTitleSpan(record, length, &titleAt, &titleUnits);
    *at = titleAt + 2 * (titleUnits + 1);
    *units = *at < length ? UnitsToNul(record, length, *at) : 0;
    // A title without a NUL pushes the offset past the end; it is drawn back to the end, with no
    // units.
    if (*at > length)
        *at = length;
}

size_t PhraseCopyUnits(const uint8_t *record, size_t at, size_t units, PhraseUnit *out,
                       size_t size) {
    if (!size)
        return 0;
    // The NUL counts in size: 4 takes at most 3 units. The span itself is not checked, so it must
    // lie within the record.
    if (units > size - 1)
        units = size - 1;
    for (size_t i = 0; i < units; i++)
        out[i] = (PhraseUnit)(record[at + 2 * i] | (record[at + 2 * i + 1] << 8));
    out[units] = 0;
    return units;
}
