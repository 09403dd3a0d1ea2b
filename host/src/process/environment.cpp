/* The environment that a started program is given. */
#include "process/process.h"

#include <string.h>

extern char **environ;

std::vector<std::string> HostEnvironment(void)
{
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    return environment;
}

void HostSetVariable(std::vector<std::string> *environment, const char *name, const std::string &value)
{
    std::string assignment = std::string(name) + "=";
    std::vector<std::string> kept;
    for (std::string &variable : *environment) {
        if (variable.compare(0, assignment.size(), assignment) != 0)
            kept.push_back(std::move(variable));
    }
    kept.push_back(assignment + value);
    *environment = std::move(kept);
}
