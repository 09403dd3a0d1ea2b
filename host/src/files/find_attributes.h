/* The attribute word of a listed file or folder, as the platform shows one
 * kept on a Linux folder: its kind, a dot name as hidden, no write bit as
 * read-only, and the hidden and system bits that Wine and Samba keep in
 * user.DOSATTRIB; with its size and times. */
#ifndef TOVRIK_HOST_SRC_FILES_FIND_ATTRIBUTES_H
#define TOVRIK_HOST_SRC_FILES_FIND_ATTRIBUTES_H

#include <stdint.h>

#include <string>

#include "base/base.h"

/* What a listing gives of one entry besides its name. */
struct EntryFacts {
    DWORD attributes = 0;
    DWORD dosBits = 0; /* its own hidden and system, for the "." of a folder */
    uint64_t size = 0;
    FILETIME created{}, accessed{}, written{};
};

/* The facts of `name` (of getdents64 type `type`) in the folder open on
 * `folderFd` at `posixFolder`; FALSE when it is left out: gone since it
 * was read, a dangling link or a link loop. */
bool DescribeFolderEntry(int folderFd, const std::string &posixFolder, const char *name, unsigned char type,
                         EntryFacts *entry);

/* The hidden and system bits of the folder open on `fd`, for its "." entry. */
DWORD DosBitsOfFolder(int fd, const std::string &posixFolder);

#endif /* TOVRIK_HOST_SRC_FILES_FIND_ATTRIBUTES_H */
