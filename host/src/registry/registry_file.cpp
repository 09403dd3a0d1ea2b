/* HKEY_CURRENT_USER in one REGEDIT4 file: where it lives, how it is read
 * whole, and how a fault in it is told. Reading keys is in
 * registry_file_read.cpp, saving in registry_file_write.cpp. */
#include "registry/registry_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <optional>

#include "base/base.h"
#include "registry/import_rules.h"

namespace {

std::optional<std::string> g_override;

/* Everything up to the end of the file, however long it is by now;
 * `expected` is the size it had, read in one call when it has not grown. */
bool ReadAll(int fd, size_t expected, std::string *text)
{
    size_t used = 0;
    text->resize(expected + 1);
    for (;;) {
        if (used == text->size())
            text->resize(used * 2);
        ssize_t got = read(fd, &(*text)[used], text->size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            text->resize(used);
            return got == 0;
        }
        used += (size_t)got;
    }
}

/* Drops what was read of the file and the file override. */
bool g_registered = HostRegisterReset([] {
    ForgetRegistryFileView();
    g_override.reset();
});

} // namespace

std::string RegistryFilePath(void)
{
    if (g_override)
        return *g_override;
    const char *file = getenv("TOVRIK_REGISTRY");
    if (file && *file)
        return file;
    const char *config = getenv("XDG_CONFIG_HOME");
    std::string folder = config && config[0] == '/' ? config : HostHomeFolder() + "/.config";
    return folder + "/tovrik/user.reg";
}

/* A save makes a new file, and any edit moves the change time, which no
 * program can set. */
std::string RegistryFileStamp(const struct stat &info)
{
    char stamp[160];
    snprintf(stamp, sizeof stamp, "%llu %llu %lld %lld.%09ld %lld.%09ld", (unsigned long long)info.st_dev,
             (unsigned long long)info.st_ino, (long long)info.st_size, (long long)info.st_mtim.tv_sec,
             info.st_mtim.tv_nsec, (long long)info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    return stamp;
}

std::string WhyNotASettingsFile(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return "";
    const char *kind = S_ISCHR(info.st_mode)    ? "a character device"
                       : S_ISBLK(info.st_mode)  ? "a block device"
                       : S_ISFIFO(info.st_mode) ? "a FIFO"
                       : S_ISDIR(info.st_mode)  ? "a folder"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                : "no regular file";
    return std::string("is ") + kind + ", not a settings file";
}

bool ReadRegistryFile(const std::string &path, std::string *text, std::string *reason)
{
    text->clear();
    /* Opened without waiting, so that a FIFO put in its place cannot hang
     * the run; only a regular file is read. */
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = strerror(errno);
        return errno == ENOENT;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        close(fd);
        *reason = WhyNotASettingsFile(path);
        return false;
    }
    ok = ok && ReadAll(fd, (size_t)info.st_size, text);
    *reason = ok ? "" : strerror(errno);
    close(fd);
    return ok;
}

void TellUnreadableRegistryFile(const std::string &path, const std::string &fault)
{
    HostTellUser(path + fault + "; the settings file is left as it is until that is mended");
}

void TellUnreadableRegistryLine(const std::string &path, size_t line)
{
    TellUnreadableRegistryFile(path, ":" + std::to_string(line) + ": this line is not registry editor text");
}

void HostSetRegistryFile(const char *posixPath)
{
    g_override = posixPath ? std::optional<std::string>(posixPath) : std::nullopt;
    ForgetRegistryFileView();
}

size_t LineTheEditorRefuses(const DecodedRegistryFile &file)
{
    if (file.text.empty() && file.form == REGISTRY_FILE_ANSI)
        return 0;
    TextCursor cursor = TextInMemory(file.text.data(), file.text.size(), 0);
    const char *begin, *end;
    if (!NextLine(&cursor, &begin, &end) || !IsRegistryHeader(begin, end))
        return 1;
    return 0;
}
