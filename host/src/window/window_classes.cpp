/* Window classes: registered once under a name that is found without regard
 * to case, as the platform's class names are. */
#include "window/window.h"

#include <deque>

#include "window/failable_calls.h"

HOST_FAILABLE_CALL(HOST_CALL_REGISTER_CLASS, "RegisterClassA");

namespace {

struct ClassTable {
    std::vector<WNDCLASSA> classes;
    std::deque<std::string> names; /* a deque: class names stay where they are */
};

ClassTable &Classes()
{
    static ClassTable table;
    return table;
}

int FindClassIndex(LPCSTR name)
{
    const ClassTable &table = Classes();
    for (size_t i = 0; i < table.names.size(); ++i) {
        if (lstrcmpiA(table.names[i].c_str(), name) == 0)
            return (int)i;
    }
    return -1;
}

bool g_registered = HostRegisterReset([] { Classes() = ClassTable{}; });

} // namespace

const WNDCLASSA *HostFindClass(LPCSTR name)
{
    int index = name ? FindClassIndex(name) : -1;
    return index < 0 ? nullptr : &Classes().classes[index];
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *wndClass)
{
    if (HostCallFails(HOST_CALL_REGISTER_CLASS, nullptr))
        return 0;
    if (!wndClass || !wndClass->lpszClassName || !wndClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClassIndex(wndClass->lpszClassName) >= 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ClassTable &table = Classes();
    table.names.push_back(wndClass->lpszClassName);
    table.classes.push_back(*wndClass);
    table.classes.back().lpszClassName = table.names.back().c_str();
    return (ATOM)(0xC000 + table.classes.size() - 1);
}

BOOL HostGetClassInfo(LPCSTR className, WNDCLASSA *wndClass)
{
    const WNDCLASSA *found = HostFindClass(className);
    if (!found || !wndClass)
        return FALSE;
    *wndClass = *found;
    return TRUE;
}
