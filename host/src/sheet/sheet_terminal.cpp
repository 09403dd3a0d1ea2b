/* The sheet as a form on the terminal, drawn with curses: the caption, the
 * tabs, the current page laid out from its template's dialog units, the
 * buttons and a line of key hints. The terminal is given back as it was on
 * every way out, signals and exit included. The terminal's text is UTF-8
 * and the form's code page 1252: every letter of the code page takes one
 * cell, so a field's bytes are its letters and its columns alike. */
#include "sheet/sheet_internal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <termios.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>

namespace {

/* Keys of our own for what terminals describe only in extended
 * capabilities or not at all: Ctrl+PgUp and Ctrl+PgDn, Ctrl (and Shift)
 * with the arrows, and the ends of a bracketed paste. */
const int kKeyControlPageUp = KEY_MAX + 1;
const int kKeyControlPageDown = KEY_MAX + 2;
const int kKeyControlLeft = KEY_MAX + 3;
const int kKeyControlRight = KEY_MAX + 4;
const int kKeyControlShiftLeft = KEY_MAX + 5;
const int kKeyControlShiftRight = KEY_MAX + 6;
const int kKeyPasteStart = KEY_MAX + 7;
const int kKeyPasteEnd = KEY_MAX + 8;
/* Bracketed paste: the terminal marks pasted text, so that a line break in
 * it is no Enter. */
const char kBracketedPasteOn[] = "\033[?2004h";
const char kBracketedPasteOff[] = "\033[?2004l";
/* A dialog unit is a quarter of the font's average character width; wider
 * terminals give it a little more room. */
const double kMostColumnsPerUnit = 3.0 / 8.0;
const int kCaptionRow = 0, kTabsRow = 1, kPageTop = 2;
const int kRowsBelowPage = 2; /* the buttons, the hints */
const int kSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

SCREEN *g_screen = nullptr;
FILE *g_terminalOut = nullptr;
std::string g_previousCharacterLocale;
struct sigaction g_previousActions[sizeof kSignals / sizeof kSignals[0]];

/* What a fatal signal's handler gives back, made ready while the form
 * opens: the terminal's modes as they were, and the bytes that leave the
 * form's screen (bracketed paste, keypad, colours, cursor, the alternate
 * screen). The handler only sets the modes and writes the bytes. */
struct SignalRestore {
    volatile sig_atomic_t armed = 0;
    int inputFd = -1, outputFd = -1;
    struct termios modes;
    char bytes[256];
    size_t length = 0;
};
SignalRestore g_signalRestore;

void AddRestoreBytes(const char *bytes)
{
    if (!bytes || bytes == (const char *)-1)
        return;
    size_t length = strlen(bytes);
    if (g_signalRestore.length + length <= sizeof g_signalRestore.bytes) {
        memcpy(g_signalRestore.bytes + g_signalRestore.length, bytes, length);
        g_signalRestore.length += length;
    }
}

void ArmSignalRestore(const struct termios &modes)
{
    g_signalRestore.inputFd = STDIN_FILENO;
    g_signalRestore.outputFd = fileno(g_terminalOut);
    g_signalRestore.modes = modes;
    g_signalRestore.length = 0;
    AddRestoreBytes(kBracketedPasteOff);
    for (const char *capability : { "rmkx", "sgr0", "cnorm", "rmcup" })
        AddRestoreBytes(tigetstr(capability));
    g_signalRestore.armed = 1;
}

/* Async-signal-safe only: tcsetattr, write, sigaction and raise. */
void OnFatalSignal(int signalNumber)
{
    if (g_signalRestore.armed) {
        tcsetattr(g_signalRestore.inputFd, TCSANOW, &g_signalRestore.modes);
        ssize_t written = write(g_signalRestore.outputFd, g_signalRestore.bytes, g_signalRestore.length);
        (void)written;
    }
    struct sigaction fallBack = {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(signalNumber, &fallBack, nullptr);
    raise(signalNumber); /* delivered, by default, when the handler returns */
}

void RestoreTerminal(void)
{
    if (g_screen && !isendwin()) {
        fputs(kBracketedPasteOff, g_terminalOut);
        fflush(g_terminalOut);
        endwin();
    }
    g_signalRestore.armed = 0;
}

void DefineExtendedKey(const char *capability, int code)
{
    char *sequence = tigetstr(capability);
    if (sequence && sequence != (char *)-1)
        define_key(sequence, code);
}

/* Where a page's controls land on the screen. Rows are the template's
 * eighths of a character height, as the platform draws them; a terminal too
 * short for the page loses blank rows first, from the longest blank runs,
 * so that no line of text is lost or overlaps another. */
struct Layout {
    double columnsPerUnit = kMostColumnsPerUnit;
    int left = 1;
    std::vector<int> screenRow; /* by row of the page at full height */

    int Column(int x) const { return left + (int)(x * columnsPerUnit + 0.5); }
    int Columns(int x, int width) const { return std::max(1, Column(x + width) - Column(x)); }
    int ScreenRow(int pageRow) const
    {
        if (screenRow.empty())
            return kPageTop;
        return kPageTop + screenRow[std::min((size_t)std::max(pageRow, 0), screenRow.size() - 1)];
    }
};

int PageRow(int y)
{
    return (y + 4) / 8;
}

std::vector<std::string> WrapText(const std::string &text, int width);

/* The lines a text control shows: as many as it needs, within its height. */
std::vector<std::string> ShownLines(const Layout &layout, const HostWindow *control)
{
    std::vector<std::string> lines = WrapText(control->text, layout.Columns(control->x, control->width));
    size_t rows = (size_t)std::max(1, PageRow(control->y + control->height) - PageRow(control->y));
    if (lines.size() > rows)
        lines.resize(rows);
    return lines;
}

/* Marks the page rows that show something. */
void MarkUsedRows(const Layout &layout, const HostWindow *control, std::vector<bool> *used)
{
    int top = PageRow(control->y);
    std::vector<int> rows;
    HostSheetControlKind kind = HostSheetKindOf(control);
    if (kind == HOST_SHEET_CONTROL_GROUP_BOX) {
        rows = { top, std::max(top + 1, PageRow(control->y + control->height) - 1) };
    } else if (kind == HOST_SHEET_CONTROL_EDIT || kind == HOST_SHEET_CONTROL_FRAME) {
        rows = { top };
    } else {
        for (size_t i = 0; i < ShownLines(layout, control).size(); ++i)
            rows.push_back(top + (int)i);
    }
    for (int row : rows) {
        if (row >= 0 && (size_t)row < used->size())
            (*used)[row] = true;
    }
}

Layout LayoutFor(const HostSheet *sheet, const HostWindow *page)
{
    int width = 1;
    for (const HostSheetPageData &data : sheet->pages)
        width = std::max(width, data.dialogTemplate.width);
    Layout layout;
    layout.columnsPerUnit = std::min(kMostColumnsPerUnit, (COLS - 2) / (double)width);
    layout.left = std::max(1, (COLS - (int)(width * layout.columnsPerUnit)) / 2);

    std::vector<bool> used((size_t)PageRow(page->height) + 1, false);
    for (HWND child : page->children) {
        if (HostWindow *control = HostLookupWindow(child))
            MarkUsedRows(layout, control, &used);
    }
    std::vector<bool> kept(used.size(), true);
    int room = std::max(1, LINES - kPageTop - kRowsBelowPage);
    for (int rows = (int)used.size(); rows > room; --rows) {
        size_t bestStart = 0, bestLength = 0;
        for (size_t at = 0; at < used.size();) {
            size_t length = 0;
            while (at + length < used.size() && !used[at + length])
                ++length;
            size_t keptLength = 0;
            for (size_t i = at; i < at + length; ++i)
                keptLength += kept[i];
            if (keptLength > bestLength) {
                bestStart = at;
                bestLength = keptLength;
            }
            at += length + 1;
        }
        if (bestLength == 0)
            break;
        size_t drop = bestStart;
        while (!kept[drop])
            ++drop;
        kept[drop] = false;
    }
    int row = 0;
    for (size_t i = 0; i < used.size(); ++i) {
        layout.screenRow.push_back(row);
        row += kept[i];
    }
    return layout;
}

/* A control character of either set, C0 and DEL or C1; the code page's
 * five undefined bytes are read as C1 controls. */
bool IsControlCharacter(DWORD c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

/* Writes at most `width` cells of ANSI text, never past the screen's edge;
 * a control character, the code page's five undefined bytes among them,
 * shows as '?'. */
void Put(int row, int column, const std::string &text, int width, attr_t attributes = A_NORMAL)
{
    if (row < 0 || row >= LINES || column >= COLS)
        return;
    width = std::min(width, COLS - column);
    for (int i = 0; i < width && (size_t)i < text.size(); ++i) {
        wchar_t shown[2] = { (wchar_t)HostCodePointFromAnsi((unsigned char)text[i]), L'\0' };
        if (IsControlCharacter(shown[0]))
            shown[0] = L'?';
        cchar_t cell;
        setcchar(&cell, shown, attributes, 0, nullptr);
        mvadd_wch(row, column + i, &cell);
    }
}

/* Splits on line feeds and wraps at spaces to `width` columns. */
std::vector<std::string> WrapText(const std::string &text, int width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        do {
            size_t take = paragraph.size();
            if ((int)take > width) {
                size_t space = paragraph.rfind(' ', (size_t)width);
                take = space != std::string::npos && space > 0 ? space : (size_t)width;
            }
            lines.push_back(paragraph.substr(0, take));
            paragraph.erase(0, std::min(paragraph.size(), take + (take < paragraph.size() && paragraph[take] == ' ')));
        } while (!paragraph.empty());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void DrawBox(int top, int left, int rows, int columns, const std::string &caption)
{
    int bottom = top + std::max(rows, 2) - 1, right = left + std::max(columns, 2) - 1;
    if (top >= LINES || left >= COLS)
        return;
    for (int column = left; column <= right && column < COLS; ++column) {
        mvaddch(top, column, ACS_HLINE);
        if (bottom < LINES)
            mvaddch(bottom, column, ACS_HLINE);
    }
    for (int row = top; row <= bottom && row < LINES; ++row) {
        mvaddch(row, left, ACS_VLINE);
        if (right < COLS)
            mvaddch(row, right, ACS_VLINE);
    }
    mvaddch(top, left, ACS_ULCORNER);
    if (right < COLS)
        mvaddch(top, right, ACS_URCORNER);
    if (bottom < LINES) {
        mvaddch(bottom, left, ACS_LLCORNER);
        if (right < COLS)
            mvaddch(bottom, right, ACS_LRCORNER);
    }
    Put(top, left + 1, caption, columns - 2);
}

/* Returns where the caret goes when this is the focused field. */
void DrawEditField(const HostSheet *sheet, const HostWindow *field, int row, int column, int width,
                   int *caretRow, int *caretColumn)
{
    bool focused = sheet->focus == field->handle;
    size_t caret = focused ? std::min(sheet->caret, field->text.size()) : 0;
    size_t scroll = caret >= (size_t)width ? caret - (size_t)width + 1 : 0;
    std::string shown = field->text.substr(std::min(scroll, field->text.size()));
    shown.resize((size_t)width, ' ');
    Put(row, column, shown, width, focused ? A_REVERSE : A_UNDERLINE);
    if (focused) {
        /* The selection stands out of the field as the field of the page. */
        size_t start = std::max(std::min(sheet->anchor, sheet->caret), scroll);
        size_t end = std::min(std::max(sheet->anchor, sheet->caret), field->text.size());
        if (start < end)
            Put(row, column + (int)(start - scroll), field->text.substr(start, end - start),
                width - (int)(start - scroll), A_NORMAL | A_BOLD);
        *caretRow = row;
        *caretColumn = column + (int)(caret - scroll);
    }
}

void DrawControl(const HostSheet *sheet, const Layout &layout, const HostWindow *control, int *caretRow,
                 int *caretColumn)
{
    if (!(control->style & WS_VISIBLE))
        return;
    int pageRow = PageRow(control->y);
    int row = layout.ScreenRow(pageRow), column = layout.Column(control->x);
    int columns = layout.Columns(control->x, control->width);
    switch (HostSheetKindOf(control)) {
    case HOST_SHEET_CONTROL_EDIT:
        DrawEditField(sheet, control, row, column, columns, caretRow, caretColumn);
        break;
    case HOST_SHEET_CONTROL_GROUP_BOX: {
        int bottom = layout.ScreenRow(std::max(pageRow + 1, PageRow(control->y + control->height) - 1));
        DrawBox(row, column, bottom - row + 1, columns, control->text);
        break;
    }
    case HOST_SHEET_CONTROL_FRAME:
        for (int i = 0; i < columns && column + i < COLS; ++i)
            mvaddch(row, column + i, ACS_HLINE); /* a frame that thin is a line */
        break;
    default: {
        std::vector<std::string> lines = ShownLines(layout, control);
        for (size_t i = 0; i < lines.size(); ++i)
            Put(layout.ScreenRow(pageRow + (int)i), column, lines[i], columns);
        break;
    }
    }
}

bool FocusedButton(const HostSheet *sheet)
{
    HostWindow *focus = HostLookupWindow(sheet->focus);
    return focus && focus->parent == sheet->window;
}

void DrawSheet(const HostSheet *sheet)
{
    erase();
    HostWindow *window = HostLookupWindow(sheet->window);
    std::string caption = window ? window->text : std::string();
    Put(kCaptionRow, 0, std::string((size_t)COLS, ' '), COLS, A_REVERSE);
    Put(kCaptionRow, std::max(0, (COLS - (int)caption.size()) / 2), caption, COLS, A_REVERSE | A_BOLD);

    int column = 1;
    for (size_t p = 0; p < sheet->pages.size(); ++p) {
        std::string tab = " " + sheet->pages[p].dialogTemplate.caption + " ";
        bool current = (int)p == sheet->current;
        Put(kTabsRow, column, current ? "[" + tab + "]" : " " + tab + " ", COLS,
            current ? A_BOLD | (sheet->focus ? A_NORMAL : A_REVERSE) : A_NORMAL);
        column += (int)tab.size() + 3;
    }

    int caretRow = -1, caretColumn = -1;
    int buttonsRow = LINES - kRowsBelowPage;
    if (HostWindow *page = HostLookupWindow(sheet->pages[sheet->current].window)) {
        Layout layout = LayoutFor(sheet, page);
        for (HWND child : page->children) {
            if (HostWindow *control = HostLookupWindow(child))
                DrawControl(sheet, layout, control, &caretRow, &caretColumn);
        }
        /* On a tall terminal the buttons sit under the page, as on screen. */
        buttonsRow = std::min(buttonsRow, layout.ScreenRow(PageRow(page->height)) + 1);
    }

    int right = COLS - 1;
    for (int i = HostSheetButtonCount() - 1; i >= 0; --i) {
        HostWindow *button = HostFindDialogItem(sheet->window, HostSheetButtonId(i));
        if (!button)
            continue;
        std::string label = "[ " + HostSheetButtonWords(button) + " ]";
        right -= (int)label.size() + 1;
        bool focused = sheet->focus == button->handle;
        attr_t attributes = !button->enabled ? A_DIM
                            : focused        ? A_REVERSE | A_BOLD
                            : button->id == IDOK && !FocusedButton(sheet) ? A_BOLD : A_NORMAL;
        Put(buttonsRow, right, label, COLS, attributes);
    }
    size_t pages = sheet->pages.size();
    std::string pageKeys = pages == 1 ? "F1" : "F1" + std::string(pages == 2 ? "/" : "-") + "F" + std::to_string(pages);
    Put(buttonsRow + 1, 0, "Tab/Shift+Tab: next/previous  Enter: OK  Esc: Cancel  " + pageKeys + " or Ctrl+PgUp/PgDn: page",
        COLS, A_DIM);

    curs_set(caretRow >= 0 ? 1 : 0);
    if (caretRow >= 0)
        move(caretRow, std::min(caretColumn, COLS - 1));
    refresh();
}

/* A key of the sheet for a character typed: the control characters that
 * edit or leave the form, else the letter in code page 1252; -1 for a
 * character that has no key or no letter there. */
int SheetKeyFromCharacter(wint_t character)
{
    switch (character) {
    case '\t': return HOST_SHEET_KEY_TAB;
    case 127:
    case 8: return HOST_SHEET_KEY_BACKSPACE;
    case '\n':
    case '\r': return HOST_SHEET_KEY_ENTER;
    case 27:
    case 3: return HOST_SHEET_KEY_ESCAPE; /* Esc, and Ctrl+C as the terminal's own way out */
    case 1: return HOST_SHEET_KEY_SELECT_ALL; /* Ctrl+A */
    case 26: return HOST_SHEET_KEY_UNDO;      /* Ctrl+Z: the form holds the terminal raw */
    }
    char ansi;
    if (IsControlCharacter(character) || !HostAnsiFromCodePoint(character, &ansi))
        return -1;
    return (unsigned char)ansi;
}

/* A key of the sheet for one of curses's function keys, or -1. */
int SheetKeyFromFunctionKey(int key)
{
    switch (key) {
    case KEY_BTAB: return HOST_SHEET_KEY_BACKTAB;
    case KEY_LEFT: return HOST_SHEET_KEY_LEFT;
    case KEY_RIGHT: return HOST_SHEET_KEY_RIGHT;
    case KEY_HOME: return HOST_SHEET_KEY_HOME;
    case KEY_END: return HOST_SHEET_KEY_END;
    case KEY_SLEFT: return HOST_SHEET_KEY_LEFT | HOST_SHEET_KEY_SHIFT;
    case KEY_SRIGHT: return HOST_SHEET_KEY_RIGHT | HOST_SHEET_KEY_SHIFT;
    case KEY_SHOME: return HOST_SHEET_KEY_HOME | HOST_SHEET_KEY_SHIFT;
    case KEY_SEND: return HOST_SHEET_KEY_END | HOST_SHEET_KEY_SHIFT;
    case kKeyControlLeft: return HOST_SHEET_KEY_LEFT | HOST_SHEET_KEY_CONTROL;
    case kKeyControlRight: return HOST_SHEET_KEY_RIGHT | HOST_SHEET_KEY_CONTROL;
    case kKeyControlShiftLeft: return HOST_SHEET_KEY_LEFT | HOST_SHEET_KEY_CONTROL | HOST_SHEET_KEY_SHIFT;
    case kKeyControlShiftRight: return HOST_SHEET_KEY_RIGHT | HOST_SHEET_KEY_CONTROL | HOST_SHEET_KEY_SHIFT;
    case KEY_BACKSPACE: return HOST_SHEET_KEY_BACKSPACE;
    case KEY_DC: return HOST_SHEET_KEY_DELETE;
    case KEY_ENTER: return HOST_SHEET_KEY_ENTER;
    case KEY_NPAGE:
    case kKeyControlPageDown: return HOST_SHEET_KEY_NEXT_PAGE;
    case KEY_PPAGE:
    case kKeyControlPageUp: return HOST_SHEET_KEY_PREVIOUS_PAGE;
    }
    if (key >= KEY_F(1) && key <= KEY_F(12))
        return HOST_SHEET_KEY_PAGE_1 + (key - KEY_F(1));
    return -1;
}

/* The text of a bracketed paste, up to its end mark, pasted into the
 * focused field as the platform's field takes a paste: a line break ends
 * what is taken and never presses OK. One beep when a letter code page
 * 1252 lacks was left out or the field had no room for all of it. */
void PasteFromTerminal(HostSheet *sheet)
{
    std::string text;
    bool leftOut = false;
    for (;;) {
        wint_t character;
        int kind = get_wch(&character);
        if (kind == ERR || (kind == KEY_CODE_YES && character == (wint_t)kKeyPasteEnd))
            break;
        if (kind == KEY_CODE_YES) {
            if (character == KEY_ENTER)
                text += '\n';
            continue;
        }
        char ansi;
        if (character == '\r' || character == '\n' || character == '\t')
            text += (char)character;
        else if (IsControlCharacter(character) || !HostAnsiFromCodePoint(character, &ansi))
            leftOut = true;
        else
            text += ansi;
    }
    bool cut = false;
    bool pasted = HostFocusedField(sheet) != nullptr;
    if (pasted)
        HostPasteIntoField(sheet, text, &cut);
    if (!pasted || leftOut || cut)
        beep();
}

bool IsUtf8Locale(void)
{
    return strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

/* Curses reads and writes characters in the encoding of LC_CTYPE: the
 * user's locale when it is UTF-8, else UTF-8 all the same, the host's text
 * everywhere in the layer. */
void UseUtf8Characters(void)
{
    const char *previous = setlocale(LC_CTYPE, nullptr);
    g_previousCharacterLocale = previous ? previous : "C";
    if (!setlocale(LC_CTYPE, "") || !IsUtf8Locale())
        setlocale(LC_CTYPE, "C.UTF-8");
}

void RestoreCharacterLocale(void)
{
    if (!g_previousCharacterLocale.empty())
        setlocale(LC_CTYPE, g_previousCharacterLocale.c_str());
    g_previousCharacterLocale.clear();
}

bool OpenTerminal(std::string *why)
{
    if (!isatty(STDIN_FILENO)) {
        *why = "standard input is not a terminal";
        return false;
    }
    g_terminalOut = isatty(STDOUT_FILENO) ? stdout : fopen("/dev/tty", "w");
    if (!g_terminalOut) {
        *why = "the terminal cannot be written to";
        return false;
    }
    struct termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
        *why = "the terminal's modes cannot be read";
        if (g_terminalOut != stdout)
            fclose(g_terminalOut);
        g_terminalOut = nullptr;
        return false;
    }
    UseUtf8Characters();
    g_screen = newterm(nullptr, g_terminalOut, stdin);
    if (!g_screen) {
        const char *term = getenv("TERM");
        *why = std::string("the form cannot draw on a terminal of type \"") + (term ? term : "") + "\"";
        RestoreCharacterLocale();
        if (g_terminalOut != stdout)
            fclose(g_terminalOut);
        g_terminalOut = nullptr;
        return false;
    }
    set_term(g_screen);
    ArmSignalRestore(modes);
    static bool exitHookSet = false;
    if (!exitHookSet)
        exitHookSet = atexit(RestoreTerminal) == 0;
    /* A signal that was ignored when we came (nohup) stays ignored. */
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        sigaction(kSignals[i], nullptr, &g_previousActions[i]);
        if (g_previousActions[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, nullptr);
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    DefineExtendedKey("kNXT5", kKeyControlPageDown);
    DefineExtendedKey("kPRV5", kKeyControlPageUp);
    DefineExtendedKey("kLFT5", kKeyControlLeft);
    DefineExtendedKey("kRIT5", kKeyControlRight);
    DefineExtendedKey("kLFT6", kKeyControlShiftLeft);
    DefineExtendedKey("kRIT6", kKeyControlShiftRight);
    define_key("\033[200~", kKeyPasteStart);
    define_key("\033[201~", kKeyPasteEnd);
    fputs(kBracketedPasteOn, g_terminalOut);
    fflush(g_terminalOut);
    return true;
}

void RunTerminal(HostSheet *sheet)
{
    while (sheet->state == HOST_SHEET_OPEN) {
        DrawSheet(sheet);
        wint_t key;
        int kind = get_wch(&key);
        if (kind == ERR)
            break; /* the terminal went away: the sheet is cancelled */
        if (kind == KEY_CODE_YES && key == KEY_RESIZE)
            continue;
        /* A beep for a key it does not know, a character code page 1252
         * lacks or one over the limit; a caret already at the end stays
         * quiet, as on the platform. */
        if (kind == KEY_CODE_YES && key == kKeyPasteStart) {
            PasteFromTerminal(sheet);
            continue;
        }
        int sheetKey = kind == KEY_CODE_YES ? SheetKeyFromFunctionKey((int)key) : SheetKeyFromCharacter(key);
        if ((!HostSheetKeyPress(sheet, sheetKey) && sheetKey < 0x100) || sheetKey < 0)
            beep();
        HostSheetAfterPostedMessages(sheet->window);
    }
}

void CloseTerminal(void)
{
    if (!g_screen)
        return;
    RestoreTerminal();
    delscreen(g_screen);
    g_screen = nullptr;
    RestoreCharacterLocale();
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &g_previousActions[i], nullptr);
    if (g_terminalOut != stdout)
        fclose(g_terminalOut);
    g_terminalOut = nullptr;
}

} // namespace

const HostSheetWay kHostSheetTerminalWay = { "terminal", OpenTerminal, RunTerminal, CloseTerminal };
