/* FindFirstFileA, FindNextFileA and FindClose over the drive mapping: each
 * listing is read whole when it starts (folder_listing.h) and handed out
 * one entry a call. */
#include "base/base.h"
#include "base/handle_table.h"
#include "files/failable_calls.h"
#include "files/files.h"
#include "files/folder_listing.h"

#include <string.h>

#include <memory>
#include <new>

HOST_FAILABLE_CALL(HOST_CALL_FIND_FIRST_FILE, "FindFirstFileA");
HOST_FAILABLE_CALL(HOST_CALL_FIND_NEXT_FILE, "FindNextFileA");

namespace {

HostHandleTable<FolderListing> &Listings()
{
    static HostHandleTable<FolderListing> listings(0x4000);
    return listings;
}

/* The folder that a listing handed out last, as a walk names it when it
 * lists that folder next: its DOS path, where it is on the host and its
 * own hidden and system bits. A walk of drive C: lists every folder it is
 * handed; taking the folder from here spares mapping its whole DOS path
 * again, a look-up of each name on the way (and a stat and an attribute
 * read of the folder). The client search over 330,000 entries takes 0.60 s
 * without it and 0.36 s with it (bench_client_search; GNU find 0.55 s).
 * A link to a folder is not kept: the walk does not enter one. */
struct HandedOutFolder {
    std::string dosPath; /* empty: none */
    std::string posixPath;
    DWORD dosBits = 0;
};

HandedOutFolder g_handedOut;

bool g_registered = HostRegisterReset([] {
    Listings().Clear();
    g_handedOut = HandedOutFolder{};
});

void RememberIfFolder(const FolderListing &listing, const ListedEntry &entry)
{
    const char *name = listing.Text(entry.name);
    const DWORD attributes = entry.facts.attributes;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return;
    g_handedOut.dosPath = listing.dosDir;
    g_handedOut.dosPath += listing.Text(entry.ansi);
    g_handedOut.dosPath += '\\';
    g_handedOut.posixPath = listing.posixDir;
    g_handedOut.posixPath += '/';
    g_handedOut.posixPath += name;
    g_handedOut.dosBits = entry.facts.dosBits;
}

void HandOut(FolderListing *listing, LPWIN32_FIND_DATAA data)
{
    const ListedEntry &entry = listing->entries[listing->next++];
    FillFindData(*listing, entry, data);
    RememberIfFolder(*listing, entry);
}

/* Opens the listing's folder, the one handed out last or through the drive
 * mapping. FALSE with the platform's error. */
bool OpenFolderOf(FolderListing *listing, bool *isRoot, DWORD *folderDosBits, DWORD *error)
{
    if (!g_handedOut.dosPath.empty() && listing->dosDir == g_handedOut.dosPath) {
        *isRoot = false;
        *folderDosBits = g_handedOut.dosBits;
        return OpenListingFolder(listing, g_handedOut.posixPath, error);
    }
    std::optional<std::string> posixDir = HostPosixFromDos(listing->dosDir.c_str());
    if (!posixDir) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    HostTrimTrailingSlashes(&*posixDir);
    *isRoot = *posixDir == "/" || *posixDir == HostDriveCFolder();
    if (!OpenListingFolder(listing, *posixDir, error))
        return false;
    *folderDosBits = DosBitsOfFolder(listing->fd, listing->posixDir);
    return true;
}

HANDLE StartListing(LPCSTR fileName, LPWIN32_FIND_DATAA data)
{
    const char *lastSlash = strrchr(fileName, '\\');
    if (!lastSlash) {
        SetLastError(ERROR_PATH_NOT_FOUND); /* the host has no current folder */
        return INVALID_HANDLE_VALUE;
    }
    const char *pattern = lastSlash + 1;
    if (*pattern == '\0') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto listing = std::make_unique<FolderListing>();
    listing->dosDir.assign(fileName, (size_t)(pattern - fileName));

    DWORD error = 0;
    bool isRoot = false;
    DWORD folderDosBits = 0;
    if (!OpenFolderOf(listing.get(), &isRoot, &folderDosBits, &error) ||
        !ReadListing(listing.get(), pattern, !isRoot, folderDosBits, &error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    if (listing->entries.empty()) {
        /* Names that matched but were left out end the listing at once. */
        SetLastError(listing->matchedButLeftOut ? ERROR_NO_MORE_FILES : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    FolderListing *kept = listing.get();
    uintptr_t handle = Listings().Add(std::move(listing));
    HandOut(kept, data);
    SetLastError(ERROR_SUCCESS);
    return (HANDLE)handle;
}

} // namespace

int HostOpenFindListings(void)
{
    return (int)Listings().Count();
}

HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData)
{
    if (HostCallFails(HOST_CALL_FIND_FIRST_FILE, nullptr))
        return INVALID_HANDLE_VALUE;
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (strlen(fileName) >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    try {
        return StartListing(fileName, findData);
    } catch (const std::bad_alloc &) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData)
{
    FolderListing *listing = Listings().Find((uintptr_t)findFile);
    if (!listing) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (HostCallFails(HOST_CALL_FIND_NEXT_FILE, nullptr))
        return FALSE;
    if (!findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (listing->next >= listing->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    HandOut(listing, findData);
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE findFile)
{
    if (!Listings().Remove((uintptr_t)findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
