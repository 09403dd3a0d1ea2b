/* Saving into the file. The calls hold their changes; a save writes a new
 * file, the old one with every held change made (registry_edit.h), and
 * renames it over the old one under a lock on a file beside it, so that
 * readers never see half a file, the settings of one save reach the file
 * together or not at all, and two copies saving at once both keep their
 * settings. */
#include "registry/registry_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/base.h"
#include "base/posix_files.h"
#include "registry/registry_edit.h"

namespace {

std::string LockPath(const std::string &path)
{
    return path + ".lock";
}

std::string TemporaryPath(const std::string &path)
{
    return path + ".new";
}

struct Held {
    std::string path; /* the file the changes are for */
    std::vector<RegistryChange> changes;
};

Held g_held;

bool g_registered = HostRegisterReset([] { g_held = Held(); });

/* A link to the file is kept: the new file replaces what it points to,
 * and is made there when the link points to nothing yet. */
std::string WritePath(const std::string &path)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        char target[PATH_MAX];
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return at;
        std::string next(target, (size_t)length);
        at = next[0] == '/' ? next : HostFolderOf(at) + "/" + next;
    }
    return at;
}

/* The file's folder, made when it is missing; a file in its place is the
 * folder's fault, not its lock's. */
bool MakeFolder(const std::string &folder)
{
    if (!HostMakeFolders(folder, 0700, nullptr, nullptr))
        return false;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

/* The store is no file the caller named: a way to it that is missing is
 * as closed to the caller as one that is denied. */
LONG StoreError(int error)
{
    return (LONG)(error == ENOENT || error == ENOTDIR ? ERROR_ACCESS_DENIED
                                                      : HostErrorFromErrno(error, ERROR_ACCESS_DENIED));
}

/* Writes the new file beside the old, makes it durable, and renames it
 * over the old one: a crash at any point leaves one whole file. The rename
 * needs only the folder's write right, so the old file's own right is
 * asked first, and its mode carried over. False, with errno and the step
 * that failed in `step`, when the old file stays. */
bool ReplaceFile(const std::string &path, const std::string &text, std::string *step)
{
    mode_t mode = 0600;
    struct stat old;
    if (stat(path.c_str(), &old) == 0) {
        *step = "";
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        mode = old.st_mode & 07777;
    }
    std::string temporary = TemporaryPath(path);
    *step = "its temporary file " + temporary + ": ";
    return HostReplaceFile(path, temporary, text, mode);
}

/* Tells the user why the held changes did not reach the file: the step
 * that failed, if not the file itself, and the system's reason. */
LONG SaveFailed(const std::string &path, const std::string &step, int error)
{
    HostTellUser(path + ": " + step + strerror(error) + "; the settings were not saved");
    return StoreError(error);
}

/* The changes that still change something after the later ones: a key
 * made is made again by any change at or below it, and a value set is set
 * again by a later set of the same. Each is a scan of the whole text. */
std::vector<RegistryChange> WithoutRepeats(const std::vector<RegistryChange> &changes)
{
    std::vector<RegistryChange> kept;
    for (size_t i = 0; i < changes.size(); ++i) {
        const RegistryChange &change = changes[i];
        bool repeated = false;
        for (size_t j = 0; j < changes.size() && !repeated; ++j) {
            const RegistryChange &other = changes[j];
            const bool same = other.path.size() == change.path.size();
            repeated = j != i && IsKeyAtOrBelow(other.path, change.path) &&
                       (change.setsDefault ? j > i && same && other.setsDefault
                                           : !same || other.setsDefault || j > i);
        }
        if (!repeated)
            kept.push_back(change);
    }
    return kept;
}

/* The file's bytes with every change made, read afresh under the lock:
 * each change is planned over the text the one before it left. */
LONG CommitLocked(const std::string &named, const std::string &path, const std::vector<RegistryChange> &changes)
{
    /* A temporary file that a killed run left is no save of anyone's. */
    unlink(TemporaryPath(path).c_str());
    std::string bytes, reason;
    if (!ReadRegistryFile(path, &bytes, &reason)) {
        TellUnreadableRegistryFile(named, ": " + reason);
        return ERROR_ACCESS_DENIED;
    }
    DecodedRegistryFile file;
    DecodeRegistryFile(bytes, &file);
    if (size_t fault = LineTheEditorRefuses(file)) {
        TellUnreadableRegistryLine(named, fault);
        return ERROR_REGISTRY_CORRUPT;
    }
    bool changed = false;
    for (const RegistryChange &change : changes) {
        std::vector<RegistryTextEdit> edits =
            PlanRegistryEdits(file.text, file.form == REGISTRY_FILE_UTF16, change);
        if (edits.empty())
            continue;
        bytes = ApplyRegistryEdits(bytes, file.form, edits);
        DecodeRegistryFile(bytes, &file);
        changed = true;
    }
    std::string step;
    if (changed && !ReplaceFile(path, bytes, &step))
        return SaveFailed(named, step, errno);
    return ERROR_SUCCESS;
}

void CommitAtEnd(void)
{
    SaveHeldRegistryChanges();
}

bool g_pending = HostRegisterPendingWork(CommitAtEnd);

} // namespace

LONG HoldRegistryChange(const RegistryChange &change)
{
    std::string path = RegistryFilePath();
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    /* Changes for another file go there first. */
    if (!g_held.changes.empty() && g_held.path != path)
        SaveHeldRegistryChanges();
    g_held.path = path;
    g_held.changes.push_back(change);
    return ERROR_SUCCESS;
}

const std::vector<RegistryChange> &HeldRegistryChanges(const std::string &path)
{
    static const std::vector<RegistryChange> none;
    return path == g_held.path ? g_held.changes : none;
}

LONG SaveHeldRegistryChanges(void)
{
    Held held;
    std::swap(held, g_held);
    if (held.changes.empty())
        return ERROR_SUCCESS;
    ForgetRegistryFileView();
    const std::string &named = held.path;
    std::string path = WritePath(named);
    std::string notAFile = WhyNotASettingsFile(path);
    if (!notAFile.empty()) {
        TellUnreadableRegistryFile(named, " " + notAFile);
        return ERROR_ACCESS_DENIED;
    }
    if (!MakeFolder(HostFolderOf(path)))
        return SaveFailed(named, "its folder: ", errno);
    int lock = open(LockPath(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return SaveFailed(named, "its lock: ", errno);
    int taken;
    while ((taken = flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    LONG result =
        taken == 0 ? CommitLocked(named, path, WithoutRepeats(held.changes)) : SaveFailed(named, "its lock: ", errno);
    close(lock);
    return result;
}

LONG HostSaveRegistry(void)
{
    return SaveHeldRegistryChanges();
}
