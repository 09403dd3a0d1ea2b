// The host's drive letters: DOS paths on drive C: and Z: mapped to POSIX
// paths and back, as start-up and the drive search meet them.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "support/product_fixture.h"

namespace {

class DriveMapTest : public ProductTest {};

TEST_F(DriveMapTest, DosPathsMapIntoDriveCAndOntoTheRoot)
{
    std::filesystem::create_directories(DriveC() + "/Program Files/aol");
    WriteFile("drive_c/Program Files/aol/waol.exe", "");
    struct {
        const char *dos;
        std::string posix;
    } const cases[] = {
        { "C:\\PROGRAM FILES\\AOL\\WAOL.EXE", DriveC() + "/Program Files/aol/waol.exe" },
        { "c:\\Program Files\\aol\\new\\WAOL.EXE", DriveC() + "/Program Files/aol/new/WAOL.EXE" },
        { "C:\\", DriveC() },
        { "Z:\\tmp\\x", "/tmp/x" },
        { "Z:\\", "/" },
    };
    for (const auto &c : cases) {
        char posix[512];
        ASSERT_TRUE(HostDosPathToPosix(c.dos, posix, sizeof posix)) << c.dos;
        EXPECT_EQ(c.posix, posix) << c.dos;
    }
    char posix[512];
    EXPECT_FALSE(HostDosPathToPosix("D:\\AOL\\WAOL.EXE", posix, sizeof posix));
    EXPECT_FALSE(HostDosPathToPosix("WAOL.EXE", posix, sizeof posix));
    HostSetDriveC("");
    EXPECT_FALSE(HostDosPathToPosix("C:\\AOL\\WAOL.EXE", posix, sizeof posix));
}

TEST_F(DriveMapTest, PosixPathsShowAsWineShowsThem)
{
    struct {
        std::string posix;
        const char *dos;
    } const cases[] = {
        { DriveC() + "/LINKS/STOCKS", "C:\\LINKS\\STOCKS" },
        { DriveC(), "C:\\" },
        { DriveC() + "x/STOCKS", nullptr },
        { "/home/user/links/My.Daily.Link.exe", "Z:\\home\\user\\links\\My.Daily.Link.exe" },
        // Names in code page 1252; a letter it lacks is the platform's best
        // fit, else '?', as is a byte of a name that is not UTF-8.
        { DriveC() + "/Caf\xC3\xA9/\xE2\x82\xAC", "C:\\Caf\xE9\\\x80" },
        { DriveC() + "/\xC5\x81odz/\xE6\x97\xA5/bad\xFF", "C:\\Lodz\\?\\bad?" },
        // A byte the code page leaves undefined is the code point of its number.
        { DriveC() + "/x\xC2\x81y", "C:\\x\x81y" },
    };
    for (const auto &c : cases) {
        char dos[512];
        ASSERT_TRUE(HostPosixPathToDos(c.posix.c_str(), dos, sizeof dos));
        std::string expected = c.dos ? c.dos : "Z:" + c.posix;
        for (char &ch : expected)
            ch = ch == '/' ? '\\' : ch;
        EXPECT_EQ(expected, dos);
    }
}

} // namespace
