// Lines at which the registry editor gives up on the rest of a file: the
// program reads on past them, drops only what the line held, and says
// once, on standard error, where an import into the editor would stop.
#include <algorithm>
#include <string>

#include "support/product_fixture.h"
#include "support/registry_values.h"
#include "support/utf16_text.h"

namespace {

using namespace std::string_literals;

class ImportEnders : public ProductTest {};

struct Ender {
    const char *what;
    std::string bytes;  // the whole file
    size_t line;        // the line told
    const char *said;   // in the line told
};

const char kAfter[] = "[HKEY_CURRENT_USER\\After]\r\n@=\"read on\"\r\n";
const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Key]\r\n@=\"kept\"\r\n";

TEST_F(ImportEnders, AreReadPastAndToldOnceWithTheirLine)
{
    const Ender enders[] = {
        { "an escaped \\0", kHead + "@=\"a\\0b\"\r\n" + kAfter, 5, "escaped \\0" },
        { "open quoted data ending in a backslash", kHead + "@=\"a\\\r\n" + kAfter, 5, "backslash" },
        { "a deletion of an unknown root", kHead + "[-HKCU\\Key]\r\n@=\"lost\"\r\n" + kAfter, 5, "unknown root" },
        { "a deletion of a whole root", kHead + "[-HKEY_LOCAL_MACHINE]\r\n" + kAfter, 5, "whole" },
        { "a NUL byte", kHead + "@=\"x\0y\"\r\n"s + kAfter, 5, "NUL byte" },
        { "a NUL byte in a comment", kHead + ";\0\r\n"s + kAfter, 5, "NUL byte" },
        { "only the first is told",
          kHead + "\r\n@=\"a\\0\"\r\n" + "@=\"\0\r\n"s + "[-HKCU]\r\n" + kAfter, 6, "escaped \\0" },
        { "in the later form",
          Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Key]\r\n@=\"kept\"\r\n"
                    u"@=\"a\\0b\"\r\n[HKEY_CURRENT_USER\\After]\r\n@=\"read on\"\r\n"),
          5, "escaped \\0" },
    };
    const std::string folder = RegistryFile().substr(0, RegistryFile().rfind('/') + 1);
    int row = 0;
    for (const Ender &ender : enders) {
        SCOPED_TRACE(ender.what);
        // A file of its own: a run tells each line once.
        const std::string file = "row" + std::to_string(++row) + ".reg";
        WriteFile(file, ender.bytes);
        HostSetRegistryFile((folder + file).c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ("kept", StoredText("Key"));
        EXPECT_EQ("read on", StoredText("After"));
        EXPECT_EQ("read on", StoredText("After"));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        EXPECT_NE(std::string::npos, said.find(folder + file + ":" + std::to_string(ender.line) + ": ")) << said;
        EXPECT_NE(std::string::npos, said.find(ender.said)) << said;
        EXPECT_NE(std::string::npos, said.find("an import of this file into the registry editor stops there")) << said;
    }
}

// The part of a line before its NUL is read as the editor reads it; what
// follows on that line is not.
TEST_F(ImportEnders, ALineIsReadUpToItsNul)
{
    WriteFile("user.reg", kHead + "[HKEY_CURRENT_USER\\Cut]\0]\r\n@=\"v\"\0\"\r\n"s + kAfter);
    testing::internal::CaptureStderr();
    EXPECT_EQ("v", StoredText("Cut"));
    EXPECT_EQ("read on", StoredText("After"));
    testing::internal::GetCapturedStderr();
}

// A save into such a file keeps the line and what follows it, and the
// settings it makes read back; the line is told once in the run.
TEST_F(ImportEnders, ASaveKeepsTheLineAndWhatFollows)
{
    const std::string text = kHead + "@=\"a\\0b\"\r\n" + kAfter;
    WriteFile("user.reg", text);
    testing::internal::CaptureStderr();
    ASSERT_EQ(ERROR_SUCCESS, StoreText("Key", "saved"));
    ASSERT_EQ(ERROR_SUCCESS, StoreText("New", "made"));
    EXPECT_EQ("saved", StoredText("Key"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_EQ("saved", StoredText("Key"));
    EXPECT_EQ("made", StoredText("New"));
    EXPECT_EQ("read on", StoredText("After"));
    EXPECT_NE(std::string::npos, ReadFile("user.reg").find("@=\"a\\0b\"\r\n"));
}

} // namespace
