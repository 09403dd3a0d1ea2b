/* The registry editor's REGEDIT4 text: read as the editor imports it,
 * written as it exports it, so that the file can go back and forth. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_REGEDIT4_TEXT_H
#define TOVRIK_HOST_SRC_REGISTRY_REGEDIT4_TEXT_H

#include <stdint.h>

#include <string>

#include "registry/key_tree.h"
#include "registry/text_window.h"

/* Reads the text into `root` as the editor imports it: missing levels are
 * created, a repeated key adds to the first, a later value replaces an
 * earlier one, "[-...]" and "=-" delete a key (with all below it) and a
 * value, and a value the editor would drop is dropped. Returns the
 * number of the first line that the editor would not take whole (a line
 * that is not a key, a value or a comment, a value with junk after it, a
 * key of another root), or 0 when every line was understood. */
size_t ParseRegistryText(const char *text, size_t length, RegistryKey *root);

/* The text of the whole tree, keys depth-first, siblings by upper-cased
 * name, as the editor exports it. */
std::string WriteRegistryText(const RegistryKey &root);

/* ---- The line rules, for readers that walk the text their own way ---- */

/* Whether the line is the header the editor wants first. */
bool IsRegedit4Header(const char *begin, const char *end);

/* Whether the next line that is not blank is a key line. */
bool StartsKeyLine(TextCursor *cursor);

/* Value, comment and blank lines up to the next key line. Values go into
 * `key` when it is not NULL; without a key line above them (`underKey`)
 * they are not understood. Returns the first line not understood, or 0. */
size_t ParseValueLines(TextCursor *cursor, bool underKey, RegistryKey *key);

/* The key path of a key line "[HKEY_CURRENT_USER\...]", without the root,
 * as a part of the line; a trailing backslash is ignored. A line
 * "[-HKEY_CURRENT_USER\...]" deletes that key, which `remove` tells. False
 * for another root or a path with an empty name in it. */
bool ParseSectionLine(const char *begin, const char *end, const char **path, size_t *length, bool *remove);

/* Reads the text as the editor imports it, from its start (`header`) or
 * from a key line. `section(path, length, line, remove)` is told of each
 * key line, with where that line starts and whether it deletes the key, and
 * gives the key its values go in, or NULL to read them without keeping
 * them;
 * a line that is not a key drops the values up to the next key line.
 * Returns the first line not understood, or 0. */
template <typename OnSection>
size_t ReadRegistryLines(TextCursor *cursor, bool header, OnSection section)
{
    const char *begin, *end;
    size_t bad = 0;
    if (header && NextLine(cursor, &begin, &end) && !IsRegedit4Header(begin, end))
        bad = 1;
    bool underKey = false;
    RegistryKey *key = NULL;
    while (!cursor->stop) {
        size_t badValue = ParseValueLines(cursor, underKey, key);
        if (!bad)
            bad = badValue;
        uint64_t line = cursor->base + cursor->pos;
        if (cursor->stop || !NextLine(cursor, &begin, &end))
            break;
        const char *path;
        size_t pathLength;
        bool remove;
        if (ParseSectionLine(begin, end, &path, &pathLength, &remove)) {
            underKey = true;
            key = section(path, pathLength, line, remove);
        } else {
            underKey = false;
            key = NULL;
            if (!bad)
                bad = cursor->lineNumber;
        }
    }
    return bad;
}

#endif /* TOVRIK_HOST_SRC_REGISTRY_REGEDIT4_TEXT_H */
