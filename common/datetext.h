// The date text of file lists: a file time in local time as the system's short date, a blank,
// and the time without seconds and without the AM/PM marker.
#pragma once
#include <windows.h>

#define DATE_TEXT_CHARS 64

// Writes the date text of time (UTC) into out (room characters with the NUL); 1 when made,
// else out is left empty.
int DateText(const FILETIME *time, wchar_t *out, int room);
