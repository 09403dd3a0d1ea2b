/* The calls of find-file that a test can make fail (base/forced_failures.h). */
#ifndef TOVRIK_HOST_SRC_FILES_FAILABLE_CALLS_H
#define TOVRIK_HOST_SRC_FILES_FAILABLE_CALLS_H

#include "base/forced_failures.h"

extern const HostCall HOST_CALL_FIND_FIRST_FILE;
extern const HostCall HOST_CALL_FIND_NEXT_FILE;

#endif /* TOVRIK_HOST_SRC_FILES_FAILABLE_CALLS_H */
