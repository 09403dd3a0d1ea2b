/* The calls of the program's process that a test can make fail (base/forced_failures.h). */
#ifndef TOVRIK_HOST_SRC_PROCESS_FAILABLE_CALLS_H
#define TOVRIK_HOST_SRC_PROCESS_FAILABLE_CALLS_H

#include "base/forced_failures.h"

extern const HostCall HOST_CALL_GET_MODULE_FILE_NAME;
extern const HostCall HOST_CALL_WIN_EXEC;
extern const HostCall HOST_CALL_GET_USER_NAME;

#endif /* TOVRIK_HOST_SRC_PROCESS_FAILABLE_CALLS_H */
