/* Where the program and the window module meet: plain C types only, so that
 * the toolkit that draws the window stays inside the module. The layer
 * loads the module, takes its table by the one exported entry, and hands it
 * the calls on the open sheet; the module acts only through those calls,
 * so the layer's model of the sheet decides what every key and click does. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_MODULE_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_MODULE_H

#include <stddef.h>
#include <stdint.h>

#include "sheet/sheet_control_kind.h"
#include "sheet/sheet_keys.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both tables begin with their size as their maker built them, and grow
 * only at their end: an entry is known by its name, and a reader asks
 * whether the other side has it before it calls it. A module built before
 * an entry was added never sees it; a module built after asks and goes
 * without. */
#define HOST_SHEET_WINDOW_HAS(type, table, entry) \
    ((table) != NULL && offsetof(type, entry) + sizeof((table)->entry) <= (table)->size && (table)->entry != NULL)

/* The module's file, looked for in ../lib/tovrik/ of the program's own
 * folder (an installed program), then beside the program (the build). */
#define HOST_SHEET_WINDOW_MODULE_FILE "tovrik-sheet-window.so"
/* Its one exported function, a HostSheetWindowEntry. */
#define HOST_SHEET_WINDOW_ENTRY "HostSheetWindowModuleTable"

/* The module's file carries an ELF note of this name and type whose words
 * are a HostSheetWindowMark, so that the layer can tell a file of its own
 * build before it maps a byte of it: a file of another version, or any
 * other shared object, is never loaded. */
#define HOST_SHEET_WINDOW_NOTE_NAME "tovrik"
#define HOST_SHEET_WINDOW_NOTE_TYPE 0x74767377u
/* Raised only when the tables change in a way their sizes cannot tell,
 * which growing at their end never does. */
#define HOST_SHEET_WINDOW_MARK_VERSION 1
typedef struct HostSheetWindowMark {
    uint32_t version;     /* HOST_SHEET_WINDOW_MARK_VERSION */
} HostSheetWindowMark;

/* The layer's open sheet, opaque to the module. */
typedef struct HostSheetWindowSheet HostSheetWindowSheet;

enum HostSheetWindowAlignment {
    HOST_SHEET_WINDOW_LEFT,
    HOST_SHEET_WINDOW_CENTER,
    HOST_SHEET_WINDOW_RIGHT
};

/* A control of a page, or one of the sheet's buttons. */
typedef struct HostSheetWindowControl {
    int kind;                 /* HostSheetControlKind */
    int alignment;            /* HostSheetWindowAlignment, of a text */
    int x, y, width, height;  /* pixels within the page; 0 for a button */
    int visible, enabled;
    int ampersandMarksKey;    /* "&x" underlines x and "&&" is "&" */
    const char *text;         /* UTF-8, kept until the next call */
} HostSheetWindowControl;

/* Where the focus is: a control of the current page, a button, or (both
 * -1) the tabs. In a field, the selection runs from the anchor to the
 * caret, in characters; they are equal when nothing is selected. */
typedef struct HostSheetWindowFocus {
    int control;              /* index on the current page, or -1 */
    int button;               /* index among the buttons, or -1 */
    int anchor, caret;
    int canUndo;              /* the field has an edit to undo */
} HostSheetWindowFocus;

typedef struct HostSheetWindowFont {
    int points;
    /* The platform's base units of that font, in pixels: the average width
     * of its letters and its height. A dialog unit is a quarter of the one
     * across, an eighth of the other down. */
    int baseUnitX, baseUnitY;
} HostSheetWindowFont;

/* What the layer hands the module. Text is UTF-8 both ways: the layer
 * converts to and from the program's code page 1252. */
typedef struct HostSheetWindowCalls {
    size_t size;
    HostSheetWindowSheet *sheet;

    /* Reading the sheet. */
    const char *(*caption)(HostSheetWindowSheet *sheet);
    /* The template's font, which the places assume. */
    void (*font)(HostSheetWindowSheet *sheet, HostSheetWindowFont *font);
    /* The room the largest page takes, in pixels. */
    void (*pageArea)(HostSheetWindowSheet *sheet, int *width, int *height);
    int (*pageCount)(HostSheetWindowSheet *sheet);
    const char *(*pageCaption)(HostSheetWindowSheet *sheet, int page);
    int (*currentPage)(HostSheetWindowSheet *sheet);
    /* 0 until the page was first shown: a page is made when first shown. */
    int (*controlCount)(HostSheetWindowSheet *sheet, int page);
    int (*control)(HostSheetWindowSheet *sheet, int page, int index, HostSheetWindowControl *control);
    /* OK, Cancel and Apply, in that order. */
    int (*buttonCount)(HostSheetWindowSheet *sheet);
    int (*button)(HostSheetWindowSheet *sheet, int index, HostSheetWindowControl *button);
    void (*focus)(HostSheetWindowSheet *sheet, HostSheetWindowFocus *focus);
    /* FALSE once OK or Cancel closed the sheet. */
    int (*isOpen)(HostSheetWindowSheet *sheet);
    /* The program's icon as the bytes of an icon file (.ico), or NULL. */
    const unsigned char *(*icon)(HostSheetWindowSheet *sheet, size_t *size);

    /* Acting as the user. Each returns FALSE when it changed nothing. */
    /* A HostSheetKey, with HOST_SHEET_KEY_SHIFT or _CONTROL added. */
    int (*pressKey)(HostSheetWindowSheet *sheet, int key);
    /* Letters typed (an input method's), over the selection. FALSE when a
     * letter was refused: one that code page 1252 lacks (left out, the rest
     * typed), or one past the field's typing limit. */
    int (*typeText)(HostSheetWindowSheet *sheet, const char *text);
    int (*pressButton)(HostSheetWindowSheet *sheet, int index);
    int (*showPage)(HostSheetWindowSheet *sheet, int page);
    /* The mouse in a field of the current page: the focus there and the
     * selection from `anchor` to `caret` (characters; -1 is the end). A
     * click gives both the same; a drag keeps the anchor where it began. */
    int (*selectText)(HostSheetWindowSheet *sheet, int index, int anchor, int caret);
    /* A double-click at character `at`: the word there selected, by the
     * same rules as Ctrl+Left and Ctrl+Right. */
    int (*selectWord)(HostSheetWindowSheet *sheet, int index, int at);

    /* The clipboard, which the module keeps. */
    /* The focused field's selected text, or NULL when nothing is selected;
     * `cut` removes it too, as an edit that can be undone. */
    const char *(*copySelection)(HostSheetWindowSheet *sheet, int cut);
    /* Text from the clipboard over the selection, as the platform's field
     * takes it: its first line only, cut at the room left under the
     * typing limit, letters code page 1252 lacks left out. FALSE when
     * something was left out (the module beeps, once). */
    int (*paste)(HostSheetWindowSheet *sheet, const char *text);
} HostSheetWindowCalls;

/* What the module hands the layer. */
typedef struct HostSheetWindowModule {
    size_t size;
    /* Connects to the display: FALSE, with why in `why` (UTF-8, cut to
     * `size` bytes), when none can be had. */
    int (*open)(char *why, size_t size);
    /* Shows the sheet and lets the user work it until it is no longer
     * open; the window is gone from the screen when it returns. */
    void (*run)(const HostSheetWindowCalls *calls);
    /* Tells the user of a failure in a modal box with OK, titled `caption`
     * (both UTF-8), and returns once it is closed; also after `run` has
     * returned, as the module stays loaded for the rest of the run. */
    void (*tell)(const char *caption, const char *text);
} HostSheetWindowModule;

typedef const HostSheetWindowModule *(*HostSheetWindowEntry)(void);

#ifdef __cplusplus
}
#endif

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_MODULE_H */
