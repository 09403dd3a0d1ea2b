/* Attribute words of listed entries, with the words a test fixes and the
 * file systems found to keep no extended attributes. */
#include "files/find_attributes.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <dirent.h>
#include <map>
#include <vector>

#include "files/files.h"

namespace {

const DWORD kDosBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
const char kDosAttributeName[] = "user.DOSATTRIB";

struct AttributeState {
    std::map<std::string, DWORD> fixed;
    bool exactFiles = false;
    std::vector<dev_t> devicesWithoutXattrs;
};

AttributeState g_state;

bool g_registered = HostRegisterReset([] { g_state = AttributeState{}; });

FILETIME FileTimeFrom(const struct timespec &time)
{
    /* 100-nanosecond steps since 1601; earlier times show as the start. */
    const int64_t kSecondsFrom1601 = 11644473600LL;
    uint64_t value = 0;
    if (time.tv_sec >= -kSecondsFrom1601)
        value = (uint64_t)(time.tv_sec + kSecondsFrom1601) * 10000000ULL + (uint64_t)time.tv_nsec / 100;
    return FILETIME{ (DWORD)value, (DWORD)(value >> 32) };
}

void TakeTimesAndSize(const struct stat &info, EntryFacts *entry)
{
    entry->written = FileTimeFrom(info.st_mtim);
    entry->accessed = FileTimeFrom(info.st_atim);
    entry->created = entry->written; /* the host keeps no birth time everywhere */
    entry->size = S_ISDIR(info.st_mode) ? 0 : (uint64_t)info.st_size;
}

DWORD ReadOnlyBit(const struct stat &info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ? 0 : FILE_ATTRIBUTE_READONLY;
}

/* Hidden and system as Wine and Samba keep them: text such as "0x2" at the
 * start of user.DOSATTRIB (Samba follows it with binary data). */
DWORD ParseDosAttributes(const char *text, ssize_t length)
{
    if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return 0;
    char digits[16];
    ssize_t count = 0;
    while (2 + count < length && count < (ssize_t)sizeof digits - 1 && isxdigit((unsigned char)text[2 + count])) {
        digits[count] = text[2 + count];
        ++count;
    }
    digits[count] = '\0';
    return (DWORD)strtoul(digits, nullptr, 16) & kDosBits;
}

/* A file system without user extended attributes says so once per device;
 * it is not asked again. */
bool DeviceLacksXattrs(dev_t device)
{
    const std::vector<dev_t> &devices = g_state.devicesWithoutXattrs;
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

DWORD DosBitsFromResult(ssize_t length, const char *text, dev_t device)
{
    if (length >= 0)
        return ParseDosAttributes(text, length);
    if (errno == ENOTSUP && !DeviceLacksXattrs(device))
        g_state.devicesWithoutXattrs.push_back(device);
    return 0;
}

DWORD DosBitsAtPath(const std::string &path, bool followLink, dev_t device)
{
    if (DeviceLacksXattrs(device))
        return 0;
    char text[256];
    ssize_t length = followLink ? getxattr(path.c_str(), kDosAttributeName, text, sizeof text)
                                : lgetxattr(path.c_str(), kDosAttributeName, text, sizeof text);
    return DosBitsFromResult(length, text, device);
}

DWORD DosBitsOfOpenFolder(int fd, dev_t device)
{
    if (DeviceLacksXattrs(device))
        return 0;
    char text[256];
    ssize_t length = fgetxattr(fd, kDosAttributeName, text, sizeof text);
    return DosBitsFromResult(length, text, device);
}

const DWORD *FixedWordOf(const std::string &posixPath)
{
    const std::map<std::string, DWORD> &fixed = g_state.fixed;
    auto found = fixed.find(posixPath);
    return found == fixed.end() ? nullptr : &found->second;
}

} // namespace

bool DescribeFolderEntry(int folderFd, const std::string &posixFolder, const char *name, unsigned char type,
                         EntryFacts *entry)
{
    AttributeState &state = g_state;
    const bool dotName = name[0] == '.';
    const DWORD hidden = dotName ? FILE_ATTRIBUTE_HIDDEN : 0;
    if (!state.fixed.empty()) {
        if (const DWORD *word = FixedWordOf(posixFolder + "/" + name)) {
            entry->attributes = *word;
            entry->dosBits = *word & kDosBits;
            return true;
        }
    }
    if (type == DT_REG && !state.exactFiles) {
        entry->attributes = FILE_ATTRIBUTE_ARCHIVE | hidden;
        return true;
    }
    struct stat info;
    if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
        return false;
    const bool isLink = S_ISLNK(info.st_mode);
    if (isLink && fstatat(folderFd, name, &info, AT_NO_AUTOMOUNT) != 0)
        return false;
    TakeTimesAndSize(info, entry);
    if (S_ISDIR(info.st_mode)) {
        entry->dosBits = DosBitsAtPath(posixFolder + "/" + name, isLink, info.st_dev);
        /* A link to a folder takes its target's read-only bit too. */
        entry->attributes = FILE_ATTRIBUTE_DIRECTORY | hidden | ReadOnlyBit(info) | entry->dosBits;
        if (isLink)
            entry->attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return true;
    }
    entry->attributes = FILE_ATTRIBUTE_ARCHIVE | hidden;
    if (state.exactFiles) {
        entry->dosBits = DosBitsAtPath(posixFolder + "/" + name, true, info.st_dev);
        entry->attributes |= ReadOnlyBit(info) | entry->dosBits;
    }
    return true;
}

DWORD DosBitsOfFolder(int fd, const std::string &posixFolder)
{
    if (const DWORD *word = g_state.fixed.empty() ? nullptr : FixedWordOf(posixFolder))
        return *word & kDosBits;
    struct stat info;
    if (fstat(fd, &info) != 0)
        return 0;
    return DosBitsOfOpenFolder(fd, info.st_dev);
}

BOOL HostFixFindAttributes(LPCSTR dosPath, DWORD attributes)
{
    std::optional<std::string> posix = HostPosixFromDos(dosPath);
    if (!posix)
        return FALSE;
    std::string path = *posix;
    HostTrimTrailingSlashes(&path);
    g_state.fixed[path] = attributes;
    return TRUE;
}

void HostSetFindFileDetail(BOOL exact)
{
    g_state.exactFiles = exact != FALSE;
}
