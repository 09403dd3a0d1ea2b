/* A key's values as the file holds them, and key paths and value names as
 * the registry matches them: without regard to case. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_KEY_VALUES_H
#define TOVRIK_HOST_SRC_REGISTRY_KEY_VALUES_H

#include <windows.h>

#include <string>
#include <vector>

/* A value as stored: the name is empty for the default value; the data is
 * the raw bytes, a REG_SZ text with its NUL. */
struct RegistryValue {
    std::string name;
    DWORD type = REG_SZ;
    std::string data;
};

/* The values of one key, in the order they were first set. */
struct RegistryKey {
    std::vector<RegistryValue> values;
};

/* Orders key paths ("A\B\C", "" for the root) as the editor lists keys:
 * depth-first, siblings by the UTF-16 units of their lower-cased names.
 * Zero means the same key. */
int CompareKeyPaths(const char *a, size_t aLength, const char *b, size_t bLength);

RegistryValue *FindValue(RegistryKey *key, const std::string &name);
/* Drops the value of this name, any case, if the key has one. */
void RemoveValue(RegistryKey *key, const std::string &name);
/* Puts the value in the key: a value of the same name, any case, is
 * replaced where it stands, its name spelt as it was first. */
void SetValue(RegistryKey *key, RegistryValue *value);

#endif /* TOVRIK_HOST_SRC_REGISTRY_KEY_VALUES_H */
