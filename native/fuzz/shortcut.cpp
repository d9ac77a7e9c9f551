// Fuzz target: the shortcut codec (a shortcut file's text parsed; programs, arguments and
// typed commands formatted and parsed back) and the command-line path rule.
#include <stdlib.h>
#include <string.h>
#include <string>
#include "cmdline.h"
#include "shortcut.h"

// Each input goes three ways: parsed as a shortcut as it stands, split at the first '|' into a
// program and arguments that are formatted and parsed back, and widened into a command line for
// the path rule. Input the codec refuses just returns, while a result that breaks its bounds ends
// in abort(), which the fuzzer reports. g_sink is volatile so that the reads of the parsed command
// are not optimised away.
static volatile unsigned g_sink;

static void ParseText(const uint8_t *data, size_t size) {
    unsigned count = 0;
    const char *command = NULL;
    size_t length = 0;
    if (!ShortcutParse((const char *)data, size, &count, &command, &length))
        return;
    if (command < (const char *)data || command + length > (const char *)data + size)
        abort();
    for (size_t i = 0; i < length; i++)
        g_sink += (unsigned char)command[i];
}

static void FormatAndParse(const std::string &program, const std::string &args, size_t room) {
    std::string out(room, '\0');
    size_t n = ShortcutFormatQuoted(program.c_str(), args.c_str(), &out[0], room);
    if (n == 0)
        return;
    if (n > room)
        abort();
    unsigned count = 0;
    const char *command = NULL;
    size_t length = 0;
    // A formatted shortcut parses back to its own count and command.
    if (!ShortcutParse(out.data(), n, &count, &command, &length) || count != program.size() + 2 ||
        command[0] != '"')
        abort();
    unsigned typed = ShortcutCommandCount(std::string(command, length).c_str());
    if (typed > length)
        abort();
    std::string again(room, '\0');
    if (ShortcutFormatCounted(count, std::string(command, length).c_str(), &again[0], room) > room)
        abort();
}

static void CommandLine(const uint8_t *data, size_t size) {
    std::wstring line;
    for (size_t i = 0; i < size; i++)
        line += (wchar_t)(data[i] == 0 ? ' ' : data[i]);
    // The first byte picks a room of 1 to 64 characters: 'A' (65) gives 65 % 64 + 1 = 2.
    int room = size > 0 ? data[0] % 64 + 1 : 1;
    // Filled with 'x' so that a refusal which leaves the first character unset is caught.
    std::wstring out(room, L'x');
    int ok = PathFromCommandLine(line.c_str(), &out[0], room);
    if (!ok && out[0] != 0)
        abort();
    if (ok && wcslen(out.c_str()) >= (size_t)room)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ParseText(data, size);
    std::string text((const char *)data, size);
    // A zero would end the text early once it is passed on through c_str().
    for (char &c : text)
        if (c == 0)
            c = ' ';
    size_t cut = text.find('|');
    std::string program = text.substr(0, cut);
    std::string args = cut == std::string::npos ? "" : text.substr(cut + 1);
    size_t room = size > 0 ? (data[size - 1] * 5u) % (SHORTCUT_MAX_TEXT + 64) + 1 : 1;
    FormatAndParse(program, args, room);
    CommandLine(data, size);
    return 0;
}
