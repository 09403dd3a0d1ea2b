/* Driving the property sheet on the host: where its input comes from, and a
 * driver for tests that looks at the open sheet and acts on it as a user. */
#ifndef TOVRIK_HOST_CONTROL_SHEET_CONTROL_H
#define TOVRIK_HOST_CONTROL_SHEET_CONTROL_H

#include <windows.h>

#include "sheet/failable_calls.h"
#include "sheet/sheet_types.h"

/* Where PropertySheetA takes its input from, first match wins:
 * 1. a driver (HostSetSheetDriver);
 * 2. a script given as text (HostSetSheetScript);
 * 3. once the host's start-up has attached standard input, the way
 *    TOVRIK_SHEET names (window, terminal or script), else where the
 *    program was started: a form on the terminal when standard input is
 *    one, a script read line by line from a pipe or a file, otherwise (as
 *    from a desktop) a window when a display is named;
 * otherwise the sheet cannot be shown and PropertySheetA returns -1; the
 * program's own run then says why on standard error (no display, no window
 * module, a terminal the form cannot use). An empty script is not that: it
 * is input that ends at once, which cancels the sheet. HostResetLayer drops
 * all three. */

/* The driver (sheet_types.h) is called once the sheet is up, its start
 * page initialised. The sheet stays open while the driver runs; when the
 * driver returns with the sheet still open, it is cancelled. NULL drops the
 * driver. */
void HostSetSheetDriver(HostSheetDriver driver, void *context);

/* A script of lines as standard input would give them; NULL drops it. */
void HostSetSheetScript(const char *script);

/* The host's start-up attaches standard input to the sheet, noting what it
 * is at that moment: a terminal, a pipe or a file, closed (or open for
 * writing only), or something else such as /dev/null. */
void HostAttachSheetToStandardInput(BOOL attach);

/* How often InitCommonControls was called since the last reset. */
int HostInitCommonControlsCount(void);

/* ---- For a driver: looking at the open sheet ---- */

/* The sheet window carries the caption as its title (HostGetWindowInfo);
 * pages and their controls are windows too, with the positions and sizes
 * of their template in dialog units. */
int HostSheetPageCount(HWND sheet);
int HostSheetCurrentPage(HWND sheet);
/* The page's dialog window, or NULL while the page was never shown: as on
 * the platform, a page is created when it is first shown. */
HWND HostSheetPage(HWND sheet, int index);
/* The text of a page's tab: its template's caption. */
BOOL HostSheetTabText(HWND sheet, int index, char *text, int size);

/* A page's controls in template order, which is also the tab order. */
int HostSheetControlCount(HWND page);
HWND HostSheetControlAt(HWND page, int index);

BOOL HostSheetGetControl(HWND control, HostSheetControl *info);

/* The focused control of the current page, NULL when the focus is on the
 * tabs (a page whose WM_INITDIALOG returned FALSE). */
HWND HostSheetFocus(HWND sheet);

/* The sheet's buttons: IDOK, IDCANCEL and HOST_SHEET_APPLY_ID. */
BOOL HostSheetButtonEnabled(HWND sheet, int buttonId);
/* FALSE while the sheet stays open. */
BOOL HostSheetIsOpen(HWND sheet);

/* ---- For a driver: acting as the user ---- */

/* A HostSheetKey, with HOST_SHEET_KEY_SHIFT or HOST_SHEET_KEY_CONTROL
 * added. FALSE when the key changed nothing: a character beyond the typing
 * limit, or a key with nowhere to go. */
BOOL HostSheetPressKey(HWND sheet, int key);

/* Focuses `control` and pastes `text` (code page 1252) over its whole
 * text. Returns how many characters were taken. */
int HostSheetTypeText(HWND sheet, HWND control, const char *text);

/* The mouse in a field of the page showing: the focus there, and the
 * selection from `anchor` to `caret` (-1: the end of the text). A click
 * gives both the same. */
BOOL HostSheetSelectText(HWND sheet, HWND control, int anchor, int caret);
/* A double-click on character `at`: its word selected. */
BOOL HostSheetSelectWord(HWND sheet, HWND control, int at);
/* The focused field's selection into `text` (cut to `size`, always ended);
 * `cut` removes it too. Returns its length, or -1 with nothing selected. */
int HostSheetCopy(HWND sheet, BOOL cut, char *text, int size);
/* Pastes `text` over the focused field's selection, as the platform's
 * field takes a paste: its first line, cut at the room left. Returns how
 * many characters went in, or -1 without a focused field. */
int HostSheetPaste(HWND sheet, const char *text);

BOOL HostSheetSelectPage(HWND sheet, int index);
/* IDOK, IDCANCEL or HOST_SHEET_APPLY_ID; FALSE when the button is disabled. */
BOOL HostSheetPressButton(HWND sheet, int buttonId);

#endif /* TOVRIK_HOST_CONTROL_SHEET_CONTROL_H */
