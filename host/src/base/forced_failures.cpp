/* Failures that a test forces on a call: the call fails with the error
 * given, whatever it would have done. */
#include "base/base.h"

namespace {

struct ForcedFailure {
    bool active = false;
    DWORD error = 0;
};

ForcedFailure g_failures[HOST_CALL_COUNT];

void DropFailures(void)
{
    for (ForcedFailure &failure : g_failures)
        failure = ForcedFailure{};
}

bool g_registered = HostRegisterReset(DropFailures);

} // namespace

void HostFailCall(HostCall call, DWORD error)
{
    if (call >= 0 && call < HOST_CALL_COUNT)
        g_failures[call] = ForcedFailure{ true, error };
}

bool HostCallFails(HostCall call, DWORD *error)
{
    if (call < 0 || call >= HOST_CALL_COUNT || !g_failures[call].active)
        return false;
    if (error)
        *error = g_failures[call].error;
    SetLastError(g_failures[call].error);
    return true;
}
