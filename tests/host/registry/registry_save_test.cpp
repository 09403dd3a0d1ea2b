// Saves into the file behind HKEY_CURRENT_USER: where new lines go so that
// no other line changes its meaning, one replacement for all that a run
// set, what the path must be, and saves that fail and say so.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/product_fixture.h"
#include "support/registry_values.h"

namespace {

class RegistrySave : public ProductTest {
protected:
    // Puts the count of lines in front of captured stderr, so a failed one-line check shows what
    // came out; "a\nb\n" gives "2 lines: a\nb\n".
    static std::string LinesOf(const std::string &said)
    {
        return std::to_string(std::count(said.begin(), said.end(), '\n')) + " lines: " + said;
    }
};

// Uses lstat, so a link reports S_IFLNK and not the type of its target; 0 when nothing is at the
// path.
mode_t TypeOf(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Creates or truncates path with mode 0600. The result is true only if one write took the whole
// text and the close worked. If open fails, fd is -1, close fails, and the result is false.
bool Put(const std::string &path, const std::string &text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool put = fd >= 0 && write(fd, text.data(), text.size()) == (ssize_t)text.size();
    return close(fd) == 0 && put;
}

// New lines go after the whole block of the key before them and where no
// open hex list takes them in; a value is set where the import ends up
// reading it; new keys stand where the editor's export lists them, with
// the line ends of the lines around them.
TEST_F(RegistrySave, NewLinesLeaveEveryOtherLineMeaningWhatItDid)
{
    // One save checked: the file before it, the key set to "v", a key that must keep its value,
    // and the whole file expected after.
    struct Case {
        const char *what;
        std::string before;
        const char *path;
        const char *other; // a key whose value must read as before
        const char *otherValue;
        std::string after;
    } const cases[] = {
        { "a hex list open at the end",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\America Online\\OTHER\\Keyword]\n@=hex(1):41,42,00,\\",
          "America Online\\STOCKS\\Keyword", "America Online\\OTHER\\Keyword", "AB",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\America Online\\STOCKS]\n\n"
          "[HKEY_CURRENT_USER\\America Online\\STOCKS\\Keyword]\n@=\"v\"\n\n"
          "[HKEY_CURRENT_USER\\America Online\\OTHER\\Keyword]\n@=hex(1):41,42,00,\\\n" },
        { "a hex list open over blank and comment lines at the end",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n@=hex(1):41,\\\r\n\r\n; more to come\r\n\r\n", "B", "A", "A",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\B]\r\n@=\"v\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\A]\r\n@=hex(1):41,\\\r\n\r\n; more to come\r\n\r\n" },
        { "a hex list open at the end after a deletion, which no key holds",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n\n[-HKEY_CURRENT_USER\\Z]\n@=hex:01,\\\n", "Z\\K", "A", "a",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n\n[-HKEY_CURRENT_USER\\Z]\n@=hex:01,\\\n00\n"
          "\n[HKEY_CURRENT_USER\\Z]\n\n[HKEY_CURRENT_USER\\Z\\K]\n@=\"v\"\n\n" },
        { "a hex list open at the end that no key holds, over a comment with no line end",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n[-HKEY_CURRENT_USER\\Z]\n[HKCU_TYPO\\Q]\n@=hex:01,\\\n\n;",
          "Z\\K", "A", "a",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n[-HKEY_CURRENT_USER\\Z]\n[HKCU_TYPO\\Q]\n@=hex:01,\\\n\n;\n00\n"
          "\n[HKEY_CURRENT_USER\\Z]\n\n[HKEY_CURRENT_USER\\Z\\K]\n@=\"v\"\n\n" },
        { "a key line right under the values of the key before",
          "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n[HKEY_CURRENT_USER\\C]\n@=\"c\"\n", "B", "C", "c",
          "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n\n[HKEY_CURRENT_USER\\B]\n@=\"v\"\n\n"
          "[HKEY_CURRENT_USER\\C]\n@=\"c\"\n" },
        { "a key opened twice, its value set in the later block",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n@=\"one\"\n\n[HKEY_CURRENT_USER\\L]\n@=\"l\"\n\n"
          "[HKEY_CURRENT_USER\\k]\n@=\"two\"\n",
          "K", "L", "l",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n@=\"one\"\n\n[HKEY_CURRENT_USER\\L]\n@=\"l\"\n\n"
          "[HKEY_CURRENT_USER\\k]\n@=\"v\"\n" },
        { "names ordered by their lower case: '_' before letters",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A_]\n@=\"_\"\n\n[HKEY_CURRENT_USER\\AC]\n\n", "AB", "A_", "_",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A_]\n@=\"_\"\n\n[HKEY_CURRENT_USER\\AB]\n@=\"v\"\n\n"
          "[HKEY_CURRENT_USER\\AC]\n\n" },
        { "line ends that change within the file",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n\n[HKEY_CURRENT_USER\\C]\r\n", "B", "A", "a",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\n@=\"a\"\n\n[HKEY_CURRENT_USER\\B]\n@=\"v\"\n\n"
          "[HKEY_CURRENT_USER\\C]\r\n" },
        { "a key held only through the key below it",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A\\B]\n@=\"b\"\n", "A", "A\\B", "b",
          "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"v\"\n\n[HKEY_CURRENT_USER\\A\\B]\n@=\"b\"\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("user.reg", c.before);
        // The other key is checked before the save too, so the later check proves the save kept it
        // and not merely that it was readable.
        ASSERT_EQ(c.otherValue, StoredText(c.other));
        ASSERT_EQ(ERROR_SUCCESS, StoreText(c.path, "v"));
        // The file must match byte for byte, line ends included.
        EXPECT_EQ(c.after, ReadFile("user.reg"));
        EXPECT_EQ("v", StoredText(c.path));
        EXPECT_EQ(c.otherValue, StoredText(c.other));
        // A second save of the same finds everything in place.
        ASSERT_EQ(ERROR_SUCCESS, StoreText(c.path, "v"));
        EXPECT_EQ(c.after, ReadFile("user.reg"));
    }
}

// Counts the times a file is put in place under `name` in `folder`.
class Replacements {
public:
    // Watches folder for files renamed into it or closed after writing. Both a rename into place
    // and a write in place count under the name.
    Replacements(const std::string &folder, const std::string &name) : name_(name)
    {
        // Non-blocking, so Count can drain the queue and return when it is empty, not wait for the
        // next event.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Replacements() { close(fd_); }
    // Reads every event queued so far and adds the matches to a running total, so the result
    // counts from construction on. The loop ends when read finds the queue empty.
    int Count()
    {
        // Aligned so the event records can be read in place from the buffer.
        char events[4096] __attribute__((aligned(__alignof__(struct inotify_event))));
        ssize_t got;
        while ((got = read(fd_, events, sizeof events)) > 0) {
            for (char *at = events; at < events + got;) {
                const struct inotify_event *event = (const struct inotify_event *)at;
                // An event about the watched folder itself has len 0 and no name, so it never
                // counts.
                count_ += event->len && name_ == event->name;
                // Each record is its fixed header followed by len bytes of padded name.
                at += sizeof *event + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

// OK sets a copy's key, its Name and Keyword and the shared Path in separate
// calls: they are read back at once, and reach the file together.
TEST_F(RegistrySave, TheSettingsOfOneSaveReachTheFileInOneReplacement)
{
    // The watcher is made after this write, so the count starts at zero.
    const std::string before = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Other]\n@=\"kept\"\n";
    WriteFile("user.reg", before);
    Replacements replacements(Folder(), "user.reg");

    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "America Online\\STOCKS", &key));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(key, "Name", REG_SZ, "Joe", 12));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(key, "Keyword", REG_SZ, "Stocks", 6));
    ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CURRENT_USER, "America Online\\Path", REG_SZ, "C:\\W.EXE", 8));
    // Every value reads back at once, yet the file is unchanged and nothing has been replaced.
    EXPECT_EQ("Joe", StoredText("America Online\\STOCKS\\Name"));
    EXPECT_EQ("Stocks", StoredText("america online\\stocks\\keyword"));
    EXPECT_EQ("", StoredText("America Online"));
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_CURRENT_USER, "America Online\\STOCKS", &key));
    RegCloseKey(key);
    EXPECT_EQ(before, ReadFile("user.reg"));
    EXPECT_EQ(0, replacements.Count());

    // The held settings reach the file in exactly one replacement, and a second save with nothing
    // held replaces nothing.
    EXPECT_EQ(ERROR_SUCCESS, HostSaveRegistry());
    EXPECT_EQ(1, replacements.Count());
    EXPECT_EQ(ERROR_SUCCESS, HostSaveRegistry()) << "nothing held: nothing to do";
    EXPECT_EQ(1, replacements.Count());
    // Clearing the file and setting it again before the reads makes the values come back through
    // the saved file.
    HostSetRegistryFile(NULL);
    HostSetRegistryFile(RegistryFile().c_str());
    EXPECT_EQ("Joe", StoredText("America Online\\STOCKS\\Name"));
    EXPECT_EQ("Stocks", StoredText("America Online\\STOCKS\\Keyword"));
    EXPECT_EQ("C:\\W.EXE", StoredText("America Online\\Path"));
    EXPECT_EQ("kept", StoredText("Other"));
}

// What the settings path may be: a regular file, a link to one, or nothing
// yet; a link that points to nothing yet makes the file where it points.
// Anything else is told once, never read, never replaced.
TEST_F(RegistrySave, ThePathMustBeASettingsFile)
{
    struct Case {
        const char *what;
        std::function<bool(const std::string &path)> make; // false: cannot be made here
        mode_t type;                                       // what stays at the path
    } const cases[] = {
        { "a character device of size zero",
          [](const std::string &path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
          S_IFCHR },
        { "a FIFO", [](const std::string &path) { return mkfifo(path.c_str(), 0600) == 0; }, S_IFIFO },
        { "a folder", [](const std::string &path) { return mkdir(path.c_str(), 0700) == 0; }, S_IFDIR },
        { "a socket",
          [](const std::string &path) {
              // Zeroed, so sun_path stays terminated after strcpy.
              struct sockaddr_un address = {};
              address.sun_family = AF_UNIX;
              // The path and its terminator must fit in sun_path; a longer test folder skips the
              // case.
              if (path.size() >= sizeof address.sun_path)
                  return false;
              strcpy(address.sun_path, path.c_str());
              int fd = socket(AF_UNIX, SOCK_STREAM, 0);
              // bind creates the socket node at the path, and the node stays after close.
              bool made = bind(fd, (struct sockaddr *)&address, sizeof address) == 0;
              close(fd);
              return made;
          },
          S_IFSOCK },
        { "a link to a FIFO",
          [](const std::string &path) {
              // A link whose target exists but is a FIFO, not a regular file.
              return mkfifo((path + ".fifo").c_str(), 0600) == 0 && symlink((path + ".fifo").c_str(), path.c_str()) == 0;
          },
          S_IFLNK },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Folder() + "/node";
        // A node that cannot be made here, such as a device without the right to mknod, is
        // reported and skipped.
        if (!c.make(path)) {
            printf("skipped: %s cannot be made here (%s)\n", c.what, strerror(errno));
            continue;
        }
        HostResetLayer();
        HostSetRegistryFile(path.c_str());
        testing::internal::CaptureStderr();
        // Nothing is read, both stores are refused, and only one line is said for the two.
        EXPECT_EQ("<missing>", StoredText("K"));
        EXPECT_EQ(ERROR_ACCESS_DENIED, StoreText("K", "v"));
        EXPECT_EQ(ERROR_ACCESS_DENIED, StoreText("K", "v"));
        const std::string said = testing::internal::GetCapturedStderr();
        // The node stays what it was, and no new file is made beside it.
        EXPECT_EQ(c.type, TypeOf(path));
        EXPECT_NE(0, access((path + ".new").c_str(), F_OK));
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << LinesOf(said);
        EXPECT_NE(std::string::npos, said.find(path + " is ")) << said;
        EXPECT_NE(std::string::npos, said.find("not a settings file")) << said;
        // Clears what any case may leave: rmdir for the folder, unlink for the other kinds.
        unlink((path + ".lock").c_str());
        unlink((path + ".fifo").c_str());
        if (rmdir(path.c_str()) != 0)
            unlink(path.c_str());
    }

    // A relative link to a file not yet made. The save creates the file in made beside the link,
    // and the link stays a link.
    const std::string link = Folder() + "/link.reg";
    ASSERT_EQ(0, symlink("made/here.reg", link.c_str()));
    ASSERT_EQ(0, mkdir((Folder() + "/made").c_str(), 0700));
    HostSetRegistryFile(link.c_str());
    ASSERT_EQ(ERROR_SUCCESS, StoreText("K", "through the link"));
    EXPECT_EQ((mode_t)S_IFLNK, TypeOf(link));
    EXPECT_EQ((mode_t)S_IFREG, TypeOf(Folder() + "/made/here.reg"));
    EXPECT_EQ("through the link", StoredText("K"));
}

// A save that cannot be made tells why in one line that names the file,
// and the file stays as it was.
const std::string kSaved = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n@=\"" + std::string(3000, 'k') + "\"\n";

TEST_F(RegistrySave, ASaveThatFailsSaysSoAndLeavesTheFile)
{
    // Each case puts an obstacle in the way of one save and names the error code expected and a
    // text the one message must hold.
    struct Case {
        const char *what;
        std::function<std::string(const std::string &folder)> make; // "" when made, else why not
        const char *file; // the file the save goes into, below the folder
        LONG error;
        const char *reason;
    } const cases[] = {
        { "a folder where the lock goes",
          [](const std::string &folder) { return mkdir((folder + "/user.reg.lock").c_str(), 0700) == 0 ? "" : "mkdir"; },
          "user.reg", ERROR_ACCESS_DENIED, "lock: Is a directory" },
        { "a folder where the new file goes",
          [](const std::string &folder) { return mkdir((folder + "/user.reg.new").c_str(), 0700) == 0 ? "" : "mkdir"; },
          "user.reg", ERROR_ACCESS_DENIED, "user.reg.new: Is a directory" },
        { "a read-only file",
          [](const std::string &folder) -> std::string {
              // Root writes to a read-only file, so the case is skipped.
              if (geteuid() == 0)
                  return "modes stop nothing for root";
              return chmod((folder + "/user.reg").c_str(), 0444) == 0 ? "" : "chmod";
          },
          "user.reg", ERROR_ACCESS_DENIED, "Permission denied" },
        { "a full file system",
          [](const std::string &folder) -> std::string {
              // A small file system of its own, filled up to the last byte.
              const std::string small = folder + "/small";
              // Its result is not checked; if the folder is missing, the mount below fails and the
              // case is skipped.
              mkdir(small.c_str(), 0700);
              // Mounting needs privilege, so unprivileged runs skip this case.
              if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
                  return std::string("no tmpfs can be mounted: ") + strerror(errno);
              // The settings file goes in before the filler, so it is whole and only the save
              // lacks room.
              if (!Put(small + "/user.reg", kSaved))
                  return "no file";
              HostSetRegistryFile((small + "/user.reg").c_str());
              int fd = open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
              char block[4096] = {};
              // Blocks of 4096 bytes until one fails, then single bytes, so that not one byte is
              // left free.
              while (write(fd, block, sizeof block) > 0) {
              }
              while (write(fd, block, 1) > 0) {
              }
              close(fd);
              return "";
          },
          "small/user.reg", ERROR_DISK_FULL, "No space left on device" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The full file system case points the layer elsewhere, so each case starts again at the
        // folder's file.
        HostResetLayer();
        HostSetRegistryFile(RegistryFile().c_str());
        // Written before make, so the read-only case can chmod it.
        WriteFile("user.reg", kSaved);
        const std::string why = c.make(Folder());
        if (!why.empty()) {
            printf("skipped: %s (%s)\n", c.what, why.c_str());
            continue;
        }
        const std::string path = Folder() + "/" + c.file;
        // Taken after make, so the check compares with the file the save met.
        const std::string before = ReadFile(c.file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.error, StoreText("America Online\\STOCKS\\Keyword", "Stocks"));
        EXPECT_EQ(c.error, StoreText("America Online\\STOCKS\\Keyword", "Stocks"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(before, ReadFile(c.file));
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << LinesOf(said);
        // The line must begin with the prefix and the full path of the file.
        EXPECT_EQ(0u, said.find("tovrik: " + path)) << said;
        EXPECT_NE(std::string::npos, said.find(c.reason)) << said;
        // The failed save also drops the value from what is held, so nothing reads as set.
        EXPECT_EQ("<missing>", StoredText("America Online\\STOCKS\\Keyword")) << "nothing held after a failed save";
        // A lazy unmount, so the mount goes even if something in it is still open.
        if (c.error == ERROR_DISK_FULL)
            umount2((Folder() + "/small").c_str(), MNT_DETACH);
        // Undoes the read-only mode and the folders of the other cases, whichever case ran.
        chmod(RegistryFile().c_str(), 0600);
        rmdir((RegistryFile() + ".lock").c_str());
        rmdir((RegistryFile() + ".new").c_str());
    }
}

// A kill while a 2 MB file is being saved leaves the file as it was before
// that save or after it, whole: the three settings of a round all of one
// round. A temporary file the kill left does not outlive the next save.
TEST_F(RegistrySave, AKillDuringTheSaveOfALargeFileLeavesTheOldOrTheNewFile)
{
    std::string text = "REGEDIT4\n\n";
    // About 2 MiB of keys numbered from 100000, so a save takes long enough for kills to land
    // inside it.
    for (int i = 0; text.size() < 2 * 1024 * 1024; ++i)
        text += "[HKEY_CURRENT_USER\\America Online\\Copy" + std::to_string(100000 + i) + "\\Keyword]\n@=\"k\"\n\n";
    WriteFile("user.reg", text);
    const char *const settings[] = { "America Online\\STOCKS\\Name", "America Online\\STOCKS\\Keyword",
                                     "America Online\\Path" };
    bool strayLeft = false;
    // Twelve kills, the first after 20 ms and each later one 7 ms later, so they fall at different
    // points of a save.
    for (int kill = 0; kill < 12; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Sets all three settings to the round number and saves, until the kill.
            for (int round = 0;; ++round) {
                for (const char *setting : settings)
                    RegSetValueA(HKEY_CURRENT_USER, setting, REG_SZ, std::to_string(round).c_str(), 0);
                HostSaveRegistry();
            }
        }
        usleep(20000 + 7000 * kill);
        ::kill(child, SIGKILL);
        waitpid(child, NULL, 0);
        // Only reported at the end, not checked: a kill between creating the new file and renaming
        // it may leave one.
        strayLeft = strayLeft || access((RegistryFile() + ".new").c_str(), F_OK) == 0;

        // A fresh layer on the same file reads only what the kill left on disk.
        HostResetLayer();
        HostSetRegistryFile(RegistryFile().c_str());
        // The three settings must all come from one round, whether the old one or the new.
        const std::string name = StoredText(settings[0]);
        EXPECT_EQ(name, StoredText(settings[1])) << "kill " << kill;
        EXPECT_EQ(name, StoredText(settings[2])) << "kill " << kill;
        EXPECT_EQ("k", StoredText("America Online\\Copy100000\\Keyword"));
        // A save must still work on the file the kill left, and afterwards no temporary file may
        // remain.
        ASSERT_EQ(ERROR_SUCCESS, StoreText("Check", std::to_string(kill)));
        EXPECT_NE(0, access((RegistryFile() + ".new").c_str(), F_OK)) << "a stray temporary file stays";
    }
    printf("a temporary file was left by a kill: %s\n", strayLeft ? "yes" : "no");
}

} // namespace
