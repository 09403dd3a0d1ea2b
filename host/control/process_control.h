/* The program's process on the host: the processes that WinExec starts,
 * the program's own path, and the user's name. */
#ifndef TOVRIK_HOST_CONTROL_PROCESS_CONTROL_H
#define TOVRIK_HOST_CONTROL_PROCESS_CONTROL_H

#include <windows.h>

#include "process/failable_calls.h"
#include "process/started_process.h"

/* Every WinExec call is recorded. With capture on, nothing is started and
 * WinExec returns `result`; with it off, the program really starts. */
void HostCaptureProcessStarts(BOOL capture, UINT result);

int HostStartedProcessCount(void);
const HostStartedProcess *HostStartedProcessAt(int index);

/* Waits for every process that WinExec really started; returns how many. */
int HostWaitForStartedProcesses(void);

/* The path by which this program was started (argv[0]); the host's start-up
 * sets it. GetModuleFileNameA gives it mapped to a drive letter. */
void HostSetProgramPath(const char *argv0);
/* What GetModuleFileNameA gives a program started as `argv0`, whatever
 * this one was started as: its length, or `size` with the text cut to fit
 * when it does not. */
DWORD HostModuleFileNameFor(const char *argv0, char *fileName, DWORD size);
/* Makes GetModuleFileNameA give exactly this text; NULL drops it. */
void HostSetModuleFileName(const char *dosPath);

/* GetUserNameA takes this as the login name (host text, converted as the
 * login name is); NULL gives the login name again. */
void HostSetUserName(const char *name);

#endif /* TOVRIK_HOST_CONTROL_PROCESS_CONTROL_H */
