// WrenShot: writes the device's screen as a 24-bit BMP (for ./wren shot).
#include "wrentest.h"

int wmain(int argc, wchar_t **argv) {
    if (argc < 2)
        return 2;
    return wt::Screenshot(argv[1]) ? 0 : 1;
}
