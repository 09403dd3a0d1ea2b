/* FindFirstFileA, FindNextFileA and FindClose over the drive mapping: each
 * listing is read whole when it starts (folder_listing.h) and handed out
 * one entry a call. */
#include "base/base.h"
#include "base/handle_table.h"
#include "files/files.h"
#include "files/folder_listing.h"

#include <string.h>

#include <memory>
#include <new>

namespace {

HostHandleTable<FolderListing> &Listings()
{
    static HostHandleTable<FolderListing> listings(0x4000);
    return listings;
}

bool g_registered = HostRegisterReset([] { Listings().Clear(); });

void HandOut(FolderListing *listing, LPWIN32_FIND_DATAA data)
{
    FillFindData(*listing, listing->entries[listing->next++], data);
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

    DWORD error = ERROR_PATH_NOT_FOUND;
    bool isRoot = false;
    std::optional<std::string> posixDir = HostPosixFromDos(listing->dosDir.c_str());
    if (!posixDir || !OpenListingFolder(listing.get(), *posixDir, &isRoot, &error) ||
        !ReadListing(listing.get(), pattern, !isRoot, DosBitsOfFolder(listing->fd, listing->posixDir), &error)) {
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
