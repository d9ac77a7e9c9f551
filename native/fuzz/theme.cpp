// Fuzz target: the theme record (".thm", also inside theme packages) as the themes applet
// reads it, and the two files of a bar skin (the 964-byte scheme and the description's
// lines). A record that reads is written again and must read back.
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "themerecord.h"
#include "skinformat.h"

static void DescriptionLine(void *context, const char *line, size_t length) {
    std::vector<uint16_t> units(line, line + length);
    SkinApplyLine(units.data(), units.size(), (SkinDescription *)context);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ThemeLook look, again;
    if (ThemeReadRecord(data, size, &look) == THEME_READ_OK) {
        uint32_t length = ThemeRecordLength(&look);
        std::vector<uint8_t> out(length);
        if (ThemeWriteRecord(&look, out.data(), out.size()) != length ||
            ThemeReadRecord(out.data(), out.size(), &again) != THEME_READ_OK)
            abort();
    }
    static SkinScheme scheme;
    SkinReadScheme(data, size, &scheme);
    static SkinDescription description;
    memset(&description, 0, sizeof(description));
    SkinSplitLines((const char *)data, size, DescriptionLine, &description);
    return 0;
}
