/* Host names as the program sees them, and wildcard matching. */
#include "files/name_pattern.h"

#include <stdint.h>
#include <string.h>

#include "base/base.h"

namespace {

/* Characters that no name on the platform holds, by ASCII code: controls
 * and < > : " / \ | ? *. Asked for every byte of every name: a table. */
bool IsForbiddenInName(unsigned char c)
{
    static const uint32_t kForbidden[4] = { 0xFFFFFFFFu, 0xD4008404u, 0x10000000u, 0x10000000u };
    return c < 0x80 && (kForbidden[c >> 5] >> (c & 31)) & 1;
}

} // namespace

bool AnsiNameOf(const char *name, size_t length, std::string *ansi, bool *isAscii)
{
    *isAscii = true;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c >= 0x80)
            *isAscii = false;
        else if (IsForbiddenInName(c))
            return false;
    }
    if (*isAscii)
        return length < MAX_PATH;
    return HostAnsiFromUtf8(name, length, ansi) && ansi->size() < MAX_PATH;
}

bool NameMatchesPattern(const char *pattern, const char *name)
{
    const char *starPattern = nullptr;
    const char *starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' ||
                   (*pattern && HostUpperAnsi((unsigned char)*pattern) == HostUpperAnsi((unsigned char)*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0' || strcmp(pattern, ".*") == 0;
}

bool PatternMatchesEverything(const char *pattern)
{
    return strcmp(pattern, "*") == 0 || strcmp(pattern, "*.*") == 0;
}
