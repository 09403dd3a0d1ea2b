/* Files on the host that the layer and its tools write alike: the
 * program's own folder, folders made as they are needed, and a file
 * replaced whole. */
#ifndef TOVRIK_HOST_SRC_BASE_POSIX_FILES_H
#define TOVRIK_HOST_SRC_BASE_POSIX_FILES_H

#include <sys/types.h>

#include <string>
#include <vector>

/* The folder of the program's own file, links resolved: where it was
 * installed. "" when the system does not tell. */
std::string HostOwnProgramFolder(void);

/* Makes `folder` and every folder above it that is missing (mkdir -p),
 * outermost first, each with `mode`, and adds each one made to `made` when
 * it is not NULL. What is there already is taken as it is: a file in the
 * way fails the folder below it, or what the caller then does in it. FALSE,
 * with errno, when a folder cannot be made; `failed`, when not NULL, names
 * it. */
bool HostMakeFolders(const std::string &folder, mode_t mode, std::vector<std::string> *made, std::string *failed);

/* A file replaced whole, so that a reader never finds half of it and a
 * crash at any point leaves the old file or the new one: the text goes
 * into `temporary`, beside the file, which is made durable, then renamed
 * over the file, and the rename made durable.
 *
 * HostWriteDurably writes `temporary` anew with `mode`, whatever file was
 * there, never through a link: FALSE with errno when it cannot, having
 * removed what it began, and left what it could not open. HostRenameDurably
 * puts it in place: FALSE with errno, the temporary left to the caller. */
bool HostWriteDurably(const std::string &temporary, const std::string &text, mode_t mode);
bool HostRenameDurably(const std::string &temporary, const std::string &path);
/* Both steps: FALSE with errno, and the file as it was, when either fails;
 * a temporary written is removed. */
bool HostReplaceFile(const std::string &path, const std::string &temporary, const std::string &text, mode_t mode);

#endif /* TOVRIK_HOST_SRC_BASE_POSIX_FILES_H */
