/* The file that holds HKEY_CURRENT_USER: read without a lock, changed
 * under one, and never left half-written. Changes are held in the process,
 * as the platform holds them before it writes the hive, and reach the file
 * together in one replacement. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_REGISTRY_FILE_H
#define TOVRIK_HOST_SRC_REGISTRY_REGISTRY_FILE_H

#include <windows.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "registry/file_encoding.h"
#include "registry/key_values.h"
#include "registry/registry_edit.h"
#include "registry/registry_readers.h"

/* Whether the key at `path` exists ("" for the root, which always does) in
 * the file as it is now; when it does and `key` is not NULL, its values. */
bool RegistryFileReadKey(const std::string &path, RegistryKey *key);

/* Holds the change for the file: reads see it at once, the file at the
 * next SaveHeldRegistryChanges. ERROR_ACCESS_DENIED when there is no file. */
LONG HoldRegistryChange(const RegistryChange &change);

/* The changes held for the file at `path`, in the order they were made. */
const std::vector<RegistryChange> &HeldRegistryChanges(const std::string &path);

/* Reads the file afresh under its lock and puts it in place with every
 * held change made, in one replacement. A failure is told on standard
 * error (HostTellUser) and leaves the file as it was; the changes are
 * dropped either way. ERROR_REGISTRY_CORRUPT when the registry editor could
 * not read the file either (LineTheEditorRefuses): such a file is never
 * overwritten. */
LONG SaveHeldRegistryChanges(void);

/* Shared by the reading and the writing of the file. */

/* Where the file is now: the override, $TOVRIK_REGISTRY, or the user's
 * configuration folder; "" when the override says there is none. */
std::string RegistryFilePath(void);

/* Tells one state of a file from another. */
std::string RegistryFileStamp(const struct stat &info);

/* Why what is at `path` cannot be the settings file (a device, a FIFO, a
 * folder, a socket), or "" for a regular file or nothing at all. A link is
 * followed. */
std::string WhyNotASettingsFile(const std::string &path);

/* The whole file; an empty text when there is no file. False, with
 * `reason` set, when it cannot be read or is no settings file. Never
 * blocks. */
bool ReadRegistryFile(const std::string &path, std::string *text, std::string *reason);

/* Tells the user that the file cannot be read (`fault` follows its path)
 * and is left as it is: once a run for the same words. */
void TellUnreadableRegistryFile(const std::string &path, const std::string &fault);
void TellUnreadableRegistryLine(const std::string &path, size_t line);

/* Drops the reading room's view of the file. */
void ForgetRegistryFileView(void);

#endif /* TOVRIK_HOST_SRC_REGISTRY_REGISTRY_FILE_H */
