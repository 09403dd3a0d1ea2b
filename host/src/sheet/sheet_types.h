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
    int caret;         /* caret position in a focused edit field */
    BOOL allSelected;  /* its whole text selected, as focus by Tab leaves it */
};

/* The sheet's buttons: IDOK, IDCANCEL and this one. */
#define HOST_SHEET_APPLY_ID 0x3021

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_TYPES_H */
