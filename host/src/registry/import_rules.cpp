/* The registry editor's import rules, in both of its forms. They were taken
 * from what the platform's editor does with each kind of line (the
 * conformance table of tests/conformance holds them, row by row). */
#include "registry/import_rules.h"

#include <stdio.h>
#include <string.h>

#include "base/base.h"
#include "registry/export_layout.h"
#include "registry/file_encoding.h"
#include "registry/registry_readers.h"

namespace {

const char kRoot[] = "HKEY_CURRENT_USER";
/* The roots a key line may name; only the first is this file's. */
const char *const kRoots[] = { kRoot,         "HKEY_LOCAL_MACHINE",  "HKEY_USERS",
                               "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA" };
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* Hex digits as a number up to `most`; false when there are none, or the
 * number is larger. Leading zeros count for nothing. */
bool ParseHexNumber(const char **p, const char *end, DWORD most, DWORD *number)
{
    DWORD value = 0;
    const char *start = *p;
    for (; *p < end && HexDigit(**p) >= 0; ++*p) {
        if (value > most >> 4)
            return false;
        value = value << 4 | (DWORD)HexDigit(**p);
        if (value > most)
            return false;
    }
    *number = value;
    return *p > start;
}

/* A number in base 16 as the editor's C library reads one (its unsigned
 * long being 32 bits): blanks, a sign, "0x" when a digit follows (in a
 * value's type only after a sign), the digits. A number past 32 bits is
 * held at the largest, `overflow` set, before a '-' negates it. False, and
 * `p` where it was, without a digit. */
bool ParseLibraryNumber(const char **p, const char *end, bool prefixWithoutSign, DWORD *number, bool *overflow)
{
    const char *q = *p;
    while (q < end && (IsBlank(*q) || *q == '\v' || *q == '\f'))
        ++q;
    const bool negative = q < end && *q == '-';
    const bool sign = q < end && (*q == '-' || *q == '+');
    q += sign;
    if ((sign || prefixWithoutSign) && end - q >= 3 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && HexDigit(q[2]) >= 0)
        q += 2;
    DWORD value = 0;
    *overflow = false;
    const char *digits = q;
    for (; q < end && HexDigit(*q) >= 0; ++q) {
        if (value > 0xFFFFFFFFu >> 4)
            *overflow = true;
        value = *overflow ? 0xFFFFFFFFu : value << 4 | (DWORD)HexDigit(*q);
    }
    if (q == digits)
        return false;
    *number = negative ? 0u - value : value;
    *p = q;
    return true;
}

/* Whether only blanks, then the end or a ';' comment, are left. */
bool EndsHere(const char *p, const char *end)
{
    p = SkipBlanks(p, end);
    return p == end || *p == ';';
}

enum QuotedText { QUOTED_OK, QUOTED_DROPPED, QUOTED_ESCAPED_NUL, QUOTED_OPEN_BACKSLASH };

/* A quoted text from its opening quote. \\, \", \n and \r stand for the
 * character they name; a backslash before any other character is dropped.
 * No closing quote drops the text; so do \0 and a backslash that ends the
 * line, which in a value's data end the editor's import. */
QuotedText ParseQuoted(const char **p, const char *end, std::string *text)
{
    text->clear();
    const char *q = *p + 1;
    for (;;) {
        const char *run = q;
        while (q < end && *q != '"' && *q != '\\')
            ++q;
        text->append(run, q);
        if (q == end)
            return QUOTED_DROPPED;
        if (*q == '"') {
            *p = q + 1;
            return QUOTED_OK;
        }
        if (q + 1 == end)
            return QUOTED_OPEN_BACKSLASH;
        if (q[1] == '0')
            return QUOTED_ESCAPED_NUL;
        char escaped = q[1];
        text->push_back(escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped);
        q += 2;
    }
}

/* A comma-separated list of bytes. A backslash where a byte would be, with
 * only blanks or a comment after it, carries the list on past blank and
 * comment lines to a line that starts with a hex digit; any other line
 * drops the value, and is not read as anything else. */
bool ParseHexList(TextCursor *cursor, const char *p, const char *end, std::string *bytes)
{
    for (;;) {
        p = SkipBlanks(p, end);
        if (p == end || *p == ';')
            return true;
        if (*p == '\\') {
            if (!EndsHere(p + 1, end))
                return false;
            for (;;) {
                const char *begin;
                if (!NextLine(cursor, &begin, &end))
                    return true; /* the end of the text keeps what was read */
                p = SkipBlanks(begin, end);
                if (p != end && *p != ';')
                    break;
            }
            if (HexDigit(*p) < 0)
                return false;
            continue;
        }
        DWORD byte;
        bool overflow;
        if (!ParseLibraryNumber(&p, end, true, &byte, &overflow) || byte > 0xFF)
            return false;
        bytes->push_back((char)byte);
        if (p < end && *p == ',')
            ++p;
        else
            return EndsHere(p, end);
    }
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

/* The text types' bytes as the program reads them: the file's code page
 * text, or a UTF-16 file's units in the program's code page; a text that
 * does not end in a NUL gets one. */
void TakeTextBytes(bool wide, std::string *data)
{
    if (wide) {
        std::string units = data->substr(0, data->size() & ~(size_t)1);
        if (units.size() >= 2 && (units[units.size() - 2] != '\0' || units.back() != '\0'))
            units.append(2, '\0');
        *data = AnsiFromUtf16Bytes(units);
    } else if (!data->empty() && data->back() != '\0') {
        data->push_back('\0');
    }
}

/* The data after "=", with the line's trailing blanks gone: a quoted text,
 * dword:, hex: or hex(type):. `ender` tells what in it ends the editor's
 * import. */
bool ParseData(TextCursor *cursor, const char *p, const char *end, RegistryValue *value, const char **ender)
{
    value->data.clear();
    if (*p == '"') {
        value->type = REG_SZ;
        QuotedText quoted = ParseQuoted(&p, end, &value->data);
        if (quoted == QUOTED_ESCAPED_NUL)
            *ender = kEscapedNulEnder;
        else if (quoted == QUOTED_OPEN_BACKSLASH)
            *ender = kOpenBackslashEnder;
        if (quoted != QUOTED_OK || !EndsHere(p, end))
            return false;
        value->data.push_back('\0');
        return true;
    }
    if (end - p >= 6 && strncmp(p, "dword:", 6) == 0) {
        p = SkipBlanks(p + 6, end);
        const char *digits = p;
        DWORD number;
        if (!ParseHexNumber(&p, end, 0xFFFFFFFF, &number) || p - digits > 8 || !EndsHere(p, end))
            return false;
        value->type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            value->data.push_back((char)(number >> (8 * i)));
        return true;
    }
    if (end - p >= 4 && strncmp(p, "hex:", 4) == 0) {
        value->type = REG_BINARY;
        return ParseHexList(cursor, p + 4, end, &value->data);
    }
    if (end - p >= 4 && strncmp(p, "hex(", 4) == 0) {
        p += 4;
        value->type = 0;
        bool overflow = false;
        ParseLibraryNumber(&p, end, false, &value->type, &overflow);
        if (overflow || end - p < 2 || strncmp(p, "):", 2) != 0)
            return false;
        if (!ParseHexList(cursor, p + 2, end, &value->data))
            return false;
        if (IsTextType(value->type))
            TakeTextBytes(cursor->wide, &value->data);
        return true;
    }
    return false;
}

/* One value line, `@=...` or `"name"=...`, with any continuation lines;
 * `=-` deletes the value, which `remove` tells. */
bool ParseValueLine(TextCursor *cursor, const char *p, const char *end, RegistryValue *value, bool *remove,
                    const char **ender)
{
    if (*p == '@') {
        value->name.clear();
        ++p;
    } else if (ParseQuoted(&p, end, &value->name) != QUOTED_OK) {
        return false;
    }
    p = SkipBlanks(p, end);
    if (p == end || *p != '=')
        return false;
    p = SkipBlanks(p + 1, end);
    while (end > p && IsBlank(end[-1]))
        --end;
    *remove = p < end && *p == '-';
    if (*remove)
        return EndsHere(p + 1, end);
    return p < end && ParseData(cursor, p, end, value, ender);
}

/* Whether the next line that is not blank starts with '['. */
bool StartsKeyLine(TextCursor *cursor)
{
    size_t skipped = 0;
    for (;;) {
        const char *from = cursor->text + cursor->pos;
        const char *p = SkipBlanks(from + skipped, cursor->text + cursor->length);
        if (p < cursor->text + cursor->length)
            return *p == '[';
        skipped = (size_t)(p - from);
        if (!ReadMore(cursor))
            return false;
    }
}

/* The root that `name` (up to its first backslash) is, or -1. Every key
 * line is asked, and nearly every one spells this file's root as the export
 * does: that is tried first. */
int RootOf(const char *name, size_t length)
{
    if (length == sizeof kRoot - 1 && memcmp(name, kRoot, length) == 0)
        return 0;
    for (size_t i = 0; i < sizeof kRoots / sizeof kRoots[0]; ++i) {
        if (length != strlen(kRoots[i]))
            continue;
        size_t at = 0;
        while (at < length && HostUpperAnsi((unsigned char)name[at]) == (unsigned char)kRoots[i][at])
            ++at;
        if (at == length)
            return (int)i;
    }
    return -1;
}

/* A key path as the platform opens it: backslashes together count as one,
 * and those at the end for none. Most paths have neither, and are given as
 * they stand in the line; the others are mended in `scratch`. */
void TakeKeyPath(const char *p, const char *end, std::string *scratch, const char **path, size_t *length)
{
    bool mended = p < end && end[-1] == '\\';
    for (const char *q = p; !mended && (q = (const char *)memchr(q, '\\', (size_t)(end - q))) != NULL; ++q)
        mended = q + 1 < end && q[1] == '\\';
    if (!mended) {
        *path = p;
        *length = (size_t)(end - p);
        return;
    }
    scratch->clear();
    while (p < end) {
        const char *stop = (const char *)memchr(p, '\\', (size_t)(end - p));
        if (!stop)
            stop = end;
        if (stop > p) {
            if (!scratch->empty())
                scratch->push_back('\\');
            scratch->append(p, stop);
        }
        p = stop + 1;
    }
    *path = scratch->data();
    *length = scratch->size();
}

} // namespace

const char kEscapedNulEnder[] = "an escaped \\0 in quoted data, at which the 64-bit registry editor stops";
const char kOpenBackslashEnder[] = "quoted data that ends in a backslash, at which the 64-bit registry editor stops";
const char kRootDeletionEnder[] = "a deletion of a whole or an unknown root, at which the registry editor stops";

void ParseValueLines(TextCursor *cursor, bool underKey, RegistryKey *key, ValueLineSeen seen, void *context)
{
    const char *begin, *end;
    RegistryValue value;
    for (;;) {
        uint64_t lineStart = cursor->base + cursor->pos;
        if (StartsKeyLine(cursor) || !NextLine(cursor, &begin, &end))
            break;
        /* Only a line that starts as a value can be one: any other is
         * passed over, a comment or not. */
        begin = SkipBlanks(begin, end);
        if (begin == end || (*begin != '@' && *begin != '"'))
            continue;
        /* A reader that keeps no value (the index's first pass) needs only
         * to know which lines a value takes and whether it ends the import:
         * without a backslash, it takes its own line and ends nothing. */
        if (!key && !seen && !memchr(begin, '\\', (size_t)(end - begin)))
            continue;
        bool remove = false;
        const char *ender = NULL;
        if (!ParseValueLine(cursor, begin, end, &value, &remove, &ender) || !underKey) {
            /* The editor stops here; its key stays as it was, without the value. */
            if (ender)
                NoteImportEnder(cursor, lineStart, ender);
            continue;
        }
        if (seen)
            seen(value, remove, lineStart, cursor->base + cursor->pos, context);
        if (key && remove)
            RemoveValue(key, value.name);
        else if (key)
            SetValue(key, &value);
    }
}

KeyLine ParseKeyLine(const char *begin, const char *end, std::string *scratch, const char **path, size_t *length)
{
    const char *p = SkipBlanks(begin, end) + 1;
    const char *close = p < end ? (const char *)memrchr(p, ']', (size_t)(end - p)) : NULL;
    if (p >= end || IsBlank(*p) || !close)
        return KEY_LINE_IGNORED;
    const bool remove = *p == '-';
    if (remove && (p + 1 == close || (p[1] != 'H' && p[1] != 'h')))
        return KEY_LINE_CLOSES;
    if (remove)
        ++p;
    const char *rootEnd = (const char *)memchr(p, '\\', (size_t)(close - p));
    if (!rootEnd)
        rootEnd = close;
    int root = RootOf(p, (size_t)(rootEnd - p));
    const char *rest = rootEnd < close ? rootEnd + 1 : close;
    /* A path that starts with a backslash names no key. */
    const bool badPath = rest < close && *rest == '\\';
    if (remove) {
        /* A deletion of an unknown root, or of a whole root, ends the import. */
        if (root < 0 || rest == close)
            return KEY_LINE_ENDS_IMPORT;
        if (root != 0 || badPath)
            return KEY_LINE_CLOSES;
        TakeKeyPath(rest, close, scratch, path, length);
        return KEY_LINE_DELETES;
    }
    if (root != 0 || badPath)
        return KEY_LINE_CLOSES;
    TakeKeyPath(rest, close, scratch, path, length);
    return KEY_LINE_OPENS;
}

bool IsRegistryHeader(const char *begin, const char *end)
{
    begin = SkipBlanks(begin, end);
    const size_t length = (size_t)(end - begin);
    return (length == strlen(kExportHeader) && memcmp(begin, kExportHeader, length) == 0) ||
           (length == strlen(kExportVersion5Header) && memcmp(begin, kExportVersion5Header, length) == 0);
}

size_t ReadRegistryText(const char *text, size_t length, bool wide, RegistryKeyLineSeen seen, void *context)
{
    TextCursor cursor = TextInMemory(text, length, 0);
    cursor.wide = wide;
    return ReadRegistryLines(&cursor, true, [seen, context](const char *path, size_t pathLength, uint64_t, bool remove) {
        return seen(path, pathLength, remove, context);
    });
}
