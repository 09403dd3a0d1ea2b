/* The thread's last error, as GetLastError and SetLastError keep it. */
#include "base/base.h"

namespace {

thread_local DWORD t_lastError = 0;

bool g_registered = HostRegisterReset([] { SetLastError(0); });

} // namespace

DWORD WINAPI GetLastError(void)
{
    return t_lastError;
}

void WINAPI SetLastError(DWORD error)
{
    t_lastError = error;
}
