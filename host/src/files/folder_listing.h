/* One listing of a folder, read whole when it starts and sorted as the
 * platform lists: "." and ".." first (but at a drive's root), then names
 * in the ordinal order of their upper-cased form. */
#ifndef TOVRIK_HOST_SRC_FILES_FOLDER_LISTING_H
#define TOVRIK_HOST_SRC_FILES_FOLDER_LISTING_H

#include <stdint.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/find_attributes.h"

/* One listed name. The texts live in the listing's pool, each ending in a
 * NUL; an ASCII name is its own ANSI form. */
struct ListedEntry {
    uint32_t name = 0;
    uint32_t ansi = 0;
    uint32_t key = 0;
    uint16_t keyLength = 0;
    EntryFacts facts;
};

struct FolderListing {
    int fd = -1;
    std::string posixDir; /* "" for the root, so that names join with a slash */
    std::string dosDir;   /* as the caller wrote it, up to its last backslash */
    std::string pool;
    std::vector<ListedEntry> entries; /* "." and ".." first, then sorted */
    size_t next = 0;
    size_t matchedButLeftOut = 0; /* dangling links and link loops */

    FolderListing() = default;
    FolderListing(const FolderListing &) = delete;
    FolderListing &operator=(const FolderListing &) = delete;
    ~FolderListing()
    {
        if (fd >= 0)
            close(fd);
    }
    const char *Text(uint32_t offset) const { return pool.data() + offset; }
};

/* Opens the folder at `posixDir`. FALSE with the platform's error when it
 * will not open. */
bool OpenListingFolder(FolderListing *listing, const std::string &posixDir, DWORD *error);

/* Reads the open folder whole, the names that `pattern` takes. FALSE with
 * the platform's error when the host cannot read it. */
bool ReadListing(FolderListing *listing, const char *pattern, bool withDots, DWORD folderDosBits, DWORD *error);

/* The platform's record of one listed entry. */
void FillFindData(const FolderListing &listing, const ListedEntry &entry, LPWIN32_FIND_DATAA data);

#endif /* TOVRIK_HOST_SRC_FILES_FOLDER_LISTING_H */
