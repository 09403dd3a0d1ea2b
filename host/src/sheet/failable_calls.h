/* The calls of the property sheet that a test can make fail (base/forced_failures.h). */
#ifndef TOVRIK_HOST_SRC_SHEET_FAILABLE_CALLS_H
#define TOVRIK_HOST_SRC_SHEET_FAILABLE_CALLS_H

#include "base/forced_failures.h"

extern const HostCall HOST_CALL_PROPERTY_SHEET;

#endif /* TOVRIK_HOST_SRC_SHEET_FAILABLE_CALLS_H */
