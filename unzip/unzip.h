// UnZip's run state and the pieces of the program: start and the frame window (unzip.cpp),
// the Zip Extract dialog (unzipdlg.cpp), the listing of one archive folder (unziplist.cpp),
// the selection list (unzipselect.cpp), extraction with its questions (unzipextract.cpp),
// View (unzipview.cpp), and the checks that keep names inside their folder (unzipname.cpp,
// unzipscan.cpp).
#pragma once
#include <windows.h>
#include "browse.h"
#include "nlsbind.h"
#include "unzipname.h"
#include "unzipres.h"
#include "zipbind.h"

#define UNZIP_CLASS L"MrlUnZip"
#define UNZIP_TITLE L"Wren UnZip"

#define UNZIP_PATH_CHARS MAX_PATH // an archive path, a path inside it, a destination
#define UNZIP_BLOCK_BYTES 4096    // what one read of an entry asks for
#define UNZIP_PROBLEM_CHARS 1024  // the names listed in one report of refused or failed entries

// Help topics.
#define HELP_UNZIP_MAIN 36
#define HELP_UNZIP_ASK 13
#define HELP_UNZIP_BROWSE 37

// String numbers.
#define STR_NAME 1225
#define STR_SIZE 1226
#define STR_MODIFIED 1227
#define STR_FOLD 1217
#define STR_PARENT 1359
#define STR_EXTRACT_TO 1623
#define STR_TMP 1688
#define STR_ALREADY_EXISTS 1331
#define STR_CANT_PROCESS 1658

// Message kinds of ShowMessageD.
#define MSG_KIND_REFUSED 0

// Images of the list, in the order they are added.
enum UnzipImage { kUnzipImageFolder, kUnzipImageFile, kUnzipImageParent, kUnzipImageProgram };

// One entry of the listed archive folder: 20 bytes.
struct UnzipRecord {
    const wchar_t *name; // within the listing's block
    FILETIME created;
    DWORD sizeLow;
    DWORD attributes;
};

struct UnzipListing {
    wchar_t *block;
    UnzipRecord *records;
    DWORD count;
};

struct UnzipState {
    HINSTANCE instance;
    HWND frame;
    HWND dialog;
    HWND processing;
    HANDLE archive;
    wchar_t archivePath[UNZIP_PATH_CHARS];
    wchar_t folder[UNZIP_PATH_CHARS]; // inside the archive: begins and ends with "\"
    int depth;
    wchar_t extractTo[BROWSE_PATH_CHARS];
    UnzipListing listing;
    HIMAGELIST images;
    int selected;
    int helpTopic;
    int busy;      // an extraction or View runs: commands wait until it is over
    int cancelled; // the Processing dialog's Cancel was pressed
    int closing;   // a close was asked for during an extraction: it ends at the next block
    int yesToAll;
    UnzipRefused refused;                  // entries whose stored names point outside their folder
    wchar_t problems[UNZIP_PROBLEM_CHARS]; // entries refused or failed in this command
    DWORD sipState;
};

extern UnzipState g_unzip;

// The Zip Extract dialog.
INT_PTR CALLBACK UnzipMainProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

// The record a row of the list shows, or null for the Parent row and rows beyond the listing.
const UnzipRecord *UnzipRowRecord(int row);
// The listing of the current archive folder, sorted folders first, then by name.
int UnzipListFolder(UnzipListing *listing);
void UnzipFreeListing(UnzipListing *listing);

// The selection list: records of (size, item data, folder flag, name), ended by size 0.
BYTE *UnzipBuildSelection(HWND list);

// Extracts the selection list into g_unzip.extractTo.
void UnzipExtract(const BYTE *selection);
// A close request while an extraction runs: the extraction stops at its next block (the entry
// being written is dropped, its temporary file removed) and the program then ends.
void UnzipRequestClose(void);
// Copies the entry name of the current folder to the scratch folder and opens it.
void UnzipView(const wchar_t *name);

// Shared by extraction and View.
// The archive path of an entry of the current folder: 1 when it fits.
int UnzipEntryPath(const wchar_t *relative, wchar_t *out);
// Whether an entry of the current folder may be written under a chosen folder.
int UnzipEntryAllowed(const wchar_t *relative);
// Copies an entry into a new file at destination, written under a temporary name and put in
// place only when every byte was read and written. Messages are answered between blocks (the
// caller is busy: commands wait), and a close stops the copy. 1 on success; on failure
// nothing is left.
int UnzipCopyEntry(const wchar_t *entryPath, const wchar_t *destination);
// Notes an entry for the report at the end of a command, and shows that report.
void UnzipNoteProblem(const wchar_t *name);
void UnzipReportProblems(HWND owner);
