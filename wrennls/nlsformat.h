// The string table's byte format, shared by the translation file "Marlin.nls" and the
// library's built-in table: a count offset, the string count, count + 1 byte offsets, then
// the UTF-16LE strings back to back without terminators. Writer and reader checks side by
// side; no windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define NLS_FIRST_NUMBER 1000u
#define NLS_BUILTIN_COUNT 736u
#define NLS_MAX_COUNT 768u         // a translation holds at most 1000 to 1767
#define NLS_MIN_COUNT 554u         // and at least 1000 to 1553
#define NLS_RING_UNITS 1024u       // the result ring of GetNLS
#define NLS_MAX_STRING_UNITS 1022u // the longest string the ring can return
#define NLS_COUNT_OFFSET 4u        // where the writer puts the count

// Bytes the header of a table of count strings takes.
inline size_t NlsHeaderBytes(uint32_t count) {
    return 8 + 4 * ((size_t)count + 1);
}

inline uint32_t NlsReadU32(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline void NlsWriteU32(uint8_t *p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// Writing a table: NlsBeginTable, then NlsAddString for strings 0 to count - 1 in order,
// then NlsEndTable. Each returns 0 when the output would not fit in capacity.
struct NlsTableWriter {
    uint8_t *out;
    size_t capacity;
    size_t size;
    uint32_t count;
    uint32_t next;
};
int NlsBeginTable(NlsTableWriter *w, uint8_t *out, size_t capacity, uint32_t count);
// Starts string w->next at the current end of the output.
int NlsStartString(NlsTableWriter *w);
// Appends one UTF-16 unit to the string being written.
int NlsPutUnit(NlsTableWriter *w, uint16_t unit);
int NlsAddString(NlsTableWriter *w, const uint16_t *units, size_t length);
// Writes the final offset; the table is then w->size bytes.
int NlsEndTable(NlsTableWriter *w);

// Reading a table: checks that the count offset and the count fit, that the count is at most
// maxCount, and that the offsets rise, start behind the offset table and stay inside
// totalBytes. header holds the first headerBytes bytes of the table (at least the offsets).
// Gives the count and where the offsets begin.
int NlsCheckHeader(const uint8_t *header, size_t headerBytes, size_t totalBytes, uint32_t maxCount,
                   uint32_t *count, size_t *offsetsAt);
// Checks a whole table image in memory.
int NlsCheckImage(const uint8_t *image, size_t bytes, uint32_t maxCount, uint32_t *count);
// String index of a checked image: its units (unaligned, little-endian) and length.
const uint8_t *NlsImageString(const uint8_t *image, uint32_t index, uint32_t *units);

// The dump text of a table: "0x%2.2X, " for each byte, "\r\n\t" after every sixteenth. Returns
// the text length; writes at most capacity bytes (pass 0 to learn the length).
size_t NlsDumpText(const uint8_t *bytes, size_t count, char *out, size_t capacity);
