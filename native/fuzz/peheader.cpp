// Fuzz target: the PE header check of the setup library (the DOS header leading to the PE
// headers, the PE32 optional header) and the change of the subsystem version, which must
// read back as written.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "peheader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < PE_DOS_HEADER_SIZE)
        return 0;
    std::vector<unsigned char> dos(data, data + PE_DOS_HEADER_SIZE);
    unsigned long at = 0;
    if (!PeHeadersOffset(dos.data(), &at))
        return 0;
    if (at > size || size - at < PE_HEADERS_SIZE)
        return 0; // the file ends before its headers: the caller's read fails
    std::vector<unsigned char> headers(data + at, data + at + PE_HEADERS_SIZE);
    if (!PeHeadersArePe32(headers.data()))
        return 0;
    unsigned major = 0, minor = 0;
    PeGetSubsystemVersion(headers.data(), &major, &minor);
    unsigned wantMajor = data[size - 1] % 8, wantMinor = data[size - 2] % 100;
    PeSetSubsystemVersion(headers.data(), wantMajor, wantMinor);
    PeGetSubsystemVersion(headers.data(), &major, &minor);
    if (major != wantMajor || minor != wantMinor || !PeHeadersArePe32(headers.data()))
        abort();
    return 0;
}
