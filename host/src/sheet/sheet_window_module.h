/* Where the program and the window module meet: plain C types only, so that
 * the toolkit that draws the window stays inside the module. The layer
 * loads the module, takes its table by the one exported entry, and hands it
 * the calls on the open sheet; the module acts only through those calls,
 * so the layer's form decides what every key and click does. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_MODULE_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_MODULE_H

#include <stddef.h>
#include <stdint.h>

#include "sheet/sheet_keys.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both tables carry it; a module of another version is not used. */
#define HOST_SHEET_WINDOW_VERSION 1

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
typedef struct HostSheetWindowMark {
    uint32_t version;     /* HOST_SHEET_WINDOW_VERSION */
    uint32_t callsSize;   /* sizeof (HostSheetWindowCalls) */
    uint32_t moduleSize;  /* sizeof (HostSheetWindowModule) */
} HostSheetWindowMark;

/* The layer's open sheet, opaque to the module. */
typedef struct HostSheetWindowSheet HostSheetWindowSheet;

enum HostSheetWindowKind {
    HOST_SHEET_WINDOW_TEXT,      /* a static text */
    HOST_SHEET_WINDOW_GROUP_BOX,
    HOST_SHEET_WINDOW_FRAME,     /* a static frame or rectangle, no text */
    HOST_SHEET_WINDOW_EDIT,
    HOST_SHEET_WINDOW_BUTTON,
    HOST_SHEET_WINDOW_OTHER      /* a class the window draws as its text */
};

enum HostSheetWindowAlignment {
    HOST_SHEET_WINDOW_LEFT,
    HOST_SHEET_WINDOW_CENTER,
    HOST_SHEET_WINDOW_RIGHT
};

/* A control of a page, or one of the sheet's buttons. */
typedef struct HostSheetWindowControl {
    int kind;                 /* HostSheetWindowKind */
    int alignment;            /* HostSheetWindowAlignment, of a text */
    int x, y, width, height;  /* pixels within the page; 0 for a button */
    int visible, enabled;
    int ampersandMarksKey;    /* "&x" underlines x and "&&" is "&" */
    const char *text;         /* UTF-8, kept until the next call */
} HostSheetWindowControl;

typedef struct HostSheetWindowFocus {
    int control;              /* index on the current page; -1: the tabs */
    int caret;                /* in characters, in a field */
    int allSelected;          /* the field's whole text selected */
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
    unsigned version;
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
    int (*pressKey)(HostSheetWindowSheet *sheet, int key); /* HostSheetKey */
    /* Types at the caret, over a selection. FALSE when a letter was refused:
     * one that code page 1252 lacks (then nothing is typed), or one past
     * the field's typing limit. */
    int (*typeText)(HostSheetWindowSheet *sheet, const char *text);
    int (*pressButton)(HostSheetWindowSheet *sheet, int index);
    int (*showPage)(HostSheetWindowSheet *sheet, int page);
    /* A click into a field of the current page: the focus there, the
     * caret at character `caret`, nothing selected. */
    int (*focusControl)(HostSheetWindowSheet *sheet, int index, int caret);
} HostSheetWindowCalls;

/* What the module hands the layer. */
typedef struct HostSheetWindowModule {
    unsigned version;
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
