/* Layer-wide controls: the reset to a fresh process and forced failures.
 * The calls that can be made to fail are each area's (its control header
 * brings its failable_calls.h); the program's instance handle comes from
 * the layer's base (base/base.h). */
#ifndef TOVRIK_HOST_CONTROL_LAYER_CONTROL_H
#define TOVRIK_HOST_CONTROL_LAYER_CONTROL_H

#include <windows.h>

#include "base/base.h"

/* From now on `call` fails with `error` (the value a failed call returns
 * where it returns one, else its last error), until HostResetLayer. */
void HostFailCall(HostCall call, DWORD error);

/* Back to a fresh process: no windows, classes, queued messages, failures,
 * captures or overrides; every area's state dropped. */
void HostResetLayer(void);

#endif /* TOVRIK_HOST_CONTROL_LAYER_CONTROL_H */
