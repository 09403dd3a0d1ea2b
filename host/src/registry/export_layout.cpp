/* The registry editor's export layout: its header, key lines and value
 * lines, as `regedit /e` writes them. */
#include "registry/export_layout.h"

#include <stdio.h>

namespace {

/* The editor wraps hex lists to stay within 80 columns. */
const size_t kHexLineWidth = 77;

void AppendQuoted(std::string *out, const std::string &text, size_t length, bool escapeLineBreaks)
{
    out->push_back('"');
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (escapeLineBreaks && (c == '\n' || c == '\r')) {
            *out += c == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (c == '\\' || c == '"')
            out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

/* Whether the value is one text: a REG_SZ with one NUL, at its end. The
 * editor writes such a value quoted, in its REGEDIT4 form only when it
 * holds no line break, which could not stand between quotes there. */
bool IsOneText(const RegistryValue &value)
{
    return value.type == REG_SZ && !value.data.empty() && value.data.find('\0') == value.data.size() - 1;
}

bool IsQuotableText(const RegistryValue &value, bool escapeLineBreaks)
{
    return IsOneText(value) && (escapeLineBreaks || value.data.find_first_of("\r\n") == std::string::npos);
}

} // namespace

const char kExportHeader[] = "REGEDIT4";
const char kExportVersion5Header[] = "Windows Registry Editor Version 5.00";

void AppendKeyLine(std::string *out, const char *path, size_t length, const char *lineEnd)
{
    *out += "[HKEY_CURRENT_USER";
    if (length > 0) {
        out->push_back('\\');
        out->append(path, length);
    }
    out->push_back(']');
    *out += lineEnd;
}

void AppendValueLine(std::string *out, const RegistryValue &value, const char *lineEnd, bool escapeLineBreaks)
{
    size_t start = out->size();
    /* A name has no hex form: its line breaks are escaped in either form,
     * as the import reads them in both. */
    if (value.name.empty())
        out->push_back('@');
    else
        AppendQuoted(out, value.name, value.name.size(), true);
    out->push_back('=');
    char number[32];
    if (IsQuotableText(value, escapeLineBreaks)) {
        AppendQuoted(out, value.data, value.data.size() - 1, escapeLineBreaks);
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
                    *out += '\\';
                    *out += lineEnd;
                    *out += "  ";
                    start = out->size() - 2;
                }
            }
            snprintf(number, sizeof number, "%02x", (unsigned char)value.data[i]);
            *out += number;
        }
    }
    *out += lineEnd;
}
