/* Key names and a key's values, as the registry matches them. */
#include "registry/key_values.h"

#include "base/base.h"

namespace {

/* A letter of a name as the editor's export orders it: the UTF-16 unit of
 * its lower case. */
WORD ExportOrderUnit(unsigned char c)
{
    if (c < 0x80)
        return (WORD)(c >= 'A' && c <= 'Z' ? c + 32 : c);
    unsigned char lower = c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        lower = (unsigned char)(c + 32);
    else if (c == 0x8A || c == 0x8C || c == 0x8E)
        lower = (unsigned char)(c + 16); /* S and Z caron, OE */
    else if (c == 0x9F)
        lower = 0xFF; /* Y diaeresis */
    return HostCodePointFromAnsi(lower);
}

} // namespace

int CompareKeyPaths(const char *a, size_t aLength, const char *b, size_t bLength)
{
    size_t i = 0;
    for (;; ++i) {
        bool aStop = i == aLength || a[i] == '\\';
        bool bStop = i == bLength || b[i] == '\\';
        if (aStop && bStop) {
            if (i == aLength || i == bLength)
                return i == aLength ? (i == bLength ? 0 : -1) : 1;
            /* Both names end here: go on with the next level. */
            continue;
        }
        if (aStop || bStop)
            return aStop ? -1 : 1;
        if (a[i] == b[i])
            continue;
        WORD ca = ExportOrderUnit((unsigned char)a[i]);
        WORD cb = ExportOrderUnit((unsigned char)b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

RegistryValue *FindValue(RegistryKey *key, const std::string &name)
{
    for (RegistryValue &value : key->values) {
        if (CompareKeyPaths(value.name.data(), value.name.size(), name.data(), name.size()) == 0)
            return &value;
    }
    return NULL;
}

void RemoveValue(RegistryKey *key, const std::string &name)
{
    if (RegistryValue *value = FindValue(key, name))
        key->values.erase(key->values.begin() + (value - key->values.data()));
}

void SetValue(RegistryKey *key, RegistryValue *value)
{
    RegistryValue *existing = FindValue(key, value->name);
    if (existing) {
        /* The name keeps its first spelling, as the registry keeps it. */
        existing->type = value->type;
        existing->data = std::move(value->data);
    } else
        key->values.push_back(std::move(*value));
}
