/* The two forms of the registry editor's files: REGEDIT4, whose text is the
 * code page's bytes, and the later "Windows Registry Editor Version 5.00",
 * UTF-16 little-endian after a byte order mark. Both are read as one text
 * in code page 1252, a character for each byte or UTF-16 unit, so that the
 * same rules read both; a save edits the file's own bytes, so that what it
 * does not change stays as it was, letters outside the code page included. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_FILE_ENCODING_H
#define TOVRIK_HOST_SRC_REGISTRY_FILE_ENCODING_H

#include <stddef.h>

#include <string>
#include <vector>

enum RegistryFileForm {
    REGISTRY_FILE_ANSI,  /* REGEDIT4, or no header at all: bytes as they are */
    REGISTRY_FILE_UTF16, /* a byte order mark FF FE, then UTF-16 LE units */
};

struct DecodedRegistryFile {
    RegistryFileForm form = REGISTRY_FILE_ANSI;
    /* The text in code page 1252, character i standing for byte i of an
     * ANSI file or unit i after the mark of a UTF-16 one; a unit the code
     * page lacks is its best-fit letter or '?', as the platform's
     * conversion gives it; a surrogate without its other half is '?', and
     * the editor reads on past it, as it does past an odd last byte, which
     * is not read. */
    std::string text;
};

/* Reads `bytes` into `file`: the text of an ANSI file is the bytes. */
void DecodeRegistryFile(const std::string &bytes, DecodedRegistryFile *file);

/* `units` UTF-16 LE units at `wide` as as many characters of code page 1252
 * at `narrow`, a best fit or '?' for one the code page lacks. */
void NarrowUnits(const unsigned char *wide, size_t units, char *narrow);

/* One change to the text: the characters [at, at + length) replaced. */
struct RegistryTextEdit {
    size_t at = 0;
    size_t length = 0;
    std::string text; /* code page 1252 */
};

/* The file's bytes with the edits (in the order of the text, not
 * overlapping) made; the new text is written in the file's own form. */
std::string ApplyRegistryEdits(const std::string &bytes, RegistryFileForm form,
                               const std::vector<RegistryTextEdit> &edits);

/* The REG_SZ data of a UTF-16 file's hex(1) value (UTF-16 LE units, a NUL
 * unit at the end) as the program's text, a best fit or '?' for what the
 * code page lacks; an odd last byte is dropped. */
std::string AnsiFromUtf16Bytes(const std::string &bytes);
/* The program's text as the UTF-16 LE bytes of a UTF-16 file. */
std::string Utf16BytesFromAnsi(const std::string &ansi);

#endif /* TOVRIK_HOST_SRC_REGISTRY_FILE_ENCODING_H */
