// The library's per-process string table state and the built-in English image.
#pragma once
#include "wrennls.h"
#include "nlsformat.h"

extern const uint8_t g_builtinImage[];
extern const size_t g_builtinImageBytes;
extern HINSTANCE g_nlsInstance;

// The translation file's name in the installation folder.
#define NLS_FILE_NAME L"Marlin.nls"

// Copies string number of the built-in table (whatever table is in use) into dest, which has
// room for chars units; the text is cut to fit. 1 if the number exists.
int BuiltinString(UINT number, WCHAR *dest, size_t chars);
// Copies string number of the table in use (the translation or the built-in one) into dest,
// which has room for chars units, cut to fit; the result ring is left alone, so the
// library's own lookups do not overwrite what callers got from GetNLS. 1 if it exists.
int NlsStringInto(UINT number, WCHAR *dest, size_t chars);

// The colour flag (GetColorModeD, SetVars) and the copy of the settings record (SetVars),
// for the library's bitmap functions.
extern BYTE g_nlsColorFlag;
extern ShellSettings g_nlsSettings;
