/* The sheet's words for its test driver: the driver's call, what it sees
 * of a control, the buttons, and the keys of sheet_keys.h (sheet_control.h
 * uses them). */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H

#include <windows.h>

#include "sheet/sheet_keys.h"

typedef void (*HostSheetDriver)(HWND sheet, void *context);

struct HostSheetControl {
    int id;            /* -1 for a control without one */
    int textLimit;     /* typing limit of an edit field, in characters */
    BOOL enabled;
    BOOL focused;
    /* In a focused edit field, the selection runs from the anchor to the
     * caret; focus by Tab selects the whole text, the caret at its end. */
    int anchor, caret;
};

/* The sheet's buttons: IDOK, IDCANCEL and this one. */
#define HOST_SHEET_APPLY_ID 0x3021

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H */
