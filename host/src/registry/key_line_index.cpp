/* The index of a text's key lines by short hashes of their paths, and the
 * look-up of one key through it. */
#include "registry/registry_readers.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/base.h"
#include "registry/import_rules.h"

namespace {

/* HostUpperAnsi as a table: every byte of every key line goes through it. */
struct UpperTable {
    unsigned char upper[256];
    UpperTable()
    {
        for (int c = 0; c < 256; ++c)
            upper[c] = HostUpperAnsi((unsigned char)c);
    }
};
const UpperTable kUpper;

inline unsigned char Upper(char c)
{
    return kUpper.upper[(unsigned char)c];
}

/* Two bytes from a hash of a path. */
uint16_t ShortHash(uint32_t hash)
{
    hash *= 0x9E3779B1u;
    return (uint16_t)(hash >> 16);
}

/* A short hash of a key path, the same for any case, and of the path of
 * its parent (the root's when it has none); the number of its levels. A
 * rotation per byte keeps the loop short: the bytes are mixed at the end. */
size_t HashKeyPath(const char *path, size_t length, uint16_t *own, uint16_t *parent)
{
    uint32_t hash = 0, parentHash = 0;
    size_t depth = length > 0;
    for (size_t i = 0; i < length; ++i) {
        if (path[i] == '\\') {
            parentHash = hash;
            ++depth;
        }
        hash = (hash << 5 | hash >> 27) ^ Upper(path[i]);
    }
    *own = ShortHash(hash);
    *parent = ShortHash(parentHash);
    return depth;
}

/* The same text but for case. Names differ most often at their ends, which
 * is where this starts. */
bool SameTextAnyCase(const char *a, const char *b, size_t length)
{
    while (length > 0) {
        --length;
        if (a[length] != b[length] && Upper(a[length]) != Upper(b[length]))
            return false;
    }
    return true;
}

size_t IndexText(TextCursor *cursor, size_t expectedLength, RegistryTextIndex *index)
{
    index->sections.clear();
    index->marks.clear();
    index->removals.clear();
    index->deepest = 0;
    /* A guess from the size that is seldom short: room not written to costs
     * nothing, as long as it is not asked in gigabytes. */
    index->sections.reserve(std::min(expectedLength / 16, (size_t)1 << 22));
    size_t bad = ReadRegistryLines(cursor, true, [index](const char *path, size_t length, uint64_t line, bool remove) {
        if (index->sections.size() % RegistryTextIndex::kMarkEvery == 0)
            index->marks.push_back(line);
        if (remove)
            index->removals.push_back(index->sections.size());
        RegistryTextIndex::Section section;
        index->deepest = std::max(index->deepest, HashKeyPath(path, length, &section.own, &section.parent));
        index->sections.push_back(section);
        return (RegistryKey *)NULL;
    });
    index->readError = cursor->error;
    index->enderLine = cursor->firstEnderLine;
    index->enderWhat = cursor->firstEnderWhat;
    return bad;
}

TextCursor CursorAt(const RegistryTextIndex &index, uint64_t offset)
{
    TextCursor cursor = index.fd < 0 ? TextInMemory(index.text, index.length, (size_t)offset)
                                     : TextInFile(index.fd, offset, &index.window, index.chunk, index.wide);
    cursor.wide = index.wide;
    return cursor;
}

enum class Relation { kNone, kSame, kBelow };

/* Whether deleting the key at `sectionPath` deletes the key at `path`:
 * it is that key or one above it. The root is never deleted. */
bool RemovalCovers(const char *sectionPath, size_t length, const std::string &path)
{
    return length > 0 && length <= path.size() && SameTextAnyCase(sectionPath, path.data(), length) &&
           (length == path.size() || path[length] == '\\');
}

Relation RelationOf(const char *sectionPath, size_t length, const std::string &path)
{
    if (length < path.size() || !SameTextAnyCase(sectionPath, path.data(), path.size()))
        return Relation::kNone;
    if (length == path.size())
        return Relation::kSame;
    return path.empty() || sectionPath[path.size()] == '\\' ? Relation::kBelow : Relation::kNone;
}

/* Reads the key lines from the one numbered `first` on, telling
 * `each(number, path, length, remove)` of each until it says stop, and
 * putting the values of a line in the key it gives back. */
template <typename OnSection>
void ReadSectionsFrom(const RegistryTextIndex &index, size_t first, OnSection each)
{
    size_t at = first - first % RegistryTextIndex::kMarkEvery;
    if (at / RegistryTextIndex::kMarkEvery >= index.marks.size())
        return;
    TextCursor cursor = CursorAt(index, index.marks[at / RegistryTextIndex::kMarkEvery]);
    ReadRegistryLines(&cursor, false, [&](const char *path, size_t length, uint64_t, bool remove) -> RegistryKey * {
        size_t number = at++;
        if (number < first)
            return NULL;
        return each(number, path, length, remove, &cursor.stop);
    });
}

/* How the key line numbered `number` stands to `path`; when it is the key
 * itself and `key` is not NULL, its values are put in `key`. A line that
 * deletes a key stands to none. */
Relation ReadSection(const RegistryTextIndex &index, size_t number, const std::string &path, RegistryKey *key)
{
    Relation relation = Relation::kNone;
    ReadSectionsFrom(index, number, [&](size_t at, const char *sectionPath, size_t length, bool remove,
                                        bool *stop) -> RegistryKey * {
        /* Past its values, at the next key line. */
        *stop = at > number;
        if (at != number)
            return NULL;
        relation = remove ? Relation::kNone : RelationOf(sectionPath, length, path);
        return relation == Relation::kSame ? key : NULL;
    });
    return relation;
}

/* Whether a key line from the one numbered `first` on is of a key below
 * `path`, read through. */
bool AnyKeyBelow(const RegistryTextIndex &index, size_t first, const std::string &path)
{
    bool below = false;
    ReadSectionsFrom(index, first, [&](size_t, const char *sectionPath, size_t length, bool remove,
                                       bool *stop) -> RegistryKey * {
        below = !remove && RelationOf(sectionPath, length, path) == Relation::kBelow;
        *stop = below;
        return NULL;
    });
    return below;
}

/* The number of the first key line after the last one that deletes the key
 * at `path` or a key above it: what comes before is gone. */
size_t FirstAfterRemovals(const RegistryTextIndex &index, const std::string &path)
{
    size_t first = 0;
    for (size_t number : index.removals) {
        ReadSectionsFrom(index, number, [&](size_t, const char *sectionPath, size_t length, bool,
                                            bool *stop) -> RegistryKey * {
            *stop = true;
            if (RemovalCovers(sectionPath, length, path))
                first = number + 1;
            return NULL;
        });
    }
    return first;
}

} // namespace

size_t IndexRegistryText(const char *text, size_t length, RegistryTextIndex *index, bool wide)
{
    index->fd = -1;
    index->wide = wide;
    index->text = text;
    index->length = length;
    TextCursor cursor = TextInMemory(text, length, 0);
    cursor.wide = wide;
    return IndexText(&cursor, length, index);
}

size_t IndexRegistryFile(int fd, RegistryTextIndex *index, size_t window, bool wide)
{
    index->fd = fd;
    index->wide = wide;
    index->text = NULL;
    index->length = 0;
    index->chunk = window;
    struct stat info;
    TextCursor cursor = TextInFile(fd, 0, &index->window, window, wide);
    cursor.wide = wide;
    return IndexText(&cursor, fstat(fd, &info) == 0 ? (size_t)info.st_size / (wide ? 2 : 1) : 0, index);
}

bool FindIndexedKey(const RegistryTextIndex &index, const std::string &path, RegistryKey *key)
{
    if (key)
        key->values.clear();
    uint16_t own, parent;
    size_t depth = HashKeyPath(path.data(), path.size(), &own, &parent);
    /* Lines that delete keys are few: only what comes after the last that
     * deletes this key counts. */
    size_t first = index.removals.empty() ? 0 : FirstAfterRemovals(index, path);
    /* The key's own lines, each read in turn: a later value replaces an
     * earlier one. */
    bool found = path.empty();
    for (size_t i = first; i < index.sections.size() && (key || !found); ++i) {
        if (index.sections[i].own == own)
            found = ReadSection(index, i, path, key) == Relation::kSame || found;
    }
    /* Otherwise a line of a key below it, which makes the levels above. */
    for (size_t i = first; i < index.sections.size() && !found; ++i) {
        if (index.sections[i].parent == own)
            found = ReadSection(index, i, path, NULL) == Relation::kBelow;
    }
    /* Only a key two or more levels below is left, when the text has one. */
    if (found || index.deepest < depth + 2)
        return found;
    return AnyKeyBelow(index, first, path);
}
