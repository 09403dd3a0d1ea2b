/* The lstr* string calls over ANSI text, and the layer's bounded copy of
 * text into a caller's buffer. */
#include "base/base.h"

#include <string.h>

LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR src)
{
    if (!dest || !src)
        return NULL;
    return strcpy(dest, src);
}

LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR src)
{
    if (!dest || !src)
        return NULL;
    return strcat(dest, src);
}

int WINAPI lstrlenA(LPCSTR s)
{
    return s ? (int)strlen(s) : 0;
}

/* Upper case in code page 1252: ASCII letters, the Latin-1 letters
 * 0xE0-0xFE but the division sign, and the three from the 0x80 row. */
unsigned char HostUpperAnsi(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return (unsigned char)(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return (unsigned char)(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; /* s caron */
    case 0x9C: return 0x8C; /* oe */
    case 0x9E: return 0x8E; /* z caron */
    case 0xFF: return 0x9F; /* y diaeresis */
    }
    return c;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    for (;; ++a, ++b) {
        unsigned char ca = HostUpperAnsi((unsigned char)*a);
        unsigned char cb = HostUpperAnsi((unsigned char)*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

size_t HostCopyCut(const std::string &text, char *dest, size_t size)
{
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(dest, text.data(), length);
    dest[length] = '\0';
    return length;
}
