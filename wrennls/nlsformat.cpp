// Writer, reader checks and dump text of the string table's byte format.
#include "nlsformat.h"

// Builds string tables in a caller's buffer, checks them before use and renders bytes as hex text.
// The writer reserves the whole offset table first, then appends units at size while next counts
// the strings started; the closing offset is written last. NlsImageString does no checking of its
// own, so an image must pass NlsCheckImage first.
int NlsBeginTable(NlsTableWriter *w, uint8_t *out, size_t capacity, uint32_t count) {
    w->out = out;
    w->capacity = capacity;
    w->count = count;
    w->next = 0;
    w->size = NlsHeaderBytes(count);
    if (w->size > capacity)
        return 0;
    NlsWriteU32(out, NLS_COUNT_OFFSET);
    NlsWriteU32(out + NLS_COUNT_OFFSET, count);
    return 1;
}

int NlsStartString(NlsTableWriter *w) {
    if (w->next >= w->count)
        return 0;
    // The offset is the current end of the output: with count 2 the header takes 20 bytes, so
    // string 0 starts at 20.
    NlsWriteU32(w->out + 8 + 4 * (size_t)w->next, (uint32_t)w->size);
    w->next++;
    return 1;
}

int NlsPutUnit(NlsTableWriter *w, uint16_t unit) {
    if (w->size + 2 > w->capacity)
        return 0;
    w->out[w->size++] = (uint8_t)unit;
    w->out[w->size++] = (uint8_t)(unit >> 8);
    return 1;
}

int NlsAddString(NlsTableWriter *w, const uint16_t *units, size_t length) {
    if (!NlsStartString(w))
        return 0;
    for (size_t i = 0; i < length; i++)
        if (!NlsPutUnit(w, units[i]))
            return 0;
    return 1;
}

int NlsEndTable(NlsTableWriter *w) {
    // A table with fewer strings started than announced would have unset offsets, so it is
    // refused.
    if (w->next != w->count)
        return 0;
    // This extra offset marks the end of the last string, whose length could not be computed
    // without it.
    NlsWriteU32(w->out + 8 + 4 * (size_t)w->count, (uint32_t)w->size);
    return 1;
}

int NlsCheckHeader(const uint8_t *header, size_t headerBytes, size_t totalBytes, uint32_t maxCount,
                   uint32_t *count, size_t *offsetsAt) {
    if (headerBytes < 4 || headerBytes > totalBytes)
        return 0;
    uint32_t countOffset = NlsReadU32(header);
    if (countOffset < 4 || (size_t)countOffset + 4 > headerBytes)
        return 0;
    uint32_t n = NlsReadU32(header + countOffset);
    if (n > maxCount)
        return 0;
    size_t first = (size_t)countOffset + 4;
    size_t dataStart = first + 4 * ((size_t)n + 1);
    if (dataStart > headerBytes)
        return 0;
    // Starting from dataStart keeps strings out of the header. Equal neighbours pass, since they
    // denote an empty string.
    uint32_t previous = (uint32_t)dataStart;
    for (uint32_t i = 0; i <= n; i++) {
        uint32_t at = NlsReadU32(header + first + 4 * (size_t)i);
        if (at < previous || at > totalBytes)
            return 0;
        previous = at;
    }
    *count = n;
    *offsetsAt = first;
    return 1;
}

int NlsCheckImage(const uint8_t *image, size_t bytes, uint32_t maxCount, uint32_t *count) {
    size_t offsetsAt;
    return NlsCheckHeader(image, bytes, bytes, maxCount, count, &offsetsAt);
}

// The index must be below the count, because the following offset is read too.
const uint8_t *NlsImageString(const uint8_t *image, uint32_t index, uint32_t *units) {
    uint32_t first = NlsReadU32(image) + 4;
    uint32_t from = NlsReadU32(image + first + 4 * index);
    uint32_t to = NlsReadU32(image + first + 4 * (index + 1));
    *units = (to - from) / 2;
    return image + from;
}

size_t NlsDumpText(const uint8_t *bytes, size_t count, char *out, size_t capacity) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t length = 0;
    for (size_t i = 0; i < count; i++) {
        char item[9] = {'0',  'x', kHex[bytes[i] >> 4], kHex[bytes[i] & 15], ',', ' ', '\r',
                        '\n', '\t'};
        size_t itemLength = (i % 16 == 15) ? 9 : 6;
        // The length keeps growing once capacity is reached, and no terminator is added. Sixteen
        // bytes take 15 * 6 + 9 = 99 characters.
        for (size_t k = 0; k < itemLength; k++, length++)
            if (length < capacity)
                out[length] = item[k];
    }
    return length;
}
