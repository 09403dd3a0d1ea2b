// The program's icon, put back together from its compiled resources as the
// icon file the resource script named: the window shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "resources_control.h"

namespace {

TEST(ProgramIconTest, IsTheResourceScriptsIconFileByteForByte)
{
    std::ifstream source(TOVRIK_SOURCE_DIR "/res/tovrik.ico", std::ios::binary);
    ASSERT_TRUE(source) << "res/tovrik.ico";
    std::vector<BYTE> file((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, HostProgramIconFile());
}

} // namespace
