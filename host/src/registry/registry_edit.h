/* A save as a person would make it in an editor: the file's own text, with
 * only the lines of what the program sets changed or added, so that every
 * other key, value, comment and blank line stays as it was. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_REGISTRY_EDIT_H
#define TOVRIK_HOST_SRC_REGISTRY_REGISTRY_EDIT_H

#include <string>
#include <vector>

#include "registry/file_encoding.h"

/* What the program asks of the file: the key at `path` made, with every
 * missing level above it, and, when `setsDefault`, its default value set to
 * the REG_SZ `data` (the text with its NUL). */
struct RegistryChange {
    std::string path;
    bool setsDefault = false;
    std::string data;
};

/* Whether the key at `path` is `key` or lies below it ("" is the root). */
bool IsKeyAtOrBelow(const std::string &path, const std::string &key);

/* The edits that make the change in `text` (a decoded file, "" for none),
 * in the order of the text; none when the file already says what the change
 * would. A new key goes where the editor's export would list it, before
 * the first key line after it in that order that no deletion line below
 * drops, so that a file the program wrote keeps the export's order; a new
 * value goes right under its key's last key line. `wide` tells a UTF-16
 * file, whose hex(1) text is written in UTF-16 units. */
std::vector<RegistryTextEdit> PlanRegistryEdits(const std::string &text, bool wide, const RegistryChange &change);

#endif /* TOVRIK_HOST_SRC_REGISTRY_REGISTRY_EDIT_H */
