// The registry editor's text as the platform's editor imports it, in both
// of its forms (REGEDIT4, 8-bit, and "Windows Registry Editor Version 5.00",
// UTF-16 LE with its byte order mark), one row per text: what
// RegQueryValueA reads afterwards. Under Wine the text goes through
// `regedit /S`; on the host it is the registry file, which the layer reads
// as the editor would import it. The rows were first seen under Wine 8's
// editor. Where the editor gives up on the rest of a file (an escaped NUL, a
// deletion of an unknown root, a NUL byte), the layer reads on: the one
// deliberate difference.
#include <string>
#include <vector>

#include "conformance/fixture.h"
#include "support/registry_values.h"
#include "support/utf16_text.h"

namespace {


const char kMissing[] = "<missing>";

struct Read {
    const char *subKey;
    const char *text; // kMissing: no such key
    // The platform's editor's answer where it stops and the layer reads on
    // (kReadsOnWhereTheEditorStops); NULL when they agree.
    const char *platformText = nullptr;
};

// The platform's editor gives up on the rest of the file at some lines; the
// layer reads such a line as one it cannot read, and goes on. The 64-bit
// editor stops at an escaped \0 in quoted data and at open quoted data that
// ends in a backslash, where the 32-bit one drops only that line, as the
// layer does; both stop at a deletion of a whole or unknown root; after a
// NUL byte both drop the rest of the 4 KiB they read, the layer the rest of
// that line.
const Difference kReadsOnWhereTheEditorStops = {
    "a line at which the registry editor stops importing the file",
    "the layer reads on past it, and says on standard error where an import into the editor stops",
};

struct Case {
    const char *what;
    std::string body; // after the header line and one blank line
    std::vector<Read> reads;
};

// A whole file, header and line ends included, as the bytes on disk.
struct WholeFile {
    const char *what;
    std::string bytes;
    std::vector<Read> reads;
};

enum Format { kRegedit4, kVersion5 };

// Code page 1252 text as UTF-16: the same characters in the other form.
std::u16string FromCodePage1252(const std::string &text)
{
    static const char16_t k80[32] = { 0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021,
                                      0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d, 0x17d, 0x8f,
                                      0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                      0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178 };
    std::u16string wide;
    for (unsigned char c : text)
        wide += c >= 0x80 && c < 0xa0 ? k80[c - 0x80] : (char16_t)c;
    return wide;
}

class RegistryEditor : public ConformanceTest {
protected:
    void Import(const std::string &what, const std::string &bytes, const std::vector<Read> &reads)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(ImportRegistryText(bytes));
        for (const Read &read : reads)
            EXPECT_EQ(read.platformText
                          ? Expect<std::string>(read.text, read.platformText, &kReadsOnWhereTheEditorStops)
                          : std::string(read.text),
                      StoredText(read.subKey))
                << read.subKey;
    }

    void Check(const Case &c, Format format, const std::string &lineEnd)
    {
        std::string text = format == kRegedit4 ? "REGEDIT4" : "Windows Registry Editor Version 5.00";
        text += lineEnd + lineEnd;
        for (char ch : c.body)
            text += ch == '\n' ? lineEnd : std::string(1, ch);
        Import(std::string(c.what) + (format == kRegedit4 ? ", REGEDIT4" : ", version 5")
                   + (lineEnd == "\n" ? "" : ", CRLF"),
               format == kRegedit4 ? text : Utf16File(FromCodePage1252(text)), c.reads);
    }

    // Rows in one form, with either line end.
    template <size_t N> void CheckIn(Format format, const Case (&cases)[N])
    {
        for (const Case &c : cases) {
            Check(c, format, "\n");
            Check(c, format, "\r\n");
        }
    }

    // Rows that read the same in both forms.
    template <size_t N> void CheckAll(const Case (&cases)[N])
    {
        CheckIn(kRegedit4, cases);
        CheckIn(kVersion5, cases);
    }

    template <size_t N> void CheckFiles(const WholeFile (&files)[N])
    {
        for (const WholeFile &f : files)
            Import(f.what, f.bytes, f.reads);
    }
};

const char kKey[] = "[HKEY_CURRENT_USER\\F]\r\n@=\"v\"\r\n";

// Only the first line decides whether anything is imported.
TEST_F(RegistryEditor, TakesTheFileOnlyAfterAHeaderLine)
{
    const std::string v5 = "Windows Registry Editor Version 5.00";
    const WholeFile files[] = {
        { "REGEDIT4", "REGEDIT4\r\n\r\n" + std::string(kKey), { { "F", "v" } } },
        { "version 5 in UTF-16", Utf16File(FromCodePage1252(v5 + "\r\n\r\n" + kKey)), { { "F", "v" } } },
        { "version 5 header in 8-bit text", v5 + "\r\n\r\n" + kKey, { { "F", "v" } } },
        { "REGEDIT4 header in UTF-16", Utf16File(FromCodePage1252("REGEDIT4\r\n\r\n" + std::string(kKey))), { { "F", "v" } } },
        { "blanks before the header", " \tREGEDIT4\r\n" + std::string(kKey), { { "F", "v" } } },
        { "no blank line after the header", "REGEDIT4\r\n" + std::string(kKey), { { "F", "v" } } },
        { "a blank after the header", "REGEDIT4 \r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "lower case", "regedit4\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "text after REGEDIT4", "REGEDIT4 ;x\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "version 5 lower case", "windows registry editor version 5.00\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "another version", "REGEDIT5\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "a blank line first", "\r\nREGEDIT4\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "a comment first", "; c\r\nREGEDIT4\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "no header", std::string(kKey), { { "F", kMissing } } },
        { "UTF-8 byte order mark", "\xef\xbb\xbfREGEDIT4\r\n\r\n" + std::string(kKey), { { "F", kMissing } } },
        { "UTF-16 without its byte order mark",
          Utf16File(FromCodePage1252("REGEDIT4\r\n\r\n" + std::string(kKey))).substr(2), { { "F", kMissing } } },
    };
    CheckFiles(files);
}

// CR LF, LF and CR alone each end a line; the last line needs none; a
// trailing odd byte of UTF-16 text is not read.
TEST_F(RegistryEditor, SplitsLinesAtEachLineEnd)
{
    const WholeFile files[] = {
        { "CR alone", "REGEDIT4\r\r[HKEY_CURRENT_USER\\L1]\r@=\"a\"\r[HKEY_CURRENT_USER\\L2]\r@=\"b\"\r",
          { { "L1", "a" }, { "L2", "b" } } },
        { "LF CR is two line ends", "REGEDIT4\n\r[HKEY_CURRENT_USER\\L1]\n\r@=\"a\"\n\r", { { "L1", "a" } } },
        { "a CR inside quotes ends the line", "REGEDIT4\n\n[HKEY_CURRENT_USER\\L1]\n@=\"a\rb\"\n", { { "L1", "" } } },
        { "no line end at the end", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\L1]\r\n@=\"last\"", { { "L1", "last" } } },
        { "a key line last", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\L1]", { { "L1", "" } } },
        { "UTF-16 with an odd byte at the end",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\L1]\r\n@=\"a\"\r\n") + "A",
          { { "L1", "a" } } },
        { "UTF-16 with a lone surrogate in a comment",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\L1]\r\n;" + std::u16string(1, 0xd800) +
                    u"\r\n@=\"a\"\r\n;" + std::u16string(1, 0xdc00) + u"\r\n[HKEY_CURRENT_USER\\L2]\r\n@=\"b\"\r\n") + "A",
          { { "L1", "a" }, { "L2", "b" } } },
    };
    CheckFiles(files);
}

TEST_F(RegistryEditor, SkipsBlankAndCommentLines)
{
    const Case cases[] = {
        { "; and # lines, indented or not",
          "; [HKEY_CURRENT_USER\\C0]\n[HKEY_CURRENT_USER\\C1]\n  ; @=\"no\"\n# @=\"no\"\n\t# x\n\n \t\n@=\"yes\"\n",
          { { "C0", kMissing }, { "C1", "yes" } } },
        { "; after a value", "[HKEY_CURRENT_USER\\C2]\n@=\"v\" ; note\n[HKEY_CURRENT_USER\\C3]\n@=dword:1;note\n",
          { { "C2", "v" } } },
        { "# after a value drops it", "[HKEY_CURRENT_USER\\C4]\n@=\"v\" # note\n", { { "C4", "" } } },
        { "; inside quotes is text", "[HKEY_CURRENT_USER\\C5]\n@=\"a;b#c\"\n", { { "C5", "a;b#c" } } },
        { "text after ] is ignored", "[HKEY_CURRENT_USER\\C6] ; note\n@=\"v\"\n", { { "C6", "v" } } },
        { "the key name runs to the last ]", "[HKEY_CURRENT_USER\\C7] ; see [x]\n@=\"v\"\n",
          { { "C7", kMissing }, { "C7] ; see [x", "v" } } },
    };
    CheckAll(cases);
}

TEST_F(RegistryEditor, ReadsEscapesInQuotedText)
{
    const Case cases[] = {
        { "\\n and \\r", "[HKEY_CURRENT_USER\\Q1]\n@=\"a\\nb\\rc\"\n", { { "Q1", "a\nb\rc" } } },
        { "\\\\ \\\" and an unknown escape", "[HKEY_CURRENT_USER\\Q2]\n@=\"\\\\ \\\" \\t \\x41\"\n",
          { { "Q2", "\\ \" t x41" } } },
        { "a lone backslash before the last quote escapes it", "[HKEY_CURRENT_USER\\Q3]\n@=\"abc\\\"\n"
          "[HKEY_CURRENT_USER\\Q4]\n@=\"next\"\n", { { "Q3", "" }, { "Q4", "next" } } },
        { "an escaped backslash before the last quote", "[HKEY_CURRENT_USER\\Q5]\n@=\"abc\\\\\"\n",
          { { "Q5", "abc\\" } } },
        { "a bare quote inside", "[HKEY_CURRENT_USER\\Q6]\n@=\"a\"b\"\n", { { "Q6", "" } } },
        { "blanks around = and after the text", "[HKEY_CURRENT_USER\\Q7]\n @ \t= \t\"v\" \t\n", { { "Q7", "v" } } },
        { "an empty name is the default value", "[HKEY_CURRENT_USER\\Q8]\n\"\"=\"v\"\n", { { "Q8", "v" } } },
        { "code page 1252 letters", "[HKEY_CURRENT_USER\\Q9]\n@=\"caf\xe9 \x80\"\n", { { "Q9", "caf\xe9 \x80" } } },
    };
    CheckAll(cases);
}

// Where the editor stops, the line is dropped and the key stays as it was;
// the layer reads on, and so does the 32-bit editor at the first two.
TEST_F(RegistryEditor, ReadsOnWhereTheEditorStops)
{
    const Case cases[] = {
        { "\\0 followed by a key", "[HKEY_CURRENT_USER\\Z1]\n@=\"v\"\n@=\"a\\0b\"\n[HKEY_CURRENT_USER\\Z2]\n@=\"after\"\n",
          { { "Z1", "v" }, { "Z2", "after", kMissing } } },
        { "\\0 followed by a value of its key", "[HKEY_CURRENT_USER\\Z3]\n@=\"a\\0b\"\n\"n\"=\"x\"\n@=\"later\"\n",
          { { "Z3", "later", "" } } },
        { "open text ending in a backslash followed by a key",
          "[HKEY_CURRENT_USER\\Z4]\n@=\"v\"\n@=\"a\\\n[HKEY_CURRENT_USER\\Z5]\n@=\"after\"\n",
          { { "Z4", "v" }, { "Z5", "after", kMissing } } },
        { "a deletion of an unknown root followed by a key",
          "[HKEY_CURRENT_USER\\Z6]\n@=\"v\"\n[-HKCU\\Z6]\n@=\"lost\"\n[HKEY_CURRENT_USER\\Z7]\n@=\"after\"\n",
          { { "Z6", "v" }, { "Z7", "after", kMissing } } },
        { "a deletion of a whole root followed by a key",
          "[HKEY_CURRENT_USER\\Z8]\n@=\"v\"\n[-HKEY_LOCAL_MACHINE]\n@=\"lost\"\n[HKEY_CURRENT_USER\\Z9]\n@=\"after\"\n",
          { { "Z8", "v" }, { "Z9", "after", kMissing } } },
        { "\\0 in a value name is only that line", "[HKEY_CURRENT_USER\\Z10]\n\"a\\0\"=\"x\"\n@=\"after\"\n",
          { { "Z10", "after" } } },
    };
    CheckAll(cases);
}

// A NUL byte ends its line's text; the editor drops the rest of the 4 KiB it
// read with it, which a long enough line or run of lines holds.
TEST_F(RegistryEditor, ReadsALineUpToItsNulByte)
{
    const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\N1]\r\n@=\"v\"\r\n";
    const WholeFile files[] = {
        { "a NUL inside a 5,000-byte comment",
          head + ";" + std::string(2000, 'c') + '\0' + std::string(3000, 'c') + "\r\n[HKEY_CURRENT_USER\\N2]\r\n@=\"after\"\r\n",
          { { "N1", "v" }, { "N2", "after" } } },
        { "a NUL after a value", head + "[HKEY_CURRENT_USER\\N3]\r\n@=\"w\"" + '\0' + "x\"\r\n[HKEY_CURRENT_USER\\N4]\r\n@=\"near\"\r\n",
          { { "N3", "w" }, { "N4", "near", kMissing } } },
        { "a key 5,000 bytes after a NUL", head + '\0' + std::string(5000, '\n') + "[HKEY_CURRENT_USER\\N5]\r\n@=\"far\"\r\n",
          { { "N1", "v" }, { "N5", "far" } } },
    };
    CheckFiles(files);
}

// Bytes and types of hex lists are read as the editor's C library reads a
// number in base 16: blanks, a sign, 0x, digits; a byte past 0xff drops the
// value. A type takes 0x only after a sign.
TEST_F(RegistryEditor, ReadsHexNumbersAsTheEditorDoes)
{
    const Case cases[] = {
        { "0x before bytes", "[HKEY_CURRENT_USER\\G1]\n@=hex(1):0x6b,0X77,00\n", { { "G1", "kw" } } },
        { "signs before bytes", "[HKEY_CURRENT_USER\\G2]\n@=hex(1):+6b,+0x77,-0\n", { { "G2", "kw" } } },
        { "blanks after a comma", "[HKEY_CURRENT_USER\\G3]\n@=hex(1): 6b, 77,\t00\n", { { "G3", "kw" } } },
        { "leading zeros", "[HKEY_CURRENT_USER\\G4]\n@=hex(1):000000000006b,77\n", { { "G4", "kw" } } },
        { "a negative byte drops the value", "[HKEY_CURRENT_USER\\G5]\n@=\"kept\"\n@=hex(1):6b,-1,00\n",
          { { "G5", "kept" } } },
        { "0x without a digit, a blank after a sign or in 0x", "[HKEY_CURRENT_USER\\G6]\n@=\"kept\"\n@=hex(1):0x,00\n"
          "@=hex(1):+ 6b\n@=hex(1):0x 6b\n@=hex(1):+-6b\n@=hex(1):100\n", { { "G6", "kept" } } },
        { "a type with a sign, blanks or 0x after a sign", "[HKEY_CURRENT_USER\\G7]\n@=hex(+0x1):6b,00\n"
          "[HKEY_CURRENT_USER\\G8]\n@=hex( +1):6b,00\n[HKEY_CURRENT_USER\\G9]\n@=hex(00000001):6b,00\n",
          { { "G7", "k" }, { "G8", "k" }, { "G9", "k" } } },
        { "a type with 0x and no sign, or past 32 bits", "[HKEY_CURRENT_USER\\G10]\n@=\"kept\"\n@=hex(0x1):6b,00\n"
          "@=hex(100000001):6b,00\n@=hex(+):6b,00\n", { { "G10", "kept" } } },
    };
    CheckIn(kRegedit4, cases);
}

// A file cut off where a line is still open reads up to its end.
TEST_F(RegistryEditor, ReadsAFileCutOffInsideALine)
{
    const WholeFile files[] = {
        { "hex( at the end", "REGEDIT4\n\n[HKEY_CURRENT_USER\\C1]\n@=\"v\"\n\"\x01\"=hex(", { { "C1", "v" } } },
        { "@=hex( at the end", "REGEDIT4\n\n[HKEY_CURRENT_USER\\C2]\n@=\"v\"\n@=hex(", { { "C2", "v" } } },
        { "a continuation open at the end, then blank and ; lines",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\C3]\n@=hex(1):61,62,\\\n\n; c\n  ", { { "C3", "ab" } } },
        { "a continuation open at the end of a UTF-16 file",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\C4]\r\n@=hex(1):61,00,62,00,\\"),
          { { "C4", "ab" } } },
    };
    CheckFiles(files);
}

// A trailing backslash after a comma carries the hex list on. Blank lines and
// ; lines are passed over; the next other line must start with a hex digit,
// or the value is dropped and that line with it.
TEST_F(RegistryEditor, ContinuesHexListsOverLines)
{
    const Case cases[] = {
        { "a key line is taken and lost", "[HKEY_CURRENT_USER\\K1]\n\"h\"=hex:01,\\\n[HKEY_CURRENT_USER\\K2]\n@=\"n\"\n",
          { { "K1", "n" }, { "K2", kMissing } } },
        { "past blank and ; lines, a value line is lost",
          "[HKEY_CURRENT_USER\\K3]\n\"h\"=hex:01,\\\n\n  ; c\n@=\"lost\"\n", { { "K3", "" } } },
        { "a # line ends it", "[HKEY_CURRENT_USER\\K4]\n\"h\"=hex:01,\\\n# c\n@=\"kept\"\n", { { "K4", "kept" } } },
        { "no comma before the backslash: not carried on", "[HKEY_CURRENT_USER\\K5]\n\"h\"=hex:01\\\n@=\"kept\"\n",
          { { "K5", "kept" } } },
        { "junk after the backslash drops the value", "[HKEY_CURRENT_USER\\K6]\n\"h\"=hex:01,\\ x\n@=\"kept\"\n",
          { { "K6", "kept" } } },
    };
    CheckAll(cases);
}

// hex(1) bytes are code page 1252 text in the 8-bit form and UTF-16 LE in
// version 5; a missing NUL is added.
TEST_F(RegistryEditor, ReadsHexTextInEachFormsEncoding)
{
    const Case regedit4[] = {
        { "over lines, past blank and ; lines", "[HKEY_CURRENT_USER\\X1]\n@=hex(1):61,\\\n\n; c\n \t62,00\n",
          { { "X1", "ab" } } },
        { "no NUL", "[HKEY_CURRENT_USER\\X2]\n@=hex(1):63,61,66,e9\n", { { "X2", "caf\xe9" } } },
        { "continued at the end of the file", "[HKEY_CURRENT_USER\\X3]\n@=hex(1):61,62,\\\n", { { "X3", "ab" } } },
        { "a blank before a comma drops it", "[HKEY_CURRENT_USER\\X4]\n@=hex(1):61 ,62\n", { { "X4", "" } } },
    };
    CheckIn(kRegedit4, regedit4);
    const Case version5[] = {
        { "over lines, past blank and ; lines", "[HKEY_CURRENT_USER\\X1]\n@=hex(1):61,00,\\\n\n; c\n \t62,00,00,00\n",
          { { "X1", "ab" } } },
        { "no NUL", "[HKEY_CURRENT_USER\\X2]\n@=hex(1):63,00,61,00,66,00,e9,00\n", { { "X2", "caf\xe9" } } },
        { "continued at the end of the file", "[HKEY_CURRENT_USER\\X3]\n@=hex(1):61,00,62,00,\\\n", { { "X3", "ab" } } },
    };
    CheckIn(kVersion5, version5);
}

// A letter that code page 1252 lacks reads back as its best fit, or as '?'
// where it has none.
TEST_F(RegistryEditor, ReadsVersion5TextBeyondCodePage1252)
{
    const std::string bytes =
        Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\W1]\r\n@=\"caf\u00e9 \u20ac \u0141\u00f3d\u017a\"\r\n"
              u"[HKEY_CURRENT_USER\\W2\\\u0141\u00f3d\u017a]\r\n@=\"k\"\r\n"
              u"[HKEY_CURRENT_USER\\W3]\r\n@=\"\u0100\u65e5\"\r\n");
    ASSERT_TRUE(ImportRegistryText(bytes));
    EXPECT_EQ("caf\xe9 \x80 L\xf3" "dz", StoredText("W1"));
    EXPECT_EQ("", StoredText("W2"));
    EXPECT_EQ("A?", StoredText("W3"));
}

TEST_F(RegistryEditor, DeletesOnlyWithTheExactForm)
{
    const Case cases[] = {
        { "values after [-key] go nowhere",
          "[HKEY_CURRENT_USER\\D1]\n@=\"a\"\n[-HKEY_CURRENT_USER\\D2]\n@=\"b\"\n", { { "D1", "a" }, { "D2", kMissing } } },
        { "=- with blanks and a ; comment",
          "[HKEY_CURRENT_USER\\D3]\n@=\"v\"\n @ = - ;c\n[HKEY_CURRENT_USER\\D4]\n@=\"v\"\n@=-x\n[HKEY_CURRENT_USER\\D5]\n@=\"-\"\n",
          { { "D3", "" }, { "D4", "v" }, { "D5", "-" } } },
        { "[-key] with a trailing backslash and text after ]",
          "[HKEY_CURRENT_USER\\D6\\S]\n[HKEY_CURRENT_USER\\D7]\n[-HKEY_CURRENT_USER\\D6\\] x\n[-hkey_current_user\\d7]\n",
          { { "D6", kMissing }, { "D7", kMissing } } },
        { "a blank after [ or - is not a deletion",
          "[HKEY_CURRENT_USER\\D8]\n@=\"v\"\n[ -HKEY_CURRENT_USER\\D8]\n[- HKEY_CURRENT_USER\\D8]\n", { { "D8", "v" } } },
    };
    CheckAll(cases);
}

// A line that cannot be read costs that line (or that value) only; which key
// the next values go to depends on what kind of line it was.
TEST_F(RegistryEditor, GoesOnAfterALineItCannotRead)
{
    const Case cases[] = {
        { "a garbage line keeps the key", "[HKEY_CURRENT_USER\\R1]\ngarbage\n@=\"after\"\n", { { "R1", "after" } } },
        { "a key line without ] keeps the key before it",
          "[HKEY_CURRENT_USER\\R2]\n[HKEY_CURRENT_USER\\R3\n@=\"v\"\n", { { "R2", "v" }, { "R3", kMissing } } },
        { "a blank after [ keeps the key before it",
          "[HKEY_CURRENT_USER\\R4]\n[ HKEY_CURRENT_USER\\R5]\n@=\"v\"\n", { { "R4", "v" }, { "R5", kMissing } } },
        { "a key of an unknown root drops the values after it",
          "[HKEY_CURRENT_USER\\R6]\n[HKCU\\R7]\n@=\"v\"\n[HKEY_CURRENT_USER\\R8]\n@=\"w\"\n",
          { { "R6", "" }, { "R7", kMissing }, { "R8", "w" } } },
        { "a value before any key line", "@=\"v\"\n[HKEY_CURRENT_USER\\R9]\n", { { "R9", "" } } },
        { "bad data drops only its value",
          "[HKEY_CURRENT_USER\\R10]\n@=dword:123456789\n@=hex:0g\n@=HEX:01\n@=hex(0x1):61,00\n@=v\n@=\"ok\"\n",
          { { "R10", "ok" } } },
    };
    CheckAll(cases);
}

TEST_F(RegistryEditor, ReadsKeyLinesAsTheRegistryCallsDo)
{
    const Case cases[] = {
        { "a blank before ] is part of the name", "[HKEY_CURRENT_USER\\P1 ]\n@=\"v\"\n",
          { { "P1 ", "v" }, { "P1", kMissing } } },
        { "doubled and trailing backslashes", "[HKEY_CURRENT_USER\\P2\\\\P3\\\\]\n@=\"v\"\n", { { "P2\\P3", "v" } } },
        { "a backslash right after the root", "[HKEY_CURRENT_USER\\\\P4]\n@=\"v\"\n", { { "P4", kMissing } } },
        { "the root in any case, indented", " \t[hkey_current_user\\P5]\n@=\"v\"\n", { { "P5", "v" } } },
    };
    CheckAll(cases);
}

TEST_F(RegistryEditor, ImportsQuotedTextWithItsEscapes)
{
    const Case cases[] = {
        { "plain", "[HKEY_CURRENT_USER\\E1]\n@=\"text\"\n", { { "E1", "text" } } },
        { "empty", "[HKEY_CURRENT_USER\\E2]\n@=\"\"\n", { { "E2", "" } } },
        { "backslash and quote", "[HKEY_CURRENT_USER\\E3]\n@=\"C:\\\\A \\\"B\\\"\"\n", { { "E3", "C:\\A \"B\"" } } },
        { "unknown escape drops its backslash", "[HKEY_CURRENT_USER\\E4]\n@=\"C:\\Program\\q\"\n",
          { { "E4", "C:Programq" } } },
        { "code page byte", "[HKEY_CURRENT_USER\\E5]\n@=\"caf\xe9\"\n", { { "E5", "caf\xe9" } } },
        { "junk after the closing quote drops the value", "[HKEY_CURRENT_USER\\E6]\n@=\"v\" junk\n",
          { { "E6", "" } } },
        { "no closing quote drops the value", "[HKEY_CURRENT_USER\\E7]\n@=\"v\n", { { "E7", "" } } },
        { "a key alone", "[HKEY_CURRENT_USER\\E8\\Deeper]\n", { { "E8", "" }, { "E8\\Deeper", "" } } },
        { "later value wins", "[HKEY_CURRENT_USER\\E9]\n@=\"one\"\n@=\"two\"\n", { { "E9", "two" } } },
        { "spaces around", "  [HKEY_CURRENT_USER\\E10]  \n  @ = \"v\"\n", { { "E10", "v" } } },
        { "key paths ignore case", "[HKEY_CURRENT_USER\\E11\\Sub]\n[hkey_current_user\\e11\\SUB]\n@=\"v\"\n",
          { { "E11\\Sub", "v" } } },
        { "a comment", "; [HKEY_CURRENT_USER\\E12]\n[HKEY_CURRENT_USER\\E13]\n; @=\"no\"\n@=\"yes\"\n",
          { { "E12", kMissing }, { "E13", "yes" } } },
        { "trailing backslash on a key", "[HKEY_CURRENT_USER\\E14\\]\n@=\"v\"\n", { { "E14", "v" } } },
    };
    CheckAll(cases);
}

TEST_F(RegistryEditor, ImportsHexValueTypes)
{
    const Case cases[] = {
        { "hex(1) text with its NUL", "[HKEY_CURRENT_USER\\H1]\n@=hex(1):63,61,66,e9,00\n", { { "H1", "caf\xe9" } } },
        { "hex(1) over two lines", "[HKEY_CURRENT_USER\\H2]\n@=hex(1):61,0d,0a,\\\n  62,00\n",
          { { "H2", "a\r\nb" } } },
        { "upper-case hex digits", "[HKEY_CURRENT_USER\\H3]\n@=hex(1):4A,4B,00\n", { { "H3", "JK" } } },
    };
    // Their bytes are code page 1252 text: the 8-bit form's.
    CheckIn(kRegedit4, cases);
}

TEST_F(RegistryEditor, DeletesKeysAndValues)
{
    const Case cases[] = {
        { "a key and what is below it",
          "[HKEY_CURRENT_USER\\D1\\Gone\\Below]\n@=\"b\"\n[HKEY_CURRENT_USER\\D1\\Kept]\n@=\"k\"\n"
          "[-HKEY_CURRENT_USER\\D1\\Gone]\n",
          { { "D1\\Gone", kMissing }, { "D1\\Gone\\Below", kMissing }, { "D1\\Kept", "k" } } },
        { "a key that is not there", "[-HKEY_CURRENT_USER\\D2\\Never]\n[HKEY_CURRENT_USER\\D2]\n@=\"d\"\n",
          { { "D2", "d" }, { "D2\\Never", kMissing } } },
        { "the default value", "[HKEY_CURRENT_USER\\D3]\n@=\"v\"\n@=-\n", { { "D3", "" } } },
        { "a key made again after its deletion",
          "[HKEY_CURRENT_USER\\D4\\Sub]\n@=\"old\"\n[-HKEY_CURRENT_USER\\D4]\n[HKEY_CURRENT_USER\\D4\\Sub]\n",
          { { "D4\\Sub", "" } } },
    };
    CheckAll(cases);
}

} // namespace
