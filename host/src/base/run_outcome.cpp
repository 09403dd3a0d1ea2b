/* What a run tells its user after start-up: the platform shows failures
 * after start-up nowhere, but a person on the host must learn that a save
 * or a start failed, on standard error and, where the sheet showed in a
 * window, in a box there too. */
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
