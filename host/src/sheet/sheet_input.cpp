/* Who works the sheet: a test's driver, a script given as text, or
 * standard input, read as a form when it is a terminal and as a script
 * otherwise. Decided once, when the sheet opens. */
#include "sheet/sheet_internal.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

struct SheetInputs {
    HostSheetDriver driver = nullptr;
    void *driverContext = nullptr;
    bool hasScript = false;
    std::string script;
    bool standardInput = false;
};

SheetInputs g_inputs;

bool g_registered = HostRegisterReset([] { g_inputs = SheetInputs{}; });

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
    int flags = fcntl(STDIN_FILENO, F_GETFL);
    g_inputs.standardInput = attach && flags != -1 && (flags & O_ACCMODE) != O_WRONLY;
}

HostSheetInput HostChooseSheetInput(void)
{
    if (g_inputs.driver)
        return HOST_SHEET_INPUT_DRIVER;
    if (g_inputs.hasScript)
        return HOST_SHEET_INPUT_SCRIPT_TEXT;
    if (!g_inputs.standardInput)
        return HOST_SHEET_INPUT_NONE;
    return isatty(STDIN_FILENO) ? HOST_SHEET_INPUT_TERMINAL : HOST_SHEET_INPUT_SCRIPT_STDIN;
}

bool HostStartSheetInput(HostSheetInput input)
{
    switch (input) {
    case HOST_SHEET_INPUT_NONE:
        return false;
    case HOST_SHEET_INPUT_TERMINAL:
        return HostOpenSheetTerminal();
    default:
        return true;
    }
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
    case HOST_SHEET_INPUT_NONE:
        break;
    }
    /* However the input ended, a sheet still open is cancelled. */
    if (sheet->state == HOST_SHEET_OPEN)
        HostPressSheetButton(sheet, IDCANCEL);
    if (input == HOST_SHEET_INPUT_TERMINAL)
        HostCloseSheetTerminal();
}
