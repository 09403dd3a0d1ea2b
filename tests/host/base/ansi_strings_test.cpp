// The lstr* calls at their edges: NULL arguments, as the platform takes
// them without a fault, and lstrcmpiA's case folding in code page 1252.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(AnsiStrings, TakeNullWithoutAFault)
{
    char buffer[8] = "ab";
    EXPECT_EQ(NULL, lstrcpyA(NULL, "x"));
    EXPECT_EQ(NULL, lstrcpyA(buffer, NULL));
    EXPECT_EQ(NULL, lstrcatA(NULL, "x"));
    EXPECT_EQ(NULL, lstrcatA(buffer, NULL));
    EXPECT_STREQ("ab", buffer);
    EXPECT_EQ(0, lstrlenA(NULL));
    EXPECT_EQ(buffer, lstrcatA(buffer, "cd"));
    EXPECT_EQ(4, lstrlenA(buffer));
    EXPECT_EQ(0, lstrlenA(""));
}

TEST(AnsiStrings, CompareIgnoringTheCaseOfCodePage1252Letters)
{
    const struct {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        { "Path", "pATH", 0 },
        { "caf\xe9", "CAF\xc9", 0 },          // e acute
        { "\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f", 0 }, // s caron, oe, z caron, y diaeresis
        { "ab", "abc", -1 },
        { "abc", "AB", 1 },
        { "", "", 0 },
        { NULL, NULL, 0 },
        { NULL, "", -1 },
        { "", NULL, 1 },
    };
    for (const auto &c : cases) {
        const int result = lstrcmpiA(c.a, c.b);
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << (c.a ? c.a : "NULL") << " / " << (c.b ? c.b : "NULL");
    }
    EXPECT_NE(0, lstrcmpiA("\xf7", "\xd7")); // the division and multiplication signs are no pair
}

} // namespace
