// Fuzz target: the button file "Marlin.btn" opened from any bytes (the first byte picks the
// colour layout), its folders walked item by item with every record's strings read, a
// folder checked and repaired, and the file compacted into a second one.
#include <stdlib.h>
#include <string.h>
#include "btnfile.h"
#include "btnio.h"

static volatile unsigned g_sink;

static void ReadStrings(ButtonFile *bf, uint32_t offset) {
    static ButtonRecord rec;
    if (!BtnPeekRecord(bf, offset, &rec))
        return;
    const wchar_t *s[4];
    BtnStringTable(&rec, bf->colour, s);
    for (int i = 0; i < 4; i++)
        for (const wchar_t *p = s[i]; p && *p; p++)
            g_sink += (unsigned)*p;
}

static void WalkFolder(ButtonFile *bf, uint32_t folder, int depth) {
    uint32_t count = BtnCountChildren(bf, folder);
    for (uint32_t i = 0; i < count && i < 48; i++) {
        ButtonNode item, linker;
        if (!BtnItemAt(bf, folder, (int)i, &item, &linker))
            break;
        ReadStrings(bf, item.self);
        if (BtnIsFolder(&item) && depth < 4 && item.self != folder)
            WalkFolder(bf, item.self, depth + 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    int colour = data[0] & 1;
    BtnMemIo io;
    io.bytes.assign((const char *)data + 1, size - 1);
    BtnHost host;
    memset(&host, 0, sizeof(host));
    static ButtonFile bf;
    BtnInit(&bf, &host, colour);
    bf.io = &io;
    if (BtnOpenExisting(&bf)) {
        ButtonNode root;
        if (BtnReadRoot(&bf, &root)) {
            WalkFolder(&bf, root.self, 0);
            ButtonNode checked;
            BtnValidateFolder(&bf, root.self, &checked);
            BtnMemIo out;
            BtnCompactToIo(&bf, &out);
        }
    }
    BtnPosFree(&bf);
    return 0;
}
