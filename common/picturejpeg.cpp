// The JPEG segment filter as a state machine: one function per state, each making bytes
// ready (pending) or passing the file through, so that the filter keeps its place for every
// segment length and for files that end early.
#include "picturejpeg.h"
#include <string.h>

#define JPEG_MARK 0xFF
#define JPEG_SOI 0xD8
#define JPEG_EOI 0xD9
#define JPEG_SOS 0xDA
#define JPEG_TEM 0x01
#define JPEG_RST0 0xD0
#define JPEG_RST7 0xD7
#define JPEG_APP0 0xE0
#define JPEG_APP1 0xE1
#define JPEG_APP2 0xE2
#define JPEG_APP13 0xED
#define JPEG_CHECKED_CONTENT 4

// JFIF 1.1, no density units, density 1 by 1, no thumbnail.
const uint8_t kPicJfifSegment[PIC_JFIF_SEGMENT_BYTES] = {0xFF, 0xE0, 0x00, 0x10, 'J',  'F',
                                                         'I',  'F',  0x00, 0x01, 0x01, 0x00,
                                                         0x00, 0x01, 0x00, 0x01, 0x00, 0x00};

void PicJpegInit(PicJpegFilter *filter, PicJpegSource source) {
    memset(filter, 0, sizeof(*filter));
    filter->source = source;
    filter->state = PIC_JPEG_START;
}

static uint32_t Read(PicJpegFilter *f, uint8_t *buffer, uint32_t bytes) {
    return f->source.read(f->source.context, buffer, bytes);
}

static void Pend(PicJpegFilter *f, const uint8_t *bytes, uint32_t count) {
    memcpy(f->pending, bytes, count);
    f->pendingCount = count;
    f->pendingAt = 0;
}

static int IsJfif(const uint8_t *content) {
    static const char jfif[] = "jfif";
    for (int i = 0; i < JPEG_CHECKED_CONTENT; i++) {
        uint8_t c = content[i];
        if (c >= 'A' && c <= 'Z')
            c = (uint8_t)(c - 'A' + 'a');
        if (c != (uint8_t)jfif[i])
            return 0;
    }
    return 1;
}

// Start: the first two bytes; a file that does not begin as a JPEG passes unchanged.
static void OnStart(PicJpegFilter *f) {
    uint8_t soi[2];
    uint32_t got = Read(f, soi, 2);
    Pend(f, soi, got);
    if (got < 2)
        f->state = PIC_JPEG_END;
    else if (soi[0] == JPEG_MARK && soi[1] == JPEG_SOI)
        f->state = PIC_JPEG_SEGMENT;
    else
        f->state = PIC_JPEG_SCAN;
}

static int StandsAlone(uint8_t marker) {
    return marker == JPEG_TEM || marker == JPEG_SOI || (marker >= JPEG_RST0 && marker <= JPEG_RST7);
}

// Skips the rest of a segment whose marker, length and first content bytes were read.
static int SkipRest(PicJpegFilter *f, uint32_t rest) {
    if (rest && !f->source.skip(f->source.context, rest)) {
        f->state = PIC_JPEG_END;
        return 0;
    }
    return 1;
}

// A segment with a length: marker, length and up to 4 bytes of content.
static void OnSegmentWithLength(PicJpegFilter *f, uint8_t *head) {
    uint32_t got = Read(f, head + 2, 2);
    if (got < 2) {
        Pend(f, head, 2 + got);
        f->state = PIC_JPEG_END;
        return;
    }
    uint32_t length = ((uint32_t)head[2] << 8) | head[3];
    if (length < 2) {
        Pend(f, head, 4);
        f->state = PIC_JPEG_SCAN;
        return;
    }
    uint32_t content = length - 2 < JPEG_CHECKED_CONTENT ? length - 2 : JPEG_CHECKED_CONTENT;
    got = Read(f, head + 4, content);
    if (got < content) {
        Pend(f, head, 4 + got);
        f->state = PIC_JPEG_END;
        return;
    }
    uint32_t rest = length - 2 - content;
    if (head[1] == JPEG_APP1)
        head[1] = JPEG_APP0;
    if (head[1] == JPEG_APP0 && (content < JPEG_CHECKED_CONTENT || !IsJfif(head + 4))) {
        if (SkipRest(f, rest))
            Pend(f, kPicJfifSegment, PIC_JFIF_SEGMENT_BYTES);
        return;
    }
    if (head[1] == JPEG_APP2 || head[1] == JPEG_APP13) {
        SkipRest(f, rest);
        return;
    }
    Pend(f, head, 4 + content);
    f->bodyLeft = rest;
    if (head[1] == JPEG_SOS)
        f->state = PIC_JPEG_SCAN;
    else if (rest)
        f->state = PIC_JPEG_BODY;
}

// Between segments: the next marker decides.
static void OnSegment(PicJpegFilter *f) {
    uint8_t head[4 + JPEG_CHECKED_CONTENT];
    uint32_t got = Read(f, head, 2);
    if (got < 2) {
        Pend(f, head, got);
        f->state = PIC_JPEG_END;
        return;
    }
    if (head[0] != JPEG_MARK || head[1] == JPEG_MARK) {
        // Not a marker where one belongs: the decoder judges the rest as it is.
        Pend(f, head, 2);
        f->state = PIC_JPEG_SCAN;
    } else if (head[1] == JPEG_EOI) {
        Pend(f, head, 2);
        f->state = PIC_JPEG_SCAN;
    } else if (StandsAlone(head[1])) {
        Pend(f, head, 2);
    } else {
        OnSegmentWithLength(f, head);
    }
}

// Copies pending bytes, then, inside a segment or the scan, file bytes behind them.
static uint32_t Take(PicJpegFilter *f, uint8_t *out, uint32_t want) {
    uint32_t n = f->pendingCount - f->pendingAt;
    if (n > want)
        n = want;
    memcpy(out, f->pending + f->pendingAt, n);
    f->pendingAt += n;
    if (f->pendingAt < f->pendingCount || n == want)
        return n;
    if (f->state == PIC_JPEG_BODY) {
        uint32_t ask = want - n < f->bodyLeft ? want - n : f->bodyLeft;
        uint32_t got = Read(f, out + n, ask);
        f->bodyLeft -= got;
        n += got;
        if (got < ask)
            f->state = PIC_JPEG_END;
        else if (!f->bodyLeft)
            f->state = PIC_JPEG_SEGMENT;
    } else if (f->state == PIC_JPEG_SCAN) {
        uint32_t got = Read(f, out + n, want - n);
        n += got;
        if (!got)
            f->state = PIC_JPEG_END;
    }
    return n;
}

uint32_t PicJpegDeliver(PicJpegFilter *f, uint8_t *out, uint32_t want) {
    if (!want)
        return 0;
    for (;;) {
        if (f->pendingAt < f->pendingCount || f->state == PIC_JPEG_BODY ||
            f->state == PIC_JPEG_SCAN) {
            uint32_t n = Take(f, out, want);
            if (n || f->state == PIC_JPEG_END)
                return n;
            continue;
        }
        switch (f->state) {
        case PIC_JPEG_START:
            OnStart(f);
            break;
        case PIC_JPEG_SEGMENT:
            OnSegment(f);
            break;
        default:
            return 0;
        }
    }
}
