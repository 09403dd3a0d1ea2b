// The program's strings, read from the compiled resource script.
#include <gtest/gtest.h>

#include <string.h>


#include "res/resource.h"
#include "support/product_fixture.h"

namespace {

class StringTableTest : public ProductTest {};

TEST_F(StringTableTest, StringsComeFromTheCompiledScriptCutToTheBuffer)
{
    char text[64];
    memset(text, 0x5A, sizeof text);
    EXPECT_EQ(20, LoadStringA(HostModuleInstance(), IDS_TITLE, text, sizeof text));
    EXPECT_STREQ("Vivodo DIZ Eduda Dad", text);

    memset(text, 0x5A, sizeof text);
    EXPECT_EQ(4, LoadStringA(HostModuleInstance(), IDS_TITLE, text, 5));
    EXPECT_STREQ("Vivo", text);
    EXPECT_EQ(0x5A, text[5]);

    EXPECT_EQ(0, LoadStringA(HostModuleInstance(), 999, text, sizeof text));
    EXPECT_EQ(0, LoadStringA(HostModuleInstance(), IDS_CLASS_NAME, text, 0));
}

} // namespace
