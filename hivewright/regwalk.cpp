// The subtree walk: each key is visited before its subkeys (its key line and values written
// when exporting); when a subkey's own subtree is done it is closed and, when deleting,
// removed from its parent, whose next subkey then stands at the same index. A subkey that is
// a link is visited as the link itself: the walk never follows one out of its tree, nor
// round a loop of links.
#include "regwalk.h"
#include <string.h>

void RegWalkReset(RegWalk *walk, const RegStore *store, const TextSink *sink, int mode) {
    walk->store = store;
    walk->sink = sink;
    walk->mode = mode;
    walk->depth = 0;
    walk->counts.keys = walk->counts.values = walk->counts.refused = 0;
}

// The value that makes a key a link, naming the key it leads to. Read back, such a line would
// land in that key (the key line of the link leads there), so it is never written: the link
// is written as its key line alone.
static int IsLinkTarget(const wchar_t *name, unsigned type) {
    static const char kName[] = "symboliclinkvalue";
    static const unsigned kTypeLink = 6;
    if (type != kTypeLink)
        return 0;
    unsigned i = 0;
    for (; kName[i]; i++) {
        wchar_t c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = (wchar_t)(c - 'A' + 'a');
        if (c != (wchar_t)kName[i])
            return 0;
    }
    return name[i] == 0;
}

static void VisitValues(RegWalk *walk, RegRef key) {
    const RegStore *s = walk->store;
    for (unsigned index = 0;; index++) {
        unsigned type = 0, size = sizeof(walk->data);
        int r = s->EnumValue(s->context, key, index, walk->name, kRegTextMaxValueName + 1, &type,
                             walk->data, &size);
        if (r == kRegEnumEnd)
            return;
        if (r == kRegEnumOk && IsLinkTarget(walk->name, type))
            continue;
        if (r == kRegEnumOk && RegTextWriteValue(walk->sink, s, walk->name, type, walk->data, size))
            walk->counts.values++;
        else
            walk->counts.refused++;
    }
}

// Puts a key on the stack and, when exporting, writes its key line and its values. A key
// whose path cannot be written is not entered (nothing below it could be read back either).
static int Push(RegWalk *walk, RegRef key, unsigned pathLength) {
    if (walk->mode == kWalkExport) {
        if (!RegTextWriteKeyLine(walk->sink, walk->store, walk->path, pathLength))
            return 0;
        walk->counts.keys++;
        VisitValues(walk, key);
    }
    RegWalkLevel *level = &walk->levels[walk->depth++];
    level->key = key;
    level->index = 0;
    level->pathLength = pathLength;
    return 1;
}

static void Pop(RegWalk *walk) {
    const RegStore *s = walk->store;
    RegWalkLevel *level = &walk->levels[--walk->depth];
    if (walk->depth == 0)
        return; // the start key belongs to the caller
    s->Close(s->context, level->key);
    RegWalkLevel *parent = &walk->levels[walk->depth - 1];
    const wchar_t *name = walk->path + parent->pathLength + 1;
    if (walk->mode == kWalkDelete && s->DeleteKey(s->context, parent->key, name)) {
        walk->counts.keys++; // the next subkey has moved up to this index
    } else {
        if (walk->mode == kWalkDelete)
            walk->counts.refused++;
        parent->index++;
    }
    walk->path[parent->pathLength] = 0;
}

int RegWalkRun(RegWalk *walk, RegRef key, const wchar_t *path, int levels) {
    const RegStore *s = walk->store;
    unsigned length = 0;
    while (path[length] && length + 1 < kRegTextMaxPath)
        length++;
    memcpy(walk->path, path, length * sizeof(wchar_t));
    walk->path[length] = 0;
    walk->baseLevels = levels;
    walk->depth = 0;
    if (!Push(walk, key, length)) {
        walk->counts.refused++;
        return 0;
    }
    wchar_t name[kRegTextMaxKeyName + 1];
    while (walk->depth > 0) {
        RegWalkLevel *level = &walk->levels[walk->depth - 1];
        int r = s->EnumKey(s->context, level->key, level->index, name, kRegTextMaxKeyName + 1);
        if (r == kRegEnumEnd) {
            Pop(walk);
            continue;
        }
        unsigned nameLength = 0;
        while (name[nameLength])
            nameLength++;
        RegRef child;
        if (r != kRegEnumOk || walk->baseLevels + walk->depth > kRegTextMaxDepth ||
            level->pathLength + 1 + nameLength + 1 > kRegTextMaxPath ||
            !s->Open(s->context, level->key, name,
                     kOpenLinkItself | (walk->mode == kWalkDelete ? kOpenWrite : kOpenRead),
                     &child)) {
            walk->counts.refused++;
            level->index++;
            continue;
        }
        unsigned childLength = level->pathLength + 1 + nameLength;
        walk->path[level->pathLength] = '\\';
        memcpy(walk->path + level->pathLength + 1, name, (nameLength + 1) * sizeof(wchar_t));
        if (!Push(walk, child, childLength)) {
            s->Close(s->context, child);
            walk->path[level->pathLength] = 0;
            walk->counts.refused++;
            level->index++;
        }
    }
    return 1;
}

int RegWalkExportAll(RegWalk *walk) {
    const RegStore *s = walk->store;
    for (int root = kRootClassesRoot; root <= kRootLocalMachine; root++) {
        wchar_t path[32];
        const char *name = kRegRootNames[root];
        unsigned n = 0;
        for (; name[n]; n++)
            path[n] = (wchar_t)name[n];
        path[n] = 0;
        RegWalkRun(walk, s->Root(s->context, root), path, 1);
    }
    return 1;
}
