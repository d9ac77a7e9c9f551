// The folder walk of Properties, Find Files and the file operations: depth first without
// recursion, the names still to visit kept on one text stack. Every entry but "." and ".."
// is seen (names beginning with a dot too). A walk never goes into a linked folder (a reparse
// point): what it holds may lie outside the tree or be the tree itself. A walk that meets its
// stack, path or pass limit, or passes a linked folder by, says so in its result.
#pragma once
#include <windows.h>
#include <stdint.h>

#define WALK_STACK_CHARS 8192       // the 16384-byte stack of Properties and Find Files
#define WALK_STACK_CHARS_SMALL 4096 // the 8192-byte stack of the callback walk
#define WALK_MAX_PASSES 5000

struct WalkResult {
    uint32_t folders, files;
    uint64_t bytes;
    int cut;     // a limit left part of the tree unvisited
    int links;   // linked folders seen and not gone into (each counted as a folder)
    int stopped; // the stop flag ended the walk
};

// Called for every entry below the start folder: the folder it lies in (no trailing
// backslash) and its data.
typedef void (*WalkEntryProc)(void *context, const wchar_t *folder, const WIN32_FIND_DATAW *f);
// Called as each folder's listing starts, with its pattern path.
typedef void (*WalkListProc)(void *context, const wchar_t *pattern);

// Walks below start (no trailing backslash); the start folder itself is not counted.
void WalkTree(const wchar_t *start, int stackChars, WalkEntryProc onEntry, WalkListProc onList,
              void *context, WalkResult *result);
// 1 for a linked folder, which no walk goes into.
int IsLinkedFolder(DWORD attributes);
// Ends a running walk at its next entry.
void StopWalk(void);
