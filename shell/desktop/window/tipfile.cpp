// Choosing the tip of the day from the bytes of the tips file.
#include "tipfile.h"

static size_t TipEnd(const unsigned char *text, size_t bytes, size_t from) {
    while (from < bytes && text[from])
        from++;
    return from;
}

int TipChoose(const unsigned char *text, size_t bytes, unsigned r, size_t *start, size_t *length) {
    if (!text || bytes == 0)
        return 0;
    if (r > TIP_RAND_MAX)
        r = TIP_RAND_MAX;
    size_t k = (size_t)((unsigned long long)r * bytes / (TIP_RAND_MAX + 1ull));
    size_t s = k;
    while (s > 0 && text[s - 1])
        s--;
    // An empty pick (between two NULs, or at the end) takes the next tip, then the first.
    for (int pass = 0; pass < 2; pass++) {
        while (s < bytes) {
            size_t e = TipEnd(text, bytes, s);
            if (e > s) {
                *start = s;
                *length = e - s;
                return 1;
            }
            s = e + 1;
        }
        s = 0;
    }
    return 0;
}
