/* The calls of the registry that a test can make fail (base/forced_failures.h). */
#ifndef TOVRIK_HOST_SRC_REGISTRY_FAILABLE_CALLS_H
#define TOVRIK_HOST_SRC_REGISTRY_FAILABLE_CALLS_H

#include "base/forced_failures.h"

extern const HostCall HOST_CALL_REG_OPEN_KEY;
extern const HostCall HOST_CALL_REG_CREATE_KEY;
extern const HostCall HOST_CALL_REG_QUERY_VALUE;
extern const HostCall HOST_CALL_REG_SET_VALUE;

#endif /* TOVRIK_HOST_SRC_REGISTRY_FAILABLE_CALLS_H */
