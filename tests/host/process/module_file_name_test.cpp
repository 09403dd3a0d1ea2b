// The host's module file name: the path this copy was started by, as a
// DOS path, and what happens when it does not fit.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "res/resource.h"
#include "support/product_fixture.h"

namespace {

class ModuleFileNameTest : public ProductTest {};

TEST_F(ModuleFileNameTest, TheModuleIsThePathItWasStartedBy)
{
    HostSetModuleFileName(NULL);
    char name[MAX_PATH];
    HostSetProgramPath((DriveC() + "/LINKS/./old/../STOCKS").c_str());
    EXPECT_EQ(15u, GetModuleFileNameA(NULL, name, sizeof name));
    EXPECT_STREQ("C:\\LINKS\\STOCKS", name);

    char cwd[512];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    // A copy named Cafe with an acute accent keeps its settings under that
    // name in code page 1252.
    HostSetProgramPath((DriveC() + "/LINKS/Caf\xC3\xA9").c_str());
    EXPECT_EQ(13u, GetModuleFileNameA(NULL, name, sizeof name));
    EXPECT_STREQ("C:\\LINKS\\Caf\xE9", name);

    HostSetProgramPath("links/NEWS.EXE");
    GetModuleFileNameA(HostModuleInstance(), name, sizeof name);
    std::string expected = std::string("Z:") + cwd + "/links/NEWS.EXE";
    for (char &ch : expected)
        ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(expected, name);
}

TEST_F(ModuleFileNameTest, AModuleNameThatDoesNotFitIsCutAndReported)
{
    char name[8];
    memset(name, 0x5A, sizeof name);
    HostSetModuleFileName("C:\\LINKS\\STOCKS.EXE");
    EXPECT_EQ(7u, GetModuleFileNameA(NULL, name, 7));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_STREQ("C:\\LIN", name);
    EXPECT_EQ(0x5A, name[7]) << "only the buffer given is written";
}

} // namespace
