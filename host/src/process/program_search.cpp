/* The search of PATH for a program, as a shell makes it. */
#include "process/process.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsExecutableFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

/* The folders to look in: PATH, else the search path that exec uses when
 * PATH is unset. */
std::string SearchPath(void)
{
    if (const char *path = getenv("PATH"))
        return path;
    char standard[256];
    size_t length = confstr(_CS_PATH, standard, sizeof standard);
    return length > 0 && length <= sizeof standard ? standard : "/bin:/usr/bin";
}

} // namespace

std::string HostFindProgram(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return name;
    if (name.empty())
        return std::string();
    const std::string folders = SearchPath();
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        /* An empty or relative entry would name the current folder, which
         * is wherever a desktop happened to start the program: skipped. */
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/' && IsExecutableFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    return std::string();
}
