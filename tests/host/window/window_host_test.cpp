// What the platform cannot be asked of the window area: failures a test
// forces on RegisterClassA and CreateWindowExA, GetMessageA's -1 where the
// platform would wait for ever, the queue's window filter, and the reset
// to a fresh process between tests. The rest is held against the platform
// in tests/conformance/window_conformance_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_control.h"

namespace {

std::vector<UINT> g_received;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

UINT g_destroyAgainOn = 0;
bool g_refuseCreation = false;
std::vector<BOOL> g_destroyedAgain;

LRESULT CALLBACK DestroysItselfAgain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back(message);
    if (message == g_destroyAgainOn)
        g_destroyedAgain.push_back(DestroyWindow(window));
    if (message == WM_CREATE && g_refuseCreation)
        return -1;
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostResetLayer();
        g_received.clear();
    }
    void TearDown() override { HostResetLayer(); }

    static ATOM Register(const char *name)
    {
        WNDCLASSA wndClass = {};
        wndClass.lpfnWndProc = Recorder;
        wndClass.lpszClassName = name;
        return RegisterClassA(&wndClass);
    }

    static HWND Create(const char *className, HWND parent = NULL)
    {
        return CreateWindowExA(0, className, "", parent ? WS_CHILD : WS_DISABLED, 0, 0, 0, 0, parent, NULL, NULL,
                               NULL);
    }
};

TEST_F(WindowLayer, AForcedFailureFailsWithItsErrorAndMakesNothing)
{
    const struct {
        HostCall call;
        DWORD error;
    } failures[] = {
        { HOST_CALL_REGISTER_CLASS, ERROR_NOT_ENOUGH_MEMORY },
        { HOST_CALL_CREATE_WINDOW, ERROR_NOT_ENOUGH_MEMORY },
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.call);
        HostResetLayer();
        g_received.clear();
        if (failure.call != HOST_CALL_REGISTER_CLASS) {
            ASSERT_NE(0, Register("Rows"));
        }
        HostFailCall(failure.call, failure.error);
        SetLastError(0);
        if (failure.call == HOST_CALL_REGISTER_CLASS) {
            EXPECT_EQ(0, Register("Rows"));
            WNDCLASSA found;
            EXPECT_FALSE(HostGetClassInfo("Rows", &found)) << "no class was registered";
        } else {
            EXPECT_EQ(NULL, Create("Rows"));
            EXPECT_TRUE(g_received.empty()) << "the procedure was given nothing";
        }
        EXPECT_EQ(failure.error, GetLastError());
        // Until the reset: then the call works again.
        HostResetLayer();
        ASSERT_NE(0, Register("Rows"));
        EXPECT_NE((HWND)NULL, Create("Rows"));
    }
}

TEST_F(WindowLayer, GetMessageIsMinusOneWhereThePlatformWouldWaitForEver)
{
    ASSERT_NE(0, Register("Rows"));
    HWND window = Create("Rows");
    MSG msg = {};
    SetLastError(0);
    EXPECT_EQ(-1, GetMessageA(&msg, NULL, 0, 0)) << "an empty queue";
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_EQ(-1, GetMessageA(NULL, NULL, 0, 0)) << "no MSG to fill";

    // WM_QUIT comes once: after it the queue is empty again.
    PostQuitMessage(4);
    int exitCode = 0;
    EXPECT_TRUE(HostQuitPending(&exitCode));
    EXPECT_EQ(4, exitCode);
    EXPECT_EQ(FALSE, GetMessageA(&msg, NULL, 0, 0));
    EXPECT_FALSE(HostQuitPending(nullptr));
    EXPECT_EQ(-1, GetMessageA(&msg, NULL, 0, 0));

    // A message only another window's filter takes waits for it.
    ASSERT_TRUE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(-1, GetMessageA(&msg, (HWND)(ULONG_PTR)0x999, 0, 0));
    EXPECT_EQ(-1, GetMessageA(&msg, window, WM_USER + 1, WM_USER + 5)) << "outside the range";
    EXPECT_EQ(TRUE, GetMessageA(&msg, window, WM_USER, WM_USER));
    EXPECT_EQ((UINT)WM_USER, msg.message);
}

TEST_F(WindowLayer, TheQueueFilterTakesTheFirstMessageItMatchesAndLeavesTheRestInOrder)
{
    ASSERT_NE(0, Register("Rows"));
    HWND first = Create("Rows"), second = Create("Rows");
    for (UINT offset : { 1u, 2u, 3u }) {
        ASSERT_TRUE(PostMessageA(first, WM_USER + offset, 0, 0));
        ASSERT_TRUE(PostMessageA(second, WM_USER + 10 + offset, 0, 0));
    }
    const struct {
        HWND window;
        UINT filterMin, filterMax;
        UINT expected;
    } takes[] = {
        { second, 0, 0, WM_USER + 11 },
        { NULL, WM_USER + 3, WM_USER + 13, WM_USER + 12 }, // not first's +1 and +2, queued ahead
        { first, 0, 0, WM_USER + 1 },
        { NULL, 0, 0, WM_USER + 2 },
        { NULL, 0, 0, WM_USER + 3 },
        { NULL, 0, 0, WM_USER + 13 },
    };
    for (const auto &take : takes) {
        MSG msg = {};
        EXPECT_EQ(TRUE, GetMessageA(&msg, take.window, take.filterMin, take.filterMax));
        EXPECT_EQ(take.expected, msg.message);
    }
}

TEST_F(WindowLayer, AWindowDestroyedAgainWhileItGoesIsToldOnce)
{
    WNDCLASSA wndClass = {};
    wndClass.lpfnWndProc = DestroysItselfAgain;
    wndClass.lpszClassName = "Again";
    ASSERT_NE(0, RegisterClassA(&wndClass));
    for (UINT on : { WM_DESTROY, WM_NCDESTROY }) {
        SCOPED_TRACE(on);
        g_destroyAgainOn = 0;
        HWND window = Create("Again");
        ASSERT_TRUE(window);
        g_received.clear();
        g_destroyedAgain.clear();
        g_destroyAgainOn = on;
        EXPECT_TRUE(DestroyWindow(window));
        EXPECT_EQ(std::vector<UINT>({ WM_DESTROY, WM_NCDESTROY }), g_received);
        EXPECT_EQ(std::vector<BOOL>({ TRUE }), g_destroyedAgain);
        EXPECT_FALSE(DestroyWindow(window)) << "gone";
    }

    // Refused at its creation, it is going already: no WM_DESTROY comes.
    g_received.clear();
    g_destroyedAgain.clear();
    g_destroyAgainOn = WM_NCDESTROY;
    g_refuseCreation = true;
    EXPECT_EQ(NULL, Create("Again"));
    g_refuseCreation = false;
    g_destroyAgainOn = 0;
    EXPECT_EQ(std::vector<UINT>({ WM_NCCREATE, WM_CREATE, WM_NCDESTROY }), g_received);
    EXPECT_EQ(std::vector<BOOL>({ TRUE }), g_destroyedAgain);
}

TEST_F(WindowLayer, TheResetIsAFreshProcess)
{
    ASSERT_NE(0, Register("Rows"));
    HWND window = Create("Rows");
    ASSERT_TRUE(window);
    ASSERT_TRUE(PostMessageA(window, WM_USER, 0, 0));
    PostQuitMessage(3);
    MessageBoxA(NULL, "text", "caption", MB_OK);
    MessageBeep(MB_ICONERROR);
    HostFailCall(HOST_CALL_CREATE_WINDOW, ERROR_NOT_ENOUGH_MEMORY);
    ASSERT_NE(0, HostDefWindowProcCount(WM_CREATE));

    HostResetLayer();
    g_received.clear();
    // Gone without a word: a new process never had them.
    EXPECT_TRUE(g_received.empty());
    HostWindowInfo info;
    EXPECT_FALSE(HostGetWindowInfo(window, &info));
    EXPECT_EQ(0, SendMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    EXPECT_FALSE(HostQuitPending(nullptr));
    MSG msg = {};
    EXPECT_EQ(-1, GetMessageA(&msg, NULL, 0, 0)) << "the queue is empty";
    EXPECT_EQ(0, HostDefWindowProcCount(WM_CREATE));
    EXPECT_EQ(0, HostMessageBoxCount());
    EXPECT_EQ(0, HostBeepCount());
    // The class name is free again, and creation no longer fails.
    ASSERT_NE(0, Register("Rows"));
    EXPECT_NE((HWND)NULL, Create("Rows"));
}

} // namespace
