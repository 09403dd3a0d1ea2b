/* The thread's message queue: posted messages in order, and the quit
 * message once they are gone. */
#include "window/window.h"

#include <deque>

namespace {

struct MessageQueue {
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
};

MessageQueue &Queue()
{
    static MessageQueue queue;
    return queue;
}

bool g_registered = HostRegisterReset([] { Queue() = MessageQueue{}; });

bool Matches(const MSG &msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

} // namespace

BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handle && !HostLookupWindow(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG msg = {};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    Queue().posted.push_back(msg);
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    MessageQueue &queue = Queue();
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (Matches(*it, window, filterMin, filterMax)) {
            *msg = *it;
            queue.posted.erase(it);
            return TRUE;
        }
    }
    /* The platform hands out WM_QUIT once the posted messages are gone. */
    if (queue.quitPending) {
        queue.quitPending = false;
        MSG quit = {};
        quit.message = WM_QUIT;
        quit.wParam = (WPARAM)queue.quitCode;
        *msg = quit;
        return FALSE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
}

BOOL WINAPI TranslateMessage(const MSG *)
{
    return FALSE; /* no keyboard messages arrive through this queue */
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return HostSendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    Queue().quitPending = true;
    Queue().quitCode = exitCode;
}

BOOL HostQuitPending(int *exitCode)
{
    if (exitCode)
        *exitCode = Queue().quitCode;
    return Queue().quitPending;
}
