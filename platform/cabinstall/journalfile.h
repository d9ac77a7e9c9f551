// The installer's journal on the device, "\Windows\CabInstall.cij" (journal.h has its bytes):
// written whole through a temporary file that takes its name in one step, read back whole,
// and a journal that is not one of the installer's own (torn, a link, naming places outside
// the folders it names, or a path that leads through a link) is never followed.
#pragma once
#include "journal.h"
#include <string>

#define JOURNAL_PATH L"\\Windows\\CabInstall.cij"
// Where a journal that is not followed is kept, for whoever looks after the device.
#define JOURNAL_REFUSED_PATH L"\\Windows\\CabInstall.bad"

// Writes the journal whole and flushed in place of the one before; 1 when it is there.
int WriteJournal(const CiJournal *j);
// The journal an ended installer left: 0 when there is none; 1 with it in *j when it is
// whole and every place it names is allowed and lies where it is named; -1 when there is one
// that must not be followed; -2 when a link stands under its name (neither read, nor moved or
// deleted, which would act on what it leads to; the next journal takes its name, replacing
// the link alone).
int ReadJournal(CiJournal *j);
// The finished (or undone) installation's journal goes; 1 when it is gone.
int RetireJournal(void);
// A journal that is not followed is put out of the way under JOURNAL_REFUSED_PATH.
int RefuseJournal(void);
// A list of the installer's (each item ended by a NUL) as a journal list, and back.
std::vector<wchar_t> JournalList(const std::wstring &list);
std::wstring ListOfJournal(const std::vector<wchar_t> &list);
