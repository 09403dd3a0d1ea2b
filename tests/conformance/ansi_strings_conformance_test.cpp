// The lstr* calls held against the platform at their edges: NULL taken
// without a fault, what a copy writes and leaves, and lstrcmpiA's case
// pairs over every byte of code page 1252, one row per case. The same rows
// run over the host layer and, under Wine, over the platform.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "conformance/fixture.h"
#include "support/guard_bytes.h"

namespace {

const char kGuard = '\x5A';

const Difference kWordSort = {
    "lstrcmpiA's order of punctuation, symbols and accented letters",
    "the platform sorts by word: punctuation and symbols before letters, a hyphen nearly ignored, an "
    "accented letter beside its plain one; the layer orders by the upper-cased byte",
};
const Difference kExpansions = {
    "lstrcmpiA of a letter the platform reads as two",
    "the platform compares sharp s as \"ss\" and ae as \"ae\"; the layer compares them as the one "
    "letter each is",
};
const Difference kCircumflexAlike = {
    "lstrcmpiA of the modifier circumflex",
    "the platform takes the modifier letter circumflex (0x88) for '^'; the layer folds case only",
};

class AnsiStrings : public ConformanceTest {};

TEST_F(AnsiStrings, LengthCountsBytesAndNullIsEmpty)
{
    const struct {
        const char *text;
        int length;
    } rows[] = {
        { NULL, 0 }, { "", 0 }, { "abc", 3 }, { "caf\xe9\x80\xff", 6 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.length, lstrlenA(row.text)) << (row.text ? row.text : "NULL");
}

TEST_F(AnsiStrings, CopyAndAppendWriteTheTextAndItsNulOnly)
{
    const struct {
        const char *name;
        bool append;
        bool toBuffer; // else a NULL destination
        const char *before; // the buffer's text first
        const char *source;
        const char *after;  // NULL: the call is NULL and the buffer untouched
    } rows[] = {
        { "copy", false, true, "xyz", "ab", "ab" },
        { "copy of nothing", false, true, "xyz", "", "" },
        { "copy of high bytes", false, true, "", "\xe9\x80\xff", "\xe9\x80\xff" },
        { "copy from NULL", false, true, "xyz", NULL, NULL },
        { "copy to NULL", false, false, "", "ab", NULL },
        { "append", true, true, "ab", "cd", "abcd" },
        { "append to nothing", true, true, "", "cd", "cd" },
        { "append of nothing", true, true, "ab", "", "ab" },
        { "append from NULL", true, true, "ab", NULL, NULL },
        { "append to NULL", true, false, "", "cd", NULL },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        char buffer[16];
        memset(buffer, kGuard, sizeof buffer);
        strcpy(buffer, row.before);
        char *dest = row.toBuffer ? buffer : NULL;
        LPSTR result = row.append ? lstrcatA(dest, row.source) : lstrcpyA(dest, row.source);
        if (!row.after) {
            EXPECT_EQ(NULL, result);
            EXPECT_STREQ(row.before, buffer);
            EXPECT_TRUE(UntouchedFrom(buffer, sizeof buffer, strlen(row.before) + 1, kGuard));
            continue;
        }
        EXPECT_EQ(buffer, result);
        EXPECT_STREQ(row.after, buffer);
        // Nothing past the NUL: neither the rest of the source nor padding.
        size_t written = strlen(row.after) + 1;
        EXPECT_TRUE(UntouchedFrom(buffer, sizeof buffer, std::max(written, strlen(row.before) + 1), kGuard));
    }
}

TEST_F(AnsiStrings, CompareIgnoresCaseAndOrdersLettersAsThePlatform)
{
    const struct {
        const char *a;
        const char *b;
        int sign;
        const Difference *difference;
        int platformSign;
    } rows[] = {
        { "Path", "pATH", 0, NULL, 0 },
        { "WAOL.EXE", "waol.exe", 0, NULL, 0 },
        { "caf\xe9", "CAF\xc9", 0, NULL, 0 },                  // e acute
        { "\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f", 0, NULL, 0 }, // s caron, oe, z caron, y diaeresis
        { "ab", "abc", -1, NULL, 0 },
        { "abc", "AB", 1, NULL, 0 },
        { "10", "9", -1, NULL, 0 },
        { "a b", "ab", -1, NULL, 0 },
        { "a", "\xe9", -1, NULL, 0 },
        { "\xf7", "\xd7", 1, NULL, 0 }, // the division and multiplication signs are no pair
        { "", "", 0, NULL, 0 },
        { NULL, NULL, 0, NULL, 0 },
        { NULL, "", -1, NULL, 0 },
        { "", NULL, 1, NULL, 0 },
        { "_", "a", 1, &kWordSort, -1 },
        { "[", "a", 1, &kWordSort, -1 },
        { "\x80", "a", 1, &kWordSort, -1 }, // the euro sign
        { "co-op", "coop", -1, &kWordSort, 1 },
        { "Z", "\xe9", -1, &kWordSort, 1 },
        { "\xdf", "ss", 1, &kExpansions, 0 },  // sharp s
        { "\xe6", "ae", 1, &kExpansions, 0 },  // ae
    };
    for (const auto &row : rows) {
        const int result = lstrcmpiA(row.a, row.b);
        EXPECT_EQ(Expect(row.sign, row.platformSign, row.difference), (result > 0) - (result < 0))
            << (row.a ? row.a : "NULL") << " / " << (row.b ? row.b : "NULL");
    }
}

// The case pairs of code page 1252, lower to upper, as runs of bytes.
struct CasePairs {
    unsigned char lower, lastLower, upper;
};
const CasePairs kCasePairs[] = {
    { 'a', 'z', 'A' },
    { 0xE0, 0xF6, 0xC0 }, // a grave to o diaeresis
    { 0xF8, 0xFE, 0xD8 }, // o stroke to thorn
    { 0x9A, 0x9A, 0x8A }, // s caron
    { 0x9C, 0x9C, 0x8C }, // oe
    { 0x9E, 0x9E, 0x8E }, // z caron
    { 0xFF, 0xFF, 0x9F }, // y diaeresis
};

unsigned char UpperOf(unsigned char byte)
{
    for (const CasePairs &pairs : kCasePairs) {
        if (byte >= pairs.lower && byte <= pairs.lastLower)
            return (unsigned char)(pairs.upper + (byte - pairs.lower));
    }
    return byte;
}

TEST_F(AnsiStrings, EveryByteEqualsItsCasePairAndNoOtherByte)
{
    std::vector<std::string> unexpected;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const char one[2] = { (char)a, 0 }, other[2] = { (char)b, 0 };
            const bool equal = lstrcmpiA(one, other) == 0;
            if (equal != (UpperOf((unsigned char)a) == UpperOf((unsigned char)b))) {
                char pair[16];
                snprintf(pair, sizeof pair, "%02X %s %02X", a, equal ? "==" : "!=", b);
                unexpected.push_back(pair);
            }
        }
    }
    const std::vector<std::string> none, circumflex = { "5E == 88", "88 == 5E" };
    EXPECT_EQ(Expect(none, circumflex, &kCircumflexAlike), unexpected);
}

} // namespace
