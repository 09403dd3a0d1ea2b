/* POSIX path text that more than one area needs: the home folder, and a
 * folder's path without the slashes after it. */
#include "base/base.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

std::string HostHomeFolder(void)
{
    const char *home = getenv("HOME");
    if (home && *home)
        return home;
    struct passwd *user = getpwuid(geteuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

void HostTrimTrailingSlashes(std::string *path)
{
    while (path->size() > 1 && path->back() == '/')
        path->pop_back();
}
