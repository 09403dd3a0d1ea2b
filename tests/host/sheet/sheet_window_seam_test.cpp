// The window module's seam: an entry of a table is there only within the
// size its maker built the table with, and only when it is set, so that a
// program and a module of different ages use what both know.
#include <gtest/gtest.h>

#include <stddef.h>

#include "sheet/sheet_window_module.h"

namespace {

int Paste(HostSheetWindowSheet *, const char *)
{
    return 1;
}

int SelectText(HostSheetWindowSheet *, int, int, int)
{
    return 1;
}

TEST(SheetWindowSeam, AnEntryIsThereWithinItsMakersSizeAndWhenSet)
{
    HostSheetWindowCalls calls = {};
    calls.selectText = SelectText;
    calls.paste = Paste;
    struct {
        const char *name;
        size_t size;
        bool selectText, selectWord, paste;
    } const cases[] = {
        { "built before the mouse's calls", offsetof(HostSheetWindowCalls, selectText), false, false, false },
        { "built before the clipboard's", offsetof(HostSheetWindowCalls, copySelection), true, false, false },
        { "one byte short of the last entry", sizeof calls - 1, true, false, false },
        { "the whole table; selectWord unset", sizeof calls, true, false, true },
    };
    for (const auto &c : cases) {
        calls.size = c.size;
        EXPECT_EQ(c.selectText, HOST_SHEET_WINDOW_HAS(HostSheetWindowCalls, &calls, selectText)) << c.name;
        EXPECT_EQ(c.selectWord, HOST_SHEET_WINDOW_HAS(HostSheetWindowCalls, &calls, selectWord)) << c.name;
        EXPECT_EQ(c.paste, HOST_SHEET_WINDOW_HAS(HostSheetWindowCalls, &calls, paste)) << c.name;
    }
    const HostSheetWindowCalls *none = nullptr;
    EXPECT_FALSE(HOST_SHEET_WINDOW_HAS(HostSheetWindowCalls, none, paste));
}

} // namespace
