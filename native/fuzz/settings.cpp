// Fuzz target: the settings record "riRegInfo" as the library reads it (any bytes, cut or
// padded to its 132 bytes), checked and completed with its defaults.
#include <string.h>
#include "settingsrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 12)
        return 0;
    ShellSettings s;
    memset(&s, 0, sizeof(s));
    size_t n = size - 12 < sizeof(s) ? size - 12 : sizeof(s);
    memcpy(&s, data + 12, n);
    SettingsPlatform p;
    memcpy(&p.background, data, 4);
    memcpy(&p.idleTimeoutSeconds, data + 4, 4);
    memcpy(&p.bitsPerPixel, data + 8, 4);
    if (!SettingsPageValid(&s))
        SettingsNewRecord(&s, &p);
    SettingsFieldDefaults(&s, &p);
    return 0;
}
