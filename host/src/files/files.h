/* The files area: drive letters over POSIX folders, and FindFirstFileA and
 * its kin over them. What it offers the areas above it: the drive mapping. */
#ifndef TOVRIK_HOST_SRC_FILES_FILES_H
#define TOVRIK_HOST_SRC_FILES_FILES_H

#include <optional>
#include <string>

#include "base/base.h"

/* The drive mapping as POSIX text; empty when there is no drive C:. */
std::string HostDriveCFolder(void);
/* A DOS path on a mapped drive as a POSIX path, or nothing when it is on
 * none; names are found without regard to case. */
std::optional<std::string> HostPosixFromDos(const char *dosPath);
/* An absolute POSIX path as the DOS path of a mapped drive, in ANSI. */
std::optional<std::string> HostDosFromPosix(const char *posixPath);

#endif /* TOVRIK_HOST_SRC_FILES_FILES_H */
