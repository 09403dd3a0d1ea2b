/* InitCommonControls: the host's controls need no registering; the calls
 * are counted for tests. */
#include "base/base.h"

#include <commctrl.h>

namespace {

int g_initCommonControlsCalls = 0;

bool g_registered = HostRegisterReset([] { g_initCommonControlsCalls = 0; });

} // namespace

void WINAPI InitCommonControls(void)
{
    g_initCommonControlsCalls++;
}

int HostInitCommonControlsCount(void)
{
    return g_initCommonControlsCalls;
}
