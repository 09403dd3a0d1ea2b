/* The window module: the property sheet drawn with GTK 3, loaded by the
 * layer only when the sheet shows as a window. It knows the sheet only
 * through the calls of sheet_window_module.h, and hands every key and click
 * back through them: what a key does is the layer's form's to decide, and
 * the window redraws what the form then holds. */
#include "sheet/sheet_window_module.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/* Room around the pages and between the buttons, and the size of a button:
 * the platform's sheet keeps 7 dialog units of margin and sizes its buttons
 * 50 by 14, here in pixels of the reference font (6 x 13 base units). */
const int kMargin = 10;
const int kButtonWidth = 75;
const int kButtonHeight = 23;

struct PageWidgets {
    /* A GtkLayout: controls at their places, and its size its own, not
     * what its children would like. */
    GtkWidget *area = nullptr;
    std::vector<GtkWidget *> controls;  /* by index on the page */
    std::vector<int> kinds;
    bool built = false;
};

struct SheetWindow {
    const HostSheetWindowCalls *calls = nullptr;
    GtkWidget *window = nullptr;
    GtkWidget *notebook = nullptr;
    std::vector<PageWidgets> pages;
    std::vector<GtkWidget *> buttons;
    /* Letters come through the desktop's input method: dead keys and
     * compose sequences give one letter. */
    GtkIMContext *input = nullptr;
    bool syncing = false; /* the window being set from the sheet, not by the user */
    guint pendingSync = 0;
    bool destroyedFromOutside = false;
    GtkEntry *composingIn = nullptr; /* the field showing the letter being composed */
    double textScale = 1;            /* the desktop's, see TextScale */
};

SheetWindow g_window; /* one sheet in a run */

HostSheetWindowSheet *Sheet(void)
{
    return g_window.calls->sheet;
}

/* ---- The desktop's text scaling ---- */

/* How much larger the desktop draws text than at the platform's 96 dots
 * per inch: GDK_DPI_SCALE, or the "Large Text" setting through the
 * desktop's font resolution. */
double TextScale(void)
{
    double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0 ? resolution / 96.0 : 1.0;
}

/* Pixels at 96 dots per inch as the window draws them: on the platform
 * dialog units grow with the dialog's font, so every place and size here
 * grows with the text. */
int Scaled(int pixels)
{
    return (int)(pixels * g_window.textScale + 0.5);
}

void FollowTextScale(HostSheetWindowControl *control)
{
    control->x = Scaled(control->x);
    control->y = Scaled(control->y);
    control->width = Scaled(control->width);
    control->height = Scaled(control->height);
}

/* The platform's "&x" as GTK's "_x": "&&" is "&", and "_" stands as itself. */
std::string MnemonicText(const char *text)
{
    std::string out;
    for (const char *c = text; *c; ++c) {
        if (*c == '&' && c[1] == '&') {
            out += '&';
            ++c;
        } else if (*c == '&' && c[1]) {
            out += '_';
        } else if (*c == '_') {
            out += "__";
        } else {
            out += *c;
        }
    }
    return out;
}

void SetLabelText(GtkLabel *label, const HostSheetWindowControl &control)
{
    if (control.ampersandMarksKey) {
        std::string text = MnemonicText(control.text);
        if (g_strcmp0(gtk_label_get_label(label), text.c_str()) != 0)
            gtk_label_set_text_with_mnemonic(label, text.c_str());
    } else if (g_strcmp0(gtk_label_get_text(label), control.text) != 0) {
        gtk_label_set_text(label, control.text);
    }
}

gboolean DrawFrame(GtkWidget *widget, cairo_t *cairo, gpointer)
{
    int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_set_line_width(cairo, 1);
    if (height <= 2) {
        cairo_rectangle(cairo, 0, 0, width, height);
        cairo_fill(cairo);
    } else {
        cairo_rectangle(cairo, 0.5, 0.5, width - 1, height - 1);
        cairo_stroke(cairo);
    }
    return FALSE;
}

void Sync(void);

/* After GTK has handled a click or an edit of its own, the sheet again. */
void SyncSoon(void)
{
    if (!g_window.pendingSync) {
        g_window.pendingSync = g_idle_add(
            [](gpointer) -> gboolean {
                g_window.pendingSync = 0;
                Sync();
                return G_SOURCE_REMOVE;
            },
            nullptr);
    }
}

int IndexOf(GtkWidget *widget, int *page)
{
    for (size_t p = 0; p < g_window.pages.size(); ++p) {
        const std::vector<GtkWidget *> &controls = g_window.pages[p].controls;
        for (size_t i = 0; i < controls.size(); ++i) {
            if (controls[i] == widget) {
                *page = (int)p;
                return (int)i;
            }
        }
    }
    return -1;
}

/* The field of the current page that `widget` is, or -1. */
int FieldIndex(GtkWidget *widget)
{
    int page = -1;
    int index = IndexOf(widget, &page);
    return index >= 0 && page == g_window.calls->currentPage(Sheet()) ? index : -1;
}

/* The character of the field's text nearest to `rootX` across the screen. */
int CharacterAt(GtkWidget *field, double rootX)
{
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(field), &originX, &originY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(field, &allocation);
    int layoutX = 0, layoutY = 0;
    gtk_entry_get_layout_offsets(GTK_ENTRY(field), &layoutX, &layoutY);
    double x = rootX - originX - allocation.x - layoutX;
    PangoLayout *layout = gtk_entry_get_layout(GTK_ENTRY(field));
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout, (int)(x * PANGO_SCALE), 0, &index, &trailing);
    const char *text = gtk_entry_get_text(GTK_ENTRY(field));
    int byte = gtk_entry_layout_index_to_text_index(GTK_ENTRY(field), index);
    byte = std::max(0, std::min(byte, (int)strlen(text)));
    return (int)g_utf8_pointer_to_offset(text, text + byte) + trailing;
}

void ShowFieldMenu(GtkWidget *field, const GdkEvent *event);

/* Text from a clipboard (the desktop's, or the primary selection) pasted
 * over the field's selection, by the field's rules. */
void PasteFrom(GdkAtom selection)
{
    gtk_clipboard_request_text(
        gtk_clipboard_get(selection),
        [](GtkClipboard *, const gchar *text, gpointer) {
            if (!g_window.calls)
                return;
            if (text && !g_window.calls->paste(Sheet(), text))
                gtk_widget_error_bell(g_window.window);
            Sync();
        },
        nullptr);
}

/* The selection to the desktop's clipboard; `cut` takes it out too. */
void CopyToClipboard(int cut)
{
    const char *text = g_window.calls->copySelection(Sheet(), cut);
    if (text)
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text, -1);
    Sync();
}

struct MiddleClick {
    int field, at;
};

/* The mouse in a field: the sheet's model selects, GTK only shows it. A
 * click places the caret (with Shift, extends), a double-click selects a
 * word, a triple-click the whole text; the middle button pastes the
 * primary selection where it lands, the right one opens the field's menu. */
gboolean OnFieldPressed(GtkWidget *field, GdkEventButton *event, gpointer)
{
    int index = FieldIndex(field);
    if (index < 0 || !g_window.calls->isOpen(Sheet()))
        return TRUE;
    int at = CharacterAt(field, event->x_root);
    HostSheetWindowFocus focus;
    g_window.calls->focus(Sheet(), &focus);
    bool focused = focus.control == index;
    if (event->button == GDK_BUTTON_SECONDARY && event->type == GDK_BUTTON_PRESS) {
        if (!focused)
            g_window.calls->selectText(Sheet(), index, at, at);
        Sync();
        ShowFieldMenu(field, (const GdkEvent *)event);
        return TRUE;
    }
    if (event->button == GDK_BUTTON_MIDDLE && event->type == GDK_BUTTON_PRESS) {
        /* Asked before the caret moves: the field may own the primary
         * selection, and lose it when its own selection goes. */
        gtk_clipboard_request_text(
            gtk_clipboard_get(GDK_SELECTION_PRIMARY),
            [](GtkClipboard *, const gchar *text, gpointer data) {
                MiddleClick *click = (MiddleClick *)data;
                if (g_window.calls && text && g_window.calls->selectText(Sheet(), click->field, click->at, click->at) &&
                    !g_window.calls->paste(Sheet(), text))
                    gtk_widget_error_bell(g_window.window);
                if (g_window.calls)
                    Sync();
                delete click;
            },
            new MiddleClick{ index, at });
        return TRUE;
    }
    if (event->button != GDK_BUTTON_PRIMARY)
        return TRUE;
    switch (event->type) {
    case GDK_2BUTTON_PRESS:
        g_window.calls->selectWord(Sheet(), index, at);
        break;
    case GDK_3BUTTON_PRESS:
        g_window.calls->selectText(Sheet(), index, 0, -1);
        break;
    default:
        bool extend = focused && (event->state & GDK_SHIFT_MASK);
        g_window.calls->selectText(Sheet(), index, extend ? focus.anchor : at, at);
        break;
    }
    Sync();
    return TRUE;
}

/* A drag with the first button: the anchor stays where it began. */
gboolean OnFieldDragged(GtkWidget *field, GdkEventMotion *event, gpointer)
{
    int index = FieldIndex(field);
    HostSheetWindowFocus focus;
    if (index < 0 || !(event->state & GDK_BUTTON1_MASK) || !g_window.calls->isOpen(Sheet()))
        return FALSE;
    g_window.calls->focus(Sheet(), &focus);
    if (focus.control != index)
        return TRUE;
    int at = CharacterAt(field, event->x_root);
    if (at != focus.caret) {
        g_window.calls->selectText(Sheet(), index, focus.anchor, at);
        Sync();
    }
    return TRUE;
}

/* Text GTK would put in by itself (a drop) is pasted where it lands, by
 * the field's rules; the field never edits itself. */
void OnFieldInsert(GtkEditable *field, gchar *text, gint length, gint *position, gpointer)
{
    if (g_window.syncing)
        return;
    g_signal_stop_emission_by_name(field, "insert-text");
    int index = FieldIndex(GTK_WIDGET(field));
    std::string typed(text, length < 0 ? strlen(text) : (size_t)length);
    if (index >= 0 && g_window.calls->selectText(Sheet(), index, *position, *position) &&
        !g_window.calls->paste(Sheet(), typed.c_str()))
        gtk_widget_error_bell(GTK_WIDGET(field));
    SyncSoon();
}

void OnFieldDelete(GtkEditable *field, gint, gint, gpointer)
{
    if (!g_window.syncing)
        g_signal_stop_emission_by_name(field, "delete-text");
}

GtkWidget *MakeControl(const HostSheetWindowControl &control)
{
    GtkWidget *widget = nullptr;
    switch (control.kind) {
    case HOST_SHEET_CONTROL_EDIT:
        widget = gtk_entry_new();
        gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
        /* The field's menu is the sheet's, which offers nothing the field
         * would refuse. */
        gtk_entry_set_input_hints(GTK_ENTRY(widget), GTK_INPUT_HINT_NO_EMOJI);
        g_signal_connect(widget, "button-press-event", G_CALLBACK(OnFieldPressed), nullptr);
        g_signal_connect(widget, "motion-notify-event", G_CALLBACK(OnFieldDragged), nullptr);
        g_signal_connect(widget, "insert-text", G_CALLBACK(OnFieldInsert), nullptr);
        g_signal_connect(widget, "delete-text", G_CALLBACK(OnFieldDelete), nullptr);
        break;
    case HOST_SHEET_CONTROL_GROUP_BOX:
        widget = gtk_frame_new(nullptr);
        gtk_frame_set_label_widget(GTK_FRAME(widget), gtk_label_new(nullptr));
        break;
    case HOST_SHEET_CONTROL_FRAME:
        widget = gtk_drawing_area_new();
        g_signal_connect(widget, "draw", G_CALLBACK(DrawFrame), nullptr);
        break;
    case HOST_SHEET_CONTROL_BUTTON:
        widget = gtk_button_new_with_label("");
        gtk_widget_set_can_focus(widget, FALSE);
        break;
    default: {
        widget = gtk_label_new(nullptr);
        GtkLabel *label = GTK_LABEL(widget);
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_xalign(label, control.alignment == HOST_SHEET_WINDOW_CENTER  ? 0.5f
                                    : control.alignment == HOST_SHEET_WINDOW_RIGHT ? 1.0f : 0.0f);
        gtk_label_set_yalign(label, 0.0f);
        gtk_label_set_justify(label, control.alignment == HOST_SHEET_WINDOW_CENTER  ? GTK_JUSTIFY_CENTER
                                     : control.alignment == HOST_SHEET_WINDOW_RIGHT ? GTK_JUSTIFY_RIGHT
                                                                                     : GTK_JUSTIFY_LEFT);
        break;
    }
    }
    gtk_widget_set_size_request(widget, std::max(control.width, 1), std::max(control.height, 1));
    return widget;
}

/* ---- For assistive technologies ---- */

struct Place {
    int left, top, right, bottom;
};

Place PlaceOf(const HostSheetWindowControl &control)
{
    return Place{ control.x, control.y, control.x + control.width, control.y + control.height };
}

/* The text that names a field: one on its line that ends before it, the
 * nearest; else one above it that it overlaps across, the lowest. The
 * templates give no other tie (a label names the control after it in tab
 * order, which here is not the field beside it). */
int LabelOf(const std::vector<HostSheetWindowControl> &controls, size_t field)
{
    Place at = PlaceOf(controls[field]);
    int beside = -1, above = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != HOST_SHEET_CONTROL_TEXT || !controls[i].visible)
            continue;
        Place label = PlaceOf(controls[i]);
        if (label.top < at.bottom && at.top < label.bottom && label.right <= at.left) {
            if (beside < 0 || label.right > PlaceOf(controls[beside]).right)
                beside = (int)i;
        } else if (label.bottom <= at.top && label.left < at.right && at.left < label.right) {
            if (above < 0 || label.bottom > PlaceOf(controls[above]).bottom)
                above = (int)i;
        }
    }
    return beside >= 0 ? beside : above;
}

/* GTK links the two but leaves the field's accessible name empty: it is
 * the label's text, without the mark of its key, whenever that changes. */
void NameFieldAfterLabel(GObject *label, GParamSpec *, gpointer)
{
    GtkWidget *field = gtk_label_get_mnemonic_widget(GTK_LABEL(label));
    if (field)
        atk_object_set_name(gtk_widget_get_accessible(field), gtk_label_get_text(GTK_LABEL(label)));
}

/* Each field named by its label, linked as GTK links a mnemonic label (the
 * labelled-by and label-for relations): a screen reader reads "Screen
 * Name:" on entering the field. */
void LinkLabels(int page)
{
    const PageWidgets &widgets = g_window.pages[page];
    std::vector<HostSheetWindowControl> controls(widgets.controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!g_window.calls->control(Sheet(), page, (int)i, &controls[i]))
            controls[i] = HostSheetWindowControl{ HOST_SHEET_CONTROL_OTHER, 0, 0, 0, 0, 0, 0, 0, 0, "" };
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        int label = controls[i].kind == HOST_SHEET_CONTROL_EDIT ? LabelOf(controls, i) : -1;
        if (label < 0 || !GTK_IS_LABEL(widgets.controls[label]))
            continue;
        gtk_label_set_mnemonic_widget(GTK_LABEL(widgets.controls[label]), widgets.controls[i]);
        g_signal_connect(widgets.controls[label], "notify::label", G_CALLBACK(NameFieldAfterLabel), nullptr);
    }
}

/* The sheet is a dialog to the desktop and to assistive technologies, as
 * the platform's property sheet is. */
void MarkAsDialog(GtkWindow *window)
{
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(window)), ATK_ROLE_DIALOG);
}

/* A page's controls, made once the sheet has made the page. */
void BuildPage(int page)
{
    PageWidgets &widgets = g_window.pages[page];
    int count = g_window.calls->controlCount(Sheet(), page);
    if (widgets.built || count == 0)
        return;
    widgets.built = true;
    for (int i = 0; i < count; ++i) {
        HostSheetWindowControl control;
        if (!g_window.calls->control(Sheet(), page, i, &control))
            control = HostSheetWindowControl{ HOST_SHEET_CONTROL_OTHER, 0, 0, 0, 0, 0, 0, 0, 0, "" };
        FollowTextScale(&control);
        GtkWidget *widget = MakeControl(control);
        gtk_layout_put(GTK_LAYOUT(widgets.area), widget, control.x, control.y);
        widgets.controls.push_back(widget);
        widgets.kinds.push_back(control.kind);
    }
    LinkLabels(page);
    gtk_widget_show_all(widgets.area);
}

void SyncControl(GtkWidget *widget, int kind, const HostSheetWindowControl &control)
{
    switch (kind) {
    case HOST_SHEET_CONTROL_EDIT:
        if (g_strcmp0(gtk_entry_get_text(GTK_ENTRY(widget)), control.text) != 0)
            gtk_entry_set_text(GTK_ENTRY(widget), control.text);
        break;
    case HOST_SHEET_CONTROL_GROUP_BOX:
        SetLabelText(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(widget))), control);
        break;
    case HOST_SHEET_CONTROL_FRAME:
        break;
    case HOST_SHEET_CONTROL_BUTTON:
        if (control.ampersandMarksKey) {
            gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
            gtk_button_set_label(GTK_BUTTON(widget), MnemonicText(control.text).c_str());
        } else {
            gtk_button_set_label(GTK_BUTTON(widget), control.text);
        }
        break;
    default:
        SetLabelText(GTK_LABEL(widget), control);
        break;
    }
    gtk_widget_set_visible(widget, control.visible);
    gtk_widget_set_sensitive(widget, control.enabled);
}

/* ---- The letter the input method is composing ---- */

/* What the input method shows of the letter being composed, or "" when it
 * composes none; `attributes` and `cursor` as GTK gives them. */
std::string Composition(PangoAttrList **attributes, int *cursor)
{
    gchar *text = nullptr;
    gtk_im_context_get_preedit_string(g_window.input, &text, attributes, cursor);
    std::string composed = text ? text : "";
    g_free(text);
    return composed;
}

/* The letter being composed, in the focused field at its caret, as a GTK
 * entry shows its own: the input method's marks (underlined) over it. It
 * is shown only, never typed into the sheet: the sheet gets the letter
 * once it is committed. Called while the window is synced, so the field's
 * text was the sheet's before. */
void ShowComposition(void)
{
    if (g_window.composingIn)
        gtk_entry_set_attributes(g_window.composingIn, nullptr);
    g_window.composingIn = nullptr;
    GtkWidget *focused = g_window.window ? gtk_window_get_focus(GTK_WINDOW(g_window.window)) : nullptr;
    PangoAttrList *marks = nullptr;
    int cursor = 0;
    std::string composed = Composition(&marks, &cursor);
    if (!composed.empty() && focused && GTK_IS_ENTRY(focused)) {
        GtkEditable *field = GTK_EDITABLE(focused);
        int caret = gtk_editable_get_position(field), at = caret;
        gtk_editable_insert_text(field, composed.data(), (gint)composed.size(), &at);
        const char *shown = gtk_entry_get_text(GTK_ENTRY(focused));
        PangoAttrList *attributes = pango_attr_list_new();
        pango_attr_list_splice(attributes, marks, (gint)(g_utf8_offset_to_pointer(shown, caret) - shown),
                               (gint)composed.size());
        gtk_entry_set_attributes(GTK_ENTRY(focused), attributes);
        pango_attr_list_unref(attributes);
        gtk_editable_set_position(field, caret + cursor);
        g_window.composingIn = GTK_ENTRY(focused);
    }
    if (marks)
        pango_attr_list_unref(marks);
}

void OnCompositionChanged(GtkIMContext *, gpointer)
{
    Sync();
}

/* While the input method composes a letter, its keys are its own: Return
 * and Escape finish or abort the letter, never the sheet. */
bool ComposingTakes(GdkEventKey *event)
{
    return !Composition(nullptr, nullptr).empty() && gtk_im_context_filter_keypress(g_window.input, event);
}

/* The window as the sheet now is: page, texts, buttons, focus and caret. */
void Sync(void)
{
    const HostSheetWindowCalls *calls = g_window.calls;
    if (!calls->isOpen(Sheet())) {
        if (gtk_main_level() > 0)
            gtk_main_quit();
        return;
    }
    g_window.syncing = true;
    int current = calls->currentPage(Sheet());
    if (current >= 0 && (size_t)current < g_window.pages.size()) {
        BuildPage(current);
        if (gtk_notebook_get_current_page(GTK_NOTEBOOK(g_window.notebook)) != current)
            gtk_notebook_set_current_page(GTK_NOTEBOOK(g_window.notebook), current);
    }
    for (size_t p = 0; p < g_window.pages.size(); ++p) {
        PageWidgets &widgets = g_window.pages[p];
        for (size_t i = 0; i < widgets.controls.size(); ++i) {
            HostSheetWindowControl control;
            if (calls->control(Sheet(), (int)p, (int)i, &control))
                SyncControl(widgets.controls[i], widgets.kinds[i], control);
        }
    }
    for (size_t i = 0; i < g_window.buttons.size(); ++i) {
        HostSheetWindowControl button;
        if (g_window.buttons[i] && calls->button(Sheet(), (int)i, &button))
            gtk_widget_set_sensitive(g_window.buttons[i], button.enabled);
    }
    HostSheetWindowFocus focus;
    calls->focus(Sheet(), &focus);
    const PageWidgets *page = current >= 0 && (size_t)current < g_window.pages.size() ? &g_window.pages[current]
                                                                                      : nullptr;
    if (page && focus.control >= 0 && (size_t)focus.control < page->controls.size()) {
        GtkWidget *widget = page->controls[focus.control];
        if (GTK_IS_ENTRY(widget)) {
            gtk_entry_grab_focus_without_selecting(GTK_ENTRY(widget));
            gtk_editable_select_region(GTK_EDITABLE(widget), focus.anchor, focus.caret);
        } else {
            gtk_widget_grab_focus(widget);
        }
    } else if (focus.button >= 0 && (size_t)focus.button < g_window.buttons.size() && g_window.buttons[focus.button]) {
        gtk_widget_grab_focus(g_window.buttons[focus.button]);
    } else {
        gtk_widget_grab_focus(g_window.notebook);
    }
    ShowComposition();
    g_window.syncing = false;
}

/* The key of the sheet for a key pressed, or -1. */
int SheetKey(const GdkEventKey *event)
{
    GdkModifierType modifiers = (GdkModifierType)(event->state & gtk_accelerator_get_default_mod_mask());
    bool control = modifiers & GDK_CONTROL_MASK, shift = modifiers & GDK_SHIFT_MASK;
    /* Shift and Ctrl ride along with the keys that move the caret. */
    int held = (shift ? HOST_SHEET_KEY_SHIFT : 0) | (control ? HOST_SHEET_KEY_CONTROL : 0);
    switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
        if (control)
            return shift ? HOST_SHEET_KEY_PREVIOUS_PAGE : HOST_SHEET_KEY_NEXT_PAGE;
        return shift || event->keyval == GDK_KEY_ISO_Left_Tab ? HOST_SHEET_KEY_BACKTAB : HOST_SHEET_KEY_TAB;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return control ? HOST_SHEET_KEY_NEXT_PAGE : -1;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return control ? HOST_SHEET_KEY_PREVIOUS_PAGE : -1;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return HOST_SHEET_KEY_LEFT | held;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return HOST_SHEET_KEY_RIGHT | held;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return HOST_SHEET_KEY_HOME | held;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return HOST_SHEET_KEY_END | held;
    case GDK_KEY_BackSpace:
        return HOST_SHEET_KEY_BACKSPACE;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return HOST_SHEET_KEY_DELETE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return HOST_SHEET_KEY_ENTER;
    case GDK_KEY_Escape:
        return HOST_SHEET_KEY_ESCAPE;
    case GDK_KEY_a:
    case GDK_KEY_A:
        return control && !shift ? HOST_SHEET_KEY_SELECT_ALL : -1;
    case GDK_KEY_z:
    case GDK_KEY_Z:
        return control && !shift ? HOST_SHEET_KEY_UNDO : -1;
    }
    return -1;
}

/* The clipboard's keys and the menu's: TRUE when `event` was one. */
bool EditingCommand(GtkWidget *window, const GdkEventKey *event)
{
    GdkModifierType modifiers = (GdkModifierType)(event->state & gtk_accelerator_get_default_mod_mask());
    bool control = modifiers == GDK_CONTROL_MASK, shift = modifiers == GDK_SHIFT_MASK;
    guint key = gdk_keyval_to_lower(event->keyval);
    bool insert = key == GDK_KEY_Insert || key == GDK_KEY_KP_Insert;
    bool erase = key == GDK_KEY_Delete || key == GDK_KEY_KP_Delete;
    if ((control && key == GDK_KEY_c) || (control && insert)) {
        CopyToClipboard(FALSE);
    } else if ((control && key == GDK_KEY_x) || (shift && erase)) {
        CopyToClipboard(TRUE);
    } else if ((control && key == GDK_KEY_v) || (shift && insert)) {
        PasteFrom(GDK_SELECTION_CLIPBOARD);
    } else if ((shift && key == GDK_KEY_F10) || key == GDK_KEY_Menu) {
        HostSheetWindowFocus focus;
        g_window.calls->focus(Sheet(), &focus);
        int page = g_window.calls->currentPage(Sheet());
        if (focus.control >= 0 && page >= 0 && (size_t)page < g_window.pages.size() &&
            g_window.pages[page].kinds[focus.control] == HOST_SHEET_CONTROL_EDIT)
            ShowFieldMenu(g_window.pages[page].controls[focus.control], nullptr);
        else
            gtk_widget_error_bell(window);
    } else {
        return false;
    }
    return true;
}

/* The field's menu, as the platform's edit field has it. It acts on the
 * selection the field has, which opening it leaves alone. */
void ShowFieldMenu(GtkWidget *field, const GdkEvent *event)
{
    HostSheetWindowFocus focus;
    g_window.calls->focus(Sheet(), &focus);
    bool selected = focus.anchor != focus.caret;
    bool hasText = gtk_entry_get_text_length(GTK_ENTRY(field)) > 0;
    bool canPaste = gtk_clipboard_wait_is_text_available(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    typedef void (*Action)(void);
    const struct {
        const char *label;
        bool enabled;
        Action action;
    } items[] = {
        { "_Undo", focus.canUndo != 0, [] { g_window.calls->pressKey(Sheet(), HOST_SHEET_KEY_UNDO); } },
        { nullptr, false, nullptr },
        { "Cu_t", selected, [] { CopyToClipboard(TRUE); } },
        { "_Copy", selected, [] { CopyToClipboard(FALSE); } },
        { "_Paste", canPaste, [] { PasteFrom(GDK_SELECTION_CLIPBOARD); } },
        { "_Delete", selected, [] { g_window.calls->pressKey(Sheet(), HOST_SHEET_KEY_DELETE); } },
        { nullptr, false, nullptr },
        { "Select _All", hasText, [] { g_window.calls->pressKey(Sheet(), HOST_SHEET_KEY_SELECT_ALL); } },
    };
    GtkWidget *menu = gtk_menu_new();
    for (const auto &item : items) {
        GtkWidget *entry = item.label ? gtk_menu_item_new_with_mnemonic(item.label) : gtk_separator_menu_item_new();
        gtk_widget_set_sensitive(entry, item.enabled);
        if (item.action) {
            g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem *, gpointer action) {
                                 if (!g_window.calls)
                                     return;
                                 ((Action)action)();
                                 Sync();
                             }),
                             (gpointer)item.action);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    gtk_widget_show_all(menu);
    gtk_menu_attach_to_widget(GTK_MENU(menu), field, nullptr);
    /* Gone once closed; its item has been activated by then. */
    g_signal_connect(menu, "selection-done", G_CALLBACK(+[](GtkMenuShell *shell, gpointer) {
                         gtk_widget_destroy(GTK_WIDGET(shell));
                     }),
                     nullptr);
    if (event)
        gtk_menu_popup_at_pointer(GTK_MENU(menu), event);
    else
        gtk_menu_popup_at_widget(GTK_MENU(menu), field, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, event);
}

void TypeOrBeep(const char *text)
{
    if (!g_window.calls->typeText(Sheet(), text))
        gtk_widget_error_bell(g_window.window);
    Sync();
}

void OnLetters(GtkIMContext *, const gchar *text, gpointer)
{
    TypeOrBeep(text);
}

gboolean OnKeyReleased(GtkWidget *, GdkEventKey *event, gpointer)
{
    return gtk_im_context_filter_keypress(g_window.input, event);
}

/* Every key goes to the sheet first; only Alt's keys are left to GTK, for
 * the buttons' underlined letters. */
gboolean OnKeyPressed(GtkWidget *window, GdkEventKey *event, gpointer)
{
    if (ComposingTakes(event))
        return TRUE;
    GdkModifierType modifiers = (GdkModifierType)(event->state & gtk_accelerator_get_default_mod_mask());
    if (EditingCommand(window, event))
        return TRUE;
    int key = SheetKey(event);
    if (key >= 0) {
        g_window.calls->pressKey(Sheet(), key);
        Sync();
        return TRUE;
    }
    if (modifiers & GDK_MOD1_MASK)
        return FALSE;
    /* Space presses a focused button; elsewhere it is a letter. */
    HostSheetWindowFocus focus;
    g_window.calls->focus(Sheet(), &focus);
    if (focus.button >= 0 && event->keyval == GDK_KEY_space) {
        g_window.calls->pressKey(Sheet(), ' ');
        Sync();
        return TRUE;
    }
    /* With Ctrl too: Ctrl+Shift+U and a code types any letter. */
    gtk_im_context_filter_keypress(g_window.input, event);
    return TRUE;
}

void OnPageSwitched(GtkNotebook *, GtkWidget *, guint page, gpointer)
{
    if (g_window.syncing)
        return;
    g_window.calls->showPage(Sheet(), (int)page);
    SyncSoon();
}

gboolean OnClose(GtkWidget *, GdkEvent *, gpointer)
{
    g_window.calls->pressButton(Sheet(), 1); /* Cancel */
    Sync();
    return TRUE;
}

/* The window destroyed from outside (a window manager's or a tool's
 * XDestroyWindow, not our own closing): the run must not stay without
 * one, so the sheet is cancelled as by its close button. */
gboolean OnDestroyedFromOutside(GtkWidget *, GdkEvent *, gpointer)
{
    g_window.destroyedFromOutside = true;
    if (g_window.calls->isOpen(Sheet()))
        g_window.calls->pressButton(Sheet(), 1); /* Cancel */
    if (gtk_main_level() > 0)
        gtk_main_quit();
    return TRUE;
}

/* Until the X server's news that the window was destroyed from outside
 * arrives, GTK goes on drawing on it, and the server refuses that with an
 * error that GDK's own handler would end the process for, with none of
 * the run's ending. While the sheet shows, errors are kept by GDK, not
 * fatal. */
void KeepXErrors(bool keep)
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay *display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    if (keep)
        gdk_x11_display_error_trap_push(display);
    else
        gdk_x11_display_error_trap_pop_ignored(display);
#else
    (void)keep;
#endif
}

void SetIcon(GtkWindow *window)
{
    size_t size = 0;
    const unsigned char *icon = g_window.calls->icon(Sheet(), &size);
    GdkPixbufLoader *loader = icon ? gdk_pixbuf_loader_new_with_type("ico", nullptr) : nullptr;
    if (!loader) {
        gtk_window_set_icon_name(window, "tovrik");
        return;
    }
    if (gdk_pixbuf_loader_write(loader, icon, size, nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
        gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
        gtk_window_set_icon_name(window, "tovrik");
    }
    g_object_unref(loader);
}

/* The desktop's sans-serif face at the size whose base units are the
 * template font's, measured as the platform measures them: the average
 * width of the 52 letters of the alphabet, and the height of a line. At
 * that size every text takes the room its place was made for. */
double FittingPoints(GtkWidget *window, const HostSheetWindowFont &font)
{
    PangoLayout *layout = gtk_widget_create_pango_layout(window, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    PangoFontDescription *description = pango_font_description_from_string("sans-serif");
    double points = font.points;
    for (; points > 1; points -= 0.25) {
        pango_font_description_set_size(description, (gint)(points * PANGO_SCALE));
        pango_layout_set_font_description(layout, description);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        if (width <= 52 * font.baseUnitX * g_window.textScale && height <= font.baseUnitY * g_window.textScale)
            break;
    }
    pango_font_description_free(description);
    g_object_unref(layout);
    return points;
}

/* That font for the window, and fields and buttons no taller than their
 * places. */
void StyleLikeTheTemplates(GtkWidget *window)
{
    HostSheetWindowFont font;
    g_window.calls->font(Sheet(), &font);
    char points[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_dtostr(points, sizeof points, FittingPoints(window, font));
    gchar *css = g_strdup_printf(".tovrik-sheet { font-family: sans-serif; font-size: %spt; }\n"
                                 ".tovrik-sheet entry { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
                                 ".tovrik-sheet button { min-height: 0; padding: 0 4px; }\n",
                                 points);
    GtkCssProvider *provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "tovrik-sheet");
    g_object_unref(provider);
    g_free(css);
}

GtkWidget *BuildWindow(void)
{
    const HostSheetWindowCalls *calls = g_window.calls;
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_window.window = window;
    gtk_window_set_title(GTK_WINDOW(window), calls->caption(Sheet()));
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    SetIcon(GTK_WINDOW(window));
    MarkAsDialog(GTK_WINDOW(window));
    StyleLikeTheTemplates(window);

    GtkWidget *column = gtk_box_new(GTK_ORIENTATION_VERTICAL, Scaled(kMargin));
    gtk_container_set_border_width(GTK_CONTAINER(column), Scaled(kMargin));
    gtk_container_add(GTK_CONTAINER(window), column);

    g_window.notebook = gtk_notebook_new();
    gtk_box_pack_start(GTK_BOX(column), g_window.notebook, TRUE, TRUE, 0);
    int width = 0, height = 0;
    calls->pageArea(Sheet(), &width, &height);
    width = Scaled(width);
    height = Scaled(height);
    int pageCount = calls->pageCount(Sheet());
    g_window.pages.assign((size_t)std::max(pageCount, 0), PageWidgets());
    for (int p = 0; p < pageCount; ++p) {
        GtkWidget *area = gtk_layout_new(nullptr, nullptr);
        gtk_widget_set_size_request(area, width, height);
        g_window.pages[p].area = area;
        gtk_notebook_append_page(GTK_NOTEBOOK(g_window.notebook), area, gtk_label_new(calls->pageCaption(Sheet(), p)));
    }
    g_signal_connect_after(g_window.notebook, "switch-page", G_CALLBACK(OnPageSwitched), nullptr);

    GtkWidget *row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(row), Scaled(kMargin / 2));
    gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
    for (int i = 0; i < calls->buttonCount(Sheet()); ++i) {
        HostSheetWindowControl control;
        /* By the sheet's index, a button it could not describe as none. */
        if (!calls->button(Sheet(), i, &control)) {
            g_window.buttons.push_back(nullptr);
            continue;
        }
        GtkWidget *button = gtk_button_new_with_mnemonic(MnemonicText(control.text).c_str());
        gtk_widget_set_size_request(button, Scaled(kButtonWidth), Scaled(kButtonHeight));
        /* Tab reaches the buttons, and the focus shows on them; it is the
         * sheet's to move, never a click's. */
        gtk_widget_set_focus_on_click(button, FALSE);
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton *, gpointer index) {
                             g_window.calls->pressButton(Sheet(), GPOINTER_TO_INT(index));
                             Sync();
                         }),
                         GINT_TO_POINTER(i));
        gtk_container_add(GTK_CONTAINER(row), button);
        g_window.buttons.push_back(button);
    }
    g_window.input = gtk_im_multicontext_new();
    g_signal_connect(g_window.input, "commit", G_CALLBACK(OnLetters), nullptr);
    g_signal_connect(g_window.input, "preedit-changed", G_CALLBACK(OnCompositionChanged), nullptr);
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget *realized, gpointer) {
                         gtk_im_context_set_client_window(g_window.input, gtk_widget_get_window(realized));
                     }),
                     nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer) -> gboolean {
                         gtk_im_context_focus_in(g_window.input);
                         return FALSE;
                     }),
                     nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer) -> gboolean {
                         gtk_im_context_focus_out(g_window.input);
                         return FALSE;
                     }),
                     nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPressed), nullptr);
    g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyReleased), nullptr);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnClose), nullptr);
    g_signal_connect(window, "destroy-event", G_CALLBACK(OnDestroyedFromOutside), nullptr);
    return window;
}

int Open(char *why, size_t size)
{
    /* The desktop matches the window to the program's entries by this. */
    g_set_prgname("tovrik");
    if (gtk_init_check(nullptr, nullptr))
        return TRUE;
    const char *display = g_getenv("DISPLAY");
    g_snprintf(why, size, "the window cannot open the display %s", display && *display ? display : g_getenv("WAYLAND_DISPLAY"));
    return FALSE;
}

/* The calls this module makes, asked for by name: a program without one
 * is older than the module, and its sheet is not shown (it is cancelled). */
bool HasEveryCall(const HostSheetWindowCalls *calls)
{
#define HAS(entry) HOST_SHEET_WINDOW_HAS(HostSheetWindowCalls, calls, entry)
    return HAS(caption) && HAS(font) && HAS(pageArea) && HAS(pageCount) && HAS(pageCaption) && HAS(currentPage) &&
           HAS(controlCount) && HAS(control) && HAS(buttonCount) && HAS(button) && HAS(focus) && HAS(isOpen) &&
           HAS(icon) && HAS(pressKey) && HAS(typeText) && HAS(pressButton) && HAS(showPage) && HAS(selectText) &&
           HAS(selectWord) && HAS(copySelection) && HAS(paste);
#undef HAS
}

void Run(const HostSheetWindowCalls *calls)
{
    if (!HasEveryCall(calls)) {
        g_printerr("tovrik: the window module is newer than the program, which lacks calls it needs\n");
        return;
    }
    g_window = SheetWindow();
    g_window.calls = calls;
    g_window.textScale = TextScale();
    /* Building and showing change the notebook's page: the sheet's own. */
    g_window.syncing = true;
    KeepXErrors(true);
    GtkWidget *window = BuildWindow();
    gtk_widget_show_all(window);
    Sync();
    gtk_window_present(GTK_WINDOW(window));
    if (calls->isOpen(Sheet()))
        gtk_main();
    if (g_window.pendingSync)
        g_source_remove(g_window.pendingSync);
    gtk_im_context_set_client_window(g_window.input, nullptr);
    g_object_unref(g_window.input);
    /* GTK cannot take down a window whose X window is gone (it would hide
     * it through a frame clock it no longer has): that one is left. */
    if (!g_window.destroyedFromOutside)
        gtk_widget_destroy(window);
    /* Off the screen before the client starts. */
    while (gtk_events_pending())
        gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
    KeepXErrors(false);
    g_window = SheetWindow();
}

/* A failure told in a box of the desktop's, over the sheet's window while
 * it shows; gone from the screen before this returns. */
void Tell(const char *caption, const char *text)
{
    gchar *valid = g_utf8_make_valid(text, -1);
    GtkWindow *over = g_window.window ? GTK_WINDOW(g_window.window) : nullptr;
    GtkWidget *box = gtk_message_dialog_new(over, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", valid);
    g_free(valid);
    gtk_window_set_title(GTK_WINDOW(box), caption);
    gtk_window_set_position(GTK_WINDOW(box), over ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending())
        gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
}

const HostSheetWindowModule kModule = { sizeof(HostSheetWindowModule), Open, Run, Tell };

/* The mark the layer looks for in this file before it loads it: an ELF
 * note, which the linker gathers into a segment of its own. */
struct ModuleNote {
    uint32_t nameSize, markSize, type;
    char name[(sizeof HOST_SHEET_WINDOW_NOTE_NAME + 3) & ~3u];
    HostSheetWindowMark mark;
};
__attribute__((section(".note.tovrik"), used, aligned(4))) const ModuleNote kModuleNote = {
    sizeof HOST_SHEET_WINDOW_NOTE_NAME, sizeof(HostSheetWindowMark), HOST_SHEET_WINDOW_NOTE_TYPE,
    HOST_SHEET_WINDOW_NOTE_NAME,
    { HOST_SHEET_WINDOW_MARK_VERSION },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const HostSheetWindowModule *HostSheetWindowModuleTable(void)
{
    return &kModule;
}
