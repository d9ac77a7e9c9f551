// Registry path lists built from the string table's names (strings 1490 to 1537).
#pragma once
#include "wrennls.h"

// String numbers of the registry names the library uses.
#define NLS_SOFTWARE 1490
#define NLS_QUILLMOOR 1491
#define NLS_MARLIN_KEY 1492
#define NLS_SZ_STORAGE_CARD 1493
#define NLS_SI_STUB_INFO 1499
#define NLS_RI_REG_INFO 1500
#define NLS_SYSTEM 1511
#define NLS_GDI 1512
#define NLS_GWE 1513
#define NLS_MENU 1514
#define NLS_FONTS 1515
#define NLS_FONT_HT 1516
#define NLS_FONT_IT 1517
#define NLS_FONT_WT 1518
#define NLS_FONT_CS 1519
#define NLS_FONT_NM 1520
#define NLS_FIRST_FONT_KEY 1521
#define NLS_TAHOMA 1379

#define REG_PATH_CHARS 256
#define REG_NAME_CHARS 64

// Builds a path list of the strings numbers[0..count-1]; 1 if it fits.
int BuildPathList(WCHAR *list, const UINT *numbers, int count);
// A single name from the table, cut to REG_NAME_CHARS.
void TableName(UINT number, WCHAR *name);
// Opens the keys named by the strings levels[0..count-1] one below the other, without
// creating them; the names from the built-in table when fromBuiltin is set. NULL on failure.
HKEY OpenTableKeyPath(HKEY root, const UINT *levels, int count, int fromBuiltin);
