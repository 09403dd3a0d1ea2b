/* Starting a program unwaited, and waiting for what was started. */
#include "process/process.h"

#include <errno.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

std::vector<pid_t> &Children()
{
    static std::vector<pid_t> children;
    return children;
}

} // namespace

namespace {

/* What a person can act on, where the system's own words are terse. */
std::string WhySpawnFailed(const std::string &file, int error)
{
    struct stat info;
    switch (error) {
    case EACCES:
        if (stat(file.c_str(), &info) == 0 && !(info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
            return "the file is not executable";
        return "permission to run it is denied";
    case ENOEXEC:
        return "it is not a program this system can run";
    case ENOENT:
        return "there is no such file";
    default:
        return strerror(error);
    }
}

} // namespace

UINT HostSpawn(const std::string &file, std::vector<std::string> arguments, std::vector<std::string> environment,
               std::string *why)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(&variable[0]);
    envp.push_back(nullptr);

    pid_t child;
    int error = posix_spawn(&child, file.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (error != 0) {
        *why = WhySpawnFailed(file, error);
        /* The platform gives an error that is no start's result as a bad
         * format. */
        DWORD failed = HostErrorFromErrno(error, ERROR_ACCESS_DENIED);
        return failed < HINSTANCE_ERROR ? (UINT)failed : ERROR_BAD_FORMAT;
    }
    Children().push_back(child);
    return kHostWinExecStarted;
}

int HostWaitForStartedProcesses(void)
{
    auto &children = Children();
    int waited = 0;
    for (pid_t child : children) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ++waited;
    }
    children.clear();
    return waited;
}

namespace {

/* A fresh process has no children to wait for. */
bool g_registered = HostRegisterReset([] { HostWaitForStartedProcesses(); });

} // namespace
