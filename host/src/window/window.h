/* The window area: window classes, windows, the thread's message queue,
 * message boxes and dialog items. What it offers the areas above it: the
 * window table and sending a message. */
#ifndef TOVRIK_HOST_SRC_WINDOW_WINDOW_H
#define TOVRIK_HOST_SRC_WINDOW_WINDOW_H

#include <windows.h>

#include <string>
#include <vector>

#include "base/base.h"

/* One window of the thread. The property sheet's pages and controls are
 * windows too, so that the dialog-item calls find them. */
struct HostWindow {
    HWND handle = NULL;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = NULL;
    HINSTANCE instance = NULL;
    WNDPROC windowProc = nullptr;
    DLGPROC dialogProc = nullptr;
    int id = -1;
    int textLimit = 0; /* EM_LIMITTEXT: 0 means the edit control's default */
    bool everVisible = false;
    bool enabled = true;
    bool destroying = false; /* DestroyWindow has begun: it is not begun again */
    std::vector<HWND> children;
};

/* The class registered under `name` (without regard to case), or NULL. */
const WNDCLASSA *HostFindClass(LPCSTR name);

/* Adds a window to the thread's table without sending it anything. */
HostWindow *HostAddWindow(const char *className, const char *text, DWORD style, HWND parent);
HostWindow *HostLookupWindow(HWND window);
/* Destroys a window as the platform does: WM_DESTROY reaches it first,
 * then its children go. */
BOOL HostDestroyWindow(HWND window);
/* The child of `dialog` with control id `id`, or NULL. */
HostWindow *HostFindDialogItem(HWND dialog, int id);

/* WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH on the window's own text,
 * as DefWindowProcA and the controls answer them; FALSE, with nothing
 * done, for any other message. */
bool HostTextMessage(HostWindow *window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
/* Sends a message to a window's own procedure (window or dialog). */
LRESULT HostSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif /* TOVRIK_HOST_SRC_WINDOW_WINDOW_H */
