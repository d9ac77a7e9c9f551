// The built-in English table: the byte image compiled from strings.txt at build time.
#include <stddef.h>
#include <stdint.h>

extern const uint8_t g_builtinImage[];
extern const size_t g_builtinImageBytes;

alignas(4) const uint8_t g_builtinImage[] = {
#include "builtin_image.inc"
};
const size_t g_builtinImageBytes = sizeof(g_builtinImage);
