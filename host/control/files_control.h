/* Files on the host: drive C: and the mapping of paths between the
 * platform's drives and POSIX folders; find-file's attribute words fixed for
 * tests, its per-file detail switch, and a count of open listings. */
#ifndef TOVRIK_HOST_CONTROL_FILES_CONTROL_H
#define TOVRIK_HOST_CONTROL_FILES_CONTROL_H

#include <windows.h>

#include <stddef.h>

#include "files/failable_calls.h"

/* Drive C: is the folder in TOVRIK_DRIVE_C, else the drive_c folder of the
 * Wine prefix ($WINEPREFIX, else ~/.wine) when it exists. An override set
 * here wins over both; NULL drops it. "" means: no drive C:. */
void HostSetDriveC(const char *posixFolder);

/* Maps C:\... into drive C: and Z:\... onto the root, finding each name
 * without regard to case as the platform does. Returns FALSE when the path
 * lies on no mapped drive. */
BOOL HostDosPathToPosix(const char *dosPath, char *posixPath, size_t size);
/* Maps an absolute POSIX path to C:\... when it lies in drive C:, else to
 * Z:\... with every / turned into \, its names in code page 1252 ('?' for
 * a character the code page lacks). */
BOOL HostPosixPathToDos(const char *posixPath, char *dosPath, size_t size);

/* From now on the entry at `dosPath` (mapped as HostDosPathToPosix maps it
 * now) lists with exactly `attributes`, whatever its kind, mode and extended
 * attributes say; its hidden and system bits show in its own "." entry too.
 * Lays out words the file system cannot hold, such as archive on a folder.
 * FALSE when the path lies on no mapped drive. Dropped by HostResetLayer. */
BOOL HostFixFindAttributes(LPCSTR dosPath, DWORD attributes);

/* Regular files list without a look at their inode by default: their word
 * is archive plus hidden for a dot name, and their size and times are 0.
 * With `exact` set every file is looked at, so that read-only and the
 * hidden and system bits of user.DOSATTRIB show, with its size and times.
 * Back to the default on HostResetLayer. */
void HostSetFindFileDetail(BOOL exact);

/* Listings opened by FindFirstFileA and not yet closed. */
int HostOpenFindListings(void);

#endif /* TOVRIK_HOST_CONTROL_FILES_CONTROL_H */
