// Phrase files for the tests, written byte by byte from the record layout (parent, folder
// number, 16-bit length, UTF-16LE title and text with their NULs, zero padding), and read
// back through the device's file.
#pragma once
#include <string>
#include "phrasedisk.h"
#include "phrasetree.h"
#include <vector>

namespace pf {

// One record with the given length (0: the smallest that holds title, text and one spare
// zero unit).
std::string Record(int parent, int folder, const std::wstring &title, const std::wstring &text,
                   bool phrase, size_t length = 0);
inline std::string Phrase(int parent, const std::wstring &title, const std::wstring &text) {
    return Record(parent, 0, title, text, true);
}
inline std::string Folder(int parent, int number, const std::wstring &name) {
    return Record(parent, number, name, L"", false);
}
std::string Units(const std::wstring &text);

// The phrase file of a test, on the device.
extern const wchar_t kPath[];
void Write(const std::string &bytes);
std::string Read();

// The device's file opened as the store sees it.
struct Open {
    PhraseDisk disk;
    uint32_t bufferSize = PHRASE_BUFFER_START;
    Open();
};

// What a walk visits: offset, parent, folder number and title of every record.
struct Seen {
    uint32_t offset;
    int parent, folder;
    std::wstring title, text;
};
int Walk(Open *file, std::vector<Seen> *seen);
std::wstring Title(const PhraseVisit *visit);
std::wstring Text(const uint8_t *record, size_t length);

} // namespace pf
