/* The calls of window classes and windows that a test can make fail (base/forced_failures.h). */
#ifndef TOVRIK_HOST_SRC_WINDOW_FAILABLE_CALLS_H
#define TOVRIK_HOST_SRC_WINDOW_FAILABLE_CALLS_H

#include "base/forced_failures.h"

extern const HostCall HOST_CALL_REGISTER_CLASS;
extern const HostCall HOST_CALL_CREATE_WINDOW;

#endif /* TOVRIK_HOST_SRC_WINDOW_FAILABLE_CALLS_H */
