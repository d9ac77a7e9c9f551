// Fuzz target: the picture headers the suite reads before it uses any pixel: bitmap files
// (with the 2-bit form widened), icon files, and the JPEG segment filter in front of the
// platform's decoder. Every byte a checked header promises is touched.
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "dibfile.h"
#include "icofile.h"
#include "picturejpeg.h"

static volatile unsigned g_sink;

static void Touch(const uint8_t *data, size_t size, size_t from, size_t bytes) {
    if (from > size || bytes > size - from)
        abort(); // a header that passed its check points outside the file
    for (size_t i = 0; i < bytes; i += 61)
        g_sink += data[from + i];
    if (bytes)
        g_sink += data[from + bytes - 1];
}

static void Bitmap(const uint8_t *data, size_t size) {
    DibFileLayout layout;
    size_t head = size < DIB_HEAD_MAX_BYTES ? size : DIB_HEAD_MAX_BYTES;
    if (!DibReadLayout(data, head, (uint32_t)size, &layout))
        return;
    Touch(data, size, DIB_FILE_HEADER_BYTES, layout.infoBytes);
    Touch(data, size, layout.bitsOffset, layout.pixelBytes);
    if (layout.bitCount == 2 && layout.width > 0) {
        int rows = layout.height < 0 ? -layout.height : layout.height;
        std::vector<uint8_t> row(DibRowBytes(layout.width, 4));
        for (int y = 0; y < rows && y < 64; y++)
            DibWiden2To4(data + layout.bitsOffset + (size_t)y * layout.rowBytes, row.data(),
                         layout.width);
    }
}

static void Icon(const uint8_t *data, size_t size) {
    for (int colour = 0; colour < 2; colour++) {
        IcoImage image;
        if (!IcoChooseImage(data, size, colour, &image))
            continue;
        Touch(data, size, image.offset, image.bytes);
        IcoImageIsSound(data, size, &image);
    }
}

struct JpegBytes {
    const uint8_t *data;
    size_t size, at;
};

static uint32_t JpegRead(void *context, uint8_t *buffer, uint32_t bytes) {
    JpegBytes *j = (JpegBytes *)context;
    size_t n = j->size - j->at < bytes ? j->size - j->at : bytes;
    memcpy(buffer, j->data + j->at, n);
    j->at += n;
    return (uint32_t)n;
}

static int JpegSkip(void *context, uint32_t bytes) {
    JpegBytes *j = (JpegBytes *)context;
    if (bytes > j->size - j->at)
        return 0;
    j->at += bytes;
    return 1;
}

static void Jpeg(const uint8_t *data, size_t size) {
    JpegBytes bytes = {data, size, 0};
    PicJpegSource source = {&bytes, JpegRead, JpegSkip};
    PicJpegFilter filter;
    PicJpegInit(&filter, source);
    uint8_t out[97];
    size_t total = 0;
    for (;;) {
        uint32_t got = PicJpegDeliver(&filter, out, sizeof(out));
        if (got == 0)
            break;
        if (got > sizeof(out))
            abort();
        total += got;
        // Every APP0 or APP1 segment that is not JFIF gives way to the 18-byte JFIF segment,
        // and the shortest such segment is 4 bytes: nothing else adds bytes.
        if (total > size + (size / 4 + 1) * PIC_JFIF_SEGMENT_BYTES)
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bitmap(data, size);
    Icon(data, size);
    Jpeg(data, size);
    return 0;
}
