/* Failures that a test forces on a call of the layer. The base keeps them
 * and knows no call: each area names its own in its failable_calls.h, one
 * site each, defined in the file of the call, so that a new call is its
 * area's change alone. Tests force one through HostFailCall
 * (layer_control.h). */
#ifndef TOVRIK_HOST_SRC_BASE_FORCED_FAILURES_H
#define TOVRIK_HOST_SRC_BASE_FORCED_FAILURES_H

#include <windows.h>

/* A call that can be made to fail; it is known by the site's address. */
struct HostCallSite {
    const char *name; /* the platform's name of the call */
};
typedef const HostCallSite *HostCall;

/* Defines `id`, declared in its area's failable_calls.h, beside the call. */
#define HOST_FAILABLE_CALL(id, platformName)                      \
    static const HostCallSite id##_SITE = { platformName };       \
    const HostCall id = &id##_SITE

/* TRUE, with the last error set, when a test made `call` fail. */
bool HostCallFails(HostCall call, DWORD *error);

#endif /* TOVRIK_HOST_SRC_BASE_FORCED_FAILURES_H */
