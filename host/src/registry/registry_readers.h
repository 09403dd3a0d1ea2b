/* What the registry area offers to read its file with, beside the calls:
 * the whole text read as the registry editor imports it (import_rules.h
 * inside the area), the index of key lines through which the program reads
 * a few keys of a file that may hold thousands, and the fault that keeps
 * the editor from reading a file at all. Tests hold each reader against the
 * others; the area reads through them itself. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_REGISTRY_READERS_H
#define TOVRIK_HOST_SRC_REGISTRY_REGISTRY_READERS_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "registry/file_encoding.h"
#include "registry/key_values.h"

/* ---- The whole text ---- */

/* Told of each key line that opens (`remove` false) or deletes a key of
 * HKEY_CURRENT_USER, by its path without the root ("" for the root); gives
 * the key that the values below an opened one go in, or NULL to read them
 * without keeping them. */
typedef RegistryKey *(*RegistryKeyLineSeen)(const char *path, size_t length, bool remove, void *context);

/* Reads text in memory from its header as the editor imports it; `wide`
 * for the text of a UTF-16 file (DecodeRegistryFile). Returns 1 when the
 * first line is no header the editor takes, and reads nothing; else 0. */
size_t ReadRegistryText(const char *text, size_t length, bool wide, RegistryKeyLineSeen seen, void *context);

/* The line that keeps the registry editor from reading the file at all: 1
 * for a first line that is no header it takes; 0 for a file it reads (no
 * file, or an empty one, is read as holding nothing). */
size_t LineTheEditorRefuses(const DecodedRegistryFile &file);

/* ---- The index of key lines ----
 * The text is read once, line by line as the editor would import it but
 * without keeping the values, and a short hash of each key line's path
 * kept; then only the lines of a wanted key are read again. A file is read
 * through a small window: memory the size of the file would cost more than
 * reading it. */

struct RegistryTextIndex {
    struct Section {
        uint16_t own;    /* hash of the key path */
        uint16_t parent; /* hash of its parent's path */
    };
    /* Where every so many key lines start, to read one again from. */
    static const size_t kMarkEvery = 16;
    static const size_t kWindow = 65536;

    int fd = -1; /* the file, or -1 for text in memory */
    bool wide = false; /* the text of a UTF-16 file (TextCursor::wide) */
    const char *text = nullptr;
    size_t length = 0;
    size_t chunk = kWindow;
    mutable std::string window;
    std::vector<Section> sections; /* in the order of the text */
    std::vector<uint64_t> marks;
    std::vector<size_t> removals; /* numbers of the key lines that delete a key */
    size_t deepest = 0; /* levels of the deepest key line */
    int readError = 0; /* errno when the file could not be read to its end */
    /* The first line at which the editor's import ends (TextCursor), 0 for
     * none, and what it holds. */
    size_t enderLine = 0;
    const char *enderWhat = nullptr;
};

/* Indexes text in memory, which must outlive the index. Returns 1 when the
 * first line is no header the editor takes, and nothing is read; else 0. */
size_t IndexRegistryText(const char *text, size_t length, RegistryTextIndex *index, bool wide = false);
/* Indexes the file open on `fd`, read through a window of `window` bytes
 * (it grows for a longer line), or characters of a UTF-16 file when `wide`;
 * the file must stay open while the index is used. */
size_t IndexRegistryFile(int fd, RegistryTextIndex *index, size_t window = RegistryTextIndex::kWindow,
                         bool wide = false);

/* Whether the editor's import of the text would leave the key at `path`
 * ("" for the root) and, when `key` is not NULL, with which values. */
bool FindIndexedKey(const RegistryTextIndex &index, const std::string &path, RegistryKey *key);

#endif /* TOVRIK_HOST_SRC_REGISTRY_REGISTRY_READERS_H */
