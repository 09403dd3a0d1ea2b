/* What a control of the sheet is, as every way of working it draws it:
 * plain C, shared by the layer and the window module. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_CONTROL_KIND_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_CONTROL_KIND_H

enum HostSheetControlKind {
    HOST_SHEET_CONTROL_TEXT,      /* a static text: left, centred or right */
    HOST_SHEET_CONTROL_GROUP_BOX,
    HOST_SHEET_CONTROL_FRAME,     /* a static frame or rectangle, no text */
    HOST_SHEET_CONTROL_EDIT,
    HOST_SHEET_CONTROL_BUTTON,
    HOST_SHEET_CONTROL_OTHER      /* a class shown as its text */
};

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_CONTROL_KIND_H */
