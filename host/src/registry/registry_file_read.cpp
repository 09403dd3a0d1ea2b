/* Reading keys from the file. A run wants a few keys, and the file may hold
 * thousands, in any order, written by any tool: it is read through once,
 * its key lines indexed on the way without building the tree, and kept
 * open while it stays as it was; a save puts a new file in place, so the
 * open one never changes under the index but by an edit in place, which
 * the next read sees. Changes held for the file (registry_file.h) are
 * seen over it. */
#include "registry/registry_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/base.h"

namespace {

struct FileView {
    bool loaded = false;
    std::string path;
    std::string stamp; /* empty when there is no file */
    int fd = -1;
    RegistryTextIndex index;
};

FileView g_view;
/* A line at which the editor would stop is told once a run, however often
 * a save makes a new state of the file around it. */
std::string g_toldEnder;
bool g_registered = HostRegisterReset([] { g_toldEnder.clear(); });

void TellImportEnder(const std::string &path, const RegistryTextIndex &index)
{
    std::string told = path + ":" + std::to_string(index.enderLine) + ": " + index.enderWhat +
                       "; an import of this file into the registry editor stops there";
    if (told == g_toldEnder)
        return;
    g_toldEnder = told;
    fprintf(stderr, "tovrik: %s\n", told.c_str());
}

void DropView(void)
{
    if (g_view.fd >= 0)
        close(g_view.fd);
    g_view = FileView();
}

bool IsUtf16File(int fd)
{
    unsigned char mark[2];
    return pread(fd, mark, sizeof mark, 0) == (ssize_t)sizeof mark && mark[0] == 0xFF && mark[1] == 0xFE;
}

/* Brings the view up to the file as it is now. */
void RefreshView(void)
{
    std::string path = RegistryFilePath();
    struct stat info;
    bool exists = stat(path.c_str(), &info) == 0;
    std::string stamp = exists ? RegistryFileStamp(info) : "";
    if (g_view.loaded && g_view.path == path && g_view.stamp == stamp)
        return;
    DropView();
    g_view.loaded = true;
    g_view.path = path;
    /* What is no settings file is read as none, and never opened: a FIFO
     * would wait for a writer, a device give no end. */
    const std::string notAFile = exists ? WhyNotASettingsFile(path) : "";
    if (!notAFile.empty())
        TellUnreadableRegistryFile(path, " " + notAFile);
    g_view.fd = exists && notAFile.empty() ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (g_view.fd < 0 || fstat(g_view.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (exists && notAFile.empty())
            TellUnreadableRegistryFile(path, std::string(": ") + strerror(errno));
        IndexRegistryText("", 0, &g_view.index);
        return;
    }
    g_view.stamp = RegistryFileStamp(info);
    /* A file without the editor's header is read as holding nothing. */
    const bool headerless = IndexRegistryFile(g_view.fd, &g_view.index, RegistryTextIndex::kWindow,
                                              IsUtf16File(g_view.fd)) == 1;
    if (g_view.index.readError)
        TellUnreadableRegistryFile(path, std::string(": ") + strerror(g_view.index.readError));
    else if (headerless)
        TellUnreadableRegistryLine(path, 1);
    else if (g_view.index.enderLine)
        TellImportEnder(path, g_view.index);
}

} // namespace

bool RegistryFileReadKey(const std::string &path, RegistryKey *key)
{
    RefreshView();
    bool exists = FindIndexedKey(g_view.index, path, key);
    if (!exists && key)
        *key = RegistryKey();
    for (const RegistryChange &change : HeldRegistryChanges(g_view.path)) {
        if (!IsKeyAtOrBelow(change.path, path))
            continue;
        exists = true;
        if (key && change.setsDefault && change.path.size() == path.size()) {
            RegistryValue value;
            value.data = change.data;
            SetValue(key, &value);
        }
    }
    return exists;
}

void ForgetRegistryFileView(void)
{
    DropView();
}
