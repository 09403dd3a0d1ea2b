/* The open sheet, as every way of working it sees it: its window and
 * buttons, its pages built from their templates when first shown, what
 * each control is, and OK, Cancel and Apply told to the pages. */
#include "sheet/sheet_internal.h"

#include <string.h>

#include <algorithm>

namespace {

/* What a page loses of its template's style to sit inside the sheet. */
const DWORD kPageDropsStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;

/* The platform's edit field takes this many typed characters until the
 * program sets a limit with EM_LIMITTEXT. */
const size_t kDefaultTypingLimit = 30000;

const struct {
    int id;
    const char *text;
    DWORD style; /* beside WS_CHILD | WS_VISIBLE | WS_TABSTOP */
} kButtons[] = {
    { IDOK, "OK", BS_DEFPUSHBUTTON },
    { IDCANCEL, "Cancel", BS_PUSHBUTTON },
    /* Disabled until a page reports a change. */
    { HOST_SHEET_APPLY_ID, "&Apply", BS_PUSHBUTTON | WS_DISABLED },
};

HostSheet *g_openSheet = nullptr;

bool g_registered = HostRegisterReset([] { g_openSheet = nullptr; });

PROPSHEETPAGEA_V1 RecordOf(const HostSheetPageData &page)
{
    PROPSHEETPAGEA_V1 record;
    memcpy(&record, page.record, sizeof record);
    return record;
}

HostWindow *AddChild(HWND parent, const char *className, const char *text, DWORD style, int id)
{
    HostWindow *child = HostAddWindow(className, text, style, parent);
    child->id = id;
    child->enabled = (style & WS_DISABLED) == 0;
    return child;
}

/* The window procedure of every control on a page: text, and the typing
 * limit of edit fields. */
LRESULT CALLBACK ControlProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    HostWindow *control = HostLookupWindow(handle);
    if (!control)
        return 0;
    LRESULT result;
    if (HostTextMessage(control, message, wParam, lParam, &result)) {
        /* The platform's edit field puts its caret at the start, and the
         * program's text cannot be undone. */
        if (message == WM_SETTEXT && g_openSheet && g_openSheet->focus == handle)
            g_openSheet->anchor = g_openSheet->caret = 0;
        if (message == WM_SETTEXT && g_openSheet && g_openSheet->undo.field == handle)
            g_openSheet->undo = HostFieldUndo{};
        return result;
    }
    switch (message) {
    case EM_LIMITTEXT:
        if (!HostIsEditField(control))
            return 0;
        /* 0 lifts the limit to the most a single-line field holds. */
        control->textLimit = wParam == 0 ? 0x7FFFFFFE : (int)(wParam > 0x7FFFFFFE ? 0x7FFFFFFE : wParam);
        return 0;
    }
    return 0;
}

/* The sheet's own window: a page reports a change with PSM_CHANGED, and
 * the Apply button comes alive. */
LRESULT CALLBACK SheetProc(HWND handle, UINT message, WPARAM, LPARAM)
{
    if (message == PSM_CHANGED && g_openSheet && g_openSheet->window == handle) {
        if (HostWindow *apply = HostFindDialogItem(handle, HOST_SHEET_APPLY_ID))
            apply->enabled = true;
    }
    return 0;
}

/* Position and size stay in dialog units: the host draws no pixels. */
template <typename TemplatePart>
void PlaceAsTemplateSays(HostWindow *window, const TemplatePart &part, HINSTANCE instance)
{
    window->exStyle = part.exStyle;
    window->x = part.x;
    window->y = part.y;
    window->width = part.width;
    window->height = part.height;
    window->instance = instance;
}

/* Builds a page's dialog and controls from its template and initialises
 * it. Returns what WM_INITDIALOG returned: TRUE asks for the default focus. */
bool CreatePage(HostSheet *sheet, HostSheetPageData *page)
{
    const HostDialogTemplate &dialog = page->dialogTemplate;
    PROPSHEETPAGEA_V1 record = RecordOf(*page);
    HostWindow *window = HostAddWindow(dialog.className.empty() ? HOST_DIALOG_CLASS : dialog.className.c_str(),
                                       dialog.caption.c_str(), (dialog.style & ~kPageDropsStyle) | WS_CHILD,
                                       sheet->window);
    PlaceAsTemplateSays(window, dialog, record.hInstance);
    window->dialogProc = record.pfnDlgProc;
    page->window = window->handle;
    for (const HostDialogItem &item : dialog.items) {
        HostWindow *control = AddChild(page->window, item.className.c_str(), item.text.c_str(), item.style, item.id);
        PlaceAsTemplateSays(control, item, record.hInstance);
        control->windowProc = ControlProc;
    }
    std::vector<HWND> tabStops = HostSheetTabStops(page->window);
    WPARAM firstTabStop = tabStops.empty() ? 0 : (WPARAM)tabStops.front();
    return HostSendMessage(page->window, WM_INITDIALOG, firstTabStop, (LPARAM)page->record) != FALSE;
}

struct SheetNotify {
    NMHDR hdr;
    LPARAM lParam; /* TRUE when OK, not Apply, was pressed */
};

void NotifyPages(HostSheet *sheet, UINT code, LPARAM lParam)
{
    for (HostSheetPageData &page : sheet->pages) {
        if (!page.window)
            continue;
        SheetNotify notify = { { sheet->window, 0, code }, lParam };
        /* The page's answer would come through DWLP_MSGRESULT, which this
         * layer does not have: every apply counts as PSNRET_NOERROR. */
        HostSendMessage(page.window, WM_NOTIFY, 0, (LPARAM)&notify);
    }
}

bool IsClass(const HostWindow *control, const char *name)
{
    return lstrcmpiA(control->className.c_str(), name) == 0;
}

} // namespace

HostSheet *HostSheetAfterPostedMessages(HWND window)
{
    if (!g_openSheet || g_openSheet->window != window || !window)
        return nullptr;
    HostPumpSheetMessages(g_openSheet);
    return g_openSheet;
}

HostSheet *HostMakeOpenSheet(HostSheet *sheet, LPCPROPSHEETHEADERA header)
{
    HostSheet *outer = g_openSheet;
    g_openSheet = sheet;
    HostWindow *window = HostAddWindow(HOST_DIALOG_CLASS, header->pszCaption,
                                       WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                       header->hwndParent);
    window->instance = header->hInstance;
    window->windowProc = SheetProc;
    for (const HostSheetPageData &page : sheet->pages) {
        window->width = std::max(window->width, page.dialogTemplate.width + 8);
        window->height = std::max(window->height, page.dialogTemplate.height + 40);
    }
    sheet->window = window->handle;
    const DWORD shown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    AddChild(sheet->window, "SysTabControl32", "", shown, HOST_SHEET_TABS_ID);
    for (const auto &button : kButtons)
        AddChild(sheet->window, "Button", button.text, shown | button.style, button.id);
    return outer;
}

void HostCloseOpenSheet(HostSheet *sheet, HostSheet *outer)
{
    HostDestroyWindow(sheet->window);
    g_openSheet = outer;
}

/* A WM_QUIT met on the way is posted again for the loop that waits for it. */
void HostPumpSheetMessages(HostSheet *sheet)
{
    DWORD lastError = GetLastError();
    MSG msg;
    for (;;) {
        BOOL got = GetMessageA(&msg, sheet->window, 0, 0);
        if (got == -1)
            break;
        if (!got) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        DispatchMessageA(&msg);
    }
    SetLastError(lastError);
}

bool HostShowSheetPage(HostSheet *sheet, int index)
{
    if (sheet->state != HOST_SHEET_OPEN || index < 0 || (size_t)index >= sheet->pages.size())
        return false;
    HostSheetPageData &page = sheet->pages[index];
    if (HostWindow *shown = HostLookupWindow(sheet->pages[sheet->current].window))
        shown->style &= ~(DWORD)WS_VISIBLE;
    sheet->current = index;
    bool defaultFocus = true;
    if (!page.window)
        defaultFocus = CreatePage(sheet, &page);
    if (HostWindow *window = HostLookupWindow(page.window)) {
        window->style |= WS_VISIBLE;
        window->everVisible = true;
    }
    std::vector<HWND> tabStops = HostSheetTabStops(page.window);
    HostFocusSheetControl(sheet, defaultFocus && !tabStops.empty() ? tabStops.front() : NULL);
    return true;
}

int HostSheetButtonCount(void)
{
    return (int)(sizeof kButtons / sizeof kButtons[0]);
}

int HostSheetButtonId(int index)
{
    return index >= 0 && index < HostSheetButtonCount() ? kButtons[index].id : 0;
}

bool HostPressSheetButton(HostSheet *sheet, int buttonId)
{
    HostWindow *button = HostFindDialogItem(sheet->window, buttonId);
    if (sheet->state != HOST_SHEET_OPEN || !button || !button->enabled)
        return false;
    switch (buttonId) {
    case IDOK:
        NotifyPages(sheet, PSN_APPLY, TRUE);
        sheet->state = HOST_SHEET_OK;
        return true;
    case IDCANCEL:
        NotifyPages(sheet, PSN_RESET, FALSE);
        sheet->state = HOST_SHEET_CANCELLED;
        return true;
    case HOST_SHEET_APPLY_ID:
        NotifyPages(sheet, PSN_APPLY, FALSE);
        /* Disabled, it can hold the focus no longer: the next stop takes it. */
        if (sheet->focus == button->handle)
            HostSheetKeyPress(sheet, HOST_SHEET_KEY_TAB);
        button->enabled = false;
        sheet->applied = true;
        return true;
    }
    return false;
}

std::string HostSheetButtonWords(const HostWindow *button)
{
    std::string words;
    for (char c : button->text) {
        if (c != '&')
            words += c;
    }
    return words;
}

HostSheetControlKind HostSheetKindOf(const HostWindow *control)
{
    if (IsClass(control, "Edit"))
        return HOST_SHEET_CONTROL_EDIT;
    if (IsClass(control, "Button"))
        return (control->style & BS_TYPEMASK) == BS_GROUPBOX ? HOST_SHEET_CONTROL_GROUP_BOX : HOST_SHEET_CONTROL_BUTTON;
    if (IsClass(control, "Static")) {
        DWORD type = control->style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
            return HOST_SHEET_CONTROL_TEXT;
        if (type >= SS_BLACKFRAME && type <= SS_WHITEFRAME)
            return HOST_SHEET_CONTROL_FRAME;
    }
    return HOST_SHEET_CONTROL_OTHER;
}

bool HostIsEditField(const HostWindow *window)
{
    return window && HostSheetKindOf(window) == HOST_SHEET_CONTROL_EDIT;
}

size_t HostEditTypingLimit(const HostWindow *field)
{
    return field->textLimit > 0 ? (size_t)field->textLimit : kDefaultTypingLimit;
}
