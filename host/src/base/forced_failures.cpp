/* Failures that a test forces on a call: the call fails with the error
 * given, whatever it would have done. */
#include "base/forced_failures.h"

#include <map>

#include "base/base.h"

namespace {

std::map<HostCall, DWORD> g_failures;

bool g_registered = HostRegisterReset([] { g_failures.clear(); });

} // namespace

void HostFailCall(HostCall call, DWORD error)
{
    if (call)
        g_failures[call] = error;
}

bool HostCallFails(HostCall call, DWORD *error)
{
    auto failure = g_failures.find(call);
    if (failure == g_failures.end())
        return false;
    if (error)
        *error = failure->second;
    SetLastError(failure->second);
    return true;
}
