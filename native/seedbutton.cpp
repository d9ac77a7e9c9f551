// Writes the button file seeds of the fuzz target: a new file as the shell makes it (both
// colour layouts), each behind the byte that picks the layout. seedbutton OUTDIR.
#include <stdio.h>
#include <string.h>
#include <string>
#include "btnfile.h"
#include "btnio.h"

static int WriteSeed(const std::string &path, int colour) {
    BtnMemIo io;
    BtnHost host;
    memset(&host, 0, sizeof(host));
    static ButtonFile bf;
    BtnInit(&bf, &host, colour);
    bf.io = &io;
    if (!BtnCreateNew(&bf))
        return 0;
    ButtonNode root;
    if (BtnReadRoot(&bf, &root))
        BtnCreateSpecial(&bf, root.self, BTN_SPECIAL_RECYCLE_BIN);
    BtnPosFree(&bf);
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    char first = (char)colour;
    int ok = fwrite(&first, 1, 1, f) == 1 &&
             fwrite(io.bytes.data(), 1, io.bytes.size(), f) == io.bytes.size();
    return fclose(f) == 0 && ok;
}

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    std::string dir = argv[1];
    return WriteSeed(dir + "/grey.btn", 0) && WriteSeed(dir + "/colour.btn", 1) ? 0 : 1;
}
