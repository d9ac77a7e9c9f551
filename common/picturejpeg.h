// The JPEG segment filter that stands between a picture file and the decoder: application
// segments that the decoder does not take are skipped or replaced by a minimal JFIF segment;
// everything from the start of scan on passes unchanged. No windows.h.
#pragma once
#include <stdint.h>

#define PIC_JFIF_SEGMENT_BYTES 18
#define PIC_JPEG_PENDING_BYTES 18

// Where the filter reads the file: read returns the bytes read (fewer at the end); skip
// moves the position forward and returns 0 when that is not possible.
struct PicJpegSource {
    void *context;
    uint32_t (*read)(void *context, uint8_t *buffer, uint32_t bytes);
    int (*skip)(void *context, uint32_t bytes);
};

enum PicJpegState {
    PIC_JPEG_START,   // the start-of-image marker comes next
    PIC_JPEG_SEGMENT, // between segments: a marker comes next
    PIC_JPEG_BODY,    // inside a delivered segment
    PIC_JPEG_SCAN,    // from the start of scan on: everything passes
    PIC_JPEG_END,     // the file ended
};

struct PicJpegFilter {
    PicJpegSource source;
    int state;
    uint8_t pending[PIC_JPEG_PENDING_BYTES]; // bytes made ready for delivery
    uint32_t pendingCount;
    uint32_t pendingAt;
    uint32_t bodyLeft; // bytes of the current segment not yet delivered
};

extern const uint8_t kPicJfifSegment[PIC_JFIF_SEGMENT_BYTES];

void PicJpegInit(PicJpegFilter *filter, PicJpegSource source);
// One delivery of at most want bytes into out; 0 at the end.
uint32_t PicJpegDeliver(PicJpegFilter *filter, uint8_t *out, uint32_t want);
