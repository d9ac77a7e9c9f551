// Fuzz target: a string table as the library meets it in "Marlin.nls" (header, offsets,
// strings) and the dump text of its bytes.
#include <stdlib.h>
#include <string.h>
#include "nlsformat.h"

static volatile uint32_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    uint32_t count = 0;
    size_t offsetsAt = 0;
    if (NlsCheckHeader(data, size, size, NLS_MAX_COUNT, &count, &offsetsAt))
        g_sink += count + (uint32_t)offsetsAt;
    if (NlsCheckImage(data, size, NLS_MAX_COUNT, &count)) {
        for (uint32_t i = 0; i < count; i++) {
            uint32_t units = 0;
            const uint8_t *s = NlsImageString(data, i, &units);
            for (uint32_t j = 0; j < units * 2; j++)
                g_sink += s[j];
        }
    }
    size_t part = size < 600 ? size : 600;
    size_t need = NlsDumpText(data, part, NULL, 0);
    char *out = (char *)malloc(need + 1);
    if (out) {
        size_t wrote = NlsDumpText(data, part, out, need);
        if (wrote > need)
            abort();
        free(out);
    }
    return 0;
}
