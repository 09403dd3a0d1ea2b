// The converter between code page 1252 and the host's text, both ways: each
// of the code page's 256 bytes against the platform's table, and a letter it
// lacks becomes what the platform's A calls give (its best fit, else '?').
// The layer offers no MultiByteToWideChar to hold against the platform
// itself: the table was recorded from it under Wine.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "layer_control.h"

namespace {

// The code point of every byte, as the platform's MultiByteToWideChar(1252)
// gives it under Wine: the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the code point of the same number.
const WORD kCodePoints[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// UTF-8 of one code point, by the system's own converter.
std::string Utf8Of(DWORD codePoint)
{
    iconv_t convert = iconv_open("UTF-8", "UTF-32LE");
    if (convert == (iconv_t)-1)
        return "";
    unsigned char in[4] = { (unsigned char)codePoint, (unsigned char)(codePoint >> 8),
                            (unsigned char)(codePoint >> 16), 0 };
    char out[8];
    char *inPointer = (char *)in, *outPointer = out;
    size_t inLeft = sizeof in, outLeft = sizeof out;
    size_t done = iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(convert);
    return done == (size_t)-1 ? "" : std::string(out, sizeof out - outLeft);
}

TEST(CodePage1252, EveryByteBothWaysAsThePlatform)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        const char ansi = (char)byte;
        const WORD unit = kCodePoints[byte];
        EXPECT_EQ(unit, HostCodePointFromAnsi((unsigned char)byte));
        char back = 0;
        EXPECT_TRUE(HostAnsiFromCodePoint(unit, &back));
        EXPECT_EQ(ansi, back);
        EXPECT_EQ(std::string(1, ansi), HostAnsiFromUtf16(&unit, 1));

        const std::string utf8 = Utf8Of(unit);
        ASSERT_FALSE(utf8.empty());
        EXPECT_EQ(utf8, HostUtf8FromAnsi(&ansi, 1));
        std::string fromUtf8;
        EXPECT_TRUE(HostAnsiFromUtf8(utf8.data(), utf8.size(), &fromUtf8));
        EXPECT_EQ(std::string(1, ansi), fromUtf8);
        all.push_back(ansi);
    }
    // All at once, NULs and all.
    std::string ansi;
    const std::string utf8 = HostUtf8FromAnsi(all.data(), all.size());
    EXPECT_TRUE(HostAnsiFromUtf8(utf8.data(), utf8.size(), &ansi));
    EXPECT_EQ(all, ansi);
}

TEST(CodePage1252, TheControlCodesItReplacesAreNotInIt)
{
    // U+0080-U+009F: the platform keeps only the five undefined bytes' own;
    // the rest, whose bytes stand for other letters, are its '?'.
    for (WORD unit = 0x80; unit < 0xA0; ++unit) {
        const bool kept = kCodePoints[unit] == unit;
        char ansi = 0;
        EXPECT_EQ(kept, HostAnsiFromCodePoint(unit, &ansi)) << std::hex << unit;
        EXPECT_EQ(kept ? (char)unit : '?', ansi) << std::hex << unit;
    }
}

TEST(CodePage1252, GivesTheBestFitOfALetterItLacks)
{
    const struct {
        DWORD codePoint;
        char ansi;
    } cases[] = {
        { 0x0100, 'A' },        // A macron
        { 0x0141, 'L' },        // L stroke
        { 0x017A, 'z' },        // z acute
        { 0xFF21, 'A' },        // fullwidth A
        { 0x65E5, '?' },        // a letter with no best fit
        { 0xD800, '?' },        // a surrogate on its own
        { 0x1F600, '?' },       // beyond the 16 bits of a unit
    };
    for (const auto &c : cases) {
        char ansi = 0;
        EXPECT_FALSE(HostAnsiFromCodePoint(c.codePoint, &ansi)) << std::hex << c.codePoint;
        EXPECT_EQ(c.ansi, ansi) << std::hex << c.codePoint;
    }
    const WORD units[] = { 0x0141, 0x00F3, 'd', 0x017A, 0xD83D, 0xDE00 };
    EXPECT_EQ("L\xf3" "dz??", HostAnsiFromUtf16(units, sizeof units / sizeof units[0]));
}

TEST(CodePage1252, ConvertsUtf8AndTellsWhatItCouldNotHold)
{
    const struct {
        const char *what;
        std::string utf8;
        std::string ansi;
        bool exact;
    } cases[] = {
        { "empty", "", "", true },
        { "Latin-1 and the euro", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xe9 \x80", true },
        { "best-fit letters", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xf3" "dz", false },
        { "no best fit", "\xE6\x97\xA5", "?", false },
        { "beyond 16 bits: one '?' per unit of the pair", "a\xF0\x9F\x98\x80" "b", "a??b", false },
        { "a lone continuation byte", "a\x80" "b", "a?b", false },
        { "an overlong form", "\xC0\xAF", "??", false },
        { "cut short at the end", "a\xE2\x82", "a??", false },
        { "an encoded surrogate", "\xED\xA0\x80", "???", false },
        { "past U+10FFFF", "\xF4\x90\x80\x80", "????", false },
        { "a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3), true },
    };
    for (const auto &c : cases) {
        std::string ansi = "left over";
        EXPECT_EQ(c.exact, HostAnsiFromUtf8(c.utf8.data(), c.utf8.size(), &ansi)) << c.what;
        EXPECT_EQ(c.ansi, ansi) << c.what;
    }
}

} // namespace
