/* Reading the registry editor's two file forms as one text, and writing an
 * edit back in the form of the file. */
#include "registry/file_encoding.h"

#include <string.h>

#include "base/base.h"

namespace {

const unsigned char kByteOrderMark[] = { 0xFF, 0xFE };

bool IsHighSurrogate(WORD unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(WORD unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

WORD UnitAt(const std::string &bytes, size_t offset)
{
    return (WORD)((unsigned char)bytes[offset] | (unsigned char)bytes[offset + 1] << 8);
}

/* Line ends as the rules read them (text_window.h): LF, CR LF, or CR. */
size_t LineOf(const std::string &text, size_t at)
{
    size_t line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

void AppendUnit(std::string *bytes, WORD unit)
{
    bytes->push_back((char)(unit & 0xFF));
    bytes->push_back((char)(unit >> 8));
}

} // namespace

void DecodeRegistryFile(const std::string &bytes, DecodedRegistryFile *file)
{
    file->faultLine = 0;
    if (bytes.size() < 2 || memcmp(bytes.data(), kByteOrderMark, 2) != 0) {
        file->form = REGISTRY_FILE_ANSI;
        file->text = bytes;
        return;
    }
    file->form = REGISTRY_FILE_UTF16;
    const size_t units = (bytes.size() - 2) / 2;
    file->text.resize(units);
    size_t fault = std::string::npos;
    for (size_t i = 0; i < units; ++i) {
        WORD unit = UnitAt(bytes, 2 + 2 * i);
        if (unit < 0x80) {
            file->text[i] = (char)unit;
            continue;
        }
        bool paired = (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(UnitAt(bytes, 4 + 2 * i))) ||
                      (IsLowSurrogate(unit) && i > 0 && IsHighSurrogate(UnitAt(bytes, 2 * i)));
        if ((IsHighSurrogate(unit) || IsLowSurrogate(unit)) && !paired && fault == std::string::npos)
            fault = i;
        HostAnsiFromCodePoint(unit, &file->text[i]);
    }
    if (fault == std::string::npos && bytes.size() % 2 != 0)
        fault = units;
    if (fault != std::string::npos)
        file->faultLine = LineOf(file->text, fault);
}

std::string ApplyRegistryEdits(const std::string &bytes, RegistryFileForm form,
                               const std::vector<RegistryTextEdit> &edits)
{
    const size_t width = form == REGISTRY_FILE_UTF16 ? 2 : 1;
    const size_t start = form == REGISTRY_FILE_UTF16 ? 2 : 0;
    std::string out;
    out.reserve(bytes.size() + 256);
    size_t copied = 0;
    for (const RegistryTextEdit &edit : edits) {
        size_t from = start + edit.at * width;
        out.append(bytes, copied, from - copied);
        if (form == REGISTRY_FILE_UTF16)
            out += Utf16BytesFromAnsi(edit.text);
        else
            out += edit.text;
        copied = from + edit.length * width;
    }
    out.append(bytes, copied, std::string::npos);
    return out;
}

std::string AnsiFromUtf16Bytes(const std::string &bytes)
{
    std::string ansi;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char c;
        HostAnsiFromCodePoint(UnitAt(bytes, i), &c);
        ansi.push_back(c);
    }
    return ansi;
}

std::string Utf16BytesFromAnsi(const std::string &ansi)
{
    std::string bytes;
    bytes.reserve(ansi.size() * 2);
    for (unsigned char c : ansi)
        AppendUnit(&bytes, HostCodePointFromAnsi(c));
    return bytes;
}
