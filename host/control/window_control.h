/* Looking into windows, messages and message boxes from tests; the records
 * they give are those of window/window_records.h. */
#ifndef TOVRIK_HOST_CONTROL_WINDOW_CONTROL_H
#define TOVRIK_HOST_CONTROL_WINDOW_CONTROL_H

#include <windows.h>

#include "window/failable_calls.h"
#include "window/window.h"
#include "window/window_records.h"

BOOL HostGetWindowInfo(HWND window, HostWindowInfo *info);
/* The class as registered, or FALSE when no class has that name. */
BOOL HostGetClassInfo(LPCSTR className, WNDCLASSA *wndClass);
/* HostDestroyWindow (window/window.h) destroys one as the platform does. */

/* How often DefWindowProcA was given `message` since the last reset. */
int HostDefWindowProcCount(UINT message);
/* TRUE when PostQuitMessage was called and its WM_QUIT not yet fetched. */
BOOL HostQuitPending(int *exitCode);

int HostMessageBoxCount(void);
const HostMessageBox *HostMessageBoxAt(int index);
int HostBeepCount(void);
UINT HostBeepTypeAt(int index);

#endif /* TOVRIK_HOST_CONTROL_WINDOW_CONTROL_H */
