// HZ decoder: an explicit state machine over the bytes, one function per state.
#include "hz.h"

// Decodes HZ text byte by byte: HzToGb hands each byte to the function of the current state, which
// writes what is settled through Put and returns the next state. A tilde is not written when it is
// met but remembered as a tilde state, so the byte after it decides its meaning. State, output
// buffer and length live in one HzDecoder on the stack, so calls share nothing.
enum HzState { HZ_ASCII, HZ_ASCII_TILDE, HZ_ASCII_TILDE_CR, HZ_GB_LEAD, HZ_GB_TILDE, HZ_GB_TRAIL };

struct HzDecoder {
    HzState state;
    uint8_t *out;
    size_t length;
};

// Needs no room check: a step writes two bytes only when the first stands for a tilde held back
// earlier, so the output never outgrows the input.
static void Put(HzDecoder *d, uint8_t b) {
    d->out[d->length++] = b;
}
static bool IsGbByte(uint8_t b) {
    return b >= 0x21 && b <= 0x7E;
}

static HzState HzAscii(HzDecoder *d, uint8_t b) {
    if (b == '~')
        return HZ_ASCII_TILDE;
    Put(d, b);
    return HZ_ASCII;
}

static HzState HzAsciiTilde(HzDecoder *d, uint8_t b) {
    switch (b) {
    case '~':
        Put(d, '~');
        return HZ_ASCII;
    case '{':
        return HZ_GB_LEAD;
    case '}':
        return HZ_ASCII; // already in ASCII
    case '\n':
        return HZ_ASCII; // line continuation
    case '\r':
        return HZ_ASCII_TILDE_CR;
    default:
        Put(d, '~'); // not an escape: kept as written
        Put(d, b);
        return HZ_ASCII;
    }
}

// "~" CR LF joins the lines like "~" LF; a CR alone after "~" is dropped.
static HzState HzAsciiTildeCr(HzDecoder *d, uint8_t b) {
    if (b == '\n')
        return HZ_ASCII;
    // The CR is gone, but this byte is ordinary input again, so a tilde here can begin a new
    // escape.
    return HzAscii(d, b);
}

static HzState HzGbLead(HzDecoder *d, uint8_t b) {
    if (b == '~')
        return HZ_GB_TILDE;
    if (b == '\r' || b == '\n') { // a line end closes GB mode
        Put(d, b);
        return HZ_ASCII;
    }
    // A byte outside 0x21 to 0x7E, such as a space, is copied without opening a pair, so the pairs
    // after it stay aligned.
    if (!IsGbByte(b)) {
        Put(d, b);
        return HZ_GB_LEAD;
    }
    Put(d, (uint8_t)(b | 0x80));
    return HZ_GB_TRAIL;
}

static HzState HzGbTilde(HzDecoder *d, uint8_t b) {
    if (b == '}')
        return HZ_ASCII;
    if (b == '~') {
        Put(d, '~');
        return HZ_GB_LEAD;
    }
    if (b == '\n')
        return HZ_GB_LEAD;
    // "~" as the first byte of a pair
    Put(d, (uint8_t)('~' | 0x80));
    Put(d, IsGbByte(b) ? (uint8_t)(b | 0x80) : b);
    return HZ_GB_LEAD;
}

static HzState HzGbTrail(HzDecoder *d, uint8_t b) {
    Put(d, IsGbByte(b) ? (uint8_t)(b | 0x80) : b);
    return HZ_GB_LEAD;
}

size_t HzToGb(const uint8_t *in, size_t count, uint8_t *out) {
    HzDecoder d = {HZ_ASCII, out, 0};
    for (size_t i = 0; i < count; i++) {
        uint8_t b = in[i];
        switch (d.state) {
        case HZ_ASCII:
            d.state = HzAscii(&d, b);
            break;
        case HZ_ASCII_TILDE:
            d.state = HzAsciiTilde(&d, b);
            break;
        case HZ_ASCII_TILDE_CR:
            d.state = HzAsciiTildeCr(&d, b);
            break;
        case HZ_GB_LEAD:
            d.state = HzGbLead(&d, b);
            break;
        case HZ_GB_TILDE:
            d.state = HzGbTilde(&d, b);
            break;
        case HZ_GB_TRAIL:
            d.state = HzGbTrail(&d, b);
            break;
        }
    }
    // Input that ends on a held tilde still gets it written, without the high bit even in GB mode.
    if (d.state == HZ_ASCII_TILDE || d.state == HZ_GB_TILDE)
        Put(&d, '~');
    return d.length;
}
