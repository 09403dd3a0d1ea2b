// The run of a configured copy: the settings it stored earlier become the
// client's command line, started at once.
#include "shortcut/shortcut_run.h"
#include "support/product_fixture.h"
#include "support/registry_values.h"

namespace {

class ShortcutRun : public ProductTest {};

TEST_F(ShortcutRun, AConfiguredCopyStartsTheClientWithoutTheSheet)
{
    ASSERT_EQ(ERROR_SUCCESS, StoreText("America Online\\STOCKS\\Name", "Joe"));
    ASSERT_EQ(ERROR_SUCCESS, StoreText("America Online\\STOCKS\\Keyword", "Stocks"));
    ASSERT_EQ(ERROR_SUCCESS, StoreText("America Online\\Path", "C:\\AOL\\WAOL.EXE"));
    lstrcpyA(g_app.settingsKeyPath, "America Online\\STOCKS");
    // The sheet cannot show here: had it been asked for, nothing would start.
    EXPECT_NE(0, RunShortcut(NULL));
    EXPECT_EQ("C:\\AOL\\WAOL.EXE -nJoe -sStocks", OnlyStartedCommandLine());
    EXPECT_EQ((UINT)SW_SHOWNORMAL, HostStartedProcessAt(0)->showCommand);
}

} // namespace
