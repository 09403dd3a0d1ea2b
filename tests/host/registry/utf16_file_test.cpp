// A UTF-16 file with what the registry editor reads past (an odd last byte,
// half a surrogate pair) is read as the editor reads it, and saved into: a
// save keeps every byte it does not change.
#include <string>

#include "support/product_fixture.h"
#include "support/registry_values.h"
#include "support/utf16_text.h"

namespace {

class Utf16Faults : public ProductTest {};

const std::u16string kLoneHigh(1, 0xd800);
const std::u16string kLoneLow(1, 0xdc00);

struct Utf16Case {
    const char *what;
    std::string before; // the file's bytes, to which the save appends
    std::string after;  // bytes after the save's lines
};

TEST_F(Utf16Faults, AFileTheEditorReadsIsSavedInto)
{
    const std::u16string head = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Kept]\r\n@=\"v\"\r\n";
    const Utf16Case cases[] = {
        { "an odd last byte", Utf16File(head), "A" },
        { "half a surrogate pair in a comment", Utf16File(head + u";" + kLoneHigh + u"\r\n;" + kLoneLow + u"\r\n"), "" },
        { "half a surrogate pair in another key's name",
          Utf16File(head + u"[HKEY_CURRENT_USER\\K" + kLoneHigh + u"]\r\n@=\"w\"\r\n"), "" },
    };
    for (const Utf16Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("user.reg", c.before + c.after);
        EXPECT_EQ("v", StoredText("Kept"));
        ASSERT_EQ(ERROR_SUCCESS, StoreText("New", "made"));
        EXPECT_EQ("made", StoredText("New"));
        EXPECT_EQ("v", StoredText("Kept"));
        const std::string saved = ReadFile("user.reg");
        EXPECT_EQ(c.before, saved.substr(0, c.before.size()));
        EXPECT_EQ(c.after, saved.substr(saved.size() - c.after.size()));
    }
}

} // namespace
