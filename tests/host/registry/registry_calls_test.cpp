// What the registry calls do on the host alone: the file they leave, a
// reload of it, failures forced by tests, and a user name set by tests.
#include <string.h>

#include <string>

#include "support/guard_bytes.h"
#include "support/registry_values.h"
#include "support/host_texts.h"
#include "support/product_fixture.h"

namespace {

// Fill byte for buffer_; any byte still equal to it after a call was not written by that call.
const char kGuard = '\x5A';

class RegistryHost : public ProductTest {
protected:
    // The base setup runs first, then the whole buffer gets the guard, so every test starts from
    // the same known bytes.
    void SetUp() override
    {
        ProductTest::SetUp();
        memset(buffer_, kGuard, sizeof buffer_);
    }

    // True when every byte from offset to the end of buffer_ still holds kGuard, so a call wrote
    // nothing there.
    bool BufferUntouchedFrom(size_t offset) const { return UntouchedFrom(buffer_, sizeof buffer_, offset, kGuard); }

    char buffer_[32];
};

// The two names differ only in letter case, the byte above 0x7f included. The file keeps the key
// as first spelled, holds the second value, and has no line in the second spelling.
TEST_F(RegistryHost, KeepsTheFirstSpellingOfAName)
{
    ASSERT_EQ(ERROR_SUCCESS, StoreText("Caf\xe9\\Name", "one"));
    ASSERT_EQ(ERROR_SUCCESS, StoreText("CAF\xc9\\NAME", "two"));
    std::string file = ReadFile("user.reg");
    EXPECT_NE(std::string::npos, file.find("[HKEY_CURRENT_USER\\Caf\xe9\\Name]\n@=\"two\"\n"));
    EXPECT_EQ(std::string::npos, file.find("CAF"));
}

TEST_F(RegistryHost, AwkwardBytesSurviveAReload)
{
    // Backslashes, quotes, a lone LF, a CR LF and a byte above 0x7f: each must be written so that
    // it reads back the same.
    const std::string text = "a\\b\"c\nd\xe9 \r\n\\\\\"";
    ASSERT_EQ(ERROR_SUCCESS, StoreText("Odd", text));
    // The read below comes after a reset of the layer, so the value has to come through the file.
    HostResetLayer();
    HostSetRegistryFile(RegistryFile().c_str());
    EXPECT_EQ(text, StoredText("Odd"));
}

// The file cannot hold a line break in a key name.
TEST_F(RegistryHost, RefusesALineBreakInAKeyName)
{
    // Not null, so the check below shows the refused call set the handle to NULL.
    HKEY key = (HKEY)(ULONG_PTR)0x1;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyA(HKEY_CURRENT_USER, "Line\nBreak", &key));
    EXPECT_EQ(NULL, key);
    // A CR is refused like the LF, and neither call writes anything to the file.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, StoreText("Line\rBreak", "x"));
    EXPECT_EQ("", ReadFile("user.reg"));
}

TEST_F(RegistryHost, ForcedFailuresChangeNothing)
{
    ASSERT_EQ(ERROR_SUCCESS, StoreText("K\\V", "kept"));
    const std::string before = ReadFile("user.reg");
    // Any code will do; each failing call must return exactly this one.
    const DWORD kForced = 1234;

    HostFailCall(HOST_CALL_REG_OPEN_KEY, kForced);
    HostFailCall(HOST_CALL_REG_CREATE_KEY, kForced);
    HostFailCall(HOST_CALL_REG_QUERY_VALUE, kForced);
    HostFailCall(HOST_CALL_REG_SET_VALUE, kForced);
    HostFailCall(HOST_CALL_GET_USER_NAME, kForced);

    HKEY key = (HKEY)(ULONG_PTR)0x1;
    EXPECT_EQ((LONG)kForced, RegOpenKeyA(HKEY_CURRENT_USER, "K", &key));
    EXPECT_EQ((LONG)kForced, RegCreateKeyA(HKEY_CURRENT_USER, "New", &key));
    // Unlike the refused key name above, a forced failure leaves the out handle as it was passed.
    EXPECT_EQ((HKEY)(ULONG_PTR)0x1, key);
    LONG size = sizeof buffer_;
    EXPECT_EQ((LONG)kForced, RegQueryValueA(HKEY_CURRENT_USER, "K\\V", buffer_, &size));
    // The size and the buffer also stay as given.
    EXPECT_EQ((LONG)sizeof buffer_, size);
    EXPECT_TRUE(BufferUntouchedFrom(0));
    EXPECT_EQ((LONG)kForced, StoreText("K\\V", "lost"));
    DWORD nameSize = sizeof buffer_;
    EXPECT_FALSE(GetUserNameA(buffer_, &nameSize));
    EXPECT_EQ(kForced, GetLastError());
    EXPECT_EQ(sizeof buffer_, nameSize);
    EXPECT_TRUE(BufferUntouchedFrom(0));
    EXPECT_EQ(before, ReadFile("user.reg"));
}

TEST_F(RegistryHost, UserNameFollowsTheSizeRules)
{
    // "tester" is 6 letters, so it needs 7 bytes with its terminator.
    HostSetUserName("tester");
    struct Case {
        DWORD size;
        BOOL result;
        DWORD sizeAfter;
    };
    // Each case is the size passed, the result and the size after. Sizes 32 and 7 fit; 6, 1 and 0
    // are short. Every case reports 7, the bytes needed with the terminator.
    const Case cases[] = { { 32, TRUE, 7 }, { 7, TRUE, 7 }, { 6, FALSE, 7 }, { 1, FALSE, 7 }, { 0, FALSE, 7 } };
    for (const Case &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        // The buffer is refilled each time, so a short call that wrote even one byte would show.
        memset(buffer_, kGuard, sizeof buffer_);
        // Clearing the last error makes the check below read the error of this call alone.
        SetLastError(0);
        DWORD size = c.size;
        EXPECT_EQ(c.result, GetUserNameA(buffer_, &size));
        EXPECT_EQ(c.sizeAfter, size);
        if (c.result) {
            EXPECT_STREQ("tester", buffer_);
            EXPECT_TRUE(BufferUntouchedFrom(7));
        } else {
            EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
            EXPECT_TRUE(BufferUntouchedFrom(0));
        }
    }

    // With no name set by the test, some name of at least one letter comes back, and the size
    // counts its terminator.
    HostSetUserName(NULL);
    DWORD size = sizeof buffer_;
    EXPECT_TRUE(GetUserNameA(buffer_, &size));
    EXPECT_EQ(strlen(buffer_) + 1, size);
    EXPECT_GT(size, 1u);
}

// The login name is host text: each letter becomes its code page 1252
// byte, and one the code page lacks becomes its best fit as on the platform.
TEST_F(RegistryHost, UserNameIsGivenInCodePage1252)
{
    for (const HostText &text : kHostTexts) {
        std::string login = std::string("u") + text.utf8;
        // An entry with no ansi form is expected in the fixed best-fit spelling.
        std::string expected = text.ansi ? std::string("u") + text.ansi : "uLodz";
        SCOPED_TRACE(login);
        HostSetUserName(login.c_str());
        // For example, "u" plus a 3-byte text gives size 4, one less than the 5 bytes needed with
        // the terminator. The call fails and reports 5, and the second call uses that size.
        DWORD size = (DWORD)expected.size(); // one short: the size counts code page bytes
        EXPECT_FALSE(GetUserNameA(buffer_, &size));
        EXPECT_EQ(expected.size() + 1, size);
        memset(buffer_, kGuard, sizeof buffer_);
        EXPECT_TRUE(GetUserNameA(buffer_, &size));
        EXPECT_EQ(expected, buffer_);
        // Only the name and its terminator are written.
        EXPECT_TRUE(BufferUntouchedFrom(expected.size() + 1));
    }
    // A byte that is not valid UTF-8 comes back as '?'.
    HostSetUserName("bad\xFF");
    DWORD size = sizeof buffer_;
    EXPECT_TRUE(GetUserNameA(buffer_, &size));
    EXPECT_STREQ("bad?", buffer_) << "a byte of a name that is not UTF-8";
}

} // namespace
