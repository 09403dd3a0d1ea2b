/* Who works the sheet: a test's driver, a script given as text, or the
 * person who started the program, where they started it: on a terminal
 * the form, from a pipe or a file a script, from a desktop the window.
 * Chosen once, when the sheet opens, among the ways of sheet_internal.h;
 * TOVRIK_SHEET can name the way. */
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

StandardInput g_standardInput = STANDARD_INPUT_UNATTACHED;

bool g_registered = HostRegisterReset([] { g_standardInput = STANDARD_INPUT_UNATTACHED; });

/* The ways standard input can give, by the word TOVRIK_SHEET names them. */
const HostSheetWay *const kNamedWays[] = { &kHostSheetWindowWay, &kHostSheetTerminalWay, &kHostSheetScriptWay };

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

/* The way TOVRIK_SHEET names; nullptr when it is unset or names none. */
const HostSheetWay *NamedWay(void)
{
    const char *name = getenv("TOVRIK_SHEET");
    for (const HostSheetWay *way : kNamedWays) {
        if (name && strcmp(name, way->name) == 0)
            return way;
    }
    return nullptr;
}

/* The way standard input gives, as it was when the program started. */
const HostSheetWay *StandardInputWay(void)
{
    if (g_standardInput == STANDARD_INPUT_ATTACHED)
        g_standardInput = ClassifyStandardInput();
    const HostSheetWay *named = NamedWay();
    if (named)
        return named;
    const char *unknown = getenv("TOVRIK_SHEET");
    if (unknown && *unknown)
        fprintf(stderr, "tovrik: TOVRIK_SHEET=%s names no way of showing the settings sheet "
                        "(window, terminal or script); it is shown where the program was started\n", unknown);
    switch (g_standardInput) {
    case STANDARD_INPUT_TERMINAL:
        return &kHostSheetTerminalWay;
    case STANDARD_INPUT_SCRIPT:
        return &kHostSheetScriptWay;
    default:
        return &kHostSheetWindowWay;
    }
}

/* What stands in the way of the way before it is readied, or empty. */
std::string WhyNot(const HostSheetWay *way)
{
    bool closed = g_standardInput == STANDARD_INPUT_CLOSED;
    if (way == &kHostSheetScriptWay && closed)
        return "standard input is closed";
    if (way == &kHostSheetWindowWay && !NamesADisplay()) {
        std::string why = NamedWay() == way ? "TOVRIK_SHEET names the window"
                          : closed          ? "standard input is closed"
                                            : "no terminal";
        return why + ", and no display is named (DISPLAY or WAYLAND_DISPLAY)";
    }
    return std::string();
}

} // namespace

void HostAttachSheetToStandardInput(BOOL attach)
{
    if (!attach)
        g_standardInput = STANDARD_INPUT_UNATTACHED;
    else
        g_standardInput = IsOpenForReading(STDIN_FILENO) ? STANDARD_INPUT_ATTACHED : STANDARD_INPUT_CLOSED;
}

const HostSheetWay *HostChooseAndOpenSheetWay(void)
{
    const HostSheetWay *way = HostSheetDriverIsSet()       ? &kHostSheetDriverWay
                              : HostSheetTextScriptIsSet() ? &kHostSheetTextScriptWay
                              : g_standardInput != STANDARD_INPUT_UNATTACHED ? StandardInputWay()
                                                                              : nullptr;
    if (!way)
        return nullptr;
    std::string why = WhyNot(way);
    if (why.empty() && (!way->open || way->open(&why)))
        return way;
    fprintf(stderr, "tovrik: the settings sheet cannot be shown: %s; the run ends as if cancelled\n", why.c_str());
    return nullptr;
}
