/* Sending a message to a window, and what DefWindowProcA answers for a
 * window that leaves a message to it. */
#include "window/window.h"

#include <map>

namespace {

std::map<UINT, int> g_defWindowProcCalls;

bool g_registered = HostRegisterReset([] { g_defWindowProcCalls.clear(); });

} // namespace

LRESULT HostSendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    HostWindow *window = HostLookupWindow(handle);
    if (!window)
        return 0;
    if (window->windowProc)
        return window->windowProc(handle, message, wParam, lParam);
    if (window->dialogProc)
        return window->dialogProc(handle, message, wParam, lParam);
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!HostLookupWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return HostSendMessage(handle, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_defWindowProcCalls[message]++;
    HostWindow *window = HostLookupWindow(handle);
    if (message == WM_NCCREATE) {
        /* The window's text comes from its creation, as the platform sets it. */
        const CREATESTRUCTA *create = (const CREATESTRUCTA *)lParam;
        if (!create)
            return FALSE;
        if (window)
            window->text = create->lpszName ? create->lpszName : "";
        return TRUE;
    }
    LRESULT result = 0;
    HostTextMessage(window, message, wParam, lParam, &result);
    return result;
}

bool HostTextMessage(HostWindow *window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    switch (message) {
    case WM_SETTEXT:
        if (window)
            window->text = lParam ? (const char *)lParam : "";
        *result = TRUE;
        return true;
    case WM_GETTEXTLENGTH:
        *result = window ? (LRESULT)window->text.size() : 0;
        return true;
    case WM_GETTEXT:
        *result = window && wParam != 0 && lParam ? (LRESULT)HostCopyCut(window->text, (char *)lParam, wParam) : 0;
        return true;
    }
    return false;
}

int HostDefWindowProcCount(UINT message)
{
    auto found = g_defWindowProcCalls.find(message);
    return found == g_defWindowProcCalls.end() ? 0 : found->second;
}
