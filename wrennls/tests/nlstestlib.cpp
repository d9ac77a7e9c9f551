// Binding and string helpers of the string and settings tests.
#include "nlstestlib.h"

int BindNlsFrom(const std::wstring &folder) {
    // A test program's own folder holds a build of the library too; the copy in the folder
    // asked for is loaded first, so that binding by name finds it.
    HMODULE preloaded = LoadLibraryW((folder + L"\\wrennls.dll").c_str());
    int bound = BindNls();
    if (preloaded)
        FreeLibrary(preloaded);
    return bound;
}

void NlsLibraryTest::SetUp() {
    ASSERT_EQ(1, BindNlsFrom(wt::SuiteDir()));
    Nls.InitNLS();
}

void NlsLibraryTest::TearDown() {
    if (Nls.CloseNLS)
        Nls.CloseNLS();
    ReleaseNls();
}

std::wstring Nls_(UINT number) {
    return Nls.GetNLS(number);
}

std::vector<std::wstring> NlsList(const wchar_t *list) {
    std::vector<std::wstring> items;
    for (const wchar_t *item = list; *item; item += wcslen(item) + 1)
        items.push_back(item);
    return items;
}

std::wstring Utf16(const std::string &bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    memcpy(&text[0], bytes.data(), text.size() * 2);
    return text;
}

int CompileLocalize_(const std::wstring &folder, UINT codePage, LocalizeResult *result,
                     HWND owner) {
    auto compile =
        (decltype(&::CompileLocalize))(void *)GetProcAddress(Nls.library, "CompileLocalize");
    if (!compile)
        return -1;
    return compile(folder.c_str(), codePage, owner, result);
}
