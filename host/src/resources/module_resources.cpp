/* Resources of the program's own module, read from the compiled resource
 * script that the build embeds: strings, the icon and dialog templates. */
#include "resources/resources.h"

#include <string.h>

extern const unsigned char kEmbeddedResources[];
extern const size_t kEmbeddedResourcesSize;

namespace {

const WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

const std::vector<HostResourceEntry> &Entries()
{
    static const std::vector<HostResourceEntry> entries =
        HostParseResourceFile(kEmbeddedResources, kEmbeddedResourcesSize);
    return entries;
}

bool IsOwnModule(HINSTANCE instance)
{
    return instance == NULL || instance == HostModuleInstance();
}

/* U.S. English first, as on a system of that language; else any. */
const HostResourceEntry *FindEntry(LPCSTR type, LPCSTR name)
{
    const HostResourceEntry *found = nullptr;
    for (const HostResourceEntry &entry : Entries()) {
        if (!HostResourceIdMatches(entry.type, type) || !HostResourceIdMatches(entry.name, name))
            continue;
        if (entry.language == kUsEnglish)
            return &entry;
        if (!found)
            found = &entry;
    }
    return found;
}

/* A cursor or icon of the system's own, standing for the platform's. */
struct SystemIcon {
    int unused;
} g_systemArrow;

} // namespace

const void *HostFindResourceData(LPCSTR type, LPCSTR name, WORD *language, DWORD *size)
{
    const HostResourceEntry *entry = FindEntry(type, name);
    if (!entry)
        return NULL;
    if (language)
        *language = entry->language;
    if (size)
        *size = entry->size;
    return entry->data;
}

std::vector<BYTE> HostProgramIconFile(void)
{
    const HostResourceEntry *group = nullptr;
    for (const HostResourceEntry &entry : Entries()) {
        if (HostResourceIdMatches(entry.type, RT_GROUP_ICON) && !group)
            group = &entry;
    }
    if (!group)
        return {};
    /* The group is the file's header with each 16-byte directory entry cut
     * to 14: its last DWORD, the image's offset in the file, is a WORD
     * naming the RT_ICON resource instead. */
    const size_t kHeader = 6, kGroupEntry = 14, kFileEntry = 16;
    HostResourceReader reader(group->data, group->size);
    reader.Skip(4);
    size_t count = reader.NextWord();
    if (!reader.ok() || group->size < kHeader + count * kGroupEntry)
        return {};
    std::vector<BYTE> file(group->data, group->data + kHeader);
    std::vector<BYTE> images;
    for (size_t i = 0; i < count; ++i) {
        const BYTE *entry = group->data + kHeader + i * kGroupEntry;
        WORD id = (WORD)(entry[12] | entry[13] << 8);
        DWORD size = 0;
        const BYTE *image = (const BYTE *)HostFindResourceData(RT_ICON, MAKEINTRESOURCEA(id), nullptr, &size);
        if (!image)
            return {};
        DWORD offset = (DWORD)(kHeader + count * kFileEntry + images.size());
        file.insert(file.end(), entry, entry + 8);
        for (DWORD value : { size, offset }) {
            for (int shift = 0; shift < 32; shift += 8)
                file.push_back((BYTE)(value >> shift));
        }
        images.insert(images.end(), image, image + size);
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0 || !IsOwnModule(instance))
        return 0;
    /* Strings come in blocks of 16, each a length and that many UTF-16
     * characters; block n holds ids 16(n-1) to 16(n-1)+15. */
    const HostResourceEntry *block = FindEntry(RT_STRING, MAKEINTRESOURCEA((id >> 4) + 1));
    if (!block) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    HostResourceReader reader(block->data, block->size);
    for (UINT index = 0; index < (id & 15); ++index)
        reader.Skip((size_t)reader.NextWord() * 2);
    std::string text = reader.NextCharacters(reader.NextWord());
    if (!reader.ok() || text.empty())
        return 0;
    return (int)HostCopyCut(text, buffer, (size_t)bufferMax);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!IsOwnModule(instance) || !name)
        return NULL;
    const HostResourceEntry *group = FindEntry(RT_GROUP_ICON, name);
    if (!group) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    return (HICON)group;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance == NULL && name == IDC_ARROW)
        return (HCURSOR)&g_systemArrow;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return NULL;
}
