// Phrase files written by hand for the tests, and walks that collect what they visit.
#include "phrase_fixture.h"
#include <gtest/gtest.h>
#include <vector>

namespace pf {

std::string Units(const WideText &text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += (char)(c & 0xFF);
        bytes += (char)(c >> 8);
    }
    return bytes;
}

std::string Record(int parent, int folder, const WideText &title, const WideText &text, bool phrase,
                   size_t length) {
    std::string body = Units(title) + std::string(2, '\0');
    if (phrase)
        body += Units(text) + std::string(2, '\0');
    body += std::string(2, '\0');
    if (!length)
        length = 4 + body.size();
    std::string bytes;
    bytes += (char)parent;
    bytes += (char)folder;
    bytes += (char)(length & 0xFF);
    bytes += (char)(length >> 8);
    bytes += body;
    bytes.resize(length, '\0');
    return bytes;
}

Open::Open() : file(OpenFile()), disk(*file) {}

WideText Text(const uint8_t *record, size_t length) {
    size_t at, units;
    PhraseTextSpan(record, length, &at, &units);
    WideText text(units, L'\0');
    PhraseCopyUnits(record, at, units, (PhraseUnit *)&text[0], units + 1);
    return text;
}

WideText Title(const PhraseVisit *visit) {
    size_t at, units;
    PhraseTitleSpan(visit->record, visit->header.length, &at, &units);
    WideText title(units, L'\0');
    PhraseCopyUnits(visit->record, at, units, (PhraseUnit *)&title[0], units + 1);
    return title;
}

// Title and text are copied into strings, so the results outlast the visit.
static int Collect(void *context, const PhraseVisit *visit) {
    Seen seen = {visit->offset, visit->header.parent, visit->header.folder, Title(visit),
                 Text(visit->record, visit->header.length)};
    ((std::vector<Seen> *)context)->push_back(seen);
    return 1;
}

int Walk(Open *file, std::vector<Seen> *seen) {
    seen->clear();
    // A grown bufferSize stays in file for the next walk.
    return PhraseWalk(&file->disk, &file->bufferSize, Collect, seen);
}

} // namespace pf
