// Fuzz target: the zip container as the zip library reads an archive: the end record, the
// central directory, the folder view of its names, and every member's data.
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "zipstream.h"
#include "zipdir.h"

// Serves the input to the zip reader through ReadAt, with Bytes borrowing the fuzzer's buffer.
// Once ZipReaderOpen accepts the archive, ListNames builds a folder view from its names and checks
// the view's counts and first lookup. Up to 64 members are then opened, read in blocks and closed,
// before the reader itself is closed.
struct Bytes {
    const uint8_t *data;
    size_t size;
};

static int ReadAt(void *context, uint32_t offset, void *buf, uint32_t n) {
    const Bytes *b = (const Bytes *)context;
    // The offset is tested first so the subtraction cannot wrap: with 100 bytes, offset 90 allows
    // n up to 10.
    if (offset > b->size || n > b->size - offset)
        return 0;
    memcpy(buf, b->data + offset, n);
    return 1;
}

static void ListNames(const ZipReader *reader) {
    uint32_t count = reader->end.entries;
    std::vector<std::vector<wchar_t>> paths(count);
    std::vector<ZipName> names(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t *name = ZipEntryName(reader, i);
        uint16_t length = reader->entries[i].nameLength;
        std::vector<wchar_t> raw(name, name + length);
        raw.push_back(0);
        paths[i].resize(ZIP_MAX_NAME + 1);
        int n = ZipNormalise(raw.data(), paths[i].data(), paths[i].size());
        // The name only points into this buffer, so paths gets its full size up front and must not
        // be resized afterwards.
        names[i].path = paths[i].data();
        // A name that fails to normalise stays with length 0, which keeps these indexes equal to
        // the reader's.
        names[i].length = n < 0 ? 0 : (uint16_t)n;
        names[i].folder = length > 0 && name[length - 1] == '/';
    }
    ZipDir dir;
    if (!ZipDirOpen(&dir, names.data(), count))
        return;
    std::vector<ZipListItem> items(count + 1);
    uint32_t listed = ZipDirList(&dir, L"", L"*.*", items.data());
    if (listed > count)
        abort();
    std::vector<ZipListItem> below(count + 1);
    for (uint32_t i = 0; i < listed && i < 16; i++) {
        // The prefix up to start + length is the path of the listed item itself, without whatever
        // follows it in the entry's path.
        std::wstring folder(names[items[i].entry].path, items[i].start + items[i].length);
        if (items[i].folder && ZipDirList(&dir, folder.c_str(), L"*", below.data()) > count)
            abort();
    }
    // The first member is found under its own path (when a lookup can hold it).
    if (count > 0 && names[0].length && names[0].length < ZIP_PATH_MAX - 1 &&
        ZipDirLookup(&dir, names[0].path, names[0].folder) != 0)
        abort();
    ZipDirClose(&dir);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bytes bytes = {data, size};
    ZipSource source = {&bytes, ReadAt, (uint32_t)size};
    ZipReader reader;
    if (!ZipReaderOpen(&reader, &source))
        return 0;
    ListNames(&reader);
    for (uint32_t i = 0; i < reader.end.entries && i < 64; i++) {
        ZipMemberReader member;
        if (!ZipMemberOpen(&member, &reader, i))
            continue;
        uint8_t buf[4096];
        uint32_t got = 0, total = 0;
        // A small member can expand enormously, so reading also stops once the total reaches 16
        // MiB.
        while (ZipMemberRead(&member, buf, sizeof(buf), &got) && got > 0 && total < (1u << 24))
            total += got;
        ZipMemberClose(&member);
    }
    ZipReaderClose(&reader);
    return 0;
}
