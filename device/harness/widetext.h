// Wide texts in the tests of the byte formats, which keep UTF-16: std::wstring in the suite's
// own build, where wchar_t is 16 bits. The host build of those tests also has a 16-bit
// wchar_t (see native/CMakeLists.txt), but its C++ library's std::wstring is compiled for 32;
// there WideText is a string of its own traits, so every function it uses is compiled here.
#pragma once
#include <ostream>
#include <string>

#if defined(_WIN32)
typedef std::wstring WideText;
#else
static_assert(sizeof(wchar_t) == 2, "the format tests are built with a 16-bit wchar_t");
struct WideUnits : std::char_traits<wchar_t> {};
typedef std::basic_string<wchar_t, WideUnits> WideText;
// How a failed comparison shows such a text: ASCII as it is, other units as \x{hex}.
inline void PrintTo(const WideText &text, std::ostream *os) {
    *os << "L\"";
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            *os << (char)c;
        else
            *os << "\\x{" << std::hex << (unsigned)c << std::dec << "}";
    }
    *os << "\"";
}
#endif

// A number in decimal digits.
inline WideText WideNumber(long n) {
    std::string digits = std::to_string(n);
    return WideText(digits.begin(), digits.end());
}
