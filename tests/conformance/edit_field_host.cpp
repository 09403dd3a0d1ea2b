// The editing table's field over the layer: the keyword field of the
// settings page in the host's property sheet, worked through its driver.
#include "conformance/edit_field.h"

#include <commctrl.h>

#include <algorithm>

#include "res/resource.h"
#include "support/sheet_test_driver.h"

namespace {

INT_PTR CALLBACK PlainPage(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

const int kFieldId = IDC_KEYWORD;

class SheetEditField : public EditField {
public:
    SheetEditField(HWND sheet, HWND page) : sheet_(sheet), page_(page), field_(ItemWindow(page, kFieldId)) {}

    void SetText(const std::string &text) override { SetDlgItemTextA(page_, kFieldId, text.c_str()); }
    void SetLimit(int limit) override { SendDlgItemMessageA(page_, kFieldId, EM_LIMITTEXT, (WPARAM)limit, 0); }
    void Select(int anchor, int caret) override { HostSheetSelectText(sheet_, field_, anchor, caret); }

    void Press(EditKey key, bool shift, bool control) override
    {
        const int keys[] = { HOST_SHEET_KEY_LEFT,   HOST_SHEET_KEY_RIGHT,      HOST_SHEET_KEY_HOME,
                             HOST_SHEET_KEY_END,    HOST_SHEET_KEY_BACKSPACE,  HOST_SHEET_KEY_DELETE,
                             HOST_SHEET_KEY_SELECT_ALL, HOST_SHEET_KEY_UNDO };
        // The sheet's keys for Ctrl+A and Ctrl+Z hold their Ctrl already.
        bool isControlKey = key == EditKey::SelectAll || key == EditKey::Undo;
        HostSheetPressKey(sheet_, keys[(int)key] | (shift ? HOST_SHEET_KEY_SHIFT : 0) |
                                      (control && !isControlKey ? HOST_SHEET_KEY_CONTROL : 0));
    }

    void Type(char letter) override { HostSheetPressKey(sheet_, (unsigned char)letter); }
    void Paste(const std::string &text) override { HostSheetPaste(sheet_, text.c_str()); }

    std::string Copy(bool cut) override
    {
        char text[512];
        return HostSheetCopy(sheet_, cut, text, sizeof text) < 0 ? std::string() : std::string(text);
    }

    std::string Text() override { return ItemText(page_, kFieldId); }

    void Selection(int *start, int *end) override
    {
        HostSheetControl info;
        HostSheetGetControl(field_, &info);
        *start = std::min(info.anchor, info.caret);
        *end = std::max(info.anchor, info.caret);
    }

private:
    HWND sheet_, page_, field_;
};

} // namespace

void WithEditField(const std::function<void(EditField &field)> &work)
{
    PROPSHEETPAGEA_V1 page = {};
    page.dwSize = sizeof page;
    page.hInstance = HostModuleInstance();
    page.pszTemplate = MAKEINTRESOURCEA(IDD_SETTINGS_PAGE);
    page.pfnDlgProc = PlainPage;
    PROPSHEETHEADERA header = {};
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hInstance = HostModuleInstance();
    header.pszCaption = "Field";
    header.nPages = 1;
    header.ppsp = (LPCPROPSHEETPAGEA)&page;
    SheetDriver driver = [&](HWND sheet) {
        HWND shown = HostSheetPage(sheet, 0);
        SheetEditField field(sheet, shown);
        HostSheetSelectText(sheet, ItemWindow(shown, kFieldId), 0, 0);
        work(field);
    };
    DriveNextSheet(&driver);
    PropertySheetA(&header);
    HostSetSheetDriver(NULL, NULL);
}
