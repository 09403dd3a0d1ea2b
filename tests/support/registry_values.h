// Registry values as tests set and check them: the default value of a key
// below HKEY_CURRENT_USER.
#ifndef TOVRIK_TESTS_SUPPORT_REGISTRY_VALUES_H
#define TOVRIK_TESTS_SUPPORT_REGISTRY_VALUES_H

#include <windows.h>

#ifndef _WIN32
#include "host_control.h"
#endif

#include <string>

// The text, or "<missing>" when the read fails.
inline std::string StoredText(const std::string &path)
{
    char text[1024];
    LONG size = sizeof text;
    if (RegQueryValueA(HKEY_CURRENT_USER, path.c_str(), text, &size) != ERROR_SUCCESS)
        return "<missing>";
    return std::string(text, size - 1);
}

// Sets the value and, on the host, which holds changes until the run ends,
// saves it at once.
inline LONG StoreText(const std::string &path, const std::string &text)
{
    LONG set = RegSetValueA(HKEY_CURRENT_USER, path.c_str(), REG_SZ, text.c_str(), 0);
#ifdef _WIN32
    return set;
#else
    LONG saved = HostSaveRegistry();
    return set != ERROR_SUCCESS ? set : saved;
#endif
}

#endif // TOVRIK_TESTS_SUPPORT_REGISTRY_VALUES_H
