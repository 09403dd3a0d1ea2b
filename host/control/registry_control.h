/* The file that holds HKEY_CURRENT_USER on the host. */
#ifndef TOVRIK_HOST_CONTROL_REGISTRY_CONTROL_H
#define TOVRIK_HOST_CONTROL_REGISTRY_CONTROL_H

#include <windows.h>

#include "registry/failable_calls.h"

/* HKEY_CURRENT_USER lives in this file; NULL drops the override, and the
 * file is then TOVRIK_REGISTRY, else $XDG_CONFIG_HOME/tovrik/user.reg
 * (default ~/.config). "" means no file: every key is missing and
 * nothing can be stored.
 *
 * The file is the registry editor's text, in either of its forms: REGEDIT4
 * (8-bit, code page 1252), or "Windows Registry Editor Version 5.00" (UTF-16
 * LE after a byte order mark), as `regedit /e` writes it. It is read as the
 * editor imports it, line by line (registry/registry_readers.h), and a
 * save edits it in place: only the lines of the keys and values the
 * program sets are changed or added, in the file's own form and line ends,
 * so that comments, other keys and letters outside code page 1252 stay as
 * they were; a new file is REGEDIT4. Where the host differs from the
 * platform:
 * - A file the editor could not read either (its first line no header) is
 *   read as holding nothing, and never written: its save fails with
 *   ERROR_REGISTRY_CORRUPT, and one line on standard error names the file
 *   and the line.
 * - Where the editor would stop importing the file (an escaped \0 in quoted
 *   data, open quoted data ending in a backslash, a deletion of a whole or
 *   unknown root, a NUL byte), the host drops that line, or the rest of it
 *   after the NUL, and reads on; one line on standard error, once a run,
 *   names the file and the first such line.
 * - The calls hold their changes, and reads see them at once; they reach
 *   the file together, in one replacement, at the end of the run, before
 *   WinExec starts a program, or at HostSaveRegistry. A save that cannot
 *   reach the disk (ERROR_ACCESS_DENIED, or ERROR_DISK_FULL on a full
 *   disk), or whose path is no regular file, a link to one or nothing, is
 *   told in one line on standard error and leaves the file as it was.
 * - A key name with a line break, which the file cannot hold, is refused
 *   with ERROR_INVALID_PARAMETER.
 * - RegOpenKeyA checks the base handle even when the subkey is NULL or ""
 *   (see windows.h).
 * - RegQueryValueA gives a default value of another type as its bytes. */
void HostSetRegistryFile(const char *posixPath);

/* Puts the changes the calls hold into the file now, in one replacement,
 * as the end of the run and WinExec do: ERROR_SUCCESS, or the error of a
 * save that failed and was told on standard error. */
LONG HostSaveRegistry(void);

#endif /* TOVRIK_HOST_CONTROL_REGISTRY_CONTROL_H */
