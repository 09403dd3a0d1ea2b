/* The keyboard side of the sheet, shared by every way of working it: the
 * tab order, the focus, the keys that leave a field for the sheet, and a
 * key on a button. What a key does inside a field is sheet_field_editing.cpp's. */
#include "sheet/sheet_internal.h"

#include <algorithm>

namespace {

/* The buttons the focus can reach: enabled ones, in the order they stand. */
std::vector<HWND> ButtonStops(HostSheet *sheet)
{
    std::vector<HWND> stops;
    for (int i = 0; i < HostSheetButtonCount(); ++i) {
        HostWindow *button = HostFindDialogItem(sheet->window, HostSheetButtonId(i));
        if (button && button->enabled)
            stops.push_back(button->handle);
    }
    return stops;
}

/* As on the platform's sheet: the page's tab stops, then the buttons, then
 * the tabs (NULL), round again. */
bool MoveFocus(HostSheet *sheet, bool forward)
{
    std::vector<HWND> stops = HostSheetTabStops(sheet->pages[sheet->current].window);
    std::vector<HWND> buttons = ButtonStops(sheet);
    stops.insert(stops.end(), buttons.begin(), buttons.end());
    stops.push_back(NULL);
    size_t count = stops.size();
    if (count < 2)
        return false;
    size_t at = count - 1;
    for (size_t i = 0; i < count; ++i) {
        if (stops[i] == sheet->focus)
            at = i;
    }
    HostFocusSheetControl(sheet, stops[forward ? (at + 1) % count : (at + count - 1) % count]);
    return true;
}

bool ShowPageBy(HostSheet *sheet, int step)
{
    int count = (int)sheet->pages.size();
    if (count < 2)
        return false;
    return HostShowSheetPage(sheet, (sheet->current + step + count) % count);
}

/* The focused one of the sheet's buttons, or nullptr. */
HostWindow *FocusedButton(HostSheet *sheet)
{
    HostWindow *focus = HostLookupWindow(sheet->focus);
    return focus && focus->parent == sheet->window && HostSheetKindOf(focus) == HOST_SHEET_CONTROL_BUTTON ? focus
                                                                                                          : nullptr;
}

} // namespace

/* Tab stops that can take the focus, in template order. */
std::vector<HWND> HostSheetTabStops(HWND page)
{
    std::vector<HWND> stops;
    HostWindow *dialog = HostLookupWindow(page);
    if (!dialog)
        return stops;
    for (HWND child : dialog->children) {
        HostWindow *control = HostLookupWindow(child);
        if (control && (control->style & WS_TABSTOP) && (control->style & WS_VISIBLE) && control->enabled)
            stops.push_back(child);
    }
    return stops;
}

/* The caret at the end of the selected text. */
void HostFocusSheetControl(HostSheet *sheet, HWND control)
{
    sheet->focus = control;
    HostWindow *field = HostLookupWindow(control);
    bool isField = HostIsEditField(field);
    sheet->anchor = 0;
    sheet->caret = isField ? field->text.size() : 0;
}

bool HostSheetKeyPress(HostSheet *sheet, int key)
{
    if (sheet->state != HOST_SHEET_OPEN)
        return false;
    HostWindow *button = FocusedButton(sheet);
    switch (key) {
    case HOST_SHEET_KEY_ENTER:
        /* A focused button is the default one while it has the focus. */
        return HostPressSheetButton(sheet, button ? button->id : IDOK);
    case HOST_SHEET_KEY_ESCAPE:
        return HostPressSheetButton(sheet, IDCANCEL);
    case HOST_SHEET_KEY_TAB:
    case HOST_SHEET_KEY_BACKTAB:
        return MoveFocus(sheet, key == HOST_SHEET_KEY_TAB);
    case HOST_SHEET_KEY_NEXT_PAGE:
    case HOST_SHEET_KEY_PREVIOUS_PAGE:
        return ShowPageBy(sheet, key == HOST_SHEET_KEY_NEXT_PAGE ? 1 : -1);
    case ' ':
        if (button)
            return HostPressSheetButton(sheet, button->id);
        break;
    }
    if (key >= HOST_SHEET_KEY_PAGE_1 && key < HOST_SHEET_KEY_PAGE_1 + (int)sheet->pages.size())
        return key - HOST_SHEET_KEY_PAGE_1 != sheet->current && HostShowSheetPage(sheet, key - HOST_SHEET_KEY_PAGE_1);

    /* On the tabs, Left and Right change the page and the focus stays. */
    if (!sheet->focus && (key == HOST_SHEET_KEY_LEFT || key == HOST_SHEET_KEY_RIGHT)) {
        bool changed = ShowPageBy(sheet, key == HOST_SHEET_KEY_RIGHT ? 1 : -1);
        HostFocusSheetControl(sheet, NULL);
        return changed;
    }
    HostWindow *field = HostFocusedField(sheet);
    return field && HostFieldKeyPress(sheet, field, key);
}
