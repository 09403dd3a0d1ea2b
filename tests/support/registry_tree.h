// The whole registry file as a tree of keys (registry_tree.cpp).
#ifndef TOVRIK_TESTS_SUPPORT_REGISTRY_TREE_H
#define TOVRIK_TESTS_SUPPORT_REGISTRY_TREE_H

#include <memory>
#include <string>
#include <vector>

#include "registry/key_values.h"

struct RegistryTreeKey : RegistryKey {
    std::string name;
    // In the order of their upper-cased names, as the editor lists them.
    std::vector<std::unique_ptr<RegistryTreeKey>> children;
};

// The child with this name, any case; NULL when there is none.
RegistryTreeKey *FindChildKey(const RegistryTreeKey &key, const char *name, size_t length);
// The key at `path` below `root`, every missing level created; `created`
// tells whether any was.
RegistryTreeKey *CreateKeyPath(RegistryTreeKey *root, const std::string &path, bool *created);
RegistryTreeKey *FindKeyPath(RegistryTreeKey *root, const std::string &path);
// Drops the key at `path` and everything below it; the root stays.
void RemoveKeyPath(RegistryTreeKey *root, const std::string &path);

// Reads the text into `root` as the editor imports it (registry_readers.h);
// `wide` tells the text of a UTF-16 file. Returns 1 when the first line is
// no header the editor takes, and nothing is read; else 0.
size_t ParseRegistryText(const char *text, size_t length, RegistryTreeKey *root, bool wide = false);

// The text of the whole tree, keys depth-first, siblings by upper-cased
// name, as the editor exports it in its REGEDIT4 form.
std::string WriteRegistryText(const RegistryTreeKey &root);

#endif // TOVRIK_TESTS_SUPPORT_REGISTRY_TREE_H
