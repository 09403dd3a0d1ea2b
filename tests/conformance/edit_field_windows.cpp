// The editing table's field over the platform: its own edit control in a
// window of the test's, keys sent as the keyboard would send them with
// Shift and Ctrl held in the thread's key state, and the clipboard's paste.
#include "conformance/edit_field.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string.h>

namespace {

class PlatformEditField : public EditField {
public:
    explicit PlatformEditField(HWND field) : field_(field) {}

    void SetText(const std::string &text) override { SetWindowTextA(field_, text.c_str()); }
    void SetLimit(int limit) override { SendMessageA(field_, EM_LIMITTEXT, (WPARAM)limit, 0); }
    // EM_SETSEL's -1 as the anchor drops the selection: the end is asked
    // for by the text's length.
    void Select(int anchor, int caret) override
    {
        int length = GetWindowTextLengthA(field_);
        SendMessageA(field_, EM_SETSEL, (WPARAM)(anchor < 0 ? length : anchor), (LPARAM)(caret < 0 ? length : caret));
    }

    void Press(EditKey key, bool shift, bool control) override
    {
        HoldModifiers(shift, control);
        switch (key) {
        case EditKey::Left: KeyDown(VK_LEFT); break;
        case EditKey::Right: KeyDown(VK_RIGHT); break;
        case EditKey::Home: KeyDown(VK_HOME); break;
        case EditKey::End: KeyDown(VK_END); break;
        case EditKey::Delete: KeyDown(VK_DELETE); break;
        // The keys that give a character as well: Backspace, Ctrl+A, Ctrl+Z.
        case EditKey::Backspace: KeyDown(VK_BACK, 0x08); break;
        case EditKey::SelectAll: KeyDown('A', 0x01); break;
        case EditKey::Undo: KeyDown('Z', 0x1A); break;
        }
        HoldModifiers(false, false);
    }

    void Type(char letter) override { SendMessageA(field_, WM_CHAR, (WPARAM)(unsigned char)letter, 1); }

    void Paste(const std::string &text) override
    {
        PutOnClipboard(text);
        SendMessageA(field_, WM_PASTE, 0, 0);
    }

    std::string Copy(bool cut) override
    {
        PutOnClipboard("");
        SendMessageA(field_, cut ? WM_CUT : WM_COPY, 0, 0);
        std::string text;
        if (OpenClipboard(NULL)) {
            HANDLE data = GetClipboardData(CF_TEXT);
            const char *locked = data ? (const char *)GlobalLock(data) : NULL;
            if (locked) {
                text = locked;
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    std::string Text() override
    {
        char text[512] = "";
        GetWindowTextA(field_, text, sizeof text);
        return text;
    }

    void Selection(int *start, int *end) override
    {
        DWORD from = 0, to = 0;
        SendMessageA(field_, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        *start = (int)from;
        *end = (int)to;
    }

private:
    static void HoldModifiers(bool shift, bool control)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
    }

    void KeyDown(WPARAM key, char character = 0)
    {
        SendMessageA(field_, WM_KEYDOWN, key, 1);
        if (character)
            SendMessageA(field_, WM_CHAR, (WPARAM)(unsigned char)character, 1);
        SendMessageA(field_, WM_KEYUP, key, (LPARAM)0xC0000001);
    }

    // Empty text leaves the clipboard empty.
    static void PutOnClipboard(const std::string &text)
    {
        if (!OpenClipboard(NULL))
            return;
        EmptyClipboard();
        HGLOBAL data = text.empty() ? NULL : GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (data) {
            memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
            GlobalUnlock(data);
            if (!SetClipboardData(CF_TEXT, data))
                GlobalFree(data);
        }
        CloseClipboard();
    }

    HWND field_;
};

} // namespace

void WithEditField(const std::function<void(EditField &field)> &work)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HWND window = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 80, NULL, NULL, instance, NULL);
    HWND field = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 4, 4, 280, 22,
                               window, (HMENU)1, instance, NULL);
    ASSERT_TRUE(window && field) << "the platform's edit control needs a display";
    SetFocus(field);
    PlatformEditField edit(field);
    work(edit);
    DestroyWindow(window);
}
