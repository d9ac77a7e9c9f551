// The applet record's defaults and the figures of the information pages.
#include "sirecord.h"
#include "ratedlife.h"
#include <string.h>
#include <wchar.h>

// Zeroing the whole struct first clears flags, flags2 and tab, so just the two fields whose
// default is not 0 are set afterwards. The default life of 8 lies below 50 and so means 8 whole
// hours.
void SiRecordDefaults(SiRecord *r) {
    memset(r, 0, sizeof(*r));
    r->ratedLife = SI_DEFAULT_LIFE;
    r->idleMinutes = SI_DEFAULT_IDLE_MINUTES;
}

void SiRecordCheck(SiRecord *r) {
    // The tab is signed, so both ends are tested: -1 and 5 become 0, while 4 stays. The life is
    // left alone because SiRatedLifeMs replaces 0 or less itself.
    if (r->tab < 0 || r->tab >= SI_TAB_COUNT)
        r->tab = 0;
}

uint32_t SiRatedLifeMs(int16_t life) {
    return RatedLifeMs(life);
}

// Copies text into out (size characters with the NUL), cut if need be.
static void CopyText(const wchar_t *text, wchar_t *out, size_t size) {
    // With size 0 the size - 1 below would wrap to a huge number and the cut would not happen.
    if (size == 0)
        return;
    size_t n = wcslen(text);
    if (n > size - 1)
        n = size - 1;
    wmemcpy(out, text, n);
    out[n] = 0;
}

// Digits come lowest first, so they are gathered in rev and copied back reversed. The caller
// provides at least 11 characters: ten digits and the NUL.
static void Decimal(uint32_t value, wchar_t *digits) {
    wchar_t rev[12];
    int n = 0;
    // The test comes last so that 0 still yields one digit.
    do {
        rev[n++] = (wchar_t)(L'0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; i++)
        digits[i] = rev[n - 1 - i];
    digits[n] = 0;
}

// tenthsOrUnits in one-decimal form: value / divisor rounded to tenths.
static void OneDecimal(uint32_t value, uint32_t divisor, wchar_t *out, size_t size) {
    // Half the divisor is added to round to the nearest tenth, in 64 bits because value x 10 may
    // exceed 32. A life of 2030 gives (20300 + 125) / 250 = 81, shown as "8.1".
    uint32_t tenths = (uint32_t)(((uint64_t)value * 10 + divisor / 2) / divisor);
    wchar_t text[16];
    Decimal(tenths / 10, text);
    size_t n = wcslen(text);
    text[n] = L'.';
    text[n + 1] = (wchar_t)(L'0' + tenths % 10);
    text[n + 2] = 0;
    CopyText(text, out, size);
}

void SiHoursText(int16_t life, wchar_t *out, size_t size) {
    wchar_t text[16];
    if (life < SI_LIFE_UNITS_FROM) {
        // A negative life is shown as stored, although SiRatedLifeMs counts it as the default. The
        // negation is done in int, so -32768 does not overflow.
        if (life < 0) {
            text[0] = L'-';
            Decimal((uint32_t)-life, text + 1);
        } else {
            Decimal((uint32_t)life, text);
        }
        CopyText(text, out, size);
        return;
    }
    OneDecimal((uint32_t)life, SI_LIFE_UNITS_PER_HOUR, out, size);
}

void SiTenthsText(int16_t tenths, wchar_t *out, size_t size) {
    if (tenths < 0) {
        wchar_t text[16] = L"-";
        // The sign takes the first place and the number follows it, hence 15 characters of room:
        // -25 becomes "-2.5".
        OneDecimal((uint32_t)-tenths, 10, text + 1, 15);
        CopyText(text, out, size);
        return;
    }
    OneDecimal((uint32_t)tenths, 10, out, size);
}

int SiReadScaled(const wchar_t *text, uint32_t scale, uint32_t limit, uint32_t *out) {
    const wchar_t *p = text;
    while (*p == L' ' || *p == L'\t')
        p++;
    uint64_t whole = 0;
    int digits = 0;
    // Once whole passes limit it stops growing, which prevents overflow, but the digits are still
    // walked over so that a following point is found.
    for (; *p >= L'0' && *p <= L'9'; p++, digits++)
        if (whole <= limit)
            whole = whole * 10 + (uint64_t)(*p - L'0');
    uint64_t fraction = 0, fractionScale = 1;
    if (*p == L'.') {
        for (p++; *p >= L'0' && *p <= L'9'; p++, digits++) {
            // Nine fraction digits count and later ones are skipped, which keeps the product with
            // scale within 64 bits.
            if (fractionScale < 1000000000) {
                fraction = fraction * 10 + (uint64_t)(*p - L'0');
                fractionScale *= 10;
            }
        }
    }
    // Digits on either side of the point count, so ".5" is a number and "." is not. On refusal
    // *out is left untouched.
    if (!digits)
        return 0;
    // limit + 1 stands for a whole part that is too large and ends up clamped. "131.07" at scale
    // 250 gives 32750 + 1750 / 100 = 32767.
    uint64_t value = whole > limit ? (uint64_t)limit + 1 : whole * scale;
    value += fraction * scale / fractionScale;
    *out = value > limit ? limit : (uint32_t)value;
    return 1;
}

int SiReadRatedLife(const wchar_t *text, int16_t *life) {
    uint32_t units;
    // Zero is refused before small lives are raised: "0.001" makes 0 units and fails, "0.01" makes
    // 2 units and becomes 50.
    if (!SiReadScaled(text, SI_LIFE_UNITS_PER_HOUR, SI_RECORD_MAX, &units) || units == 0)
        return 0;
    if (units < SI_LIFE_UNITS_FROM)
        units = SI_LIFE_UNITS_FROM;
    *life = (int16_t)units;
    return 1;
}

int SiReadRecharge(const wchar_t *text, int16_t *tenths) {
    uint32_t value;
    if (!SiReadScaled(text, 10, SI_RECORD_MAX, &value))
        return 0;
    *tenths = (int16_t)value;
    return 1;
}

int SiReadMinutes(const wchar_t *text, int16_t *minutes) {
    uint32_t value;
    // Scale 1 drops the fraction, so "2.5" is 2 minutes.
    if (!SiReadScaled(text, 1, SI_RECORD_MAX, &value))
        return 0;
    *minutes = (int16_t)value;
    return 1;
}

void SiThousands(uint32_t value, wchar_t *out, size_t size) {
    wchar_t digits[12], text[16];
    Decimal(value, digits);
    size_t n = wcslen(digits), at = 0;
    for (size_t i = 0; i < n; i++) {
        // A comma goes in when the digits still to come form full groups: 4096 has three left at i
        // = 1. The test for i > 0 keeps "999" from starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            text[at++] = L',';
        text[at++] = digits[i];
    }
    text[at] = 0;
    CopyText(text, out, size);
}

void SiBatteryFigures(uint32_t usedMs, int16_t life, SiBatteryTimes *out) {
    // SiRatedLifeMs does not return 0, so the division below has a valid divisor.
    uint32_t rated = SiRatedLifeMs(life);
    out->usedMs = usedMs;
    out->usedPercent = (uint32_t)(100.0f * (float)usedMs / (float)rated);
    // Comparing first keeps the unsigned subtraction from wrapping: 10 hours used of 8 gives 125
    // percent and 0 left.
    out->availableMs = usedMs >= rated ? 0 : rated - usedMs;
}

unsigned SiConditionString(uint8_t flag) {
    switch (flag) {
    case 1:
        return 1281;
    case 2:
        return 1282;
    case 4:
        return 1283;
    // Bit 8 decides the string, alone or with one of the bits 1, 2 and 4; other mixtures such as 3
    // fall to 0.
    case 8:
    case 9:
    case 10:
    case 12:
        return 1284;
    case 128:
        return 1285;
    default:
        return 0;
    }
}

void SiSplitDuration(uint32_t ms, SiDuration *out) {
    uint32_t seconds = ms / 1000;
    out->days = seconds / 86400;
    // The days are taken off before the hours are formed: 90061 seconds leave 3661, which is 1
    // hour, 1 minute and 1 second.
    seconds %= 86400;
    out->hours = seconds / 3600;
    out->minutes = seconds / 60 % 60;
    out->seconds = seconds % 60;
}

int SiFormatTwo(const wchar_t *format, int32_t a, int32_t b, wchar_t *out, size_t size) {
    if (!out || size == 0)
        return 0;
    // The text is ended at once, so a null format returns 1 with an empty text.
    out[0] = 0;
    int32_t numbers[2] = {a, b};
    int used = 0;
    size_t at = 0;
    for (const wchar_t *p = format; p && *p; p++) {
        wchar_t piece[16];
        // Once both numbers are used, a further "%d" is copied as it stands. The format is walked
        // by hand, so "%s" or "%n" reads no argument.
        if (p[0] == L'%' && p[1] == L'd' && used < 2) {
            int32_t v = numbers[used++];
            if (v < 0) {
                piece[0] = L'-';
                // Negating as unsigned also works for the lowest int32_t, giving 2147483648.
                Decimal((uint32_t)0 - (uint32_t)v, piece + 1);
            } else {
                Decimal((uint32_t)v, piece);
            }
            p++;
        } else if (p[0] == L'%' && p[1] == L'%') {
            piece[0] = L'%';
            piece[1] = 0;
            p++;
        } else {
            piece[0] = *p;
            piece[1] = 0;
        }
        size_t n = wcslen(piece);
        // A piece goes in whole or not at all; on failure out keeps the ended text of the pieces
        // before it.
        if (at + n > size - 1)
            return 0;
        wmemcpy(out + at, piece, n);
        at += n;
        out[at] = 0;
    }
    return 1;
}
