// A single-line edit field worked as a user works it, for the editing
// table: over the layer it is a field of the host's property sheet, worked
// through its test driver (edit_field_host.cpp); over the platform it is
// the platform's own edit control, sent the messages the keyboard and the
// clipboard would send it (edit_field_windows.cpp).
#ifndef TOVRIK_TESTS_CONFORMANCE_EDIT_FIELD_H
#define TOVRIK_TESTS_CONFORMANCE_EDIT_FIELD_H

#include <functional>
#include <string>

enum class EditKey { Left, Right, Home, End, Backspace, Delete, SelectAll, Undo };

class EditField {
public:
    virtual ~EditField() = default;
    // As the program sets them: WM_SETTEXT and EM_LIMITTEXT.
    virtual void SetText(const std::string &text) = 0;
    virtual void SetLimit(int limit) = 0;
    // As EM_SETSEL: from `anchor` to the caret; -1 is the end.
    virtual void Select(int anchor, int caret) = 0;
    virtual void Press(EditKey key, bool shift, bool control) = 0;
    virtual void Type(char letter) = 0;
    // Through the clipboard: the text there, then the field's paste.
    virtual void Paste(const std::string &text) = 0;
    // The selection as the clipboard gets it; "" when nothing was selected.
    virtual std::string Copy(bool cut) = 0;
    virtual std::string Text() = 0;
    // The selection's ends, the lower first, as EM_GETSEL tells them.
    virtual void Selection(int *start, int *end) = 0;
};

// Runs `work` on a fresh, focused, empty field.
void WithEditField(const std::function<void(EditField &field)> &work);

#endif // TOVRIK_TESTS_CONFORMANCE_EDIT_FIELD_H
