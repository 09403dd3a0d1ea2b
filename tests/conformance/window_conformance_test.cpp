// Windows and their messages held against the platform: what a window's
// procedure is given, in order, from CreateWindowExA to DestroyWindow;
// sent messages against posted ones; PostQuitMessage and the end of
// GetMessageA; DefWindowProcA's answers. One row per case; the same rows
// run over the host layer and, under Wine, over the platform.
//
// The platform sends more than the layer does (sizing, moving, the
// parent's notices, activation): under Wine a row sees only the messages
// the layer sends too, and the rows' own from WM_USER on, so each row
// holds the order of those. Over the layer nothing is left out, so a
// message the platform would not send fails the row.
#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conformance/fixture.h"
#include "support/guard_bytes.h"

namespace {

using Log = std::vector<std::string>;

bool TheLayerSends(UINT message)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_QUIT:
        return true;
    }
    return message >= WM_USER && message < 0x8000;
}

bool Recorded(UINT message)
{
    return !kOnPlatform || TheLayerSends(message);
}

std::string MessageName(UINT message)
{
    switch (message) {
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_QUIT: return "WM_QUIT";
    }
    if (message >= WM_USER)
        return "WM_USER+" + std::to_string(message - WM_USER);
    return "message " + std::to_string(message);
}

// What a procedure does on a message before it answers: a row's windows
// act as the program's hidden window does (posting the quit message on
// WM_DESTROY) or otherwise, by these.
struct Reaction {
    enum Act { ANSWER, POST, SEND, QUIT } act;
    UINT on;
    UINT message; // POST, SEND: the message; QUIT: the exit code
    LRESULT answer; // ANSWER: in place of DefWindowProcA's
};

Reaction Answer(UINT on, LRESULT answer)
{
    return { Reaction::ANSWER, on, 0, answer };
}
Reaction PostOn(UINT on, UINT message)
{
    return { Reaction::POST, on, message, 0 };
}
Reaction SendOn(UINT on, UINT message)
{
    return { Reaction::SEND, on, message, 0 };
}
Reaction QuitOn(UINT on, int exitCode)
{
    return { Reaction::QUIT, on, (UINT)exitCode, 0 };
}

// The log of one row: every recorded message a procedure was given, as
// "NAME MESSAGE" (with its parameters from WM_USER on), and every message
// GetMessageA gave, as "queue: NAME MESSAGE".
Log g_log;
std::map<HWND, std::string> g_names;
std::vector<Reaction> g_reactions;

std::string WindowName(HWND window)
{
    if (!window)
        return "thread";
    auto found = g_names.find(window);
    // Not yet returned by CreateWindowExA: the window being made.
    return found == g_names.end() ? "new" : found->second;
}

std::string Entry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string entry = WindowName(window) + " " + MessageName(message);
    if (message >= WM_USER || message == WM_QUIT)
        entry += " " + std::to_string((long long)wParam);
    if (message >= WM_USER)
        entry += " " + std::to_string((long long)lParam);
    return entry;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Recorded(message))
        g_log.push_back(Entry(window, message, wParam, lParam));
    const std::vector<Reaction> reactions = g_reactions;
    for (const Reaction &reaction : reactions) {
        if (reaction.on != message)
            continue;
        switch (reaction.act) {
        case Reaction::ANSWER: return reaction.answer;
        case Reaction::POST: PostMessageA(window, reaction.message, 1, 2); break;
        case Reaction::SEND: SendMessageA(window, reaction.message, 3, 4); break;
        case Reaction::QUIT: PostQuitMessage((int)reaction.message); break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const Difference kDestroyedTwice = {
    "DestroyWindow of a window already gone",
    "Wine refuses it with ERROR_ACCESS_DENIED; the layer gives ERROR_INVALID_WINDOW_HANDLE, as "
    "PostMessageA and SendMessageA give it on both for a handle that is no window",
};

const Difference kUnknownClass = {
    "a window of a class never registered",
    "Wine fails it with ERROR_CLASS_DOES_NOT_EXIST, the error of the class calls; the layer gives "
    "ERROR_CANNOT_FIND_WND_CLASS, which the platform's CreateWindowExA gives",
};

// A thread message no row posts: what comes before it was in the queue.
const UINT kMarker = WM_USER + 0x3FF;

class WindowMessages : public ConformanceTest {
protected:
    void SetUp() override
    {
        ConformanceTest::SetUp();
        g_log.clear();
        g_names.clear();
        g_reactions.clear();
        // The platform keeps its classes and its queue from one test to the
        // next, in one process: a class of the test's own, and the queue
        // emptied of what earlier tests left there.
        static int classes = 0;
        className_ = "TovrikRows" + std::to_string(++classes);
        WNDCLASSA wndClass;
        memset(&wndClass, 0, sizeof wndClass);
        wndClass.lpfnWndProc = RecordingProc;
        wndClass.lpszClassName = className_.c_str();
        ASSERT_NE(0, RegisterClassA(&wndClass));
        Fetch(false);
    }

    void TearDown() override
    {
        g_reactions.clear();
        for (auto &named : g_names)
            DestroyWindow(named.first);
        ConformanceTest::TearDown();
    }

    // A window of the test's class, as the program makes its hidden one
    // (disabled, at 0, 0, of no size), or a child of `parent`.
    HWND Create(const std::string &name, HWND parent = NULL)
    {
        HWND window = CreateWindowExA(0, className_.c_str(), "", parent ? WS_CHILD : WS_DISABLED, 0, 0, 0, 0,
                                      parent, NULL, NULL, NULL);
        if (window)
            g_names[window] = name;
        return window;
    }

    // Takes what the queue holds and dispatches it, as the program's loop
    // does, until a marker posted behind it comes with nothing before it;
    // with `untilQuit`, on until GetMessageA gives 0.
    void Fetch(bool log, bool untilQuit = false)
    {
        ASSERT_TRUE(PostMessageA(NULL, kMarker, 0, 0));
        bool marked = false;
        int taken = 0;
        for (;;) {
            MSG msg;
            memset(&msg, 0, sizeof msg);
            BOOL got = GetMessageA(&msg, NULL, 0, 0);
            if (got == -1) {
                ADD_FAILURE() << "GetMessageA failed";
                return;
            }
            if (msg.hwnd == NULL && msg.message == kMarker) {
                marked = true;
                if (taken == 0 && !untilQuit)
                    return;
                if (taken > 0) {
                    ASSERT_TRUE(PostMessageA(NULL, kMarker, 0, 0));
                }
                taken = 0;
                continue;
            }
            ++taken;
            if (log && Recorded(msg.message))
                g_log.push_back("queue: " + Entry(msg.hwnd, msg.message, msg.wParam, msg.lParam));
            if (!got) {
                EXPECT_EQ((UINT)WM_QUIT, msg.message);
                EXPECT_TRUE(marked) << "WM_QUIT before a message posted ahead of it";
                return;
            }
            DispatchMessageA(&msg);
        }
    }

    // One row on a fresh window that reacts by `reactions`: `steps` act on
    // it, the queue is emptied as the program's loop empties it (on to the
    // quit message with `untilQuit`), and what was recorded meanwhile must
    // be `expected`.
    void RunRow(const char *name, const std::vector<Reaction> &reactions, bool untilQuit, const Log &expected,
                const std::function<void(HWND window)> &steps)
    {
        SCOPED_TRACE(name);
        HWND window = Create("w");
        ASSERT_TRUE(window);
        g_log.clear();
        g_reactions = reactions;
        steps(window);
        Fetch(true, untilQuit);
        EXPECT_EQ(expected, g_log);
        g_reactions.clear();
        if (g_names.count(window))
            DestroyWindow(window);
        g_names.erase(window);
    }

    std::string className_;
};

// Lets go of windows the row destroyed: their handles may come back.
void Forget(HWND window)
{
    g_names.erase(window);
}

TEST_F(WindowMessages, ClassesAndWindowsThatCannotBeAreRefused)
{
    WNDCLASSA again;
    memset(&again, 0, sizeof again);
    again.lpfnWndProc = RecordingProc;
    const std::string upper = "TOVRIKROWS" + className_.substr(strlen("TovrikRows"));
    const struct {
        const char *name;
        std::string className;
    } classes[] = {
        { "the same name", className_ },
        { "the same name in another case", upper },
    };
    for (const auto &row : classes) {
        again.lpszClassName = row.className.c_str();
        SetLastError(0);
        EXPECT_EQ(0, RegisterClassA(&again)) << row.name;
        EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError()) << row.name;
    }

    HWND gone = Create("gone");
    ASSERT_TRUE(gone);
    ASSERT_TRUE(DestroyWindow(gone));
    Forget(gone);
    const std::string unknown = className_ + "Unknown";
    const struct {
        const char *name;
        const char *className;
        HWND parent;
        DWORD error;
        const Difference *difference;
        DWORD platformError;
    } windows[] = {
        { "a class never registered", unknown.c_str(), NULL, ERROR_CANNOT_FIND_WND_CLASS, &kUnknownClass,
          ERROR_CLASS_DOES_NOT_EXIST },
        { "a parent already destroyed", className_.c_str(), gone, ERROR_INVALID_WINDOW_HANDLE, NULL, 0 },
        // Class names are found without regard to case.
        { "the class in another case", upper.c_str(), NULL, ERROR_SUCCESS, NULL, 0 },
    };
    for (const auto &row : windows) {
        g_log.clear();
        SetLastError(0);
        HWND window = CreateWindowExA(0, row.className, "", row.parent ? WS_CHILD : WS_DISABLED, 0, 0, 0, 0,
                                      row.parent, NULL, NULL, NULL);
        EXPECT_EQ(row.error == ERROR_SUCCESS, window != NULL) << row.name;
        if (window) {
            DestroyWindow(window);
        } else {
            EXPECT_EQ(Expect(row.error, row.platformError, row.difference), GetLastError()) << row.name;
            EXPECT_EQ(Log(), g_log) << row.name << ": no procedure was called";
        }
    }
}

TEST_F(WindowMessages, FromCreationToDestruction)
{
    struct Row {
        const char *name;
        std::vector<Reaction> reactions;
        bool created;
        Log log;
    };
    const Row rows[] = {
        { "a window as the program makes its hidden one", {}, true,
          { "new WM_NCCREATE", "new WM_CREATE", "w WM_DESTROY", "w WM_NCDESTROY" } },
        { "WM_NCCREATE refused", { Answer(WM_NCCREATE, FALSE) }, false, { "new WM_NCCREATE", "new WM_NCDESTROY" } },
        // Never made, so never destroyed: no WM_DESTROY.
        { "WM_CREATE answered -1", { Answer(WM_CREATE, -1) }, false,
          { "new WM_NCCREATE", "new WM_CREATE", "new WM_NCDESTROY" } },
        { "WM_CREATE answered another value", { Answer(WM_CREATE, 5) }, true,
          { "new WM_NCCREATE", "new WM_CREATE", "w WM_DESTROY", "w WM_NCDESTROY" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        g_log.clear();
        g_reactions = row.reactions;
        HWND window = Create("w");
        EXPECT_EQ(row.created, window != NULL);
        if (window) {
            g_reactions.clear();
            EXPECT_TRUE(DestroyWindow(window));
            EXPECT_FALSE(DestroyWindow(window));
            EXPECT_EQ(Expect((DWORD)ERROR_INVALID_WINDOW_HANDLE, (DWORD)ERROR_ACCESS_DENIED, &kDestroyedTwice),
                      GetLastError());
            Forget(window);
        }
        EXPECT_EQ(row.log, g_log);
    }
}

TEST_F(WindowMessages, AParentGoesBeforeItsChildrenAndEndsAfterThem)
{
    HWND parent = Create("parent");
    ASSERT_TRUE(parent);
    HWND first = Create("first", parent), second = Create("second", parent);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Log({ "new WM_NCCREATE", "new WM_CREATE", "new WM_NCCREATE", "new WM_CREATE", "new WM_NCCREATE",
                    "new WM_CREATE" }),
              g_log);

    // A child alone: its parent is told nothing the layer sends.
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(second));
    Forget(second);
    EXPECT_EQ(Log({ "second WM_DESTROY", "second WM_NCDESTROY" }), g_log);

    g_log.clear();
    HWND third = Create("third", parent);
    ASSERT_TRUE(third);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(Log({ "parent WM_DESTROY", "first WM_DESTROY", "third WM_DESTROY", "first WM_NCDESTROY",
                    "third WM_NCDESTROY", "parent WM_NCDESTROY" }),
              g_log);
    EXPECT_FALSE(DestroyWindow(first));
    g_names.clear();
}

TEST_F(WindowMessages, SentMessagesArriveAtOncePostedOnesThroughTheQueueInOrder)
{
    struct Row {
        const char *name;
        std::vector<Reaction> reactions;
        Log log;
    };
    const Row rows[] = {
        { "posted, then sent", {},
          { "w WM_USER+2 3 4", "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "queue: w WM_USER+3 5 6",
            "w WM_USER+3 5 6" } },
        { "sent from inside a posted one: nested, at once", { SendOn(WM_USER + 1, WM_USER + 7) },
          { "w WM_USER+2 3 4", "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "w WM_USER+7 3 4",
            "queue: w WM_USER+3 5 6", "w WM_USER+3 5 6" } },
        { "posted from inside a posted one: after the rest", { PostOn(WM_USER + 1, WM_USER + 7) },
          { "w WM_USER+2 3 4", "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "queue: w WM_USER+3 5 6",
            "w WM_USER+3 5 6", "queue: w WM_USER+7 1 2", "w WM_USER+7 1 2" } },
    };
    for (const Row &row : rows) {
        RunRow(row.name, row.reactions, false, row.log, [](HWND window) {
            EXPECT_TRUE(PostMessageA(window, WM_USER + 1, 1, 2));
            EXPECT_EQ(0, SendMessageA(window, WM_USER + 2, 3, 4));
            EXPECT_TRUE(PostMessageA(window, WM_USER + 3, 5, 6));
        });
    }
}

TEST_F(WindowMessages, ProceduresAnswerSendAndDispatch)
{
    HWND window = Create("w");
    ASSERT_TRUE(window);
    g_reactions = { Answer(WM_USER + 1, 42) };
    EXPECT_EQ(42, SendMessageA(window, WM_USER + 1, 0, 0));
    MSG msg;
    memset(&msg, 0, sizeof msg);
    msg.hwnd = window;
    msg.message = WM_USER + 1;
    EXPECT_EQ(42, DispatchMessageA(&msg));
    // A thread message reaches no procedure.
    msg.hwnd = NULL;
    g_log.clear();
    EXPECT_EQ(0, DispatchMessageA(&msg));
    EXPECT_EQ(Log(), g_log);
}

TEST_F(WindowMessages, AMessageForNoWindowIsRefused)
{
    HWND window = Create("w");
    ASSERT_TRUE(window);
    ASSERT_TRUE(DestroyWindow(window));
    Forget(window);
    const HWND gone[] = { window, (HWND)(ULONG_PTR)0x12345678 };
    for (HWND handle : gone) {
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(handle, WM_USER, 0, 0));
        EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
        SetLastError(0);
        EXPECT_EQ(0, SendMessageA(handle, WM_USER, 0, 0));
        EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    }
    g_log.clear();
    Fetch(true);
    EXPECT_EQ(Log(), g_log) << "nothing was queued";
}

TEST_F(WindowMessages, MessagesMadeDuringCreationWaitOrArriveAtOnce)
{
    g_reactions = { PostOn(WM_CREATE, WM_USER + 1), SendOn(WM_CREATE, WM_USER + 2) };
    HWND window = Create("w");
    ASSERT_TRUE(window);
    g_reactions.clear();
    EXPECT_EQ(Log({ "new WM_NCCREATE", "new WM_CREATE", "new WM_USER+2 3 4" }), g_log);
    Fetch(true);
    EXPECT_EQ(Log({ "new WM_NCCREATE", "new WM_CREATE", "new WM_USER+2 3 4", "queue: w WM_USER+1 1 2",
                    "w WM_USER+1 1 2" }),
              g_log);
}

TEST_F(WindowMessages, TheQuitMessageComesOnceThePostedOnesAreGone)
{
    struct Row {
        const char *name;
        std::vector<Reaction> reactions;
        bool postBefore, postAfter;
        std::vector<int> quitCodes; // PostQuitMessage calls, in turn
        bool destroy;               // DestroyWindow, before the loop
        Log log;
    };
    const Row rows[] = {
        { "alone", {}, false, false, { 7 }, false, { "queue: thread WM_QUIT 7" } },
        { "after a message posted before it", {}, true, false, { 0 }, false,
          { "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "queue: thread WM_QUIT 0" } },
        { "after a message posted after it", {}, false, true, { 0 }, false,
          { "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "queue: thread WM_QUIT 0" } },
        { "the last exit code", {}, false, false, { 3, 5 }, false, { "queue: thread WM_QUIT 5" } },
        { "as the program's start message ends the run", { QuitOn(WM_USER + 1, 0) }, true, false, {}, false,
          { "queue: w WM_USER+1 1 2", "w WM_USER+1 1 2", "queue: thread WM_QUIT 0" } },
        { "as the program's window ends the run when destroyed", { QuitOn(WM_DESTROY, 0) }, false, false, {}, true,
          { "w WM_DESTROY", "w WM_NCDESTROY", "queue: thread WM_QUIT 0" } },
    };
    for (const Row &row : rows) {
        RunRow(row.name, row.reactions, true, row.log, [&row](HWND window) {
            if (row.postBefore) {
                EXPECT_TRUE(PostMessageA(window, WM_USER + 1, 1, 2));
            }
            for (int code : row.quitCodes)
                PostQuitMessage(code);
            if (row.postAfter) {
                EXPECT_TRUE(PostMessageA(window, WM_USER + 1, 1, 2));
            }
            if (row.destroy) {
                EXPECT_TRUE(DestroyWindow(window));
                Forget(window);
            }
        });
    }
}

TEST_F(WindowMessages, TheQuitMessageCarriesTheExitCodeAsTheProgramReadsIt)
{
    for (int code : { 0, 1, -1, 255, 0x7FFFFFFF }) {
        PostQuitMessage(code);
        MSG msg;
        memset(&msg, 0x5A, sizeof msg);
        EXPECT_EQ(FALSE, GetMessageA(&msg, NULL, 0, 0)) << code;
        EXPECT_EQ((UINT)WM_QUIT, msg.message);
        EXPECT_EQ(NULL, msg.hwnd);
        EXPECT_EQ(code, (int)msg.wParam);
        EXPECT_EQ(0, msg.lParam);
    }
}

TEST_F(WindowMessages, DefWindowProcAnswersWhatTheProgramLeavesToIt)
{
    HWND window = Create("w");
    ASSERT_TRUE(window);
    CREATESTRUCTA create;
    memset(&create, 0, sizeof create);
    create.lpszName = "made";
    const struct {
        const char *name;
        UINT message;
        LPARAM lParam;
        LRESULT answer;
    } rows[] = {
        { "WM_NCCREATE goes on with the creation", WM_NCCREATE, (LPARAM)&create, TRUE },
        { "WM_NCCREATE without its creation", WM_NCCREATE, 0, FALSE },
        { "WM_CREATE goes on with it", WM_CREATE, (LPARAM)&create, 0 },
        { "WM_DESTROY", WM_DESTROY, 0, 0 },
        { "WM_NCDESTROY", WM_NCDESTROY, 0, 0 },
        { "the program's start message", WM_USER + 0x400, 0, 0 },
        { "the first message of a class's own", WM_USER, 0, 0 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.answer, DefWindowProcA(window, row.message, 0, row.lParam)) << row.name;
    // Neither destroys: the window still answers.
    EXPECT_TRUE(PostMessageA(window, WM_USER, 0, 0));
    Fetch(false);
}

// What the creation messages carry, and what a procedure sees of them.
CREATESTRUCTA g_nccreate, g_create;
std::string g_nameAtCreate;

LRESULT CALLBACK CreationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        g_nccreate = *(const CREATESTRUCTA *)lParam;
    if (message == WM_CREATE) {
        g_create = *(const CREATESTRUCTA *)lParam;
        char text[16] = "";
        SendMessageA(window, WM_GETTEXT, sizeof text, (LPARAM)text);
        g_nameAtCreate = text;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowMessages, TheCreationMessagesCarryTheCallsArguments)
{
    WNDCLASSA wndClass;
    memset(&wndClass, 0, sizeof wndClass);
    wndClass.lpfnWndProc = CreationProc;
    const std::string className = className_ + "Creation";
    wndClass.lpszClassName = className.c_str();
    ASSERT_NE(0, RegisterClassA(&wndClass));
    int param = 0;
    HWND window = CreateWindowExA(0, className.c_str(), "Title", WS_DISABLED, 1, 2, 3, 4, NULL, NULL, NULL, &param);
    ASSERT_TRUE(window);
    g_names[window] = "w";
    for (const CREATESTRUCTA *create : { &g_nccreate, &g_create }) {
        EXPECT_EQ(&param, create->lpCreateParams);
        EXPECT_EQ(NULL, create->hwndParent);
        EXPECT_EQ(1, create->x);
        EXPECT_EQ(2, create->y);
        EXPECT_EQ(3, create->cx);
        EXPECT_EQ(4, create->cy);
        EXPECT_STREQ("Title", create->lpszName);
        EXPECT_EQ((DWORD)0, create->dwExStyle);
    }
    // DefWindowProcA's WM_NCCREATE gave the window its text.
    EXPECT_EQ("Title", g_nameAtCreate);
}

TEST_F(WindowMessages, DefWindowProcKeepsTheWindowsTextAndCopiesWhatFits)
{
    HWND window = Create("w");
    ASSERT_TRUE(window);
    EXPECT_EQ(0, DefWindowProcA(window, WM_GETTEXTLENGTH, 0, 0)) << "made with an empty title";
    EXPECT_EQ(TRUE, DefWindowProcA(window, WM_SETTEXT, 0, (LPARAM) "abcdef"));
    EXPECT_EQ(6, DefWindowProcA(window, WM_GETTEXTLENGTH, 0, 0));

    const char kGuard = '\x5A';
    const struct {
        WPARAM size;
        LRESULT copied;
        const char *text; // with its NUL; NULL: nothing written
    } rows[] = {
        { 16, 6, "abcdef" }, { 7, 6, "abcdef" }, { 6, 5, "abcde" }, { 1, 0, "" }, { 0, 0, NULL },
    };
    for (const auto &row : rows) {
        char buffer[16];
        memset(buffer, kGuard, sizeof buffer);
        EXPECT_EQ(row.copied, DefWindowProcA(window, WM_GETTEXT, row.size, (LPARAM)buffer)) << row.size;
        size_t written = row.text ? strlen(row.text) + 1 : 0;
        if (row.text) {
            EXPECT_STREQ(row.text, buffer) << row.size;
        }
        EXPECT_TRUE(UntouchedFrom(buffer, sizeof buffer, written, kGuard)) << row.size;
    }
}

} // namespace
