/* Names in a listing: which host names the program can see, and the
 * platform's wildcard patterns over them. */
#ifndef TOVRIK_HOST_SRC_FILES_NAME_PATTERN_H
#define TOVRIK_HOST_SRC_FILES_NAME_PATTERN_H

#include <stddef.h>

#include <string>

/* The ANSI form of a host name; FALSE for a name the program could not
 * name back: one with a character the platform forbids in names, or one
 * that code page 1252 cannot show exactly. An ASCII name (`isAscii`) is its
 * own ANSI form and is not copied. */
bool AnsiNameOf(const char *name, size_t length, std::string *ansi, bool *isAscii);

/* `*` takes any run, `?` one character, the rest compares as lstrcmpiA
 * does. A final ".*" may also match the end of a name without a dot, so
 * that "*.*" takes every name and "WAOL.*" takes "WAOL". */
bool NameMatchesPattern(const char *pattern, const char *name);
bool PatternMatchesEverything(const char *pattern);

#endif /* TOVRIK_HOST_SRC_FILES_NAME_PATTERN_H */
