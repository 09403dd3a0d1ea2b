/* The program's own folder, folders made as needed, and files replaced
 * whole: written once here for the layer and tovrik-shortcut. */
#include "base/posix_files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/base.h"

namespace {

bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = ENOSPC;
        if (put <= 0)
            return false;
        done += (size_t)put;
    }
    return true;
}

} // namespace

std::string HostOwnProgramFolder(void)
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string file(path, (size_t)length);
    return file.substr(0, file.rfind('/'));
}

bool HostMakeFolders(const std::string &folder, mode_t mode, std::vector<std::string> *made, std::string *failed)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string step = folder.substr(0, slash);
        if (mkdir(step.c_str(), mode) == 0) {
            if (made)
                made->push_back(step);
        } else if (errno != EEXIST) {
            if (failed)
                *failed = step;
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

bool HostWriteDurably(const std::string &temporary, const std::string &text, mode_t mode)
{
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return true;
    unlink(temporary.c_str());
    errno = error;
    return false;
}

bool HostRenameDurably(const std::string &temporary, const std::string &path)
{
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    int folder = open(HostFolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool HostReplaceFile(const std::string &path, const std::string &temporary, const std::string &text, mode_t mode)
{
    if (!HostWriteDurably(temporary, text, mode))
        return false;
    if (HostRenameDurably(temporary, path))
        return true;
    int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
}
