// The layer's bounded copy of text into a caller's buffer, at its edges:
// what it copies, where it cuts, and that it writes nothing past the room
// it was given. The lstr* calls themselves are held against the platform
// in tests/conformance/ansi_strings_conformance_test.cpp.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "layer_control.h"
#include "support/guard_bytes.h"

namespace {

TEST(BoundedCopy, ABoundedCopyCutsToTheRoomAndAlwaysEndsTheText)
{
    const char kGuard = '\x5A';
    const struct {
        std::string text;
        size_t size;
        size_t copied;
        const char *result;
    } rows[] = {
        { "abcdef", 16, 6, "abcdef" },
        { "abcdef", 7, 6, "abcdef" },
        { "abcdef", 6, 5, "abcde" },
        { "abcdef", 1, 0, "" },
        { "", 4, 0, "" },
        { std::string("a\0b", 3), 8, 3, "a" }, // a NUL inside is copied as a byte
        { "\xe9\x80\xff", 3, 2, "\xe9\x80" },
    };
    for (const auto &row : rows) {
        char buffer[16];
        memset(buffer, kGuard, sizeof buffer);
        EXPECT_EQ(row.copied, HostCopyCut(row.text, buffer, row.size)) << row.text << " into " << row.size;
        EXPECT_STREQ(row.result, buffer);
        EXPECT_EQ('\0', buffer[row.copied]);
        EXPECT_EQ(0, memcmp(buffer, row.text.data(), row.copied));
        EXPECT_TRUE(UntouchedFrom(buffer, sizeof buffer, row.copied + 1, kGuard)) << row.text << " into " << row.size;
    }
}

} // namespace
