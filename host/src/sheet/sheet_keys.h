/* The keys of the sheet, as every way of working it gives them: plain C,
 * shared by the layer and the window module (sheet_window_module.h). */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_KEYS_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_KEYS_H

/* A byte from 0x20 to 0xFF (but 0x7F) types that character in code page
 * 1252; these are the rest. */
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
    HOST_SHEET_KEY_SELECT_ALL,  /* Ctrl+A */
    HOST_SHEET_KEY_UNDO,        /* Ctrl+Z: the last edit undone, or the undo undone */
    HOST_SHEET_KEY_PAGE_1 = 0x140 /* + n shows page n + 1 */
};

/* Added to Left, Right, Home and End: Shift extends the selection, Ctrl
 * moves by word (Left and Right). */
#define HOST_SHEET_KEY_SHIFT 0x1000
#define HOST_SHEET_KEY_CONTROL 0x2000

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_KEYS_H */
