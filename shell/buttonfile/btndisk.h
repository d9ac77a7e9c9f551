// The button file on the device: "Marlin.btn" in the installation folder, kept open with
// read sharing for the whole run, its backup "Marlin.btb" and the compaction file
// "Marlin.Btc"; and the positions value "spShortPos" of the suite key.
#pragma once
#include <windows.h>
#include "btnfile.h"

#define BTN_SUITE_KEY L"Software\\Quillmoor\\Marlin"

// Opens (or creates) the button file of folder (with its trailing backslash); the current
// folder is the root.
int BtnOpenFile(ButtonFile *bf, const wchar_t *folder);
// Writes the reserved header bytes back and closes the file.
void BtnCloseFile(ButtonFile *bf);
// Copies the file to "Marlin.btb" and reopens it; overwrite replaces an existing backup.
int BtnBackup(ButtonFile *bf, int overwrite);
// Puts a copy of "Marlin.btb" in the file's place, reopens it and forgets the icon positions;
// the file stays as it was when the copy fails.
int BtnRestore(ButtonFile *bf);
// Asks (1392), backs up without overwriting, deletes the file and starts a new one.
int BtnDeleteButtonFile(ButtonFile *bf);
// Compacts into "Marlin.Btc", which replaces the file only once it is complete and checked.
int BtnCompactFile(ButtonFile *bf);
// The full path of one of the button files (string 1256, 1257 or 1338).
void BtnFilePath(ButtonFile *bf, uint32_t text, wchar_t *path);

// The positions value in the suite key, for BtnHost.PositionsValue.
long BtnRegPositions(void *ctx, int mode, void *data, uint32_t *bytes);
// For BtnHost.Compact.
int BtnCompactHost(void *ctx, ButtonFile *bf);

// A file of the device under the file interface. Between Begin and End the writes into the
// file as it stood at Begin are held in memory (reads see them) and End puts them in place
// through the journal "Marlin.btj": written whole and flushed first, replayed by the next
// open when the program ended before they were all in place. Appended records go straight
// to the file: nothing links to them before the held writes are in place.
struct BtnWinIo : BtnIo {
    HANDLE file;
    wchar_t journal[MAX_PATH]; // the journal's path; empty: writes go straight to the file
    int depth = 0;
    uint32_t heldFrom = 0; // the file's size at Begin: writes below it are held
    uint8_t *held = NULL;  // records {u32 at, u32 n, n bytes}
    uint32_t heldBytes = 0, heldCapacity = 0;
    explicit BtnWinIo(HANDLE h) : file(h) { journal[0] = 0; }
    ~BtnWinIo() override;
    uint32_t Read(uint32_t at, void *buf, uint32_t n) override;
    int Write(uint32_t at, const void *buf, uint32_t n) override;
    uint32_t Size() override;
    int Truncate(uint32_t size) override;
    void Begin() override;
    int End() override;
};
// Puts in place the changes a journal holds whole (a program ended while it put them there)
// and removes the journal; a torn journal is only removed (nothing of it had been put in
// place). 1 when the file is as its last whole change left it.
int BtnReplayJournal(HANDLE file, const wchar_t *journal);
