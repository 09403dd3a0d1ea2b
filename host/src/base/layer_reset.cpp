/* The reset to a fresh process: every area registers its own part, so that
 * the base names none of them. */
#include "base/base.h"

namespace {

/* Built on first use: areas register from their statics' initialisers,
 * in whatever order the program's files are initialised. */
std::vector<HostAreaReset> &Resets()
{
    static std::vector<HostAreaReset> resets;
    return resets;
}

} // namespace

bool HostRegisterReset(HostAreaReset reset)
{
    Resets().push_back(reset);
    return true;
}

void HostResetLayer(void)
{
    for (HostAreaReset reset : Resets())
        reset();
}
