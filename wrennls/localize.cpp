// Localize.txt compiler: two explicit state machines, one over the entries of the file (scan)
// and one over the text of a single entry (build).
#include "localize.h"

// Compiles numbered, quoted texts into a string table in two passes, both run by LocalizeCompile.
// RunScan walks the whole input and records in slots where each entry begins and how long it is,
// without resolving its text. The build then takes the slots in number order and runs BuildEntry
// on each, which resolves escapes and passes the units to one shared NlsTableWriter. Scanning
// first lets entries stand in any order in the source. Each step function returns the next state,
// and the first error, stored by Fail in the LocalizeOutcome, ends the run.
static bool IsBlank(uint16_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
static bool IsLineBlank(uint16_t c) {
    return c == ' ' || c == '\t';
}
static bool IsDigit(uint16_t c) {
    return c >= '0' && c <= '9';
}

// Always returns 0, so LocalizeCompile can record an error and return failure in one statement.
static int Fail(LocalizeOutcome *o, int kind, int value, int value2 = 0) {
    o->kind = kind;
    o->value = value;
    o->value2 = value2;
    return 0;
}

// ---- Scan: finds every entry and stores its place in the slot of its number. ----

enum ScanState { SCAN_BETWEEN, SCAN_COMMENT, SCAN_ENTRY, SCAN_DONE, SCAN_FAILED };

// A slot's index is its entry's number minus NLS_FIRST_NUMBER. Length 0 marks a number without an
// entry; a found entry has at least its four digits, so the two cannot be confused.
struct LocalizeScan {
    const uint16_t *text;
    size_t units;
    size_t pos;
    uint32_t line;       // 1-based line of pos
    uint32_t entryStart; // where the current entry began
    uint32_t entrySlot;
    PhraseSlot slots[NLS_MAX_COUNT];
    LocalizeOutcome *outcome;
};

// Reads the number of an entry that begins at s->pos: four digits at least, 1000 to 1767.
static ScanState ScanNumber(LocalizeScan *s) {
    uint32_t number = 0;
    size_t at = s->pos;
    for (int i = 0; i < 4; i++)
        if (at + i >= s->units || !IsDigit(s->text[at + i])) {
            Fail(s->outcome, LOCALIZE_BAD_NUMBER, (int)s->line);
            return SCAN_FAILED;
        }
    // Stopping once the value passes the last number keeps a long run of digits from overflowing:
    // 1767 followed by another 0 becomes 17670, ends the loop and is rejected below.
    while (at < s->units && IsDigit(s->text[at]) && number <= LOCALIZE_LAST_NUMBER)
        number = number * 10 + (s->text[at++] - '0');
    if (number < NLS_FIRST_NUMBER || number > LOCALIZE_LAST_NUMBER) {
        Fail(s->outcome, LOCALIZE_BAD_NUMBER, (int)s->line);
        return SCAN_FAILED;
    }
    // pos stays on the first digit, so the recorded entry includes its number and TextNumber has
    // to skip it again in the build.
    s->entryStart = (uint32_t)s->pos;
    s->entrySlot = number - NLS_FIRST_NUMBER;
    return SCAN_ENTRY;
}

static ScanState ScanBetween(LocalizeScan *s) {
    if (s->pos >= s->units)
        return SCAN_DONE;
    uint16_t c = s->text[s->pos];
    if (IsBlank(c)) {
        if (c == '\n')
            s->line++;
        s->pos++;
        return SCAN_BETWEEN;
    }
    if (c == ';')
        return SCAN_COMMENT;
    return ScanNumber(s);
}

static ScanState ScanComment(LocalizeScan *s) {
    while (s->pos < s->units) {
        if (s->text[s->pos++] == '\n') {
            s->line++;
            return SCAN_BETWEEN;
        }
    }
    return SCAN_DONE;
}

// pos is already past the line end here, so the length includes it. A repeated number overwrites
// its slot: the last entry wins, and the earlier one is never built or checked.
static void EndEntry(LocalizeScan *s) {
    PhraseSlot *slot = &s->slots[s->entrySlot];
    slot->start = s->entryStart;
    slot->length = (uint32_t)s->pos - s->entryStart;
}

// The entry runs to its line end (CR LF, or a lone LF); a backslash before it continues it.
static ScanState ScanEntry(LocalizeScan *s) {
    while (s->pos < s->units) {
        uint16_t c = s->text[s->pos];
        if (c != '\r' && c != '\n') {
            s->pos++;
            continue;
        }
        bool continued = s->pos > s->entryStart && s->text[s->pos - 1] == '\\';
        s->pos++;
        if (c == '\r' && s->pos < s->units && s->text[s->pos] == '\n')
            s->pos++;
        s->line++;
        if (!continued) {
            EndEntry(s);
            return SCAN_BETWEEN;
        }
    }
    // The last entry needs no line end; the end of the input closes it.
    EndEntry(s);
    return SCAN_DONE;
}

static int RunScan(LocalizeScan *s) {
    ScanState state = SCAN_BETWEEN;
    while (state != SCAN_DONE && state != SCAN_FAILED) {
        switch (state) {
        case SCAN_BETWEEN:
            state = ScanBetween(s);
            break;
        case SCAN_COMMENT:
            state = ScanComment(s);
            break;
        case SCAN_ENTRY:
            state = ScanEntry(s);
            break;
        default:
            break;
        }
    }
    return state == SCAN_DONE;
}

// ---- Build: resolves one entry's text into the table. ----

enum TextState {
    TEXT_NUMBER,
    TEXT_BLANKS,
    TEXT_BODY,
    TEXT_ESCAPE,
    TEXT_JOIN,
    TEXT_DONE,
    TEXT_FAILED
};

// at and end are positions in the whole source text, with end exclusive. number serves only error
// reports, and length counts resolved units, so an escape such as \n adds one.
struct EntryParse {
    const uint16_t *text;
    size_t at;
    size_t end;
    uint32_t number;
    uint32_t length; // units written so far
    NlsTableWriter *writer;
    LocalizeOutcome *outcome;
};

static TextState TextFail(EntryParse *e, int kind) {
    Fail(e->outcome, kind, (int)e->number);
    return TEXT_FAILED;
}

// Counts the unit before writing it, so a text of exactly NLS_MAX_STRING_UNITS still passes. A
// unit the writer refuses is reported as too long as well. Success returns to TEXT_BODY, which
// lets literal units and escapes share this function.
static TextState TextPut(EntryParse *e, uint16_t unit) {
    if (++e->length > NLS_MAX_STRING_UNITS)
        return TextFail(e, LOCALIZE_TOO_LONG);
    if (!NlsPutUnit(e->writer, unit))
        return TextFail(e, LOCALIZE_TOO_LONG);
    return TEXT_BODY;
}

static TextState TextNumber(EntryParse *e) {
    while (e->at < e->end && IsDigit(e->text[e->at]))
        e->at++;
    return TEXT_BLANKS;
}

static TextState TextBlanks(EntryParse *e) {
    while (e->at < e->end && IsLineBlank(e->text[e->at]))
        e->at++;
    // Only spaces and tabs were skipped, so a line end before the opening quote fails here too.
    if (e->at >= e->end || e->text[e->at] != '"')
        return TextFail(e, LOCALIZE_NO_QUOTE);
    e->at++;
    return TEXT_BODY;
}

static TextState TextBody(EntryParse *e) {
    if (e->at >= e->end)
        return TEXT_DONE; // no closing quote: the text takes the line end with it
    uint16_t c = e->text[e->at++];
    // Parsing stops at the closing quote, so whatever follows it on the line is ignored.
    if (c == '"')
        return TEXT_DONE;
    if (c == '\\')
        return TEXT_ESCAPE;
    return TextPut(e, c);
}

static TextState TextEscape(EntryParse *e) {
    if (e->at >= e->end)
        return TextFail(e, LOCALIZE_BAD_ESCAPE);
    uint16_t c = e->text[e->at++];
    switch (c) {
    case '"':
    case '\\':
        return TextPut(e, c);
    case '0':
        // A zero unit is stored as part of the text and counts towards its length; parsing goes on
        // after it.
        return TextPut(e, 0);
    case 'n':
        return TextPut(e, '\n');
    case 'r':
        return TextPut(e, '\r');
    case '\r':
        // The LF of a CR LF pair must go with the CR: TextJoin skips only spaces and tabs, so a
        // remaining LF would end up in the text.
        if (e->at < e->end && e->text[e->at] == '\n')
            e->at++;
        return TEXT_JOIN;
    case '\n':
        return TEXT_JOIN;
    default:
        return TextFail(e, LOCALIZE_BAD_ESCAPE);
    }
}

// A line joined by a trailing backslash loses the blanks at the start of the next line.
static TextState TextJoin(EntryParse *e) {
    while (e->at < e->end && IsLineBlank(e->text[e->at]))
        e->at++;
    return TEXT_BODY;
}

static int BuildEntry(EntryParse *e) {
    TextState state = TEXT_NUMBER;
    while (state != TEXT_DONE && state != TEXT_FAILED) {
        switch (state) {
        case TEXT_NUMBER:
            state = TextNumber(e);
            break;
        case TEXT_BLANKS:
            state = TextBlanks(e);
            break;
        case TEXT_BODY:
            state = TextBody(e);
            break;
        case TEXT_ESCAPE:
            state = TextEscape(e);
            break;
        case TEXT_JOIN:
            state = TextJoin(e);
            break;
        default:
            break;
        }
    }
    return state == TEXT_DONE;
}

int LocalizeCompile(const uint16_t *text, size_t units, uint8_t *out, size_t capacity,
                    size_t *outBytes, LocalizeOutcome *outcome) {
    LocalizeScan scan = {};
    scan.text = text;
    scan.units = units;
    scan.line = 1;
    scan.outcome = outcome;
    *outBytes = 0;
    if (!RunScan(&scan))
        return 0;

    uint32_t count = 0;
    // count reaches up to the highest number present, gaps included. With only 1000 and 1002 in
    // the source it is 3, and the loop below then fails at 1001 as missing.
    for (uint32_t i = 0; i < NLS_MAX_COUNT; i++)
        if (scan.slots[i].length)
            count = i + 1;
    NlsTableWriter writer;
    // No entry has been built yet, so a failure here is reported under the first number.
    if (!NlsBeginTable(&writer, out, capacity, count))
        return Fail(outcome, LOCALIZE_TOO_LONG, (int)NLS_FIRST_NUMBER);
    for (uint32_t i = 0; i < count; i++) {
        if (!scan.slots[i].length)
            return Fail(outcome, LOCALIZE_MISSING, (int)(NLS_FIRST_NUMBER + i));
        EntryParse e = {};
        e.text = text;
        e.at = scan.slots[i].start;
        e.end = e.at + scan.slots[i].length;
        e.number = NLS_FIRST_NUMBER + i;
        e.writer = &writer;
        e.outcome = outcome;
        // Strings are started once per number in ascending order without gaps, so the order in the
        // table follows the numbers and not the source.
        NlsStartString(&writer);
        if (!BuildEntry(&e))
            return 0;
    }
    // Checked after the build, so a missing or malformed entry is reported before a short table.
    // An empty source gets here with count 0.
    if (count < NLS_MIN_COUNT)
        return Fail(outcome, LOCALIZE_TOO_FEW, (int)count, (int)NLS_MIN_COUNT);
    // The size is handed over only once the table is finished. On every failing path *outBytes
    // stays 0, though out may already hold part of a table.
    NlsEndTable(&writer);
    *outBytes = writer.size;
    outcome->kind = LOCALIZE_COMPLETE;
    outcome->value = (int)count;
    outcome->value2 = 0;
    return 1;
}
