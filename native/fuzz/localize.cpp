// Fuzz target: the compiler of "Localize.txt" (UTF-16 after conversion) and the HZ decoder;
// a table the compiler produces must pass the reader's checks.
#include <stdlib.h>
#include <string.h>
#include "localize.h"
#include "hz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    size_t units = size / 2;
    uint16_t *text = (uint16_t *)malloc(units * 2 + 2);
    if (!text)
        return 0;
    memcpy(text, data, units * 2);
    size_t capacity = LocalizeCapacity(units);
    uint8_t *table = (uint8_t *)malloc(capacity);
    if (table) {
        size_t bytes = 0;
        LocalizeOutcome outcome = {};
        if (LocalizeCompile(text, units, table, capacity, &bytes, &outcome)) {
            uint32_t count = 0;
            if (bytes > capacity || !NlsCheckImage(table, bytes, NLS_MAX_COUNT, &count))
                abort();
        }
        free(table);
    }
    free(text);
    uint8_t *gb = (uint8_t *)malloc(size + 1);
    if (gb) {
        if (HzToGb(data, size, gb) > size)
            abort();
        free(gb);
    }
    return 0;
}
