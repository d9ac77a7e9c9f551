// An incomplete library named wrennls.dll: every export of the binding list but the last one,
// all answering the same failure, so that binding by name has to walk to the end to fail.
#include <windows.h>

extern "C" int BrokenExport(void) {
    return 0;
}
