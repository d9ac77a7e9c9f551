// A translated format filled with the caller's values, conversion by conversion, within the
// output's size.
#include "textfill.h"

// Widths and precisions beyond this are taken as this: nothing on a small screen needs more.
static const unsigned kMostDigits = 32;

// The output and its fill level. length stays below chars whenever chars isn't 0, which keeps one
// unit free for the NUL.
struct FillOut {
    wchar_t *out;
    size_t chars;
    size_t length;
};

// Drops what doesn't fit without a sign to the caller. Adding 1 to length, rather than taking 1
// from chars, keeps the test right when chars is 0.
static void Put(FillOut *o, wchar_t c) {
    if (o->length + 1 < o->chars)
        o->out[o->length++] = c;
}

static void PutRun(FillOut *o, const wchar_t *from, const wchar_t *to) {
    for (; from < to; from++)
        Put(o, *from);
}

// One conversion as read from the format.
struct Conversion {
    int left;  // "-": padded on the right
    int zeros; // "0": padded with zeros
    unsigned width;
    int hasPrecision;
    unsigned precision;
    wchar_t type;       // 0 when the format ended inside the conversion
    const wchar_t *end; // behind the conversion
};

// Moves past all the digits but stops adding them up once the value reaches the limit, so a long
// run can't overflow: 999999999999 stops at 99 and is answered as 32.
static unsigned ReadDigits(const wchar_t **at) {
    unsigned value = 0;
    for (; **at >= L'0' && **at <= L'9'; (*at)++)
        if (value < kMostDigits)
            value = value * 10 + (unsigned)(**at - L'0');
    return value < kMostDigits ? value : kMostDigits;
}

// Reads the conversion behind the "%" at start.
static Conversion ReadConversion(const wchar_t *start) {
    Conversion c = {};
    const wchar_t *at = start + 1;
    // A leading 0 is a flag and not part of the width, so "%04d" gives zeros and width 4.
    for (; *at == L'-' || *at == L'0'; at++) {
        if (*at == L'-')
            c.left = 1;
        else
            c.zeros = 1;
    }
    c.width = ReadDigits(&at);
    if (*at == L'.') {
        at++;
        c.hasPrecision = 1;
        c.precision = ReadDigits(&at);
    }
    if (*at == L'l')
        at++;
    c.type = *at;
    // At the end of the format, end stays on the NUL; one further and FillText would read past the
    // string.
    c.end = *at ? at + 1 : at;
    return c;
}

static void PutPadding(FillOut *o, unsigned count, wchar_t pad) {
    for (unsigned i = 0; i < count; i++)
        Put(o, pad);
}

static void PutText(FillOut *o, const Conversion *c, const wchar_t *text) {
    size_t length = 0;
    // A precision limits the characters taken: "%.2s" with "4.93" gives "4.".
    while (text[length] && (!c->hasPrecision || length < c->precision))
        length++;
    unsigned pad = c->width > length ? (unsigned)(c->width - length) : 0;
    if (!c->left)
        PutPadding(o, pad, L' ');
    PutRun(o, text, text + length);
    if (c->left)
        PutPadding(o, pad, L' ');
}

static void PutNumber(FillOut *o, const Conversion *c, long value) {
    int hex = c->type == L'x' || c->type == L'X';
    int isSigned = c->type == L'd' || c->type == L'i';
    unsigned long magnitude = (unsigned long)value;
    int negative = isSigned && value < 0;
    // Negating the unsigned value also works for the smallest long, whose positive counterpart
    // doesn't fit in a long.
    if (negative)
        magnitude = 0UL - magnitude;
    const wchar_t *digitsOf = c->type == L'X' ? L"0123456789ABCDEF" : L"0123456789abcdef";
    // Digits and precision zeros share this array. The precision is at most 32 and an unsigned
    // long has at most 20 decimal digits, so it can't overflow.
    wchar_t digits[kMostDigits + 24];
    unsigned count = 0;
    // The digits come out lowest first; running at least once gives 0 its one digit.
    do {
        digits[count++] = digitsOf[magnitude % (hex ? 16 : 10)];
        magnitude /= hex ? 16 : 10;
    } while (magnitude);
    while (c->hasPrecision && count < c->precision)
        digits[count++] = L'0';
    unsigned length = count + (negative ? 1 : 0);
    unsigned pad = c->width > length ? c->width - length : 0;
    // Zero padding gives way to "-" and to a precision. It goes behind the sign: "%04d" with -7
    // has a length of 2 and a padding of 2, which makes "-007".
    int zeroPad = c->zeros && !c->left && !c->hasPrecision;
    if (!c->left && !zeroPad)
        PutPadding(o, pad, L' ');
    if (negative)
        Put(o, L'-');
    if (zeroPad)
        PutPadding(o, pad, L'0');
    while (count > 0)
        Put(o, digits[--count]);
    if (c->left)
        PutPadding(o, pad, L' ');
}

// Fills one conversion with its value; 0 when the caller supplied none for it.
static int PutConversion(FillOut *o, const Conversion *c, TextFillValues *v) {
    switch (c->type) {
    case L's':
        // Answering 0 before anything is written lets FillText copy the conversion as it stands.
        if (v->textsUsed >= v->textCount)
            return 0;
        PutText(o, c, v->texts[v->textsUsed] ? v->texts[v->textsUsed] : L"");
        v->textsUsed++;
        return 1;
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X':
        if (v->numbersUsed >= v->numberCount)
            return 0;
        PutNumber(o, c, v->numbers[v->numbersUsed++]);
        return 1;
    }
    return 0;
}

size_t FillText(wchar_t *out, size_t chars, const wchar_t *format, TextFillValues *values) {
    FillOut o = {out, chars, 0};
    values->textsUsed = values->numbersUsed = 0;
    for (const wchar_t *f = format ? format : L""; *f;) {
        if (f[0] != L'%') {
            Put(&o, *f++);
            continue;
        }
        if (f[1] == L'%') {
            Put(&o, L'%');
            f += 2;
            continue;
        }
        Conversion c = ReadConversion(f);
        // The values move on only when a conversion takes one, so an unknown conversion such as
        // "%n" doesn't use up the value of the next.
        if (!PutConversion(&o, &c, values))
            PutRun(&o, f, c.end);
        // end lies at least one unit behind the "%", so the loop advances even for a percent sign
        // at the very end.
        f = c.end;
    }
    if (chars > 0)
        out[o.length] = 0;
    return o.length;
}

// The parameter itself serves as an array of one text, so a second "%s" or a number conversion in
// the format stays as it stands.
size_t FillTextWith(wchar_t *out, size_t chars, const wchar_t *format, const wchar_t *text) {
    TextFillValues values = {&text, 1, 0, 0, 0, 0};
    return FillText(out, chars, format, &values);
}
