// The single-line edit field's editing held against the platform's own
// edit control: keys with Shift and Ctrl, typing and erasing over a
// selection, one level of undo, and the clipboard's paste, one row per case.
// The same rows run over the host's sheet and, under Wine, over the platform.
#include <string>
#include <vector>

#include "conformance/edit_field.h"
#include "conformance/fixture.h"

namespace {

struct Step {
    enum Kind { KEY, TYPE, PASTE, CUT } kind;
    EditKey key;
    bool shift, control;
    std::string text;
};

Step Key(EditKey key)
{
    return { Step::KEY, key, false, false, "" };
}
Step Shift(EditKey key)
{
    return { Step::KEY, key, true, false, "" };
}
Step Ctrl(EditKey key)
{
    return { Step::KEY, key, false, true, "" };
}
Step CtrlShift(EditKey key)
{
    return { Step::KEY, key, true, true, "" };
}
Step Type(const std::string &text)
{
    return { Step::TYPE, EditKey::Left, false, false, text };
}
Step Paste(const std::string &text)
{
    return { Step::PASTE, EditKey::Left, false, false, text };
}
Step Cut()
{
    return { Step::CUT, EditKey::Left, false, false, "" };
}

std::vector<Step> Times(int count, const Step &step)
{
    return std::vector<Step>((size_t)count, step);
}

struct EditCase {
    const char *name;
    const char *text;
    int limit; // 0: the default
    int anchor, caret;
    std::vector<Step> steps;
    const char *expected;
    int start, end;
    // Where Wine's control parts from the layer: its selection then, and
    // its text when that differs too.
    const Difference *difference = nullptr;
    int platformStart = 0, platformEnd = 0;
    const char *platformText = nullptr;
};

const Difference kControlAIsTheNewControls = {
    "Ctrl+A",
    "Wine's edit control, as the platform's older one, takes Ctrl+A for a letter it refuses; the "
    "platform's newer controls and every desktop's fields select the whole text, as the layer does",
};
const Difference kUndoneTextComesBack = {
    "typing after an undo, undone",
    "Wine's control joins the typing to the undone edit, and a second undo brings back the text the "
    "first took away in place of the typing; the layer starts a new edit after an undo, so an undo "
    "takes away only what was typed"
};
const Difference kNothingToUndo = {
    "Ctrl+Z with nothing to undo",
    "Wine's control puts the caret at the start of the text; the layer leaves the selection where it "
    "was, as an undo that has nothing to do changes nothing",
};

void Run(EditField &field, const EditCase &row)
{
    field.SetText(row.text);
    if (row.limit)
        field.SetLimit(row.limit);
    field.Select(row.anchor, row.caret);
    for (const Step &step : row.steps) {
        switch (step.kind) {
        case Step::KEY: field.Press(step.key, step.shift, step.control); break;
        case Step::TYPE:
            for (char letter : step.text)
                field.Type(letter);
            break;
        case Step::PASTE: field.Paste(step.text); break;
        case Step::CUT: field.Copy(true); break;
        }
    }
}

void Check(const std::vector<EditCase> &rows)
{
    for (const EditCase &row : rows) {
        WithEditField([&](EditField &field) {
            Run(field, row);
            int start = -1, end = -1;
            field.Selection(&start, &end);
            const std::string expected = row.expected;
            EXPECT_EQ(Expect(expected, std::string(row.platformText ? row.platformText : row.expected), row.difference),
                      field.Text())
                << row.name;
            EXPECT_EQ(Expect(row.start, row.platformStart, row.difference), start) << row.name;
            EXPECT_EQ(Expect(row.end, row.platformEnd, row.difference), end) << row.name;
        });
    }
}

const EditKey L = EditKey::Left, R = EditKey::Right;

class EditFieldTable : public ConformanceTest {};

TEST_F(EditFieldTable, CtrlMovesByWordWhereALineMayBreak)
{
    Check({
        { "blanks end a word", "foo bar  baz", 0, 0, 0, { Ctrl(R) }, "foo bar  baz", 4, 4 },
        { "a run of blanks is passed over", "foo bar  baz", 0, 0, 0, Times(2, Ctrl(R)), "foo bar  baz", 9, 9 },
        { "the last word ends at the end", "foo bar  baz", 0, 0, 0, Times(4, Ctrl(R)), "foo bar  baz", 12, 12 },
        { "back to the word's start", "foo bar  baz", 0, -1, -1, { Ctrl(L) }, "foo bar  baz", 9, 9 },
        { "back from inside a word", "foo bar  baz", 0, 6, 6, { Ctrl(L) }, "foo bar  baz", 4, 4 },
        { "back stops at the start", "foo bar  baz", 0, 2, 2, Times(2, Ctrl(L)), "foo bar  baz", 0, 0 },
        { "a hyphen breaks, dots and commas do not", "a.b,c-d e", 0, 0, 0, { Ctrl(R) }, "a.b,c-d e", 6, 6 },
        { "a tab is a blank", "tab\there", 0, 0, 0, { Ctrl(R) }, "tab\there", 4, 4 },
        { "leading blanks", " lead  trail ", 0, 0, 0, Times(2, Ctrl(R)), " lead  trail ", 7, 7 },
        { "a path breaks before each backslash", "C:\\AOL\\WAOL.EXE -x", 0, 0, 0, Times(3, Ctrl(R)),
          "C:\\AOL\\WAOL.EXE -x", 16, 16 },
        { "back over a path", "C:\\AOL\\WAOL.EXE", 0, -1, -1, { Ctrl(L) }, "C:\\AOL\\WAOL.EXE", 6, 6 },
        { "an address breaks after a slash or '?' before a letter", "http://a.example/x?y=1", 0, 0, 0,
          Times(3, Ctrl(R)), "http://a.example/x?y=1", 19, 19 },
    });
}

TEST_F(EditFieldTable, ShiftExtendsTheSelectionFromItsAnchor)
{
    Check({
        { "Shift+Ctrl+Right selects by word", "foo bar  baz", 0, 0, 0, Times(2, CtrlShift(R)), "foo bar  baz", 0, 9 },
        { "then Shift+Left gives one back", "foo bar  baz", 0, 0, 0, { CtrlShift(R), CtrlShift(R), Shift(L) },
          "foo bar  baz", 0, 8 },
        { "Shift+End from the anchor", "abcdef", 0, 2, 4, { Shift(EditKey::End) }, "abcdef", 2, 6 },
        { "Shift+Home from the anchor", "abcdef", 0, 2, 4, { Shift(EditKey::Home) }, "abcdef", 0, 2 },
        { "End then Shift+Home selects all", "abcdef", 0, 0, 0, { Key(EditKey::End), Shift(EditKey::Home) },
          "abcdef", 0, 6 },
        { "Shift+Left back over the anchor", "abcdef", 0, 3, 4, Times(2, Shift(L)), "abcdef", 2, 3 },
        { "Ctrl+A", "abcdef", 0, 2, 2, { Ctrl(EditKey::SelectAll) }, "abcdef", 0, 6, &kControlAIsTheNewControls, 2, 2 },
    });
}

TEST_F(EditFieldTable, ArrowsStepFromTheCaretAndDropTheSelection)
{
    Check({
        { "Left", "abcdef", 0, 2, 4, { Key(L) }, "abcdef", 3, 3 },
        { "Right", "abcdef", 0, 2, 4, { Key(R) }, "abcdef", 5, 5 },
        { "Left with the caret first", "abcdef", 0, 4, 2, { Key(L) }, "abcdef", 1, 1 },
        { "Left over the whole text", "abcdef", 0, 0, -1, { Key(L) }, "abcdef", 5, 5 },
        { "Right over the whole text", "abcdef", 0, 0, -1, { Key(R) }, "abcdef", 6, 6 },
        { "Home", "abcdef", 0, 2, 4, { Key(EditKey::Home) }, "abcdef", 0, 0 },
    });
}

TEST_F(EditFieldTable, TypingAndErasingReplaceTheSelection)
{
    Check({
        { "typing", "abcdef", 0, 1, 3, { Type("Q") }, "aQdef", 2, 2 },
        { "typing over what End and Shift+Home selected", "http://vurezez.example/", 0, 0, 0,
          { Key(EditKey::End), Shift(EditKey::Home), Type("News") }, "News", 4, 4 },
        { "Backspace", "abcdef", 0, 1, 3, { Key(EditKey::Backspace) }, "adef", 1, 1 },
        { "Delete", "abcdef", 0, 3, 1, { Key(EditKey::Delete) }, "adef", 1, 1 },
        { "Backspace at the start", "abc", 0, 0, 0, { Key(EditKey::Backspace) }, "abc", 0, 0 },
        { "Delete at the end", "abc", 0, -1, -1, { Key(EditKey::Delete) }, "abc", 3, 3 },
        { "a letter past the limit is refused", "abcd", 4, -1, -1, { Type("e") }, "abcd", 4, 4 },
        { "over a selection it fits", "abcd", 4, 0, 1, { Type("e") }, "ebcd", 1, 1 },
    });
}

TEST_F(EditFieldTable, UndoPutsBackTheLastEditAndASecondRedoesIt)
{
    const EditKey U = EditKey::Undo;
    Check({
        { "typing, undone as one", "abcdef", 0, -1, -1, { Type("xy"), Ctrl(U) }, "abcdef", 6, 6 },
        { "and redone, selected", "abcdef", 0, -1, -1, { Type("xy"), Ctrl(U), Ctrl(U) }, "abcdefxy", 6, 8 },
        { "typing over a selection", "abcdef", 0, 1, 3, { Type("Q"), Ctrl(U) }, "abcdef", 1, 3 },
        { "Delete of a selection", "abcdef", 0, 1, 3, { Key(EditKey::Delete), Ctrl(U) }, "abcdef", 1, 3 },
        { "Backspace", "abcdef", 0, 3, 3, { Key(EditKey::Backspace), Ctrl(U) }, "abcdef", 2, 3 },
        { "Backspaces, undone as one", "abcdef", 0, 4, 4, { Key(EditKey::Backspace), Key(EditKey::Backspace), Ctrl(U) },
          "abcdef", 2, 4 },
        { "Deletes, undone as one", "abcdef", 0, 1, 1, { Key(EditKey::Delete), Key(EditKey::Delete), Ctrl(U) },
          "abcdef", 1, 3 },
        { "typing after a move is an edit of its own", "abcdef", 0, 0, 0,
          { Type("x"), Key(EditKey::End), Type("y"), Ctrl(U) }, "xabcdef", 7, 7 },
        { "typing where the last ended joins it, the caret away and back between", "abcdef", 0, -1, -1,
          { Type("x"), Key(L), Key(R), Type("y"), Ctrl(U) }, "abcdef", 6, 6 },
        { "typing after an undo is an edit of its own", "abc", 0, -1, -1, { Type("x"), Ctrl(U), Type("y"), Ctrl(U) },
          "abc", 3, 3, &kUndoneTextComesBack, 3, 4, "abcx" },
        { "a paste", "xyz", 0, 1, 2, { Paste("one"), Ctrl(U) }, "xyz", 1, 2 },
        { "a cut", "abcdef", 0, 1, 3, { Cut(), Ctrl(U) }, "abcdef", 1, 3 },
        { "nothing to undo", "abc", 0, 1, 1, { Ctrl(U) }, "abc", 1, 1, &kNothingToUndo, 0, 0 },
    });
}

TEST_F(EditFieldTable, APasteKeepsItsFirstLineAndTheRoomLeft)
{
    Check({
        { "Windows line break", "xyz", 8, 1, 2, { Paste("one\r\ntwo") }, "xonez", 4, 4 },
        { "Linux line break", "xyz", 8, 1, 2, { Paste("one\ntwo") }, "xonez", 4, 4 },
        { "a tab is kept", "xyz", 8, 1, 2, { Paste("a\tb") }, "xa\tbz", 4, 4 },
        { "cut at the room left", "xyz", 8, 1, 2, { Paste("0123456789ABC") }, "x012345z", 7, 7 },
        { "over the whole text", "old", 0, 0, -1, { Paste("new") }, "new", 3, 3 },
        { "no room: the selection still goes", "abcd", 4, 1, 2, { Paste("xy") }, "axcd", 2, 2 },
        { "a full field takes nothing", "abcd", 4, 2, 2, { Paste("xy") }, "abcd", 2, 2 },
    });
}

TEST_F(EditFieldTable, CopyAndCutGiveTheSelection)
{
    WithEditField([](EditField &field) {
        field.SetText("abcdef");
        field.Select(4, 1);
        EXPECT_EQ("bcd", field.Copy(false));
        EXPECT_EQ("abcdef", field.Text());
        EXPECT_EQ("bcd", field.Copy(true));
        EXPECT_EQ("aef", field.Text());
        EXPECT_EQ("", field.Copy(false)); // nothing selected: nothing copied
    });
}

} // namespace
