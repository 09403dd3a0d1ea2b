/* The sheet area: the common controls' property sheet, and each way it is
 * worked. What its files share: the open sheet, its pages, the focus within
 * them, the field's selection, and the ways of working it. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H

#include <commctrl.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "base/base.h"
#include "resources/resources.h"
#include "sheet/sheet_control_kind.h"
#include "sheet/sheet_types.h"
#include "window/window.h"

#define HOST_SHEET_TABS_ID 0x3020

struct HostSheetPageData {
    const PROPSHEETPAGEA_V1 *record = nullptr; /* WM_INITDIALOG's lParam */
    HostDialogTemplate dialogTemplate;
    HWND window = NULL;                        /* created when first shown */
};

enum HostSheetState { HOST_SHEET_OPEN, HOST_SHEET_OK, HOST_SHEET_CANCELLED };

/* The last edit of a field, for one level of undo: where it began, how
 * many characters it put in, and the text it took out. Undoing swaps the
 * two, so a second undo redoes. */
struct HostFieldUndo {
    HWND field = NULL; /* NULL: nothing to undo */
    size_t start = 0, inserted = 0;
    std::string removed;
    bool open = false; /* typing or erasing where it ended joins it */
};

struct HostSheet {
    HWND window = NULL;
    std::vector<HostSheetPageData> pages;
    int current = 0;
    HWND focus = NULL;       /* NULL: the tabs have the focus */
    /* In a focused field: the selection runs from anchor to caret. */
    size_t anchor = 0, caret = 0;
    HostFieldUndo undo;
    HostSheetState state = HOST_SHEET_OPEN;
    bool applied = false;    /* Apply was pressed: changes were saved */
};

/* ---- The open sheet; sheet_model.cpp ---- */

/* Handles what was posted to the open sheet whose window is `sheet`, then
 * gives that sheet; NULL when no open sheet has that window. */
HostSheet *HostSheetAfterPostedMessages(HWND sheet);
/* Makes `sheet` the open one, its window built from the header; returns
 * the sheet open before it, to be given back to HostCloseOpenSheet. */
HostSheet *HostMakeOpenSheet(HostSheet *sheet, LPCPROPSHEETHEADERA header);
void HostCloseOpenSheet(HostSheet *sheet, HostSheet *outer);
/* Handles what was posted to the sheet, as its modal loop would. */
void HostPumpSheetMessages(HostSheet *sheet);

bool HostShowSheetPage(HostSheet *sheet, int index);

/* The sheet's buttons, in the order they stand and Tab reaches them. */
int HostSheetButtonCount(void);
int HostSheetButtonId(int index);
/* IDOK, IDCANCEL or HOST_SHEET_APPLY_ID; false when disabled or closed. */
bool HostPressSheetButton(HostSheet *sheet, int buttonId);

/* A button's text as words show it: without the mark of its key. */
std::string HostSheetButtonWords(const HostWindow *button);

HostSheetControlKind HostSheetKindOf(const HostWindow *control);
bool HostIsEditField(const HostWindow *window);
size_t HostEditTypingLimit(const HostWindow *field);

/* ---- Focus and keys; sheet_form.cpp ---- */

std::vector<HWND> HostSheetTabStops(HWND page);
/* As the dialog manager focuses a control reached by Tab: a field's whole
 * text selected. NULL is the tabs. */
void HostFocusSheetControl(HostSheet *sheet, HWND control);
bool HostSheetKeyPress(HostSheet *sheet, int key);

/* ---- A field's editing; sheet_field_editing.cpp ---- */

/* The focused field of the open sheet, or nullptr. */
HostWindow *HostFocusedField(HostSheet *sheet);
/* An editing key (arrows, Home, End, Backspace, Delete, Ctrl+A, Ctrl+Z, a
 * letter) in the focused field. */
bool HostFieldKeyPress(HostSheet *sheet, HostWindow *field, int key);
/* The mouse in a field: focus, and the selection from anchor to caret
 * (SIZE_MAX is the end). */
bool HostSelectInField(HostSheet *sheet, HWND control, size_t anchor, size_t caret);
bool HostSelectWordInField(HostSheet *sheet, HWND control, size_t at);
/* The selected text of the focused field; `cut` removes it. */
bool HostCopyFieldSelection(HostSheet *sheet, bool cut, std::string *text);
/* Code page 1252 text over the selection of the focused field, as the
 * platform's field takes a paste: its first line, cut at the room left.
 * Returns how many characters went in; `cut` tells whether any were cut. */
size_t HostPasteIntoField(HostSheet *sheet, const std::string &text, bool *cut);
/* Focuses `control` and pastes over its whole text; how many went in. */
size_t HostPasteOverField(HostSheet *sheet, HWND control, const std::string &text);

/* ---- The ways of working the sheet ---- */

/* One way: readied before the sheet is built (false, with why, when it
 * cannot work it), run until the sheet closes or the way ends, and let go
 * however the run ended. */
struct HostSheetWay {
    const char *name; /* the word TOVRIK_SHEET names it by; nullptr for a test's */
    bool (*open)(std::string *why);
    void (*run)(HostSheet *sheet);
    void (*close)(void);
};

extern const HostSheetWay kHostSheetDriverWay;     /* sheet_driver.cpp */
extern const HostSheetWay kHostSheetTextScriptWay; /* sheet_script.cpp */
extern const HostSheetWay kHostSheetScriptWay;
extern const HostSheetWay kHostSheetTerminalWay;   /* sheet_terminal.cpp */
extern const HostSheetWay kHostSheetWindowWay;     /* sheet_window.cpp */

/* Set by a test: the driver, a script as text; sheet_driver.cpp and
 * sheet_script.cpp. */
bool HostSheetDriverIsSet(void);
bool HostSheetTextScriptIsSet(void);

/* Who works the sheet, decided once when it opens; nullptr when no one can
 * (one line on standard error says why). Readied already; sheet_input.cpp. */
const HostSheetWay *HostChooseAndOpenSheetWay(void);

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H */
