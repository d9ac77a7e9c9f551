// The compiler of "Localize.txt" (UTF-16 text, after conversion from its code page) into the
// string table's byte format. A scan finds each entry's place by number; the build resolves
// every text with its escapes, in number order. No windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "nlsformat.h"

#define LOCALIZE_LAST_NUMBER (NLS_FIRST_NUMBER + NLS_MAX_COUNT - 1)

// Outcome kinds; each has its message (LocalizeMessage).
enum LocalizeKind {
    LOCALIZE_BAD_NUMBER = 0,    // value: the line of the entry
    LOCALIZE_BAD_ESCAPE = 1,    // value: the string number
    LOCALIZE_NO_QUOTE = 2,      // value: the string number
    LOCALIZE_COMPLETE = 3,      // value: the number of strings
    LOCALIZE_BAD_CODE_PAGE = 4, // value: the code page
    LOCALIZE_TOO_FEW = 5,       // value: the number of strings, value2: the least allowed
    LOCALIZE_MISSING = 6,       // value: the first string number without an entry
    LOCALIZE_TOO_LONG = 7,      // value: the string number of a text the ring cannot return
    LOCALIZE_FILE_ERROR = 8,    // value: the Win32 error of reading the source or writing the table
};

struct LocalizeOutcome {
    int kind;
    int value;
    int value2;
};

// Where one entry stands in the text: from its number up to and including its line end.
struct PhraseSlot {
    uint32_t start;
    uint32_t length;
};

// Output room that is always enough for a text of the given length.
inline size_t LocalizeCapacity(size_t textUnits) {
    return NlsHeaderBytes(NLS_MAX_COUNT) + 2 * textUnits;
}

// Compiles the text into out; 1 with outcome LOCALIZE_COMPLETE and *outBytes the table size,
// or 0 with the first error.
int LocalizeCompile(const uint16_t *text, size_t units, uint8_t *out, size_t capacity,
                    size_t *outBytes, LocalizeOutcome *outcome);
