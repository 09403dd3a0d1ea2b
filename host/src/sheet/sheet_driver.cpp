/* A test's driver as a way of working the sheet, and its view of the open
 * sheet: each call first handles what was posted to the sheet, as its
 * modal loop would between two inputs. */
#include "sheet/sheet_internal.h"

#include <stdint.h>
#include <string.h>

namespace {

HostSheetDriver g_driver = nullptr;
void *g_driverContext = nullptr;

bool g_registered = HostRegisterReset([] {
    g_driver = nullptr;
    g_driverContext = nullptr;
});

void RunDriver(HostSheet *sheet)
{
    g_driver(sheet->window, g_driverContext);
}

/* The open sheet a control of a page, or a button, belongs to. */
HostSheet *SheetOf(const HostWindow *control)
{
    HostWindow *parent = HostLookupWindow(control->parent);
    if (!parent)
        return nullptr;
    HostSheet *sheet = HostSheetAfterPostedMessages(parent->handle);
    return sheet ? sheet : HostSheetAfterPostedMessages(parent->parent);
}

} // namespace

const HostSheetWay kHostSheetDriverWay = { nullptr, nullptr, RunDriver, nullptr };

void HostSetSheetDriver(HostSheetDriver driver, void *context)
{
    g_driver = driver;
    g_driverContext = driver ? context : nullptr;
}

bool HostSheetDriverIsSet(void)
{
    return g_driver != nullptr;
}

int HostSheetPageCount(HWND window)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet ? (int)sheet->pages.size() : 0;
}

int HostSheetCurrentPage(HWND window)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet ? sheet->current : -1;
}

HWND HostSheetPage(HWND window, int index)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    if (!sheet || index < 0 || (size_t)index >= sheet->pages.size())
        return NULL;
    return sheet->pages[index].window;
}

BOOL HostSheetTabText(HWND window, int index, char *text, int size)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    if (!sheet || index < 0 || (size_t)index >= sheet->pages.size() || !text || size <= 0)
        return FALSE;
    const std::string &caption = sheet->pages[index].dialogTemplate.caption;
    HostCopyCut(caption, text, (size_t)size);
    return TRUE;
}

int HostSheetControlCount(HWND page)
{
    HostWindow *dialog = HostLookupWindow(page);
    return dialog ? (int)dialog->children.size() : 0;
}

HWND HostSheetControlAt(HWND page, int index)
{
    HostWindow *dialog = HostLookupWindow(page);
    if (!dialog || index < 0 || (size_t)index >= dialog->children.size())
        return NULL;
    return dialog->children[index];
}

BOOL HostSheetGetControl(HWND handle, HostSheetControl *info)
{
    HostWindow *control = HostLookupWindow(handle);
    if (!control || !info)
        return FALSE;
    HostSheet *sheet = SheetOf(control);
    *info = HostSheetControl{};
    info->id = control->id;
    info->textLimit = HostIsEditField(control) ? (int)HostEditTypingLimit(control) : 0;
    info->enabled = control->enabled;
    if (sheet && sheet->focus == handle) {
        info->focused = TRUE;
        info->anchor = (int)sheet->anchor;
        info->caret = (int)sheet->caret;
    }
    return TRUE;
}

HWND HostSheetFocus(HWND window)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet ? sheet->focus : NULL;
}

BOOL HostSheetButtonEnabled(HWND window, int buttonId)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    HostWindow *button = sheet ? HostFindDialogItem(sheet->window, buttonId) : nullptr;
    return button && button->enabled;
}

BOOL HostSheetIsOpen(HWND window)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && sheet->state == HOST_SHEET_OPEN;
}

BOOL HostSheetPressKey(HWND window, int key)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && HostSheetKeyPress(sheet, key);
}

int HostSheetTypeText(HWND window, HWND control, const char *text)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && text ? (int)HostPasteOverField(sheet, control, text) : 0;
}

BOOL HostSheetSelectText(HWND window, HWND control, int anchor, int caret)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && HostSelectInField(sheet, control, anchor < 0 ? SIZE_MAX : (size_t)anchor,
                                      caret < 0 ? SIZE_MAX : (size_t)caret);
}

BOOL HostSheetSelectWord(HWND window, HWND control, int at)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && at >= 0 && HostSelectWordInField(sheet, control, (size_t)at);
}

int HostSheetCopy(HWND window, BOOL cut, char *text, int size)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    std::string copied;
    if (!sheet || !HostCopyFieldSelection(sheet, cut, &copied))
        return -1;
    if (text && size > 0)
        HostCopyCut(copied, text, (size_t)size);
    return (int)copied.size();
}

int HostSheetPaste(HWND window, const char *text)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    if (!sheet || !text || !HostFocusedField(sheet))
        return -1;
    bool cut;
    return (int)HostPasteIntoField(sheet, text, &cut);
}

BOOL HostSheetSelectPage(HWND window, int index)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && HostShowSheetPage(sheet, index);
}

BOOL HostSheetPressButton(HWND window, int buttonId)
{
    HostSheet *sheet = HostSheetAfterPostedMessages(window);
    return sheet && HostPressSheetButton(sheet, buttonId);
}
