/* What the process area records of each WinExec call, for tests to look at
 * (process_control.h gives the records out). */
#ifndef TOVRIK_HOST_SRC_PROCESS_STARTED_PROCESS_H
#define TOVRIK_HOST_SRC_PROCESS_STARTED_PROCESS_H

#include <windows.h>

struct HostStartedProcess {
    char commandLine[1024];
    UINT showCommand;
    UINT result;
};

#endif /* TOVRIK_HOST_SRC_PROCESS_STARTED_PROCESS_H */
