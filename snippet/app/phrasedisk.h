// The phrase file "Phrases.phr" of the installation folder: its path, its creation when
// missing, and one open handle at a time as the phrase store's file interface.
#pragma once
#include <windows.h>
#include "phrasestore.h"

struct PhraseDisk : PhraseIo {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~PhraseDisk() override;
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override;
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override;
    uint32_t Length() override;
    int SetLength(uint32_t length) override;
};

// Opens the existing file for reading and writing, shared for reading; 1 on success.
int PhraseDiskOpen(PhraseDisk *disk, const wchar_t *path);
void PhraseDiskClose(PhraseDisk *disk);
// Creates the file empty when its attributes cannot be read; 1 when it exists afterwards.
int PhraseDiskEnsure(const wchar_t *path);
// Copies the open file whole to a new file beside path, under a name of the system's making;
// 1 when every byte was read and written. A copy that fails is deleted.
int PhraseDiskKeepCopy(PhraseDisk *disk, const wchar_t *path);
