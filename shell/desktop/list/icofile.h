// The icon file format (".ico"): a directory of images, each a bitmap header, colour table,
// colour rows and mask rows. The reader picks the 32-pixel image the desktop shows and
// checks that every count, size and offset it uses lies inside the file. No windows.h here.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Limits of the reader.
#define ICO_HEADER_BYTES 6
#define ICO_ENTRY_BYTES 16
#define ICO_MAX_ENTRIES 64
#define ICO_MAX_FILE_BYTES (256u * 1024u)
#define ICO_WANTED_SIDE 32
#define ICO_GREY_COLOURS 4
#define ICO_BMP_HEADER_MIN 40
#define ICO_BMP_HEADER_MAX 124
#define ICO_PNG_SIGNATURE_BYTES 8

// Where the chosen image lies in the file.
struct IcoImage {
    uint32_t offset;
    uint32_t bytes;
    int width, height; // of the directory entry
    int colours;       // of the directory entry, 0 read as 256
};

// Chooses among the 32-pixel-high entries: on grey displays the last with 4 colours (else the
// first 32-pixel entry); on colour displays the one with most colours, ties keeping the
// earlier. 1 and the image when a usable entry exists, 0 for a damaged file or none.
int IcoChooseImage(const uint8_t *file, size_t size, int colour, IcoImage *image);

// Checks one image of the file: a bitmap image whose header, colour table, colour rows and
// mask rows fit in its bytes, or a PNG image. 1 when it is sound.
int IcoImageIsSound(const uint8_t *file, size_t size, const IcoImage *image);
