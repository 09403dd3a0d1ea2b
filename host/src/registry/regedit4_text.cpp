/* REGEDIT4 text: the import rules of the registry editor for reading, its
 * export layout for writing, so that the file can go back and forth. */
#include "registry/regedit4_text.h"

#include <stdio.h>
#include <string.h>

#include "base/base.h"

namespace {

const char kHeader[] = "REGEDIT4";
const char kRoot[] = "HKEY_CURRENT_USER";
const size_t kRootLength = sizeof kRoot - 1;
/* The editor wraps hex lists to stay within 80 columns. */
const size_t kHexLineWidth = 77;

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

/* Up to `maxDigits` hex digits as a number; false when there are none. */
bool ParseHexNumber(const char **p, const char *end, size_t maxDigits, DWORD *number)
{
    DWORD value = 0;
    size_t digits = 0;
    while (*p < end && digits < maxDigits && HexDigit(**p) >= 0) {
        value = value << 4 | (DWORD)HexDigit(**p);
        ++*p;
        ++digits;
    }
    *number = value;
    return digits > 0 && (*p == end || HexDigit(**p) < 0);
}

/* A quoted text from its opening quote. The editor takes the character
 * after every backslash as it is, so an unknown escape loses its
 * backslash. False when the closing quote is missing. */
bool ParseQuoted(const char **p, const char *end, std::string *text)
{
    text->clear();
    const char *q = *p + 1;
    for (;;) {
        const char *run = q;
        while (q < end && *q != '"' && *q != '\\')
            ++q;
        text->append(run, q);
        if (q < end && *q == '"') {
            *p = q + 1;
            return true;
        }
        /* The end of the line, or a backslash with nothing after it. */
        if (q + 1 >= end)
            return false;
        text->push_back(q[1]);
        q += 2;
    }
}

/* A comma-separated list of bytes; a trailing backslash carries the list
 * on to the next line. */
bool ParseHexList(TextCursor *cursor, const char *p, const char *end, std::string *bytes)
{
    for (;;) {
        p = SkipBlanks(p, end);
        if (p == end)
            return true;
        if (*p == '\\') {
            if (SkipBlanks(p + 1, end) != end || !NextLine(cursor, &p, &end))
                return false;
            continue;
        }
        DWORD byte;
        if (!ParseHexNumber(&p, end, 2, &byte))
            return false;
        bytes->push_back((char)byte);
        p = SkipBlanks(p, end);
        if (p < end && *p == ',')
            ++p;
        else if (p < end && *p != '\\')
            return false;
    }
}

/* The data after "=": a quoted text, dword:, hex: or hex(type):. */
bool ParseData(TextCursor *cursor, const char *p, const char *end, RegistryValue *value)
{
    value->data.clear();
    if (*p == '"') {
        value->type = REG_SZ;
        if (!ParseQuoted(&p, end, &value->data))
            return false;
        value->data.push_back('\0');
        return SkipBlanks(p, end) == end;
    }
    if (end - p >= 6 && strncmp(p, "dword:", 6) == 0) {
        p += 6;
        DWORD number;
        if (!ParseHexNumber(&p, end, 8, &number) || SkipBlanks(p, end) != end)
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
        if (!ParseHexNumber(&p, end, 8, &value->type) || end - p < 2 || strncmp(p, "):", 2) != 0)
            return false;
        return ParseHexList(cursor, p + 2, end, &value->data);
    }
    return false;
}

/* One value line, `@=...` or `"name"=...`, with any continuation lines;
 * `@=-` and `"name"=-` delete the value, which `remove` tells. */
bool ParseValueLine(TextCursor *cursor, const char *p, const char *end, RegistryValue *value, bool *remove)
{
    if (*p == '@') {
        value->name.clear();
        ++p;
    } else if (*p != '"' || !ParseQuoted(&p, end, &value->name)) {
        return false;
    }
    p = SkipBlanks(p, end);
    if (p == end || *p != '=')
        return false;
    p = SkipBlanks(p + 1, end);
    *remove = p < end && *p == '-' && SkipBlanks(p + 1, end) == end;
    return *remove || (p < end && ParseData(cursor, p, end, value));
}

void AppendQuoted(std::string *out, const std::string &text, size_t length)
{
    out->push_back('"');
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\\' || text[i] == '"')
            out->push_back('\\');
        out->push_back(text[i]);
    }
    out->push_back('"');
}

/* A text that can stand between quotes: one NUL, at its end, and no line
 * break, which the editor would take for the end of the line. */
bool IsQuotable(const RegistryValue &value)
{
    return value.type == REG_SZ && !value.data.empty() && value.data.find('\0') == value.data.size() - 1
        && value.data.find_first_of("\r\n") == std::string::npos;
}

void AppendValue(std::string *out, const RegistryValue &value)
{
    size_t start = out->size();
    if (value.name.empty())
        out->push_back('@');
    else
        AppendQuoted(out, value.name, value.name.size());
    out->push_back('=');
    char number[32];
    if (IsQuotable(value)) {
        AppendQuoted(out, value.data, value.data.size() - 1);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        const unsigned char *bytes = (const unsigned char *)value.data.data();
        snprintf(number, sizeof number, "dword:%08x",
                 (unsigned)(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (DWORD)bytes[3] << 24));
        *out += number;
    } else {
        if (value.type == REG_BINARY)
            *out += "hex:";
        else {
            snprintf(number, sizeof number, "hex(%x):", (unsigned)value.type);
            *out += number;
        }
        for (size_t i = 0; i < value.data.size(); ++i) {
            if (i > 0) {
                out->push_back(',');
                if (out->size() - start + 3 > kHexLineWidth) {
                    *out += "\\\n  ";
                    start = out->size() - 2;
                }
            }
            snprintf(number, sizeof number, "%02x", (unsigned char)value.data[i]);
            *out += number;
        }
    }
    out->push_back('\n');
}

void AppendKey(std::string *out, std::string *path, const RegistryKey &key, bool isRoot)
{
    if (!isRoot || !key.values.empty()) {
        *out += '[';
        *out += *path;
        *out += "]\n";
        for (const RegistryValue &value : key.values) {
            if (value.name.empty())
                AppendValue(out, value);
        }
        for (const RegistryValue &value : key.values) {
            if (!value.name.empty())
                AppendValue(out, value);
        }
        out->push_back('\n');
    }
    size_t pathLength = path->size();
    for (const auto &child : key.children) {
        path->push_back('\\');
        *path += child->name;
        AppendKey(out, path, *child, false);
        path->resize(pathLength);
    }
}

} // namespace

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

size_t ParseValueLines(TextCursor *cursor, bool underKey, RegistryKey *key)
{
    size_t bad = 0;
    const char *begin, *end;
    RegistryValue value;
    while (!StartsKeyLine(cursor) && NextLine(cursor, &begin, &end)) {
        begin = SkipBlanks(begin, end);
        if (begin == end || *begin == ';')
            continue;
        size_t line = cursor->lineNumber;
        bool remove = false;
        if (!ParseValueLine(cursor, begin, end, &value, &remove) || !underKey) {
            if (!bad)
                bad = line;
        } else if (key && remove) {
            RemoveValue(key, value.name);
        } else if (key) {
            SetValue(key, &value);
        }
    }
    return bad;
}

bool ParseSectionLine(const char *begin, const char *end, const char **path, size_t *length, bool *remove)
{
    begin = SkipBlanks(begin, end);
    while (end > begin && IsBlank(end[-1]))
        --end;
    if (end - begin < 2 || *begin != '[' || end[-1] != ']')
        return false;
    const char *p = begin + 1, *stop = end - 1;
    *remove = p < stop && *p == '-';
    if (*remove)
        ++p;
    /* The root is spelt as exported nearly always: that is checked first. */
    if ((size_t)(stop - p) < kRootLength
        || (memcmp(p, kRoot, kRootLength) != 0 && CompareKeyPaths(p, kRootLength, kRoot, kRootLength) != 0))
        return false;
    p += kRootLength;
    if (p < stop && *p != '\\')
        return false;
    if (p < stop)
        ++p;
    if (p < stop && stop[-1] == '\\')
        --stop;
    /* No empty name: no two backslashes together, none at either end. */
    if (p < stop && (*p == '\\' || stop[-1] == '\\'))
        return false;
    for (const char *q = p; (q = (const char *)memchr(q, '\\', (size_t)(stop - q))) != NULL; ++q) {
        if (q + 1 < stop && q[1] == '\\')
            return false;
    }
    *path = p;
    *length = (size_t)(stop - p);
    return true;
}

bool IsRegedit4Header(const char *begin, const char *end)
{
    while (end > begin && IsBlank(end[-1]))
        --end;
    return (size_t)(end - begin) == sizeof kHeader - 1 && strncmp(begin, kHeader, end - begin) == 0;
}

size_t ParseRegistryText(const char *text, size_t length, RegistryKey *root)
{
    TextCursor cursor = TextInMemory(text, length, 0);
    return ReadRegistryLines(&cursor, true, [root](const char *path, size_t pathLength, uint64_t, bool remove) {
        bool created = false;
        if (!remove)
            return CreateKeyPath(root, std::string(path, pathLength), &created);
        /* The values after a deleted key go nowhere. */
        RemoveKeyPath(root, std::string(path, pathLength));
        return (RegistryKey *)NULL;
    });
}

std::string WriteRegistryText(const RegistryKey &root)
{
    std::string out = kHeader;
    out += "\n\n";
    std::string path = kRoot;
    AppendKey(&out, &path, root, true);
    return out;
}
