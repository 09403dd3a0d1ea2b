/* Windows programs on drive C: are started as a Linux user starts them by
 * hand: `wine C:\PATH\PROGRAM.EXE arguments`, in the prefix drive C: is from. */
#include "process/process.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "files/files.h"

namespace {

/* The loader named by TOVRIK_WINE, else wine; empty when not found. */
std::string FindLoader()
{
    const char *named = getenv("TOVRIK_WINE");
    return HostFindProgram(named && *named ? named : "wine");
}

/* Wine keeps drive C: as the drive_c folder of its prefix; a drive C: of
 * any other name belongs to no prefix that Wine could be pointed at. */
std::string PrefixOfDriveC()
{
    std::string drive = HostDriveCFolder();
    size_t slash = drive.rfind('/');
    std::string name = slash == std::string::npos ? drive : drive.substr(slash + 1);
    if (name != "drive_c")
        return std::string();
    std::string prefix = slash == std::string::npos ? std::string() : drive.substr(0, slash);
    HostTrimTrailingSlashes(&prefix);
    /* Wine refuses a relative prefix. */
    if (drive[0] != '/') {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here))
            return std::string();
        prefix = prefix.empty() ? here : std::string(here) + "/" + prefix;
    }
    return prefix.empty() ? "/" : prefix;
}

} // namespace

bool HostIsWindowsProgram(const std::string &posixPath)
{
    int file = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char signature[2];
    bool windows = read(file, signature, sizeof signature) == (ssize_t)sizeof signature &&
                   signature[0] == 'M' && signature[1] == 'Z';
    close(file);
    return windows;
}

UINT HostStartWindowsProgram(const std::string &dosPath, const std::vector<std::string> &arguments, std::string *told)
{
    std::string loader = FindLoader();
    UINT result = ERROR_BAD_FORMAT;
    if (!loader.empty()) {
        std::vector<std::string> loaderArguments = { loader, dosPath };
        loaderArguments.insert(loaderArguments.end(), arguments.begin(), arguments.end());
        std::string prefix = PrefixOfDriveC();
        std::vector<std::string> environment = HostEnvironment();
        if (!prefix.empty())
            HostSetVariable(&environment, "WINEPREFIX", prefix);
        std::string loaderFailed;
        result = HostSpawn(loader, loaderArguments, environment, &loaderFailed);
    }
    /* Whatever kept the loader from starting, the program itself needs it. */
    if (result < HINSTANCE_ERROR) {
        *told = "is a Windows program: Wine is needed to start it; install Wine, or name its loader in "
               "TOVRIK_WINE (such as TOVRIK_WINE=/usr/lib/wine/wine64)";
        result = ERROR_BAD_FORMAT;
    }
    return result;
}
