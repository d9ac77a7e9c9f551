// The byte layouts of the button file: the file header, the 20-byte link header that starts
// every record, the record bodies (short form, colour and grey long forms) and the editing
// form of a button. Plain fixed-size layouts, usable without windows.h. The files are
// little-endian, as is every processor the shell runs on, so the structures are read and
// written as they stand.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The file header: the root offset, then eight reserved bytes the shell carries.
#define BTN_HEADER_SIZE 12
#define BTN_ROOT_OFFSET 12
#define BTN_RESERVED_AT 4
#define BTN_RESERVED_SIZE 8
// While the shell has an existing file open, the reserved area holds these two words.
#define BTN_RESERVED_OPEN0 8
#define BTN_RESERVED_OPEN1 0

// Records.
#define BTN_NODE_SIZE 20
#define BTN_MIN_RECORD 20
#define BTN_MAX_RECORD 3468
#define BTN_RECORD_BUFFER 3516
#define BTN_PEEK_SIZE 148
// An item can never start before offset 32, so link values up to 16 are kinds.
#define BTN_MAX_KIND 16
#define BTN_FIRST_ITEM 32

// Item kinds (the link field of a record that is not a folder).
#define BTN_KIND_TASKS 1
#define BTN_KIND_PARENT 2
#define BTN_KIND_TOOLBAR 3
#define BTN_KIND_PROGRAM 4
#define BTN_KIND_EXPLORER 5
#define BTN_KIND_CLOCK 6
#define BTN_KIND_HIVEWRIGHT 7

// Special folders: the first unit of string 4 of a short-form folder.
#define BTN_MARKER_AT 26
#define BTN_MARKER_RECYCLE 1
#define BTN_MARKER_CTLPNL 2

// Record bodies: where the four strings start.
#define BTN_STRINGS_SHORT 20
#define BTN_STRINGS_GREY 404
#define BTN_STRINGS_COLOUR 2236
#define BTN_STRINGS_EARLIER 2108
// A folder is in the long form (with an image of its own) when longer than this.
#define BTN_LONG_FOLDER_LENGTH 404
// Colour long form: header and palette at 20, pixels at 1084, mask at 2108.
#define BTN_COLOUR_IMAGE_AT 20
#define BTN_COLOUR_IMAGE_SIZE 2088
#define BTN_COLOUR_MASK_AT 2108
// Grey long form: 2-bit pixels at 20, mask at 276.
#define BTN_GREY_IMAGE_AT 20
#define BTN_GREY_IMAGE_SIZE 256
#define BTN_GREY_MASK_AT 276
#define BTN_MASK_SIZE 128

// The longest strings a record holds, in characters without the terminator.
#define BTN_PATH_CHARS 259
#define BTN_RESERVED_CHARS 31
#define BTN_PARAMS_CHARS 259
#define BTN_NAME_CHARS 63

// The link header of every record.
struct ButtonNode {
    uint32_t parent; // the enclosing folder's record, 0 for the root
    uint32_t link;   // a folder's first item (0 when empty), or the item kind 1 to 16
    uint32_t next;   // the next item of the same folder, 0 for the last
    uint32_t self;   // the record's own offset
    uint32_t length; // the whole record, header included
};
static_assert(sizeof(ButtonNode) == BTN_NODE_SIZE, "link header is 20 bytes");

inline int BtnIsFolder(const ButtonNode *n) {
    return n->link == 0 || n->link > BTN_MAX_KIND;
}

// A whole record in memory, with room behind the longest record so that its strings always
// end inside the buffer.
struct ButtonRecord {
    union {
        ButtonNode node;
        uint8_t bytes[BTN_RECORD_BUFFER];
        uint32_t align;
    };
};

// The editing form of a program button or folder, filled by the Button Properties dialog,
// the control-panel filler and the Start-Menu import, and turned into a record by
// BtnMakeRecord.
struct ButtonDescriptor {
    uint32_t kind;                            // 4 for a program button, or a folder's link field
    uint8_t image[BTN_COLOUR_IMAGE_SIZE];     // copied to record offset 20 (256 bytes on grey)
    uint8_t mask[BTN_MASK_SIZE];              // copied to 2108 (colour) or 276 (grey)
    wchar_t path[BTN_PATH_CHARS + 1];         // string 1: application, or "<Folder>"
    wchar_t reserved[BTN_RESERVED_CHARS + 1]; // string 2, carried unchanged
    wchar_t params[BTN_PARAMS_CHARS + 1];     // string 3: document or parameters, or wallpaper
    wchar_t name[BTN_NAME_CHARS + 1];         // string 4: display name
    void *icon;                               // icon handle chosen in the dialog, or none
    uint8_t ownImage;                         // 1 when a folder keeps an icon of its own
};
static_assert(offsetof(ButtonDescriptor, image) == 4, "descriptor image");
static_assert(offsetof(ButtonDescriptor, mask) == 2092, "descriptor mask");
static_assert(offsetof(ButtonDescriptor, path) == 2220, "descriptor string 1");
static_assert(offsetof(ButtonDescriptor, reserved) == 2740, "descriptor string 2");
static_assert(offsetof(ButtonDescriptor, params) == 2804, "descriptor string 3");
static_assert(offsetof(ButtonDescriptor, name) == 3324, "descriptor string 4");
static_assert(offsetof(ButtonDescriptor, ownImage) == 3456, "descriptor own-image flag");
static_assert(sizeof(ButtonDescriptor) == 3460, "descriptor is 3460 bytes");

// Record layout helpers (btnformat.cpp).
// The offset at which the four strings of a record start on a colour or grey display.
uint32_t BtnStringsAt(const ButtonNode *node, int colour);
// Pointers to the four strings of a whole record read into rec.
void BtnStringTable(const ButtonRecord *rec, int colour, const wchar_t *strings[4]);
// The length of a record from its strings: the end of string 4 minus the record start.
uint32_t BtnRecomputeLength(const ButtonRecord *rec, int colour);
// Converts a colour record of the earlier layout (strings at 2108) in memory; 1 if it was.
int BtnConvertEarlierLayout(ButtonRecord *rec);
// The special-folder marker of a record (its first 148 bytes suffice), or 0.
int BtnMarker(const ButtonRecord *rec);
// Fills rec with a short-form record: three empty strings and name; the length is set.
void BtnBuildShort(ButtonRecord *rec, uint32_t link, const wchar_t *name);
// Whether a descriptor becomes a short-form folder: string 1 begins with "<", no image of its
// own, and the record stays within 404 bytes (else it takes the long form, with an image).
int BtnDescriptorIsShort(const ButtonDescriptor *d);
// Fills rec with the record of a descriptor (strings, image and mask); the length is set.
void BtnBuildFromDescriptor(ButtonRecord *rec, const ButtonDescriptor *d, int colour);
