/* The sheet as a window, the layer's side: the window module is found
 * beside the program and loaded only when the window is to show, and it
 * works the open sheet through the calls of sheet_window_module.h. Here
 * text crosses between its UTF-8 and the program's code page 1252, and
 * places from dialog units to pixels. */
#include "sheet/sheet_internal.h"
#include "sheet/sheet_window_file.h"
#include "sheet/sheet_window_module.h"

#include <dlfcn.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "base/posix_files.h"

/* The open sheet as the module holds it. */
struct HostSheetWindowSheet {
    HostSheet *sheet;
    int baseUnitX, baseUnitY; /* of the template's font, in pixels */
    std::string text;         /* the last text handed out */
    std::vector<BYTE> icon;
};

namespace {

/* The platform turns dialog units into pixels with the base units of the
 * dialog's font: x * base width / 4 and y * base height / 8. For the
 * 8-point MS Sans Serif of the program's templates at 96 dots per inch
 * those are 6 and 13 pixels; other sizes scale from them. */
const int kReferencePoints = 8;
const int kReferenceBaseUnitX = 6;
const int kReferenceBaseUnitY = 13;

const HostSheetWindowModule *g_module = nullptr;

bool LoadModule(std::string *why)
{
    if (g_module)
        return true;
    std::string folder = HostOwnProgramFolder();
    if (folder.empty()) {
        *why = "the program cannot find its own file";
        return false;
    }
    std::string lib = folder.substr(0, folder.rfind('/')) + "/lib/tovrik";
    for (const std::string &candidate : { lib, folder }) {
        std::string path = candidate + "/" HOST_SHEET_WINDOW_MODULE_FILE;
        if (access(path.c_str(), F_OK) != 0)
            continue;
        if (!HostIsWholeSheetWindowFile(path, why))
            return false;
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            *why = std::string("the window cannot be loaded: ") + dlerror();
            return false;
        }
        HostSheetWindowEntry entry = (HostSheetWindowEntry)dlsym(module, HOST_SHEET_WINDOW_ENTRY);
        const HostSheetWindowModule *table = entry ? entry() : nullptr;
        if (!HOST_SHEET_WINDOW_HAS(HostSheetWindowModule, table, open) ||
            !HOST_SHEET_WINDOW_HAS(HostSheetWindowModule, table, run)) {
            *why = path + " is not the window module of this program";
            return false;
        }
        g_module = table;
        return true;
    }
    *why = "no window module (" HOST_SHEET_WINDOW_MODULE_FILE ") in " + lib + " or " + folder;
    return false;
}

/* The sheet, with what was posted to it handled. */
HostSheet *AfterPostedMessages(HostSheetWindowSheet *held)
{
    return HostSheetAfterPostedMessages(held->sheet->window);
}

/* Dialog units as pixels, by the base units of the template's font. */
int PixelsAcross(const HostSheetWindowSheet *held, int dialogUnits)
{
    return dialogUnits * held->baseUnitX / 4;
}

int PixelsDown(const HostSheetWindowSheet *held, int dialogUnits)
{
    return dialogUnits * held->baseUnitY / 8;
}

const char *HandOut(HostSheetWindowSheet *held, const std::string &ansi)
{
    held->text = HostUtf8FromAnsi(ansi.data(), ansi.size());
    return held->text.c_str();
}

HostWindow *PageControl(HostSheet *sheet, int page, int index)
{
    if (page < 0 || (size_t)page >= sheet->pages.size())
        return nullptr;
    HostWindow *dialog = HostLookupWindow(sheet->pages[page].window);
    if (!dialog || index < 0 || (size_t)index >= dialog->children.size())
        return nullptr;
    return HostLookupWindow(dialog->children[index]);
}

int Describe(HostSheetWindowSheet *held, const HostWindow *control, HostSheetWindowControl *out)
{
    *out = HostSheetWindowControl{};
    out->kind = HostSheetKindOf(control);
    if (out->kind == HOST_SHEET_CONTROL_TEXT) {
        DWORD type = control->style & SS_TYPEMASK;
        out->alignment = type == SS_CENTER ? HOST_SHEET_WINDOW_CENTER
                         : type == SS_RIGHT ? HOST_SHEET_WINDOW_RIGHT : HOST_SHEET_WINDOW_LEFT;
    }
    out->x = PixelsAcross(held, control->x);
    out->y = PixelsDown(held, control->y);
    out->width = PixelsAcross(held, control->width);
    out->height = PixelsDown(held, control->height);
    out->visible = (control->style & WS_VISIBLE) != 0;
    out->enabled = control->enabled;
    bool staticText = lstrcmpiA(control->className.c_str(), "Static") == 0;
    out->ampersandMarksKey = !HostIsEditField(control) && !(staticText && (control->style & SS_NOPREFIX));
    out->text = HandOut(held, control->text);
    return TRUE;
}

/* ---- The calls handed to the module ---- */

const char *Caption(HostSheetWindowSheet *held)
{
    HostWindow *window = HostLookupWindow(held->sheet->window);
    return HandOut(held, window ? window->text : std::string());
}

int TemplatePoints(const HostSheet *sheet)
{
    const HostDialogTemplate &first = sheet->pages.front().dialogTemplate;
    return first.hasFont && first.pointSize > 0 ? first.pointSize : kReferencePoints;
}

void Font(HostSheetWindowSheet *held, HostSheetWindowFont *font)
{
    *font = HostSheetWindowFont{ TemplatePoints(held->sheet), held->baseUnitX, held->baseUnitY };
}

void PageArea(HostSheetWindowSheet *held, int *width, int *height)
{
    *width = *height = 0;
    for (const HostSheetPageData &page : held->sheet->pages) {
        *width = std::max(*width, PixelsAcross(held, page.dialogTemplate.width));
        *height = std::max(*height, PixelsDown(held, page.dialogTemplate.height));
    }
}

int PageCount(HostSheetWindowSheet *held)
{
    return (int)AfterPostedMessages(held)->pages.size();
}

const char *PageCaption(HostSheetWindowSheet *held, int page)
{
    const std::vector<HostSheetPageData> &pages = AfterPostedMessages(held)->pages;
    return HandOut(held, page >= 0 && (size_t)page < pages.size() ? pages[page].dialogTemplate.caption : "");
}

int CurrentPage(HostSheetWindowSheet *held)
{
    return AfterPostedMessages(held)->current;
}

int ControlCount(HostSheetWindowSheet *held, int page)
{
    HostSheet *sheet = AfterPostedMessages(held);
    if (page < 0 || (size_t)page >= sheet->pages.size())
        return 0;
    HostWindow *dialog = HostLookupWindow(sheet->pages[page].window);
    return dialog ? (int)dialog->children.size() : 0;
}

int Control(HostSheetWindowSheet *held, int page, int index, HostSheetWindowControl *out)
{
    HostWindow *control = PageControl(AfterPostedMessages(held), page, index);
    return control && Describe(held, control, out);
}

int ButtonCount(HostSheetWindowSheet *)
{
    return HostSheetButtonCount();
}

int Button(HostSheetWindowSheet *held, int index, HostSheetWindowControl *out)
{
    HostWindow *button = HostFindDialogItem(AfterPostedMessages(held)->window, HostSheetButtonId(index));
    return button && Describe(held, button, out);
}

void Focus(HostSheetWindowSheet *held, HostSheetWindowFocus *focus)
{
    HostSheet *sheet = AfterPostedMessages(held);
    *focus = HostSheetWindowFocus{ -1, -1, 0, 0, FALSE };
    for (int i = 0; i < HostSheetButtonCount(); ++i) {
        HostWindow *button = HostFindDialogItem(sheet->window, HostSheetButtonId(i));
        if (button && sheet->focus == button->handle)
            focus->button = i;
    }
    HostWindow *page = HostLookupWindow(sheet->pages[sheet->current].window);
    if (!page || !sheet->focus)
        return;
    std::vector<HWND>::iterator at = std::find(page->children.begin(), page->children.end(), sheet->focus);
    if (at == page->children.end())
        return;
    focus->control = (int)(at - page->children.begin());
    if (HostFocusedField(sheet)) {
        focus->anchor = (int)sheet->anchor;
        focus->caret = (int)sheet->caret;
        focus->canUndo = sheet->undo.field == sheet->focus;
    }
}

int IsOpen(HostSheetWindowSheet *held)
{
    return AfterPostedMessages(held)->state == HOST_SHEET_OPEN;
}

const unsigned char *Icon(HostSheetWindowSheet *held, size_t *size)
{
    if (held->icon.empty())
        held->icon = HostProgramIconFile();
    *size = held->icon.size();
    return held->icon.empty() ? nullptr : held->icon.data();
}

int PressKey(HostSheetWindowSheet *held, int key)
{
    return HostSheetKeyPress(AfterPostedMessages(held), key);
}

int PressButton(HostSheetWindowSheet *held, int index)
{
    int id = HostSheetButtonId(index);
    return id != 0 && HostPressSheetButton(AfterPostedMessages(held), id);
}

int ShowPage(HostSheetWindowSheet *held, int page)
{
    return HostShowSheetPage(AfterPostedMessages(held), page);
}

size_t Characters(int index)
{
    return index < 0 ? SIZE_MAX : (size_t)index;
}

int SelectText(HostSheetWindowSheet *held, int index, int anchor, int caret)
{
    HostSheet *sheet = AfterPostedMessages(held);
    HostWindow *control = PageControl(sheet, sheet->current, index);
    return control && HostSelectInField(sheet, control->handle, Characters(anchor), Characters(caret));
}

int SelectWord(HostSheetWindowSheet *held, int index, int at)
{
    HostSheet *sheet = AfterPostedMessages(held);
    HostWindow *control = PageControl(sheet, sheet->current, index);
    return control && at >= 0 && HostSelectWordInField(sheet, control->handle, (size_t)at);
}

const char *CopySelection(HostSheetWindowSheet *held, int cut)
{
    std::string copied;
    if (!HostCopyFieldSelection(AfterPostedMessages(held), cut != 0, &copied))
        return nullptr;
    return HandOut(held, copied);
}

/* UTF-8 text in code page 1252, letter by letter: FALSE when a letter the
 * code page lacks (or a byte that starts none) was left out. */
bool AnsiLeavingOut(const char *text, std::string *ansi)
{
    bool whole = true;
    for (size_t at = 0, length = strlen(text); at < length;) {
        unsigned char lead = (unsigned char)text[at];
        size_t step = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        step = std::min(step, length - at);
        std::string letter;
        if (HostAnsiFromUtf8(text + at, step, &letter))
            *ansi += letter;
        else
            whole = false;
        at += step;
    }
    return whole;
}

int TypeText(HostSheetWindowSheet *held, const char *text)
{
    std::string ansi;
    if (!text)
        return FALSE;
    bool typedAll = AnsiLeavingOut(text, &ansi) && !ansi.empty();
    HostSheet *sheet = AfterPostedMessages(held);
    for (char c : ansi) {
        if ((unsigned char)c < 0x20 || c == 0x7F || !HostSheetKeyPress(sheet, (unsigned char)c))
            typedAll = false;
    }
    return typedAll;
}

/* Letters the code page lacks are left out; the rest goes in. */
int Paste(HostSheetWindowSheet *held, const char *text)
{
    HostSheet *sheet = AfterPostedMessages(held);
    if (!text || !HostFocusedField(sheet))
        return FALSE;
    std::string ansi;
    bool whole = AnsiLeavingOut(text, &ansi);
    bool cut = false;
    HostPasteIntoField(sheet, ansi, &cut);
    return whole && !cut;
}

bool OpenWindow(std::string *why)
{
    if (!LoadModule(why))
        return false;
    char reason[512] = "";
    if (!g_module->open(reason, sizeof reason)) {
        reason[sizeof reason - 1] = '\0';
        *why = reason;
        return false;
    }
    return true;
}

std::string g_noticeCaption; /* the last sheet's, UTF-8 */

/* What the run tells its user after the sheet showed in a window: in a box
 * of the window's too, as its user reads no standard error. */
void TellInWindow(const char *utf8Text)
{
    g_module->tell(g_noticeCaption.c_str(), utf8Text);
}

void RunWindow(HostSheet *sheet)
{
    int points = TemplatePoints(sheet);
    HostSheetWindowSheet held{ sheet, (kReferenceBaseUnitX * points + kReferencePoints / 2) / kReferencePoints,
                               (kReferenceBaseUnitY * points + kReferencePoints / 2) / kReferencePoints,
                               std::string(), {} };
    HostSheetWindowCalls calls = {
        sizeof(HostSheetWindowCalls), &held,
        Caption, Font, PageArea, PageCount, PageCaption, CurrentPage, ControlCount, Control,
        ButtonCount, Button, Focus, IsOpen, Icon,
        PressKey, TypeText, PressButton, ShowPage, SelectText, SelectWord,
        CopySelection, Paste,
    };
    g_noticeCaption = Caption(&held);
    if (HOST_SHEET_WINDOW_HAS(HostSheetWindowModule, g_module, tell))
        HostSetNoticeShow(TellInWindow);
    g_module->run(&calls);
}

} // namespace

const HostSheetWay kHostSheetWindowWay = { "window", OpenWindow, RunWindow, nullptr };
