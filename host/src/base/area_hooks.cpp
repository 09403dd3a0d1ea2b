/* What areas hand the base to call at moments it knows nothing of their
 * part in: the reset to a fresh process, and the work held back until the
 * run's effects leave the process. The base names none of them. */
#include "base/base.h"

namespace {

enum Moment { RESET, PENDING_WORK, MOMENTS };

/* Built on first use: areas register from their statics' initialisers,
 * in whatever order the program's files are initialised. */
std::vector<void (*)(void)> &Hooks(Moment moment)
{
    static std::vector<void (*)(void)> hooks[MOMENTS];
    return hooks[moment];
}

bool Register(Moment moment, void (*hook)(void))
{
    Hooks(moment).push_back(hook);
    return true;
}

void RunAll(Moment moment)
{
    for (void (*hook)(void) : Hooks(moment))
        hook();
}

} // namespace

bool HostRegisterReset(HostAreaReset reset)
{
    return Register(RESET, reset);
}

void HostResetLayer(void)
{
    RunAll(RESET);
}

bool HostRegisterPendingWork(HostPendingWork work)
{
    return Register(PENDING_WORK, work);
}

void HostFinishPendingWork(void)
{
    RunAll(PENDING_WORK);
}
