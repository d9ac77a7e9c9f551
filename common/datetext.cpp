// The date text: short date and hours and minutes in the system's default format.
#include "datetext.h"

int DateText(const FILETIME *time, wchar_t *out, int room) {
    FILETIME local;
    SYSTEMTIME t;
    if (out && room > 0)
        out[0] = 0;
    if (room < 2 || !FileTimeToLocalFileTime(time, &local) || !FileTimeToSystemTime(&local, &t))
        return 0;
    int n = GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &t, NULL, out, room);
    if (n <= 0 || n >= room) {
        out[0] = 0;
        return 0;
    }
    out[n - 1] = L' ';
    int m = GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER, &t, NULL,
                           out + n, room - n);
    if (m <= 0) {
        out[0] = 0;
        return 0;
    }
    return 1;
}
