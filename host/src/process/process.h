/* The process area: WinExec and the start of a program (through Wine for a
 * Windows one), the program's own module file name, and the user name.
 * Nothing above it uses it; its files share what is here. */
#ifndef TOVRIK_HOST_SRC_PROCESS_PROCESS_H
#define TOVRIK_HOST_SRC_PROCESS_PROCESS_H

#include <string>
#include <vector>

#include "base/base.h"

/* What WinExec gives for a started program: any value of HINSTANCE_ERROR
 * or more is success. */
const UINT kHostWinExecStarted = HINSTANCE_ERROR + 1;

/* Starts `file` unwaited with `arguments` (the first is its own name) and
 * `environment`, all host text, as given; kHostWinExecStarted, or the
 * platform's error number of a failed start, with `why` told what kept it
 * from starting, for the user. */
UINT HostSpawn(const std::string &file, std::vector<std::string> arguments, std::vector<std::string> environment,
               std::string *why);

/* A copy of this process's environment. */
std::vector<std::string> HostEnvironment(void);
/* Sets `name` to `value` in `environment`, in place of any value it had. */
void HostSetVariable(std::vector<std::string> *environment, const char *name, const std::string &value);

/* The program a shell would start for `name`: a name with a slash is
 * itself; any other is looked for in the folders of PATH. "" when none is
 * found. */
std::string HostFindProgram(const std::string &name);

/* Whether `name` ends in ".exe", without regard to case, after at least
 * one other character: a Windows program's file name as it stands. */
bool HostHasProgramExtension(const std::string &name);

/* Windows programs on this host are started through Wine. */
bool HostIsWindowsProgram(const std::string &posixPath);
/* Starts the Windows program at `dosPath` with `arguments` through Wine;
 * ERROR_BAD_FORMAT when there is no Wine, with `told` holding what the
 * user is told after the program's path: that Wine is needed, and how to
 * name it. */
UINT HostStartWindowsProgram(const std::string &dosPath, const std::vector<std::string> &arguments, std::string *told);

#endif /* TOVRIK_HOST_SRC_PROCESS_PROCESS_H */
