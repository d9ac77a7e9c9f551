// Phrase files for the tests, written byte by byte from the record layout (parent, folder
// number, 16-bit length, UTF-16LE title and text with their NULs, zero padding), and read
// back through the device's file (phrase_device.cpp).
#pragma once
#include <memory>
#include <string>
#include "phrasetree.h"
#include "widetext.h"
#include <vector>

namespace pf {

// One record with the given length (0: the smallest that holds title, text and one spare
// zero unit).
std::string Record(int parent, int folder, const WideText &title, const WideText &text, bool phrase,
                   size_t length = 0);
inline std::string Phrase(int parent, const WideText &title, const WideText &text) {
    return Record(parent, 0, title, text, true);
}
inline std::string Folder(int parent, int number, const WideText &name) {
    return Record(parent, number, name, L"", false);
}
std::string Units(const WideText &text);

// The phrase file of a test, on the device (where there is none, bytes in memory).
void Write(const std::string &bytes);
std::string Read();
// That file opened as the store sees it.
std::unique_ptr<PhraseIo> OpenFile();

struct Open {
    std::unique_ptr<PhraseIo> file;
    PhraseIo &disk;
    uint32_t bufferSize = PHRASE_BUFFER_START;
    Open();
};

// What a walk visits: offset, parent, folder number and title of every record.
struct Seen {
    uint32_t offset;
    int parent, folder;
    WideText title, text;
};
int Walk(Open *file, std::vector<Seen> *seen);
WideText Title(const PhraseVisit *visit);
WideText Text(const uint8_t *record, size_t length);

} // namespace pf
