// Guard bytes around what a call writes: a buffer filled with a known byte
// first, and checked after the call for bytes it should not have written.
#ifndef TOVRIK_TESTS_SUPPORT_GUARD_BYTES_H
#define TOVRIK_TESTS_SUPPORT_GUARD_BYTES_H

#include <stddef.h>

// Whether every byte of buffer[offset, size) still holds `guard`.
inline bool UntouchedFrom(const char *buffer, size_t size, size_t offset, char guard)
{
    for (size_t i = offset; i < size; ++i) {
        if (buffer[i] != guard)
            return false;
    }
    return true;
}

#endif // TOVRIK_TESTS_SUPPORT_GUARD_BYTES_H
