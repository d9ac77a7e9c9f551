// The headers of a program file (a PE image), as far as the setup library reads and changes
// them: the DOS header that leads to the PE header, the PE32 optional header and its
// subsystem version. Byte buffers only; the files are read in pestamp.cpp.
#pragma once
#include <stddef.h>

enum {
    PE_DOS_HEADER_SIZE = 64,
    PE_SIGNATURE_SIZE = 4,
    PE_FILE_HEADER_SIZE = 20,
    PE_OPTIONAL_HEADER_SIZE = 224, // the PE32 form
    // What follows the header offset: signature, file header, optional header.
    PE_HEADERS_SIZE = PE_SIGNATURE_SIZE + PE_FILE_HEADER_SIZE + PE_OPTIONAL_HEADER_SIZE,
    PE_OPTIONAL_HEADER_AT = PE_SIGNATURE_SIZE + PE_FILE_HEADER_SIZE
};

// 1 when dos (PE_DOS_HEADER_SIZE bytes) starts "MZ" with the relocation-table offset 0x40 of
// a PE image; *headersAt then holds the offset of the PE headers in the file.
int PeHeadersOffset(const unsigned char *dos, unsigned long *headersAt);
// 1 when headers (PE_HEADERS_SIZE bytes) hold the signature "PE\0\0" and a PE32 optional
// header.
int PeHeadersArePe32(const unsigned char *headers);
// The optional header's subsystem version.
void PeSetSubsystemVersion(unsigned char *headers, unsigned major, unsigned minor);
void PeGetSubsystemVersion(const unsigned char *headers, unsigned *major, unsigned *minor);
