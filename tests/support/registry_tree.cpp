// The whole registry file as a tree of keys, read by the program's own
// import rules and written in the editor's export layout: what tests hold a
// file's reading against, and the fuzz target's oracle. The program itself
// reads a few keys through the index of key lines, and never builds this.
#include "support/registry_tree.h"

#include "registry/export_layout.h"
#include "registry/registry_readers.h"

namespace {

const char kRoot[] = "HKEY_CURRENT_USER";

/* Where a child of this name is, or would go. */
size_t ChildPosition(const RegistryTreeKey &key, const char *name, size_t length)
{
    size_t lo = 0, hi = key.children.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const std::string &childName = key.children[mid]->name;
        if (CompareKeyPaths(childName.data(), childName.size(), name, length) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool SameName(const RegistryTreeKey &key, const char *name, size_t length)
{
    return CompareKeyPaths(key.name.data(), key.name.size(), name, length) == 0;
}

void AppendKey(std::string *out, std::string *path, const RegistryTreeKey &key, bool isRoot)
{
    if (!isRoot || !key.values.empty()) {
        *out += '[';
        *out += *path;
        *out += "]\n";
        for (const RegistryValue &value : key.values) {
            if (value.name.empty())
                AppendValueLine(out, value, "\n", false);
        }
        for (const RegistryValue &value : key.values) {
            if (!value.name.empty())
                AppendValueLine(out, value, "\n", false);
        }
        out->push_back('\n');
    }
    size_t pathLength = path->size();
    for (const auto &child : key.children) {
        path->push_back('\\');
        *path += child->name;
        AppendKey(out, path, *child, false);
        path->resize(pathLength);
    }
}

/* A key line of the text: the key it opens, made, or the one it deletes
 * dropped; the values after a deleted key go nowhere. */
RegistryKey *KeyLineSeen(const char *path, size_t length, bool remove, void *context)
{
    RegistryTreeKey *root = (RegistryTreeKey *)context;
    bool created = false;
    if (!remove)
        return CreateKeyPath(root, std::string(path, length), &created);
    RemoveKeyPath(root, std::string(path, length));
    return NULL;
}

} // namespace

RegistryTreeKey *FindChildKey(const RegistryTreeKey &key, const char *name, size_t length)
{
    size_t at = ChildPosition(key, name, length);
    return at < key.children.size() && SameName(*key.children[at], name, length) ? key.children[at].get() : NULL;
}

RegistryTreeKey *CreateKeyPath(RegistryTreeKey *root, const std::string &path, bool *created)
{
    RegistryTreeKey *key = root;
    size_t start = 0;
    while (start < path.size()) {
        size_t stop = path.find('\\', start);
        if (stop == std::string::npos)
            stop = path.size();
        const char *name = path.data() + start;
        size_t length = stop - start;
        size_t at = ChildPosition(*key, name, length);
        if (at == key->children.size() || !SameName(*key->children[at], name, length)) {
            std::unique_ptr<RegistryTreeKey> added(new RegistryTreeKey);
            added->name.assign(name, length);
            key->children.insert(key->children.begin() + at, std::move(added));
            *created = true;
        }
        RegistryTreeKey *child = key->children[at].get();
        key = child;
        start = stop + 1;
    }
    return key;
}

RegistryTreeKey *FindKeyPath(RegistryTreeKey *root, const std::string &path)
{
    RegistryTreeKey *key = root;
    size_t start = 0;
    while (key && start < path.size()) {
        size_t stop = path.find('\\', start);
        if (stop == std::string::npos)
            stop = path.size();
        key = FindChildKey(*key, path.data() + start, stop - start);
        start = stop + 1;
    }
    return key;
}

void RemoveKeyPath(RegistryTreeKey *root, const std::string &path)
{
    if (path.empty())
        return;
    size_t slash = path.rfind('\\');
    RegistryTreeKey *parent = slash == std::string::npos ? root : FindKeyPath(root, path.substr(0, slash));
    const char *name = path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    size_t length = path.size() - (size_t)(name - path.c_str());
    if (!parent)
        return;
    size_t at = ChildPosition(*parent, name, length);
    if (at < parent->children.size() && SameName(*parent->children[at], name, length))
        parent->children.erase(parent->children.begin() + at);
}

size_t ParseRegistryText(const char *text, size_t length, RegistryTreeKey *root, bool wide)
{
    return ReadRegistryText(text, length, wide, KeyLineSeen, root);
}

std::string WriteRegistryText(const RegistryTreeKey &root)
{
    std::string out = kExportHeader;
    out += "\n\n";
    std::string path = kRoot;
    AppendKey(&out, &path, root, true);
    return out;
}
