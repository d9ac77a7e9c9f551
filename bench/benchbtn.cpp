// Benchmark: compaction of button files of 1,000, 4,000 and 10,000 records (in memory, as
// the shell compacts when the Recycle Bin is emptied). Prints the time of each, the best of
// a few runs, and their ratios; compaction is linear when a ratio stays near the ratio of
// the record counts.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include "btnfile.h"
#include "btnio.h"

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

static int Make(ButtonFile *bf, uint32_t folder, const wchar_t *path, const wchar_t *name,
                uint32_t *made) {
    static ButtonDescriptor d;
    memset(&d, 0, sizeof(d));
    d.kind = BTN_KIND_PROGRAM;
    lstrcpynW(d.path, path, BTN_PATH_CHARS);
    lstrcpynW(d.name, name, BTN_NAME_CHARS);
    memset(d.mask, 0x5A, sizeof(d.mask));
    return BtnMakeRecord(bf, &d, folder, made);
}

// A file of records buttons spread over folders of 100 buttons each.
static int Fill(ButtonFile *bf, BtnMemIo *io, int records) {
    BtnHost host;
    memset(&host, 0, sizeof(host));
    BtnInit(bf, &host, 1);
    bf->io = io;
    if (!BtnCreateNew(bf))
        return 0;
    ButtonNode root;
    if (!BtnReadRoot(bf, &root))
        return 0;
    uint32_t folder = root.self;
    for (int i = 0; i < records; i++) {
        wchar_t name[32];
        uint32_t made = 0;
        if (i % 100 == 0) {
            swprintf(name, 32, L"Folder %d", i / 100);
            if (!Make(bf, root.self, L"<Folder>", name, &folder))
                return 0;
        }
        swprintf(name, 32, L"Button %d", i);
        if (!Make(bf, folder, L"\\Windows\\calc.exe", name, &made))
            return 0;
    }
    return 1;
}

static double CompactTime(int records) {
    static ButtonFile bf;
    BtnMemIo io;
    if (!Fill(&bf, &io, records)) {
        fprintf(stderr, "bench: the file of %d records was not made\n", records);
        return -1;
    }
    double best = 1e9;
    for (int run = 0; run < 5; run++) {
        // The copy and its check, as the shell makes them; the old file stays in place.
        BtnMemIo out;
        BtnCompaction result;
        double start = Now();
        int ok = BtnCompactCopy(&bf, &out, &result);
        double took = Now() - start;
        if (ok)
            BtnCompactFree(&result);
        if (!ok) {
            fprintf(stderr, "bench: the file of %d records (%u bytes) was not compacted\n", records,
                    (unsigned)io.bytes.size());
            if (result.limitHit)
                fprintf(stderr, "bench: more records than a compaction takes (%d)\n",
                        BTN_COMPACT_RECORDS);
            return -1;
        }
        if (took < best)
            best = took;
    }
    BtnPosFree(&bf);
    return best;
}

int wmain(void) {
    fprintf(stderr, "bench: button file, 1,000 records\n");
    double small = CompactTime(1000);
    fprintf(stderr, "bench: button file, 4,000 records\n");
    double middle = CompactTime(4000);
    fprintf(stderr, "bench: button file, 10,000 records\n");
    double large = CompactTime(10000);
    if (small <= 0 || middle <= 0) {
        printf("button-file compaction: failed\n");
        return 1;
    }
    printf("button-file compaction: 1,000 records %.2f ms, 4,000 records %.2f ms, ratio %.1fx "
           "(linear: 4x)\n",
           small * 1000, middle * 1000, middle / small);
    if (large > 0)
        printf("button-file compaction: 10,000 records %.2f ms, ratio to 1,000 %.1fx (linear: "
               "10x, goal: within 12x)\n",
               large * 1000, large / small);
    else
        printf("button-file compaction: 10,000 records refused (a compaction takes at most %d "
               "records)\n",
               BTN_COMPACT_RECORDS);
    return 0;
}
