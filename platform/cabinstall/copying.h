// Copying a package's files onto the device: first planned (every file it will put down and
// every folder it needs, nothing changed yet), then copied.
#pragma once
#include "record.h"
#include <vector>

struct CopyCounts {
    int failedFolders;
    int failedFiles;
    int skippedLinks; // links (reparse points) of the source, neither followed nor copied
};

struct CopyPlan {
    std::vector<std::wstring> from, to; // each file's source and destination
    std::wstring folders;               // folders that do not exist yet, outermost first
};

// Plans the folder and its missing parents (each one missing is added to plan->folders);
// 0 when a part of it is a file.
int PlanFolder(const wchar_t *folder, CopyPlan *plan);
// Plans what the pattern matches (a folder with all it holds) into the destination folder.
// A link of the source (a reparse point) is left out and counted, never followed.
void PlanPattern(const wchar_t *pattern, const wchar_t *destination, CopyPlan *plan,
                 CopyCounts *counts);
// Makes the planned folders (one that meanwhile exists is taken); 0 when one cannot be made.
int MakePlannedFolders(const CopyPlan &plan);
// Copies the planned files, each flushed; what fails is counted. 1 when every one is in place.
int CopyPlanned(const CopyPlan &plan, CopyCounts *counts);
// One file copied over whatever holds its name, and flushed; 1 when it is in place.
int CopyAndFlush(const wchar_t *from, const wchar_t *to);
