/* Who works the sheet: a test's driver, a script given as text, or the
 * person who started the program, where they started it: on a terminal
 * the form, from a pipe or a file a script, from a desktop the window.
 * Decided once, when the sheet opens; TOVRIK_SHEET can name the way. */
#include "sheet/sheet_internal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/* Standard input as the sheet finds it. Whether it was closed is noted when
 * the program starts, before the start-up holds descriptor 0 with
 * /dev/null; what it is otherwise is asked only when a sheet opens, so that
 * a configured run pays nothing for it. */
enum StandardInput {
    STANDARD_INPUT_UNATTACHED, /* not the sheet's: a test in the same process */
    STANDARD_INPUT_CLOSED,     /* or open for writing only */
    STANDARD_INPUT_ATTACHED,   /* open for reading: one of the three below */
    STANDARD_INPUT_TERMINAL,
    STANDARD_INPUT_SCRIPT,     /* a pipe, a file or a socket */
    STANDARD_INPUT_NOTHING     /* /dev/null and other devices: a desktop's launch */
};

struct SheetInputs {
    HostSheetDriver driver = nullptr;
    void *driverContext = nullptr;
    bool hasScript = false;
    std::string script;
    StandardInput standardInput = STANDARD_INPUT_UNATTACHED;
};

SheetInputs g_inputs;

bool g_registered = HostRegisterReset([] { g_inputs = SheetInputs{}; });

bool IsOpenForReading(int fd)
{
    int flags = fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_WRONLY;
}

/* What standard input is, once it is known to be open for reading. */
StandardInput ClassifyStandardInput(void)
{
    struct stat status;
    if (fstat(STDIN_FILENO, &status) != 0)
        return STANDARD_INPUT_CLOSED;
    if (isatty(STDIN_FILENO))
        return STANDARD_INPUT_TERMINAL;
    if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return STANDARD_INPUT_SCRIPT;
    return STANDARD_INPUT_NOTHING;
}

bool NamesADisplay(void)
{
    for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char *value = getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

/* The way TOVRIK_SHEET names; NONE when it is unset or names none. */
HostSheetInput NamedInput(void)
{
    const char *name = getenv("TOVRIK_SHEET");
    if (!name)
        return HOST_SHEET_INPUT_NONE;
    const struct {
        const char *name;
        HostSheetInput input;
    } kWays[] = { { "window", HOST_SHEET_INPUT_WINDOW },
                  { "terminal", HOST_SHEET_INPUT_TERMINAL },
                  { "script", HOST_SHEET_INPUT_SCRIPT_STDIN } };
    for (const auto &way : kWays) {
        if (strcmp(name, way.name) == 0)
            return way.input;
    }
    return HOST_SHEET_INPUT_NONE;
}

} // namespace

void HostSetSheetDriver(HostSheetDriver driver, void *context)
{
    g_inputs.driver = driver;
    g_inputs.driverContext = driver ? context : nullptr;
}

void HostSetSheetScript(const char *script)
{
    g_inputs.hasScript = script != nullptr;
    g_inputs.script = script ? script : "";
}

void HostAttachSheetToStandardInput(BOOL attach)
{
    if (!attach)
        g_inputs.standardInput = STANDARD_INPUT_UNATTACHED;
    else
        g_inputs.standardInput = IsOpenForReading(STDIN_FILENO) ? STANDARD_INPUT_ATTACHED : STANDARD_INPUT_CLOSED;
}

HostSheetInput HostChooseSheetInput(void)
{
    if (g_inputs.driver)
        return HOST_SHEET_INPUT_DRIVER;
    if (g_inputs.hasScript)
        return HOST_SHEET_INPUT_SCRIPT_TEXT;
    if (g_inputs.standardInput == STANDARD_INPUT_UNATTACHED)
        return HOST_SHEET_INPUT_NONE;
    if (g_inputs.standardInput == STANDARD_INPUT_ATTACHED)
        g_inputs.standardInput = ClassifyStandardInput();
    HostSheetInput named = NamedInput();
    if (named != HOST_SHEET_INPUT_NONE)
        return named;
    const char *unknown = getenv("TOVRIK_SHEET");
    if (unknown && *unknown)
        fprintf(stderr, "tovrik: TOVRIK_SHEET=%s names no way of showing the settings sheet "
                        "(window, terminal or script); it is shown where the program was started\n", unknown);
    switch (g_inputs.standardInput) {
    case STANDARD_INPUT_TERMINAL:
        return HOST_SHEET_INPUT_TERMINAL;
    case STANDARD_INPUT_SCRIPT:
        return HOST_SHEET_INPUT_SCRIPT_STDIN;
    default:
        return HOST_SHEET_INPUT_WINDOW;
    }
}

bool HostStartSheetInput(HostSheetInput input)
{
    std::string why;
    bool started = true;
    switch (input) {
    case HOST_SHEET_INPUT_NONE:
        return false;
    case HOST_SHEET_INPUT_TERMINAL:
        started = HostOpenSheetTerminal(&why);
        break;
    case HOST_SHEET_INPUT_SCRIPT_STDIN:
        if (g_inputs.standardInput == STANDARD_INPUT_CLOSED) {
            why = "standard input is closed";
            started = false;
        }
        break;
    case HOST_SHEET_INPUT_WINDOW:
        if (!NamesADisplay()) {
            why = NamedInput() == HOST_SHEET_INPUT_WINDOW         ? "TOVRIK_SHEET names the window"
                  : g_inputs.standardInput == STANDARD_INPUT_CLOSED ? "standard input is closed"
                                                                    : "no terminal";
            why += ", and no display is named (DISPLAY or WAYLAND_DISPLAY)";
            started = false;
        } else {
            started = HostOpenSheetWindow(&why);
        }
        break;
    default:
        break;
    }
    if (!started)
        fprintf(stderr, "tovrik: the settings sheet cannot be shown: %s; the run ends as if cancelled\n", why.c_str());
    return started;
}

void HostRunSheetInput(HostSheet *sheet, HostSheetInput input)
{
    switch (input) {
    case HOST_SHEET_INPUT_DRIVER:
        g_inputs.driver(sheet->window, g_inputs.driverContext);
        break;
    case HOST_SHEET_INPUT_SCRIPT_TEXT:
        HostRunSheetScript(sheet, nullptr, g_inputs.script.c_str());
        break;
    case HOST_SHEET_INPUT_SCRIPT_STDIN:
        HostRunSheetScript(sheet, stdin, nullptr);
        break;
    case HOST_SHEET_INPUT_TERMINAL:
        HostRunSheetTerminal(sheet);
        break;
    case HOST_SHEET_INPUT_WINDOW:
        HostRunSheetWindow(sheet);
        break;
    case HOST_SHEET_INPUT_NONE:
        break;
    }
    /* However the input ended, a sheet still open is cancelled. */
    if (sheet->state == HOST_SHEET_OPEN)
        HostPressSheetButton(sheet, IDCANCEL);
    if (input == HOST_SHEET_INPUT_TERMINAL)
        HostCloseSheetTerminal();
}
