/* What the window area records for tests to look at: a window's make-up and
 * the message boxes shown (window_control.h gives them out). */
#ifndef TOVRIK_HOST_SRC_WINDOW_WINDOW_RECORDS_H
#define TOVRIK_HOST_SRC_WINDOW_WINDOW_RECORDS_H

#include <windows.h>

struct HostWindowInfo {
    char className[64];
    char title[256];
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
    HWND parent;
    HINSTANCE instance;
    BOOL everVisible; /* has ever carried WS_VISIBLE */
};

struct HostMessageBox {
    HWND owner;
    char text[512];
    char caption[128];
    UINT type;
    int beepsBefore; /* MessageBeep calls made before this box */
};

#endif /* TOVRIK_HOST_SRC_WINDOW_WINDOW_RECORDS_H */
