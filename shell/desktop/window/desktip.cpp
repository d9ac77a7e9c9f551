// The tip of the day: a tip from "Proverbs.txt" in the installation's archive, shown in a
// "Didja Know?" message.
#include "deskstate.h"
#include "deskparts.h"
#include "deskzip.h"
#include "tipfile.h"
#include <stdlib.h>

#define TIP_ARCHIVE_MEMBER 1266 // "Proverbs.txt"
#define TIP_MESSAGE_KIND 1

void ShowTipOfTheDay(void) {
    BYTE *data = NULL;
    DWORD size = 0;
    if (!ReadArchiveMember(Nls.GetNLS(TIP_ARCHIVE_MEMBER), TIP_READ_BYTES, &data, &size))
        return;
    size_t start, length;
    if (TipChoose(data, size, (unsigned)rand(), &start, &length)) {
        WCHAR tip[TIP_READ_BYTES + 1];
        for (size_t i = 0; i < length; i++)
            tip[i] = data[start + i];
        tip[length] = 0;
        Nls.ShowMessageD(TIP_MESSAGE_KIND, tip, g.main);
    }
    HeapFree(GetProcessHeap(), 0, data);
}
