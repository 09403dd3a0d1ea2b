/* POSIX path text that more than one area needs: the home folder, a
 * folder's path without the slashes after it, and the folder of a path. */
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

std::string HostFolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
