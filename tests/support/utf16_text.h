// Text in the registry editor's later form, as the bytes of a file: the
// byte order mark FF FE, then each UTF-16 unit, little-endian.
#ifndef TOVRIK_TESTS_SUPPORT_UTF16_TEXT_H
#define TOVRIK_TESTS_SUPPORT_UTF16_TEXT_H

#include <string>

inline std::string Utf16File(const std::u16string &text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back((char)(unit & 0xFF));
        bytes.push_back((char)(unit >> 8));
    }
    return bytes;
}

#endif // TOVRIK_TESTS_SUPPORT_UTF16_TEXT_H
