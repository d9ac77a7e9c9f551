// The shell's folder walker: every entry of a folder tree, depth first, with the names of the
// folders still to visit kept on one bounded text stack instead of the call stack. Links
// (reparse points) are never followed, and names that begin with "." are not walked.
#pragma once
#include <windows.h>

// Units of the walk stack: a folder whose name would not fit is not visited.
#define WALK_STACK_UNITS 4096

// Called for every entry; folder is the path of the entry's folder with its trailing "\"
// (folder and name together always fit MAX_PATH). Answering 0 ends the walk.
typedef int (*WalkAction)(void *ctx, const WCHAR *folder, const WIN32_FIND_DATAW *entry);

// Walks the tree below start (with or without its trailing "\"): the entries of a folder
// first, then its subfolders, the last found first. Pending messages are processed after each
// entry when asked. At most folderLimit folders are listed. A link is neither handed to the
// action nor entered, and a start that is a link is not walked. 1 when the walk ran to its
// end with nothing left out; 0 when the action ended it, or when a limit (the stack, the
// folder count, a path too long to name) left part of the tree unvisited.
int WalkFolderTree(const WCHAR *start, WalkAction action, void *ctx, int pumpMessages,
                   int folderLimit);
