// The converter between code page 1252 and the host's text, both ways: the
// code page's own 256 bytes come back exactly, and a letter it lacks
// becomes what the platform's A calls give (its best fit, else '?').
#include <gtest/gtest.h>

#include <string>

#include "layer_control.h"

namespace {

TEST(CodePage1252, EveryByteComesBackExactly)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        const WORD unit = HostCodePointFromAnsi((unsigned char)byte);
        char back = 0;
        EXPECT_TRUE(HostAnsiFromCodePoint(unit, &back)) << "byte " << byte;
        EXPECT_EQ((unsigned char)byte, (unsigned char)back) << "byte " << byte;
        EXPECT_EQ(std::string(1, (char)byte), HostAnsiFromUtf16(&unit, 1)) << "byte " << byte;
        all.push_back((char)byte);
    }
    std::string ansi;
    const std::string utf8 = HostUtf8FromAnsi(all.data(), all.size());
    EXPECT_TRUE(HostAnsiFromUtf8(utf8.data(), utf8.size(), &ansi));
    EXPECT_EQ(all, ansi);
}

TEST(CodePage1252, ReadsTheHighRowAsThePlatformDoes)
{
    const struct {
        unsigned char byte;
        WORD unit;
    } cases[] = {
        { 0x80, 0x20AC }, { 0x8A, 0x0160 }, { 0x91, 0x2018 }, { 0x9F, 0x0178 },
        // The five bytes the code page leaves undefined stand for themselves.
        { 0x81, 0x0081 }, { 0x8D, 0x008D }, { 0x8F, 0x008F }, { 0x90, 0x0090 }, { 0x9D, 0x009D },
        { 0xA0, 0x00A0 }, { 0xE9, 0x00E9 }, { 0xFF, 0x00FF },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.unit, HostCodePointFromAnsi(c.byte)) << std::hex << (int)c.byte;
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
