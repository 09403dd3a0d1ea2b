/* The thread's windows by handle: made by CreateWindowExA (and by the areas
 * that build windows of their own), destroyed with their children. */
#include "window/window.h"
#include "window/window_records.h"

#include "base/handle_table.h"
#include "window/failable_calls.h"

#include <memory>

HOST_FAILABLE_CALL(HOST_CALL_CREATE_WINDOW, "CreateWindowExA");

namespace {

HostHandleTable<HostWindow> &Windows()
{
    static HostHandleTable<HostWindow> windows(0x10010);
    return windows;
}

bool g_registered = HostRegisterReset([] { Windows().Clear(); });

/* WM_DESTROY to a window and then to its children, as the platform tells
 * them all before any goes. */
void SendDestroy(HWND handle)
{
    if (!HostLookupWindow(handle))
        return;
    HostSendMessage(handle, WM_DESTROY, 0, 0);
    if (HostWindow *window = HostLookupWindow(handle)) {
        const std::vector<HWND> children = window->children;
        for (HWND child : children)
            SendDestroy(child);
    }
}

/* The children go first; WM_NCDESTROY is the last a window is given. */
void ForgetWindow(HWND handle)
{
    HostWindow *window = HostLookupWindow(handle);
    if (!window)
        return;
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        ForgetWindow(child);
    HostSendMessage(handle, WM_NCDESTROY, 0, 0);
    window = HostLookupWindow(handle);
    if (!window)
        return;
    if (HostWindow *owner = HostLookupWindow(window->parent)) {
        auto &siblings = owner->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == handle) {
                siblings.erase(siblings.begin() + (long)i);
                break;
            }
        }
    }
    Windows().Remove((uintptr_t)handle);
}

} // namespace

HostWindow *HostAddWindow(const char *className, const char *text, DWORD style, HWND parent)
{
    auto window = std::make_unique<HostWindow>();
    window->className = className ? className : "";
    window->text = text ? text : "";
    window->style = style;
    window->everVisible = (style & WS_VISIBLE) != 0;
    window->parent = parent;
    HostWindow *added = window.get();
    added->handle = (HWND)Windows().Add(std::move(window));
    if (HostWindow *owner = HostLookupWindow(parent))
        owner->children.push_back(added->handle);
    return added;
}

HostWindow *HostLookupWindow(HWND window)
{
    return Windows().Find((uintptr_t)window);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (HostCallFails(HOST_CALL_CREATE_WINDOW, nullptr))
        return NULL;
    const WNDCLASSA *found = HostFindClass(className);
    if (!found) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return NULL;
    }
    if (parent && !HostLookupWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    /* A copy: a class registered while the window is created moves them. */
    const WNDCLASSA wndClass = *found;
    HostWindow *window = HostAddWindow(wndClass.lpszClassName, windowName, style, parent);
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->instance = instance;
    window->windowProc = wndClass.lpfnWndProc;
    window->enabled = (style & WS_DISABLED) == 0;

    CREATESTRUCTA create = { param,     instance, menu,      parent, height, width, y, x, (LONG)style,
                             windowName, className, exStyle };
    HWND handle = window->handle;
    /* A window refused at WM_CREATE was never there for WM_DESTROY. */
    bool made = HostSendMessage(handle, WM_NCCREATE, 0, (LPARAM)&create) &&
                HostSendMessage(handle, WM_CREATE, 0, (LPARAM)&create) != -1;
    if (!made) {
        if (HostWindow *refused = HostLookupWindow(handle))
            refused->destroying = true;
        ForgetWindow(handle);
        return NULL;
    }
    return handle;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    return HostDestroyWindow(handle);
}

BOOL HostDestroyWindow(HWND handle)
{
    HostWindow *window = HostLookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    /* Asked again by its own procedure while it goes: the platform would
     * start over until its stack ran out. */
    if (window->destroying)
        return TRUE;
    window->destroying = true;
    SendDestroy(handle);
    ForgetWindow(handle);
    return TRUE;
}

BOOL HostGetWindowInfo(HWND handle, HostWindowInfo *info)
{
    HostWindow *window = HostLookupWindow(handle);
    if (!window || !info)
        return FALSE;
    *info = HostWindowInfo{};
    HostCopyCut(window->className, info->className, sizeof info->className);
    HostCopyCut(window->text, info->title, sizeof info->title);
    info->style = window->style;
    info->exStyle = window->exStyle;
    info->x = window->x;
    info->y = window->y;
    info->width = window->width;
    info->height = window->height;
    info->parent = window->parent;
    info->instance = window->instance;
    info->everVisible = window->everVisible;
    return TRUE;
}
