// Writes the theme record seeds of the fuzz target with the record's own writer: a look
// with fonts, colours, paths and a sound scheme, and an empty one. seedtheme OUTDIR.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "themerecord.h"

static void PutText(uint16_t *out, const char *text) {
    for (size_t i = 0; text[i]; i++)
        out[i] = (uint8_t)text[i];
}

static int Write(const std::string &path, const ThemeLook &look) {
    std::vector<uint8_t> out(ThemeRecordLength(&look));
    uint32_t n = ThemeWriteRecord(&look, out.data(), out.size());
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || n == 0)
        return 0;
    int ok = fwrite(out.data(), 1, n, f) == n;
    return fclose(f) == 0 && ok;
}

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    static ThemeLook look;
    memset(&look, 0, sizeof(look));
    std::string dir = argv[1];
    int ok = Write(dir + "/empty.thm", look);
    for (int i = 0; i < THEME_FONT_COUNT; i++) {
        PutText(look.fonts[i].face, "Tahoma");
        look.fonts[i].height = 12 + i;
        look.fonts[i].weight = 400;
    }
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        look.colors[i] = 0x10203u * (uint32_t)i;
    PutText(look.shortSound, "\\Windows\\asterisk.wav");
    PutText(look.suiteWall, "\\My Documents\\wall.bmp");
    PutText(look.slide, "\\My Documents\\a.jpg");
    PutText(look.scheme, "Default");
    look.schemeBytes = 16;
    look.tile = 1;
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        look.metrics[i] = (int16_t)(i + 1);
    ok = ok && Write(dir + "/full.thm", look);
    return ok ? 0 : 1;
}
