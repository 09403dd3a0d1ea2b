// The host's module file name: the path this copy was started by, as a
// DOS path named as the same copy is on Windows, the settings key the
// program derives from it, and what happens when it does not fit.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <filesystem>

#include "app/win_main.h"
#include "res/resource.h"
#include "support/product_fixture.h"

namespace {

class ModuleFileNameTest : public ProductTest {};

TEST_F(ModuleFileNameTest, TheModuleIsThePathItWasStartedBy)
{
    HostSetModuleFileName(NULL);
    char name[MAX_PATH];
    HostSetProgramPath((DriveC() + "/LINKS/./old/../STOCKS").c_str());
    EXPECT_EQ(19u, GetModuleFileNameA(NULL, name, sizeof name));
    EXPECT_STREQ("C:\\LINKS\\STOCKS.exe", name);

    char cwd[512];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    // A copy named Cafe with an acute accent keeps its settings under that
    // name in code page 1252.
    HostSetProgramPath((DriveC() + "/LINKS/Caf\xC3\xA9").c_str());
    EXPECT_EQ(17u, GetModuleFileNameA(NULL, name, sizeof name));
    EXPECT_STREQ("C:\\LINKS\\Caf\xE9.exe", name);

    HostSetProgramPath("links/NEWS.EXE");
    GetModuleFileNameA(HostModuleInstance(), name, sizeof name);
    std::string expected = std::string("Z:") + cwd + "/links/NEWS.EXE";
    for (char &ch : expected)
        ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(expected, name);
}

// A Linux copy NAME keeps its settings where the Windows copy NAME.EXE
// does: every dot of the name stays in the key.
TEST_F(ModuleFileNameTest, ACopysNameIsItsSettingsKeyAsOnWindows)
{
    struct {
        const char *linuxName, *moduleFileName, *settingsKeyPath;
    } const cases[] = {
        { "STOCKS", "STOCKS.exe", "STOCKS" },
        { "Stocks.Today", "Stocks.Today.exe", "Stocks.Today" },
        { "Stocks.Tomorrow", "Stocks.Tomorrow.exe", "Stocks.Tomorrow" },
        { "My.Daily.Link", "My.Daily.Link.exe", "My.Daily.Link" },
        { "My Stocks", "My Stocks.exe", "My Stocks" },
        { "my stocks", "my stocks.exe", "my stocks" },
        { "Stocks.", "Stocks..exe", "Stocks." },
        { ".hidden", ".hidden.exe", ".hidden" },
        { "notes.exe.txt", "notes.exe.txt.exe", "notes.exe.txt" },
        // A name that is a Windows program's already is taken as it is.
        { "STOCKS.EXE", "STOCKS.EXE", "STOCKS" },
        { "News.Exe", "News.Exe", "News" },
        { ".exe", ".exe.exe", ".exe" },
        // Code page 1252 where it can; for a letter it lacks, the platform's
        // best fit, else '?'.
        { "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80.exe", "Caf\xE9 \x80" },
        { "\xC5\x81\xC3\xB3""d\xC5\xBA", "L\xF3""dz.exe", "L\xF3""dz" },
        { "\xE6\x97\xA5", "?.exe", "?" },
    };
    HostSetModuleFileName(NULL);
    for (const auto &c : cases) {
        HostSetProgramPath((DriveC() + "/MY.DIR/" + c.linuxName).c_str());
        ASSERT_LT(GetModuleFileNameA(NULL, g_app.moduleFileName, sizeof g_app.moduleFileName), sizeof g_app.moduleFileName);
        EXPECT_EQ(std::string("C:\\MY.DIR\\") + c.moduleFileName, g_app.moduleFileName) << c.linuxName;
        EXPECT_EQ(1, DeriveSettingsKeyPath()) << c.linuxName;
        EXPECT_EQ(std::string("America Online\\") + c.settingsKeyPath, g_app.settingsKeyPath) << c.linuxName;
    }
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
