/* The registry editor's export layout, spelled here alone: what a save
 * writes into the file, line by line, is what `regedit /e` would write. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_EXPORT_LAYOUT_H
#define TOVRIK_HOST_SRC_REGISTRY_EXPORT_LAYOUT_H

#include <stddef.h>

#include <string>

#include "registry/key_values.h"

/* The first line of each form: REGEDIT4, and the later UTF-16 one. */
extern const char kExportHeader[];
extern const char kExportVersion5Header[];

/* Appends the key line of the key at `path` of HKEY_CURRENT_USER ("" for
 * the root), ended with `lineEnd`. */
void AppendKeyLine(std::string *out, const char *path, size_t length, const char *lineEnd);

/* Appends a value's line (or lines, for a long hex list) as the editor
 * exports it, each ended with `lineEnd`. With `escapeLineBreaks`, as in the
 * later form, a text with line breaks is quoted with \n and \r in them;
 * else it is written as hex(1). */
void AppendValueLine(std::string *out, const RegistryValue &value, const char *lineEnd, bool escapeLineBreaks);

#endif /* TOVRIK_HOST_SRC_REGISTRY_EXPORT_LAYOUT_H */
