/* A field edits as the platform's single-line edit control does: a
 * selection from an anchor to the caret, Shift to extend it, Ctrl to move
 * by word, typing and erasing over it, one level of undo that a second
 * undo takes back, and the clipboard's text taken as a paste. Measured
 * against the platform's own control: tests/conformance/. */
#include "sheet/sheet_internal.h"

#include <ctype.h>
#include <stdint.h>

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLetter(char c)
{
    unsigned char u = (unsigned char)c;
    return isalpha(u) || u >= 0xC0 || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C ||
           u == 0x9E || u == 0x9F || u == 0xAA || u == 0xB5 || u == 0xBA;
}

/* Where a word begins, by the platform's rules for a single-line field,
 * which follow where a line may break: after blanks; after a hyphen, a
 * slash, '?' or '!' when a letter follows; and before a backslash. Dots,
 * commas, colons and '=' hold a word together. */
bool IsWordStart(const std::string &text, size_t at)
{
    if (at == 0 || at >= text.size() || IsBlank(text[at]))
        return false;
    char before = text[at - 1];
    if (IsBlank(before))
        return true;
    if ((before == '-' || before == '/' || before == '?' || before == '!') && IsLetter(text[at]))
        return true;
    return text[at] == '\\';
}

size_t NextWordStart(const std::string &text, size_t from)
{
    size_t at = from + 1;
    while (at < text.size() && !IsWordStart(text, at))
        ++at;
    return std::min(at, text.size());
}

size_t PreviousWordStart(const std::string &text, size_t from)
{
    if (from == 0)
        return 0;
    size_t at = from - 1;
    while (at > 0 && !IsWordStart(text, at))
        --at;
    return at;
}

size_t SelectionStart(const HostSheet *sheet)
{
    return std::min(sheet->anchor, sheet->caret);
}

size_t SelectionEnd(const HostSheet *sheet)
{
    return std::max(sheet->anchor, sheet->caret);
}

/* Keeps the selection within the text, which the program may have set
 * shorter since. */
void ClampSelection(HostSheet *sheet, const HostWindow *field)
{
    sheet->anchor = std::min(sheet->anchor, field->text.size());
    sheet->caret = std::min(sheet->caret, field->text.size());
}

/* Replaces the selection with `text` and leaves the caret after it. An
 * edit that carries on where the last one ended (typing on, erasing on)
 * joins its undo, as the platform's control keeps a run of typing as one,
 * even after the caret went away and came back; after an undo, never. */
void ReplaceSelection(HostSheet *sheet, HostWindow *field, const std::string &text, bool joinsLastEdit)
{
    size_t start = SelectionStart(sheet), end = SelectionEnd(sheet);
    std::string removed = field->text.substr(start, end - start);
    HostFieldUndo &undo = sheet->undo;
    bool carriesOn = joinsLastEdit && undo.open && undo.field == field->handle;
    if (carriesOn && removed.empty() && start == undo.start + undo.inserted) {
        undo.inserted += text.size(); /* typing on */
    } else if (carriesOn && text.empty() && undo.inserted == 0 && start + removed.size() == undo.start) {
        undo.start = start; /* Backspace on */
        undo.removed.insert(0, removed);
    } else if (carriesOn && text.empty() && undo.inserted == 0 && start == undo.start) {
        undo.removed += removed; /* Delete on */
    } else {
        undo = HostFieldUndo{ field->handle, start, text.size(), removed, joinsLastEdit };
    }
    field->text.replace(start, end - start, text);
    sheet->anchor = sheet->caret = start + text.size();
}

/* Puts back what the last edit took out, selected; what it put in is then
 * the edit to undo, so a second undo redoes. */
bool Undo(HostSheet *sheet, HostWindow *field)
{
    HostFieldUndo &undo = sheet->undo;
    if (undo.field != field->handle || undo.start > field->text.size())
        return false;
    size_t inserted = std::min(undo.inserted, field->text.size() - undo.start);
    std::string putBack = undo.removed;
    undo.removed = field->text.substr(undo.start, inserted);
    undo.inserted = putBack.size();
    field->text.replace(undo.start, inserted, putBack);
    undo.open = false;
    sheet->anchor = undo.start;
    sheet->caret = undo.start + putBack.size();
    return true;
}

/* Typing replaces the selection; a character that would take the text
 * past its limit is refused and the selection stays. */
bool TypeCharacter(HostSheet *sheet, HostWindow *field, char c)
{
    size_t kept = field->text.size() - (SelectionEnd(sheet) - SelectionStart(sheet));
    if (kept >= HostEditTypingLimit(field))
        return false;
    ReplaceSelection(sheet, field, std::string(1, c), true);
    return true;
}

/* Backspace and Delete take the selection, else the letter beside the caret. */
bool Erase(HostSheet *sheet, HostWindow *field, bool before)
{
    if (sheet->anchor == sheet->caret) {
        if (before ? sheet->caret == 0 : sheet->caret >= field->text.size())
            return false;
        sheet->anchor = before ? sheet->caret - 1 : sheet->caret + 1;
    }
    ReplaceSelection(sheet, field, std::string(), true);
    return true;
}

/* Arrows, Home and End; with Shift the anchor stays and the selection
 * grows or shrinks, without it the selection goes. As on the platform,
 * Left and Right step from the caret even over a selection. */
void MoveCaret(HostSheet *sheet, const HostWindow *field, int key)
{
    bool extend = (key & HOST_SHEET_KEY_SHIFT) != 0, byWord = (key & HOST_SHEET_KEY_CONTROL) != 0;
    size_t anchor = sheet->anchor, caret = sheet->caret, length = field->text.size();
    switch (key & ~(HOST_SHEET_KEY_SHIFT | HOST_SHEET_KEY_CONTROL)) {
    case HOST_SHEET_KEY_LEFT:
        caret = byWord ? PreviousWordStart(field->text, caret) : (caret > 0 ? caret - 1 : 0);
        break;
    case HOST_SHEET_KEY_RIGHT:
        caret = byWord ? NextWordStart(field->text, caret) : std::min(caret + 1, length);
        break;
    case HOST_SHEET_KEY_HOME:
        caret = 0;
        break;
    case HOST_SHEET_KEY_END:
        caret = length;
        break;
    }
    sheet->caret = caret;
    sheet->anchor = extend ? anchor : caret;
}

bool IsMove(int key)
{
    switch (key & ~(HOST_SHEET_KEY_SHIFT | HOST_SHEET_KEY_CONTROL)) {
    case HOST_SHEET_KEY_LEFT:
    case HOST_SHEET_KEY_RIGHT:
    case HOST_SHEET_KEY_HOME:
    case HOST_SHEET_KEY_END:
        return true;
    }
    return false;
}

/* A field of the page showing that can take the focus. */
HostWindow *ReachableField(HostSheet *sheet, HWND control)
{
    std::vector<HWND> stops = HostSheetTabStops(sheet->pages[sheet->current].window);
    HostWindow *field = HostLookupWindow(control);
    if (sheet->state != HOST_SHEET_OPEN || !HostIsEditField(field) ||
        std::find(stops.begin(), stops.end(), control) == stops.end())
        return nullptr;
    return field;
}

} // namespace

HostWindow *HostFocusedField(HostSheet *sheet)
{
    HostWindow *focus = HostLookupWindow(sheet->focus);
    if (!focus || !HostIsEditField(focus))
        return nullptr;
    ClampSelection(sheet, focus);
    return focus;
}

bool HostFieldKeyPress(HostSheet *sheet, HostWindow *field, int key)
{
    ClampSelection(sheet, field);
    if (IsMove(key)) {
        size_t anchor = sheet->anchor, caret = sheet->caret;
        MoveCaret(sheet, field, key);
        return anchor != sheet->anchor || caret != sheet->caret;
    }
    switch (key) {
    case HOST_SHEET_KEY_BACKSPACE:
    case HOST_SHEET_KEY_DELETE:
        return Erase(sheet, field, key == HOST_SHEET_KEY_BACKSPACE);
    case HOST_SHEET_KEY_SELECT_ALL:
        sheet->anchor = 0;
        sheet->caret = field->text.size();
        return true;
    case HOST_SHEET_KEY_UNDO:
        return Undo(sheet, field);
    }
    if (key >= 0x20 && key <= 0xFF && key != 0x7F)
        return TypeCharacter(sheet, field, (char)key);
    return false;
}

bool HostSelectInField(HostSheet *sheet, HWND control, size_t anchor, size_t caret)
{
    HostWindow *field = ReachableField(sheet, control);
    if (!field)
        return false;
    if (sheet->focus != control)
        HostFocusSheetControl(sheet, control);
    sheet->anchor = std::min(anchor, field->text.size());
    sheet->caret = std::min(caret, field->text.size());
    return true;
}

/* The word under the pointer, and the blanks after it, as Ctrl+Right
 * would step over them. */
bool HostSelectWordInField(HostSheet *sheet, HWND control, size_t at)
{
    HostWindow *field = ReachableField(sheet, control);
    if (!field)
        return false;
    const std::string &text = field->text;
    at = std::min(at, text.size());
    size_t start = at < text.size() && IsWordStart(text, at) ? at : PreviousWordStart(text, at);
    return HostSelectInField(sheet, control, start, NextWordStart(text, start));
}

bool HostCopyFieldSelection(HostSheet *sheet, bool cut, std::string *text)
{
    HostWindow *field = HostFocusedField(sheet);
    if (!field || sheet->anchor == sheet->caret || sheet->state != HOST_SHEET_OPEN)
        return false;
    *text = field->text.substr(SelectionStart(sheet), SelectionEnd(sheet) - SelectionStart(sheet));
    if (cut)
        ReplaceSelection(sheet, field, std::string(), false);
    return true;
}

size_t HostPasteIntoField(HostSheet *sheet, const std::string &text, bool *cut)
{
    *cut = false;
    HostWindow *field = HostFocusedField(sheet);
    if (!field || sheet->state != HOST_SHEET_OPEN)
        return 0;
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    size_t kept = field->text.size() - (SelectionEnd(sheet) - SelectionStart(sheet));
    size_t room = HostEditTypingLimit(field) > kept ? HostEditTypingLimit(field) - kept : 0;
    if (line.size() > room) {
        line.resize(room);
        *cut = true;
    }
    /* A paste over a selection replaces it even when nothing fits. */
    if (!line.empty() || sheet->anchor != sheet->caret)
        ReplaceSelection(sheet, field, line, false);
    return line.size();
}

size_t HostPasteOverField(HostSheet *sheet, HWND control, const std::string &text)
{
    bool cut;
    return HostSelectInField(sheet, control, 0, SIZE_MAX) ? HostPasteIntoField(sheet, text, &cut) : 0;
}
