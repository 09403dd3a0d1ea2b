/* What a run tells its user after start-up, and the work it owes before
 * anything leaves the process: the platform shows failures after start-up
 * nowhere, but a person on the host must learn that a save or a start
 * failed, on standard error and, where the sheet showed in a window, in a
 * box there too. */
#include "base/base.h"

#include <stdio.h>

namespace {

struct Outcome {
    HostNoticeShow show = nullptr;
    std::vector<std::string> told;
};

Outcome &State()
{
    static Outcome outcome;
    return outcome;
}

/* Built on first use, as the resets are: areas register from their
 * statics' initialisers. */
std::vector<HostPendingWork> &Pending()
{
    static std::vector<HostPendingWork> pending;
    return pending;
}

bool g_registered = HostRegisterReset([] { State() = Outcome{}; });

} // namespace

void HostSetNoticeShow(HostNoticeShow show)
{
    State().show = show;
}

void HostTellUser(const std::string &text)
{
    Outcome &outcome = State();
    for (const std::string &told : outcome.told) {
        if (told == text)
            return;
    }
    outcome.told.push_back(text);
    fprintf(stderr, "tovrik: %s\n", text.c_str());
    fflush(stderr);
    if (outcome.show)
        outcome.show(text.c_str());
}

bool HostRegisterPendingWork(HostPendingWork work)
{
    Pending().push_back(work);
    return true;
}

void HostFinishPendingWork(void)
{
    for (HostPendingWork work : Pending())
        work();
}
