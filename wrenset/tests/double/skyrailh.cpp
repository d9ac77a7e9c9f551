// A stand-in for the bar product's library in the setup library's tests. It notes every call
// in "\skyrail.log" (one line a call, fields split by tabs: the call's name, its numbers, the
// record's bytes in hex and the texts its pointer fields lead to), opens its keys below
// HKEY_CURRENT_USER "Software\WrenTest\Bar\Key<selector>", and keeps each function it is given as
// the values "F<number>" of key 0 and "P<number>" of key 2 "Providers\Quillmoor", as the bar would.
#include <windows.h>
#include <stdio.h>
#include <stdint.h>
#include <string.h>
#include <string>

namespace {

const wchar_t kLog[] = L"C:\\skyrail.log";

void Note(const std::string &line) {
    HANDLE file = CreateFileW(kLog, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string text = line + "\n";
    DWORD put;
    WriteFile(file, text.data(), (DWORD)text.size(), &put, NULL);
    CloseHandle(file);
}

std::string Utf8(const wchar_t *text) {
    char buf[1024];
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, sizeof(buf), NULL, NULL);
    return n > 0 ? std::string(buf, n - 1) : std::string();
}

const wchar_t *PointerAt(const unsigned char *record, int at) {
    uint32_t p;
    memcpy(&p, record + at, 4);
    return (const wchar_t *)(uintptr_t)p;
}

// A text, or a list of texts (each ended by a NUL, the list by an empty one) joined by "|".
std::string Texts(const unsigned char *record, int at, bool list) {
    const wchar_t *p = PointerAt(record, at);
    if (!p)
        return "(null)";
    std::string out = Utf8(p);
    if (list)
        for (p += wcslen(p) + 1; *p; p += wcslen(p) + 1)
            out += "|" + Utf8(p);
    return out;
}

std::string Hex(const unsigned char *record, int size) {
    std::string out;
    char two[3];
    for (int i = 0; i < size; i++) {
        snprintf(two, 3, "%02x", record[i]);
        out += two;
    }
    return out;
}

HKEY OpenKey(const std::wstring &path) {
    HKEY key = NULL;
    RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\WrenTest\\Bar\\" + path).c_str(), 0, NULL, 0,
                    KEY_ALL_ACCESS, NULL, &key, NULL);
    return key;
}

void KeepFunction(const unsigned char *record) {
    uint32_t number;
    memcpy(&number, record + 32, 4);
    wchar_t name[16];
    const wchar_t *label = PointerAt(record, 20);
    DWORD size = (DWORD)((wcslen(label) + 1) * sizeof(wchar_t));
    HKEY functions = OpenKey(L"Key0"), provider = OpenKey(L"Key2\\Providers\\Quillmoor");
    swprintf(name, 16, L"F%05u", number);
    RegSetValueExW(functions, name, 0, REG_SZ, (const BYTE *)label, size);
    swprintf(name, 16, L"P%05u", number);
    RegSetValueExW(provider, name, 0, REG_SZ, (const BYTE *)label, size);
    RegCloseKey(functions);
    RegCloseKey(provider);
}

} // namespace

extern "C" int WINAPI WBRefresh(void) {
    Note("refresh");
    return 1;
}

extern "C" int WINAPI WBIFGetSetDelFunctionRes(void *record, int operation) {
    const unsigned char *r = (const unsigned char *)record;
    Note("function\t" + std::to_string(operation) + "\t" + Hex(r, 104) + "\t" +
         Texts(r, 20, false) + "\t" + Texts(r, 28, false) + "\t" + Texts(r, 44, true) + "\t" +
         Texts(r, 64, true));
    if (operation == 5)
        KeepFunction(r);
    return 1;
}

extern "C" int WINAPI WBRunKillShowBar(int what) {
    Note("runkillshow\t" + std::to_string(what));
    return 1;
}

extern "C" int WINAPI WBIGetSetDelIconRes(void *record, int operation) {
    const unsigned char *r = (const unsigned char *)record;
    Note("icon\t" + std::to_string(operation) + "\t" + Hex(r, 76) + "\t" + Texts(r, 20, false) +
         "\t" + Texts(r, 32, false) + "\t" + Texts(r, 40, true));
    return 1;
}

extern "C" wchar_t *WINAPI mtscpy(wchar_t *to, const wchar_t *from) {
    return wcscpy(to, from);
}

extern "C" int WINAPI mtslen(const wchar_t *text) {
    return (int)wcslen(text);
}

extern "C" int WINAPI WBCreateRegKey(int selector, HKEY *key) {
    Note("key\t" + std::to_string(selector));
    *key = OpenKey(L"Key" + std::to_wstring(selector));
    return *key != NULL;
}
