// Moving a package's old files out of the way before anything of it is deleted: each file
// is renamed to a name of the installer's own making in its own folder ("~ci" + hex +
// ".tmp"), chosen before anything moves so that the journal can name it: a name that is not
// taken when it is chosen, and that the move never takes over when something else took it
// since. A file exists under its aside name only because it was moved there, so every aside
// name that exists is a file to put back (or, once what replaces it is in place, to delete).
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

struct AsidePlan {
    std::vector<std::wstring> original;
    std::vector<std::wstring> aside; // the name each original moves to
    // Every name of the plan in capitals, taken in by PlanHas from original and aside as they
    // grow, so that a package of thousands of files is planned in time linear in their count.
    mutable std::unordered_set<std::wstring> names;
    mutable size_t named = 0; // the entries taken into names so far
};

// Adds file to the plan under a fresh aside name in its folder (*unique counts on, so that no
// two files of one run get the same name); 0 when no name could be found or the file's path
// leads through a link (moving it would move what the link leads to).
int PlanAside(AsidePlan *plan, const std::wstring &file, unsigned *unique);
// 1 when the plan names the file (in any case).
int PlanHas(const AsidePlan &plan, const std::wstring &file);
// Moves the originals [from, to) to their aside names (an original that does not exist is
// passed over); 0 at the first one that cannot be moved (a folder, a file in use), named in
// *stuck.
int MoveAside(const AsidePlan &plan, size_t from, size_t to, std::wstring *stuck);
// Puts every moved file back under its own name, the last moved first (a file that took the
// name meanwhile goes); 1 when every one is back.
int MoveBack(const AsidePlan &plan);
// Deletes the moved files. Those that cannot go yet (a running program's) go when the device
// restarts and are added to *left; 1 when every file went now.
int DeleteAside(const AsidePlan &plan, std::wstring *left);
// A file the installer put down deleted, read-only or not (a package copied from a read-only
// source has read-only files); 1 when it went.
int DeleteInstalledFile(const wchar_t *file);
