/* Reading the registry editor's two file forms as one text, and writing an
 * edit back in the form of the file. */
#include "registry/file_encoding.h"

#include <stdint.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/base.h"

namespace {

const unsigned char kByteOrderMark[] = { 0xFF, 0xFE };

void AppendUnit(std::string *bytes, WORD unit)
{
    bytes->push_back((char)(unit & 0xFF));
    bytes->push_back((char)(unit >> 8));
}

} // namespace

void NarrowUnits(const unsigned char *wide, size_t units, char *narrow)
{
    for (size_t i = 0; i < units; ++i) {
        /* Runs of ASCII units many at a time: the text of a settings file
         * nearly always is, and a file of thousands of copies is megabytes. */
#if defined(__SSE2__)
        const __m128i nonAscii = _mm_set1_epi16((short)0xFF80);
        while (i + 16 <= units) {
            __m128i low = _mm_loadu_si128((const __m128i *)(wide + 2 * i));
            __m128i high = _mm_loadu_si128((const __m128i *)(wide + 2 * i + 16));
            __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storeu_si128((__m128i *)(narrow + i), _mm_packus_epi16(low, high));
            i += 16;
        }
#endif
        uint64_t four;
        while (i + 4 <= units) {
            memcpy(&four, wide + 2 * i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ULL)
                break;
            narrow[i] = (char)four;
            narrow[i + 1] = (char)(four >> 16);
            narrow[i + 2] = (char)(four >> 32);
            narrow[i + 3] = (char)(four >> 48);
            i += 4;
        }
        if (i >= units)
            break;
        HostAnsiFromCodePoint((WORD)(wide[2 * i] | wide[2 * i + 1] << 8), &narrow[i]);
    }
}

void DecodeRegistryFile(const std::string &bytes, DecodedRegistryFile *file)
{
    if (bytes.size() < 2 || memcmp(bytes.data(), kByteOrderMark, 2) != 0) {
        file->form = REGISTRY_FILE_ANSI;
        file->text = bytes;
        return;
    }
    file->form = REGISTRY_FILE_UTF16;
    const size_t units = (bytes.size() - 2) / 2;
    file->text.resize(units);
    NarrowUnits((const unsigned char *)bytes.data() + 2, units, &file->text[0]);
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
    std::string ansi(bytes.size() / 2, '\0');
    NarrowUnits((const unsigned char *)bytes.data(), ansi.size(), &ansi[0]);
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
