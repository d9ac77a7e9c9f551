// The icons every program of the suite carries: each icon keeps images of its own. A program
// built from several resource units would otherwise show one icon's picture for another (a
// folder drawn as a document).
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "wrentest.h"

namespace {

#pragma pack(push, 2)
// Packing to 2 bytes gives the 14 bytes an entry has in an icon group resource: the id follows at
// offset 12. With default alignment the size would round up to 16 and each entry after the first
// would be read from the wrong place.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

struct Collected {
    HMODULE module;
    std::vector<std::pair<int, int>> images; // (image, icon)
};

// Adds one pair for each image of the group. A group that cannot be loaded adds nothing and still
// returns TRUE, because FALSE would end the enumeration before the remaining groups.
BOOL CALLBACK CollectGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
    Collected *c = (Collected *)param;
    HRSRC res = FindResourceW(module, name, (LPCWSTR)RT_GROUP_ICON);
    const BYTE *dir = res ? (const BYTE *)LockResource(LoadResource(module, res)) : NULL;
    if (!dir)
        return TRUE;
    WORD count = *(const WORD *)(dir + 4);
    const GroupEntry *entries = (const GroupEntry *)(dir + 6);
    // An icon named by a string has no number and is noted as -1; the value only serves the
    // failure message.
    int icon = IS_INTRESOURCE(name) ? (int)(ULONG_PTR)name : -1;
    for (WORD i = 0; i < count; i++)
        c->images.push_back({entries[i].id, icon});
    return TRUE;
}

} // namespace

TEST(SuiteIcons, EveryProgramKeepsEachIconsImagesToItself) {
    std::vector<std::wstring> programs;
    for (const wchar_t *name :
         {L"Marlin.exe", L"Explorer.exe", L"UnZip.exe", L"Pictor.exe", L"Hivewright.exe",
          L"WrenTasks.exe", L"Jobtray.exe", L"Dialwatch.exe", L"Trayglyph.exe", L"Snippet.exe"})
        programs.push_back(wt::SuitePath(name));
    for (const wchar_t *name :
         {L"Voltmind.exe", L"Cardwait.exe", L"marlin.cpl", L"wrensi.cpl", L"themes.cpl"})
        programs.push_back(std::wstring(L"C:\\Windows\\") + name);
    for (const std::wstring &program : programs) {
        std::string shown(program.begin(), program.end());
        // Loaded as data, the program is mapped for its resources and none of its code runs.
        HMODULE module = LoadLibraryExW(program.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << shown;
        Collected c = {module, {}};
        EnumResourceNamesW(module, (LPCWSTR)RT_GROUP_ICON, CollectGroup, (LONG_PTR)&c);
        // Each pair is compared once, by image alone, so an image listed twice within one icon
        // fails as well.
        for (size_t i = 0; i < c.images.size(); i++)
            for (size_t j = i + 1; j < c.images.size(); j++)
                EXPECT_NE(c.images[i].first, c.images[j].first)
                    << shown << ": icons " << c.images[i].second << " and " << c.images[j].second
                    << " share image " << c.images[i].first;
        FreeLibrary(module);
    }
}
