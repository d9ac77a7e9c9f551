// Checks and changes of a PE image's headers, on bytes.
#include "peheader.h"

// Reads and writes 16-bit and 32-bit header fields byte by byte, lowest byte first. A caller runs
// PeHeadersOffset on the DOS header, loads the bytes at the offset it gives, and has
// PeHeadersArePe32 accept them before touching the version. No function checks a buffer's length.
#define DOS_SIGNATURE_0 0x4D // "MZ"
#define DOS_SIGNATURE_1 0x5A
#define DOS_RELOCATIONS_AT 24
#define DOS_PE_RELOCATIONS 0x40
#define DOS_HEADERS_OFFSET_AT 60
#define PE32_MAGIC 0x10B
#define OPTIONAL_SUBSYSTEM_MAJOR_AT 48
#define OPTIONAL_SUBSYSTEM_MINOR_AT 50

// The bytes "MZ", 0x4D and 0x5A, read as 0x5A4D; building from bytes needs no alignment.
static unsigned Word(const unsigned char *p) {
    return (unsigned)p[0] | ((unsigned)p[1] << 8);
}
static unsigned long Dword(const unsigned char *p) {
    return (unsigned long)Word(p) | ((unsigned long)Word(p + 2) << 16);
}
// Bits above the low 16 are dropped.
static void PutWord(unsigned char *p, unsigned value) {
    p[0] = (unsigned char)(value & 0xFF);
    p[1] = (unsigned char)((value >> 8) & 0xFF);
}

int PeHeadersOffset(const unsigned char *dos, unsigned long *headersAt) {
    if (dos[0] != DOS_SIGNATURE_0 || dos[1] != DOS_SIGNATURE_1)
        return 0;
    if (Word(dos + DOS_RELOCATIONS_AT) != DOS_PE_RELOCATIONS)
        return 0;
    *headersAt = Dword(dos + DOS_HEADERS_OFFSET_AT);
    return 1;
}

int PeHeadersArePe32(const unsigned char *headers) {
    if (headers[0] != 'P' || headers[1] != 'E' || headers[2] != 0 || headers[3] != 0)
        return 0;
    // The magic is the optional header's first word; a 64-bit image has 0x20B there and is
    // refused.
    return Word(headers + PE_OPTIONAL_HEADER_AT) == PE32_MAGIC;
}

// The fields lie at bytes 72 and 74 of the buffer, 24 for the optional header plus 48 and 50.
void PeSetSubsystemVersion(unsigned char *headers, unsigned major, unsigned minor) {
    unsigned char *optional = headers + PE_OPTIONAL_HEADER_AT;
    PutWord(optional + OPTIONAL_SUBSYSTEM_MAJOR_AT, major);
    PutWord(optional + OPTIONAL_SUBSYSTEM_MINOR_AT, minor);
}

void PeGetSubsystemVersion(const unsigned char *headers, unsigned *major, unsigned *minor) {
    const unsigned char *optional = headers + PE_OPTIONAL_HEADER_AT;
    *major = Word(optional + OPTIONAL_SUBSYSTEM_MAJOR_AT);
    *minor = Word(optional + OPTIONAL_SUBSYSTEM_MINOR_AT);
}
