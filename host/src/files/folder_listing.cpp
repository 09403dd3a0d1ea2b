/* Reading a folder for a listing: getdents64 over the open folder, the
 * names the program can see and the pattern takes, sorted. */
#include "files/folder_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include "files/name_pattern.h"

namespace {

uint32_t AddText(FolderListing *listing, const char *text, size_t length)
{
    uint32_t offset = (uint32_t)listing->pool.size();
    listing->pool.append(text, length);
    listing->pool.push_back('\0');
    return offset;
}

void AddDotEntry(FolderListing *listing, const char *name, DWORD dosBits)
{
    ListedEntry entry;
    entry.name = entry.ansi = AddText(listing, name, strlen(name));
    entry.facts.attributes = FILE_ATTRIBUTE_DIRECTORY | dosBits;
    listing->entries.push_back(entry);
}

/* The sort key: the upper-cased name as code points in UTF-8, whose byte
 * order is their order. */
void AppendSortKey(const std::string &ansi, std::string *pool)
{
    for (unsigned char c : ansi)
        HostAppendUtf8(HostCodePointFromAnsi(HostUpperAnsi(c)), pool);
}

/* Adds one name that getdents64 gave, when the pattern takes it. */
void AddHostEntry(FolderListing *listing, const char *name, unsigned char type, const char *pattern, bool everything)
{
    size_t length = strlen(name);
    std::string ansi;
    bool isAscii;
    if (!AnsiNameOf(name, length, &ansi, &isAscii))
        return;
    if (isAscii)
        ansi.assign(name, length);
    if (!everything && !NameMatchesPattern(pattern, ansi.c_str()))
        return;
    ListedEntry entry;
    if (!DescribeFolderEntry(listing->fd, listing->posixDir, name, type, &entry.facts)) {
        ++listing->matchedButLeftOut;
        return;
    }
    entry.name = AddText(listing, name, length);
    entry.ansi = isAscii ? entry.name : AddText(listing, ansi.data(), ansi.size());
    entry.key = (uint32_t)listing->pool.size();
    AppendSortKey(ansi, &listing->pool);
    entry.keyLength = (uint16_t)(listing->pool.size() - entry.key);
    listing->entries.push_back(entry);
}

void SortHostEntries(FolderListing *listing, size_t first)
{
    const char *pool = listing->pool.data();
    std::sort(listing->entries.begin() + (ptrdiff_t)first, listing->entries.end(),
              [pool](const ListedEntry &a, const ListedEntry &b) {
                  int order = memcmp(pool + a.key, pool + b.key, std::min(a.keyLength, b.keyLength));
                  if (order != 0)
                      return order < 0;
                  if (a.keyLength != b.keyLength)
                      return a.keyLength < b.keyLength;
                  return strcmp(pool + a.name, pool + b.name) < 0;
              });
}

/* The platform's error for a folder that would not open. A file or a
 * dangling link named as the folder is an invalid name there; a file or
 * dangling link further up the path is a path not found; a link loop
 * anywhere cannot be resolved. */
DWORD ErrorOfOpen(int error, const std::string &posixDir)
{
    struct stat info;
    switch (error) {
    case ENOTDIR:
        return stat(posixDir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) ? ERROR_INVALID_NAME
                                                                            : ERROR_PATH_NOT_FOUND;
    case ENOENT:
        return lstat(posixDir.c_str(), &info) == 0 && S_ISLNK(info.st_mode) ? ERROR_INVALID_NAME
                                                                             : ERROR_PATH_NOT_FOUND;
    default:
        return HostErrorFromErrno(error, ERROR_PATH_NOT_FOUND);
    }
}

} // namespace

bool OpenListingFolder(FolderListing *listing, const std::string &posixDir, DWORD *error)
{
    listing->posixDir = posixDir;
    HostTrimTrailingSlashes(&listing->posixDir);
    listing->fd = open(listing->posixDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing->fd < 0) {
        *error = ErrorOfOpen(errno, listing->posixDir);
        return false;
    }
    if (listing->posixDir == "/")
        listing->posixDir.clear(); /* names are joined with a slash */
    return true;
}

bool ReadListing(FolderListing *listing, const char *pattern, bool withDots, DWORD folderDosBits, DWORD *error)
{
    const bool everything = PatternMatchesEverything(pattern);
    if (withDots) {
        if (everything || NameMatchesPattern(pattern, "."))
            AddDotEntry(listing, ".", folderDosBits);
        if (everything || NameMatchesPattern(pattern, ".."))
            AddDotEntry(listing, "..", 0);
    }
    const size_t first = listing->entries.size();
    /* One buffer for every listing: the walk of a drive starts thousands. */
    static std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = getdents64(listing->fd, buffer.data(), buffer.size());
        if (got < 0) {
            *error = ErrorOfOpen(errno, listing->posixDir);
            return false;
        }
        if (got == 0)
            break;
        for (ssize_t offset = 0; offset < got;) {
            const struct dirent64 *record = (const struct dirent64 *)(buffer.data() + offset);
            offset += record->d_reclen;
            const char *name = record->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            AddHostEntry(listing, name, record->d_type, pattern, everything);
        }
    }
    SortHostEntries(listing, first);
    return true;
}

void FillFindData(const FolderListing &listing, const ListedEntry &entry, LPWIN32_FIND_DATAA data)
{
    memset(data, 0, sizeof *data);
    data->dwFileAttributes = entry.facts.attributes;
    data->ftCreationTime = entry.facts.created;
    data->ftLastAccessTime = entry.facts.accessed;
    data->ftLastWriteTime = entry.facts.written;
    data->nFileSizeHigh = (DWORD)(entry.facts.size >> 32);
    data->nFileSizeLow = (DWORD)entry.facts.size;
    if (entry.facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        data->dwReserved0 = IO_REPARSE_TAG_SYMLINK;
    const char *ansi = listing.Text(entry.ansi);
    memcpy(data->cFileName, ansi, strlen(ansi) + 1);
}
