/* The sheet area: the common controls' property sheet, and each way it is
 * worked. What its files share: the open sheet, its pages, the focus within
 * them, and who works it. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H

#include <commctrl.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "base/base.h"
#include "resources/resources.h"
#include "sheet/sheet_types.h"
#include "window/window.h"

#define HOST_SHEET_TABS_ID 0x3020

struct HostSheetPageData {
    const PROPSHEETPAGEA_V1 *record = nullptr; /* WM_INITDIALOG's lParam */
    HostDialogTemplate dialogTemplate;
    HWND window = NULL;                        /* created when first shown */
};

enum HostSheetState { HOST_SHEET_OPEN, HOST_SHEET_OK, HOST_SHEET_CANCELLED };

struct HostSheet {
    HWND window = NULL;
    std::vector<HostSheetPageData> pages;
    int current = 0;
    HWND focus = NULL;       /* NULL: the tabs have the focus */
    size_t caret = 0;
    bool allSelected = false;
    HostSheetState state = HOST_SHEET_OPEN;
    bool applied = false;    /* Apply was pressed: changes were saved */
};

/* The open sheet whose window is `sheet`, with its queued messages handled. */
HostSheet *HostOpenSheet(HWND sheet);

bool HostShowSheetPage(HostSheet *sheet, int index);
/* IDOK, IDCANCEL or HOST_SHEET_APPLY_ID; false when disabled or closed. */
bool HostPressSheetButton(HostSheet *sheet, int buttonId);

/* The form's editing and moving; sheet_form.cpp. */
bool HostIsEditField(const HostWindow *window);
bool HostIsGroupBox(const HostWindow *control);
bool HostIsFrame(const HostWindow *control); /* a static frame, drawn without text */
size_t HostEditTypingLimit(const HostWindow *field);
std::vector<HWND> HostSheetTabStops(HWND page);
void HostFocusSheetControl(HostSheet *sheet, HWND control);
bool HostSheetKeyPress(HostSheet *sheet, int key);
bool HostClickSheetField(HostSheet *sheet, HWND field, size_t caret);
size_t HostSheetTypeInto(HostSheet *sheet, HWND field, const char *text);

/* Who works the sheet, decided once when it opens; sheet_input.cpp. */
enum HostSheetInput {
    HOST_SHEET_INPUT_NONE, /* no one can: the sheet is not shown */
    HOST_SHEET_INPUT_DRIVER,
    HOST_SHEET_INPUT_SCRIPT_TEXT,
    HOST_SHEET_INPUT_TERMINAL,
    HOST_SHEET_INPUT_SCRIPT_STDIN,
    HOST_SHEET_INPUT_WINDOW
};
HostSheetInput HostChooseSheetInput(void);
/* Readies the input before the sheet is built; FALSE, with one line on
 * standard error that says why, when it cannot work the sheet. */
bool HostStartSheetInput(HostSheetInput input);
/* Lets the input work the open sheet until it ends; a sheet still open
 * then is cancelled, and the input is let go. */
void HostRunSheetInput(HostSheet *sheet, HostSheetInput input);


/* The three ways a person works the sheet. Each run returns when the sheet
 * has closed. Opening fails with `why` set. */
void HostRunSheetScript(HostSheet *sheet, FILE *input, const char *scriptText);
bool HostOpenSheetTerminal(std::string *why);
void HostRunSheetTerminal(HostSheet *sheet);
void HostCloseSheetTerminal(void);
bool HostOpenSheetWindow(std::string *why);
void HostRunSheetWindow(HostSheet *sheet);

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_INTERNAL_H */
