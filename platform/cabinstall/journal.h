// The installer's journal, "\Windows\CabInstall.cij": what an installation is about to change,
// written whole and flushed before the first file of the installed version is moved aside,
// and written again once every new file is in place. An installer ended half way leaves it
// behind; the next start reads it and either puts every moved file back (the update had not
// finished copying) or finishes the update (it had). No windows.h: the bytes are made and
// checked as they stand, and the paths are checked as texts.
//
// Layout, little-endian: u32 magic "CIJ1", u32 size of the whole file, u32 state, u32 flags
// (bit 0: an older version is installed; bit 1: the package is being removed), then the texts (u32
// count of UTF-16 units, the units, no NUL) in the order of CiJournalText, then the lists in the
// order of CiJournalList (u32 count of items, each item a text), then a u32 FNV-1a checksum of
// every byte between the magic and the checksum.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

enum {
    CIJ_BEGUN = 1,  // files may be moved aside and new ones copied: the way back is taken
    CIJ_COPIED = 2, // every new file is in place (every file moved, for a removal): finished
    CIJ_OLD_PRESENT = 1,
    CIJ_REMOVAL = 2,    // nothing replaces the older version (a removal)
    CIJ_TEXT_MAX = 260, // units of a text, its NUL included
    CIJ_NAME_MAX = 64,
    CIJ_MAX_BYTES = 4u << 20
};

enum CiJournalText {
    CIJ_NAME,            // the package's name (its record's key)
    CIJ_DESCRIPTION,     // the description being installed
    CIJ_INSTALL_DIR,     // the new version's installation folder
    CIJ_SETUP,           // its kept setup library
    CIJ_OLD_INSTALL_DIR, // the older version's, when one is installed
    CIJ_OLD_SETUP,
    CIJ_TEXTS
};

enum CiJournalList {
    CIJ_ORIGINALS,      // files moved aside, each under its own name
    CIJ_ASIDE,          // the name each one was moved to (the same count)
    CIJ_NEW_FILES,      // the files the new version puts down
    CIJ_MADE_FOLDERS,   // folders the new version makes, outermost first
    CIJ_RECORD_FOLDERS, // the folders its record names once it is installed
    CIJ_LISTS
};

struct CiJournal {
    uint32_t state;
    uint32_t flags;
    wchar_t text[CIJ_TEXTS][CIJ_TEXT_MAX];
    std::vector<wchar_t> list[CIJ_LISTS]; // each item ended by a NUL
};

// The journal's bytes; 0 when a text or list does not fit the format.
int CiJournalEncode(const CiJournal *j, std::vector<uint8_t> *out);
// 1 when the bytes are one whole journal: magic, size, checksum, a known state, every text
// shorter than CIJ_TEXT_MAX without a NUL, as many aside names as originals.
int CiJournalDecode(const uint8_t *bytes, size_t n, CiJournal *j);
// 1 when every place the journal names is one the installer would have touched: each path a
// plain device path ("\..." or "C:\...") without "." or ".." parts, wildcards, device names
// or a part ending in a dot or blank; every file inside the installation folders it names or
// "\Windows"; each aside name "~ci" with up to four hex digits and ".tmp" beside its original;
// the setup library "\Windows\Packages\NAME.dll" with a plain name; folders inside those
// places or on the way to them. An installation folder that is a drive's root is refused.
int CiJournalPlacesAllowed(const CiJournal *j);
// Items of a list: count, and the one at index (NULL past the end).
size_t CiJournalCount(const std::vector<wchar_t> &list);
const wchar_t *CiJournalItem(const std::vector<wchar_t> &list, size_t index);
