// The POSIX file helpers the layer and tovrik-shortcut share: folders made
// as needed, and a file replaced whole or left as it was.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/posix_files.h"
#include "support/product_fixture.h"

namespace {

// Fixture whose paths are all relative to the test's own folder, so each test writes only beneath
// Folder().
class PosixFiles : public ProductTest {
protected:
    std::string At(const std::string &relativePath) const { return Folder() + "/" + relativePath; }

    // Uses stat, so a link reports its target's mode; the mask keeps permission and special bits
    // and drops the file type, and a path that cannot be stat'ed reads as 0.
    mode_t ModeOf(const std::string &relativePath) const
    {
        struct stat info;
        return stat(At(relativePath).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

TEST_F(PosixFiles, MakesOnlyTheMissingFoldersOutermostFirstAndNamesTheOneThatFails)
{
    const struct {
        const char *name;
        // An entry ending in '~' is laid out as an empty file named without the '~'.
        std::vector<std::string> there; // folders, or files when ending in '~'
        const char *folder;
        bool made;
        std::vector<std::string> madeFolders;
        const char *failed;
    } cases[] = {
        { "all missing", {}, "a/b/c", true, { "a", "a/b", "a/b/c" }, "" },
        { "the top there", { "a/b" }, "a/b/c/d", true, { "a/b/c", "a/b/c/d" }, "" },
        { "all there", { "a/b" }, "a/b", true, {}, "" },
        // A file in the way fails the folder below it...
        { "a file above", { "a/file~" }, "a/file/c/d", false, {}, "a/file/c" },
        // ...and one in the folder's own place is the caller's to meet.
        { "a file in its place", { "a/file~" }, "a/file", true, {}, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works under its own root named after the case, so no case sees another's
        // folders.
        std::string root = At(c.name);
        for (std::string entry : c.there) {
            if (entry.back() == '~')
                WriteFile(std::string(c.name) + "/" + entry.substr(0, entry.size() - 1), "");
            else
                ASSERT_TRUE(HostMakeFolders(root + "/" + entry, 0700, nullptr, nullptr));
        }
        // The root is made beforehand so that `made` lists only what the call under test adds
        // beneath it.
        ASSERT_TRUE(HostMakeFolders(root, 0700, nullptr, nullptr));
        std::vector<std::string> made;
        std::string failed;
        // Cleared so the ENOTDIR check below sees only what this call set.
        errno = 0;
        EXPECT_EQ(c.made, HostMakeFolders(root + "/" + c.folder, 0700, &made, &failed));
        std::vector<std::string> expected;
        for (const std::string &folder : c.madeFolders)
            expected.push_back(root + "/" + folder);
        EXPECT_EQ(expected, made);
        // An empty `failed` in the table means no folder may be named; otherwise the full path is
        // expected, e.g. root/a/file/c when a/file is a file.
        EXPECT_EQ(*c.failed ? root + "/" + c.failed : "", failed);
        if (!c.made) {
            EXPECT_EQ(ENOTDIR, errno);
        }
        for (const std::string &folder : c.madeFolders) {
            // ModeOf takes paths relative to Folder(), hence the case name in front.
            EXPECT_EQ(0700u, ModeOf(std::string(c.name) + "/" + folder)) << folder;
        }
    }
}

TEST_F(PosixFiles, AReplacedFileIsWholeWithTheModeGivenAndNoTemporaryLeft)
{
    // The second round writes over a longer text, so a replacement that left old bytes at the tail
    // would fail the read below.
    for (const char *before : { (const char *)nullptr, "the old text, longer than the new" }) {
        SCOPED_TRACE(before ? "over a file" : "a new file");
        // Removes the previous round's file so the first round really starts with no file.
        unlink(At("file").c_str());
        if (before)
            WriteFile("file", before);
        ASSERT_TRUE(HostReplaceFile(At("file"), At("file.new"), "new", 0640));
        EXPECT_EQ("new", ReadFile("file"));
        EXPECT_EQ(0640u, ModeOf("file"));
        EXPECT_NE(0, access(At("file.new").c_str(), F_OK));
    }
}

TEST_F(PosixFiles, AReplacementThatFailsLeavesTheFileAsItWasAndTellsWhy)
{
    WriteFile("target", "a file a link points to");
    const struct {
        const char *name;
        const char *path;      // what is replaced
        const char *temporary; // beside it
        int error;
        bool temporaryThere; // what was there is left; what was written is not
    } cases[] = {
        // A link at the temporary's place is never written through.
        { "a link where the temporary goes", "file", "link", ELOOP, true },
        { "a folder where the temporary goes", "file", "folder/", EISDIR, true },
        { "a folder where the file goes", "full/", "file.new", EISDIR, false },
    };
    // The link is the first case's temporary; the checks on "target" show nothing was written
    // through it.
    ASSERT_EQ(0, symlink(At("target").c_str(), At("link").c_str()));
    ASSERT_TRUE(HostMakeFolders(At("folder"), 0700, nullptr, nullptr));
    // Gives the folder standing in the file's place content that must survive.
    WriteFile("full/inside", "kept");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("file", "old");
        std::string path = At(c.path), temporary = At(c.temporary);
        // A trailing '/' in the table only marks a folder; it is dropped before the call.
        for (std::string *p : { &path, &temporary }) {
            if (p->back() == '/')
                p->pop_back();
        }
        errno = 0;
        EXPECT_FALSE(HostReplaceFile(path, temporary, "new", 0600));
        EXPECT_EQ(c.error, errno);
        EXPECT_EQ("old", ReadFile("file"));
        EXPECT_EQ("a file a link points to", ReadFile("target"));
        EXPECT_EQ("kept", ReadFile("full/inside"));
        struct stat info;
        // lstat, so a link left at the temporary's place counts as there whether or not its target
        // exists.
        EXPECT_EQ(c.temporaryThere, lstat(temporary.c_str(), &info) == 0);
    }
}

TEST_F(PosixFiles, TheProgramsOwnFolderIsWhereTheBuildPutIt)
{
    // The build's path to the program; its folder is everything before the last '/'.
    std::string program = TOVRIK_HOST_BINARY;
    EXPECT_EQ(program.substr(0, program.rfind('/')), HostOwnProgramFolder());
}

} // namespace
