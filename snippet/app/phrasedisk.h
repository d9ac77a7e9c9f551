// The phrase file "Phrases.phr" of the installation folder: its path, its creation when
// missing, and one open handle at a time as the phrase store's file interface. The store
// works on a copy in memory; closing puts a changed copy in the file's place in one step
// (fileswap.h), so a program ended in the middle of a change leaves the file as it was.
#pragma once
#include <windows.h>
#include "phrasestore.h"

struct PhraseDisk : PhraseIo {
    HANDLE file = INVALID_HANDLE_VALUE; // held open while the copy is worked on
    wchar_t path[MAX_PATH] = {};
    uint8_t *bytes = NULL; // the copy
    uint32_t length = 0, capacity = 0;
    int changed = 0;
    ~PhraseDisk() override;
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override;
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override;
    uint32_t Length() override;
    int SetLength(uint32_t length) override;
};

// Opens the existing file for reading and writing, shared for reading, and reads it whole;
// 1 on success.
int PhraseDiskOpen(PhraseDisk *disk, const wchar_t *path);
// Puts a changed copy in the file's place and goes on with the file open; 1 when the file
// holds every change.
int PhraseDiskSave(PhraseDisk *disk);
// Closes the file; a changed copy replaces it. 1 when the file holds every change.
int PhraseDiskClose(PhraseDisk *disk);
// Creates the file empty when its attributes cannot be read; 1 when it exists afterwards.
int PhraseDiskEnsure(const wchar_t *path);
// Copies the open file whole to a new file beside path, under a name of the system's making;
// 1 when every byte was read and written. A copy that fails is deleted.
int PhraseDiskKeepCopy(PhraseDisk *disk, const wchar_t *path);
