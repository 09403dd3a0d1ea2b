/* The sheet's words for its test driver: the driver's call, what it sees
 * of a control, the buttons and the keys (sheet_control.h uses them). */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H

#include <windows.h>

typedef void (*HostSheetDriver)(HWND sheet, void *context);

struct HostSheetControl {
    int id;            /* -1 for a control without one */
    int textLimit;     /* typing limit of an edit field, in characters */
    BOOL enabled;
    BOOL focused;
    int caret;         /* caret position in a focused edit field */
    BOOL allSelected;  /* its whole text selected, as focus by Tab leaves it */
};

/* The sheet's buttons: IDOK, IDCANCEL and this one. */
#define HOST_SHEET_APPLY_ID 0x3021

/* Keys as the form on the terminal gives them; a byte from 0x20 to 0xFF
 * (but 0x7F) types that character. */
enum HostSheetKey {
    HOST_SHEET_KEY_TAB = 0x100,
    HOST_SHEET_KEY_BACKTAB,
    HOST_SHEET_KEY_LEFT,
    HOST_SHEET_KEY_RIGHT,
    HOST_SHEET_KEY_HOME,
    HOST_SHEET_KEY_END,
    HOST_SHEET_KEY_BACKSPACE,
    HOST_SHEET_KEY_DELETE,
    HOST_SHEET_KEY_ENTER,       /* OK, on either page */
    HOST_SHEET_KEY_ESCAPE,      /* Cancel */
    HOST_SHEET_KEY_NEXT_PAGE,
    HOST_SHEET_KEY_PREVIOUS_PAGE,
    HOST_SHEET_KEY_PAGE_1 = 0x140 /* + n shows page n + 1 */
};

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H */
