/* The registry editor's import rules, for its text in either of its forms
 * (file_encoding.h): a file is read as the editor would import it, line by
 * line, by readers that each walk the text their own way. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_IMPORT_RULES_H
#define TOVRIK_HOST_SRC_REGISTRY_IMPORT_RULES_H

#include <stdint.h>

#include <string>

#include "registry/key_values.h"
#include "registry/text_window.h"

/* Whether the line is a header the editor takes first: after blanks,
 * exactly REGEDIT4 or the later form's "Windows Registry Editor Version
 * 5.00", nothing after it. */
bool IsRegistryHeader(const char *begin, const char *end);

/* Told of each value line the editor takes, with where its lines start and
 * where the next line starts (offsets from the start of the text). */
typedef void (*ValueLineSeen)(const RegistryValue &value, bool remove, uint64_t begin, uint64_t next,
                              void *context);

/* Value lines and every other line up to the next line that starts with
 * '['. Values go into `key` when it is not NULL, and to `seen` when it is;
 * without a key line above them (`underKey`) they go nowhere. */
void ParseValueLines(TextCursor *cursor, bool underKey, RegistryKey *key, ValueLineSeen seen = NULL,
                     void *context = NULL);

/* What the enders hold, as TextCursor::enderSeen is told it. */
extern const char kEscapedNulEnder[];
extern const char kOpenBackslashEnder[];
extern const char kRootDeletionEnder[];

/* What a line that starts with '[' does. */
enum KeyLine {
    KEY_LINE_IGNORED,     /* no ']', or a blank after '[': the key before stays */
    KEY_LINE_OPENS,       /* a key of HKEY_CURRENT_USER, its values follow */
    KEY_LINE_DELETES,     /* "[-HKEY_CURRENT_USER\...]": the key and all below it */
    KEY_LINE_CLOSES,      /* another root, a path that names no key, or a
                             deletion of nothing: values after it go nowhere */
    KEY_LINE_ENDS_IMPORT, /* a deletion of a whole root or of an unknown one:
                             the editor stops; read on as one that closes */
};

/* The kind of the key line and, for one that opens or deletes a key of
 * HKEY_CURRENT_USER, its path without the root (empty for the root itself):
 * the name runs to the last ']', backslashes together count as one and
 * those at the end for none. The path is a part of the line, or of
 * `scratch` where it had to be mended. */
KeyLine ParseKeyLine(const char *begin, const char *end, std::string *scratch, const char **path, size_t *length);

/* Reads the text as the editor imports it, from its start (`header`) or
 * from a key line. `section(path, length, line, remove)` is told of each
 * key line that opens or deletes a key, with where that line starts, and
 * gives the key its values go in, or NULL to read them without keeping
 * them. A line at which the editor would stop importing is read as one it
 * cannot read, told to the cursor (TextCursor::enderSeen), and reading goes
 * on. Returns 1 when the header is not one the editor takes, and reads
 * nothing; else 0. */
template <typename OnSection>
size_t ReadRegistryLines(TextCursor *cursor, bool header, OnSection section, ValueLineSeen seen = NULL,
                         void *context = NULL)
{
    const char *begin, *end;
    if (header && NextLine(cursor, &begin, &end) && !IsRegistryHeader(begin, end))
        return 1;
    std::string scratch;
    const char *path = NULL;
    size_t pathLength = 0;
    bool underKey = false;
    RegistryKey *key = NULL;
    while (!cursor->stop) {
        ParseValueLines(cursor, underKey, key, seen, context);
        uint64_t line = cursor->base + cursor->pos;
        if (cursor->stop || !NextLine(cursor, &begin, &end))
            break;
        switch (ParseKeyLine(begin, end, &scratch, &path, &pathLength)) {
        case KEY_LINE_IGNORED:
            break;
        case KEY_LINE_OPENS:
            underKey = true;
            key = section(path, pathLength, line, false);
            break;
        case KEY_LINE_DELETES:
            section(path, pathLength, line, true);
            underKey = false;
            key = NULL;
            break;
        case KEY_LINE_ENDS_IMPORT:
            NoteImportEnder(cursor, line, kRootDeletionEnder);
            underKey = false;
            key = NULL;
            break;
        case KEY_LINE_CLOSES:
            underKey = false;
            key = NULL;
            break;
        }
    }
    return 0;
}

#endif /* TOVRIK_HOST_SRC_REGISTRY_IMPORT_RULES_H */
