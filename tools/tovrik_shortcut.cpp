// tovrik-shortcut: a shortcut as a Linux desktop knows one, the copy of the
// program under the shortcut's name and a desktop entry that starts it. The
// rules for a copy's name are the program's own, asked of its own code: its
// code page, the path it reads for itself and the settings key it derives.
//
// Usage: tovrik-shortcut NAME | tovrik-shortcut --remove NAME
#include <windows.h>

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/win_main.h"
#include "base/posix_files.h"
#include "host_control.h"

namespace {

// Marks the entries this command wrote: only those are rewritten or removed.
const char kEntryMark[] = "X-Tovrik-Shortcut=true";
// A file's name holds at most this many bytes on Linux file systems.
const size_t kLongestFileName = 255;

const char kUsage[] = "usage: tovrik-shortcut NAME\n"
                      "       tovrik-shortcut --remove NAME\n"
                      "Makes (or brings up to date) the desktop shortcut NAME: a copy of tovrik named NAME\n"
                      "in $XDG_DATA_HOME/tovrik and the desktop entry that starts it, whose path it prints;\n"
                      "--remove removes both, and never the copy's settings.\n";

[[noreturn]] void Refuse(const std::string &message)
{
    fprintf(stderr, "tovrik-shortcut: %s\n", message.c_str());
    exit(1);
}

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string DataHome(void)
{
    const char *named = getenv("XDG_DATA_HOME");
    if (named && named[0] == '/')
        return named;
    std::string home = HostHomeFolder();
    if (home.empty())
        Refuse("there is no home folder to keep shortcuts in: set HOME or XDG_DATA_HOME");
    return home + "/.local/share";
}

// The folder this command was installed in, where the program is too.
std::string OwnFolder(void)
{
    std::string folder = HostOwnProgramFolder();
    if (folder.empty())
        Refuse("this command cannot find its own file");
    return folder;
}

struct Shortcut {
    std::string copy;  // a link to the program, named NAME
    std::string entry; // the desktop entry
};

Shortcut ShortcutNamed(const std::string &name)
{
    std::string data = DataHome();
    return Shortcut{ data + "/tovrik/" + name, data + "/applications/tovrik-" + name + ".desktop" };
}

// Why NAME cannot name a file of the shortcut folders, or "" when it can.
std::string WhyNotAFileName(const std::string &name)
{
    if (name.empty())
        return "a shortcut needs a name";
    if (name == "." || name == "..")
        return "it names a folder, not a file";
    if (name.find('/') != std::string::npos)
        return "a name cannot hold a slash";
    return "";
}

// The settings key the program's own start-up derives from a module file
// name; "" when it is too long for one, with `why`.
std::string SettingsKeyOfModule(const char *moduleFileName, std::string *why)
{
    char baseName[sizeof(AppState::moduleBaseName)];
    char key[sizeof(AppState::settingsKeyPath)];
    if (!SettingsKeyPathOf(moduleFileName, baseName, sizeof baseName, key, sizeof key)) {
        *why = "it is too long for the copy's settings key (\"America Online\\\" and the name, at most 255 bytes)";
        return "";
    }
    return key;
}

// The settings key the program's own start-up derives for a copy at
// `copyPath`: the path it reads for itself, then the key. "" when the
// copy could not run, with `why`.
std::string SettingsKeyOf(const std::string &copyPath, std::string *why)
{
    char moduleFileName[MAX_PATH];
    DWORD length = HostModuleFileNameFor(copyPath.c_str(), moduleFileName, sizeof moduleFileName);
    if (length >= sizeof moduleFileName) {
        *why = "the copy's path would be longer than the 259 characters of a program's path";
        return "";
    }
    return SettingsKeyOfModule(moduleFileName, why);
}

// Why NAME cannot be a copy's name, or "" when it can; `key` is then the
// copy's settings key.
std::string WhyNotACopyName(const std::string &name, const Shortcut &shortcut, std::string *key)
{
    std::string why = WhyNotAFileName(name);
    if (!why.empty())
        return why;
    if (name.find('\\') != std::string::npos)
        return "a name cannot hold a backslash: the program would read it as a folder of its path";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return "a name cannot hold a control character";
    }
    std::string ansi;
    if (!HostAnsiFromUtf8(name.data(), name.size(), &ansi))
        return "it holds a letter that the program's code page, Windows-1252, cannot hold";
    size_t entryName = shortcut.entry.size() - shortcut.entry.rfind('/') - 1;
    if (entryName > kLongestFileName)
        return "it is too long for the desktop entry's file name (at most 240 bytes of UTF-8)";
    *key = SettingsKeyOf(shortcut.copy, &why);
    return why;
}

bool Exists(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Where the link at `path` points; "" when it is no link.
std::string LinkTarget(const std::string &path)
{
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    return length > 0 && length < (ssize_t)sizeof target ? std::string(target, (size_t)length) : std::string();
}

// A copy of ours is a link to a file named tovrik, wherever it was installed.
bool IsOurCopy(const std::string &path)
{
    std::string target = LinkTarget(path);
    return !target.empty() && target.substr(target.rfind('/') + 1) == "tovrik";
}

bool IsOurEntry(const std::string &path)
{
    std::ifstream entry(path);
    for (std::string line; std::getline(entry, line);) {
        if (line == kEntryMark)
            return true;
    }
    return false;
}

void RefuseWhatIsNotOurs(const Shortcut &shortcut)
{
    if (Exists(shortcut.copy) && !IsOurCopy(shortcut.copy))
        Refuse(shortcut.copy + " is there already and is not a shortcut's copy; it is left as it is");
    if (Exists(shortcut.entry) && !IsOurEntry(shortcut.entry))
        Refuse(shortcut.entry + " is there already and was not made by tovrik-shortcut; it is left as it is");
}

// The name of another shortcut whose copy reads the settings key `key`,
// with that copy's spelling of it in `itsKey`, or "": key names ignore
// case, so "My Stocks" and "my stocks" would share one key, and so would
// STOCKS and STOCKS.EXE.
std::string ShortcutReadingKey(const std::string &name, const std::string &key, std::string *itsKey)
{
    std::string folder = ShortcutNamed(name).copy;
    folder.erase(folder.rfind('/'));
    DIR *listing = opendir(folder.c_str());
    if (!listing)
        return "";
    std::string found;
    while (const dirent *item = readdir(listing)) {
        std::string other = item->d_name;
        std::string why;
        if (other == name || !WhyNotAFileName(other).empty() || !IsOurCopy(folder + "/" + other))
            continue;
        *itsKey = SettingsKeyOf(folder + "/" + other, &why);
        if (lstrcmpiA(itsKey->c_str(), key.c_str()) == 0) {
            found = other;
            break;
        }
    }
    closedir(listing);
    return found;
}

// What a shortcut in the making has put on disk, taken back should any
// step fail: a shortcut is made whole or not at all.
struct Making {
    std::vector<std::string> folders;    // made, outermost first
    std::vector<std::string> temporaries; // written, not yet in place
    std::string placedCopy;              // a new copy put in place
    std::string oldCopyTarget;           // what the copy pointed to before

    [[noreturn]] void Fail(const std::string &message)
    {
        for (const std::string &temporary : temporaries)
            unlink(temporary.c_str());
        if (!placedCopy.empty()) {
            unlink(placedCopy.c_str());
            if (!oldCopyTarget.empty() && symlink(oldCopyTarget.c_str(), placedCopy.c_str()) != 0)
                fprintf(stderr, "tovrik-shortcut: cannot put back the link %s\n", placedCopy.c_str());
        }
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            rmdir(folder->c_str());
        Refuse(message);
    }

    void MakeFolders(const std::string &folder)
    {
        // As the base directory rules ask for a folder they create.
        std::string failed;
        if (!HostMakeFolders(folder, 0700, &folders, &failed))
            Fail("cannot make the folder " + failed + ": " + strerror(errno));
    }

    // Written beside its place, to be renamed over it, so that a reader
    // never finds half of it.
    std::string Stage(const std::string &path, const std::string &text, bool isLink)
    {
        std::string folder = path.substr(0, path.rfind('/'));
        std::string temporary = folder + "/.tovrik-shortcut-" + std::to_string(getpid());
        unlink(temporary.c_str());
        bool written = isLink ? symlink(text.c_str(), temporary.c_str()) == 0 : HostWriteDurably(temporary, text, 0644);
        int error = errno;
        if (written || Exists(temporary))
            temporaries.push_back(temporary);
        if (!written)
            Fail("cannot write " + path + ": " + strerror(error));
        return temporary;
    }

    void Place(const std::string &temporary, const std::string &path)
    {
        if (!HostRenameDurably(temporary, path))
            Fail("cannot write " + path + ": " + strerror(errno));
        temporaries.erase(std::find(temporaries.begin(), temporaries.end(), temporary));
    }
};

// A value of the entry's string types: the backslash escaped, and a
// leading space kept as \s.
std::string EntryString(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            out += "\\\\";
        else if (text[i] == ' ' && i == 0)
            out += "\\s";
        else
            out += text[i];
    }
    return out;
}

// An argument of the Exec key, quoted whole: ", `, $ and \ take a
// backslash, and % is doubled, for it starts a field code.
std::string ExecArgument(const std::string &argument)
{
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// The command line that starts the copy. GLib's launchers look for the
// program an Exec line names before they undo its %%, and so would not find
// a copy whose path holds a %: such a copy is started through env, which
// takes its path as an argument, where %% is undone.
std::string ExecLine(const std::string &copy)
{
    return (copy.find('%') == std::string::npos ? "" : "env ") + ExecArgument(copy);
}

// A copy that has saved its settings has a keyword under its key (the
// registry layout every copy shares).
bool HoldsSettings(const std::string &key)
{
    HKEY keyword = NULL;
    if (RegOpenKeyA(HKEY_CURRENT_USER, (key + "\\Keyword").c_str(), &keyword) != ERROR_SUCCESS)
        return false;
    RegCloseKey(keyword);
    return true;
}

// Earlier versions took a Linux copy's name without the extension after
// its last dot, so a copy named Stocks.Today read the key of Stocks. Its
// settings are not moved, nor read from there: that key may be another
// shortcut's too, and taking them could share settings again. The user is
// told where they are, and the copy's first run asks for them.
void NoteEarlierSettings(const std::string &name, const std::string &key)
{
    std::string ansi, why;
    HostAnsiFromUtf8(name.data(), name.size(), &ansi);
    char earlierName[MAX_PATH];
    HostCopyCut(ansi, earlierName, sizeof earlierName);
    std::string earlier = SettingsKeyOfModule(earlierName, &why), sharersKey;
    if (earlier.empty())
        return;
    if (lstrcmpiA(earlier.c_str(), key.c_str()) == 0 || HoldsSettings(key) || !HoldsSettings(earlier) ||
        !ShortcutReadingKey(name, earlier, &sharersKey).empty())
        return;
    fprintf(stderr,
            "tovrik-shortcut: note: %s keeps its settings under %s, which holds none yet; earlier versions read %s "
            "for it, which is left as it is: the first run asks again\n",
            Quoted(name).c_str(), HostUtf8FromAnsi(key.data(), key.size()).c_str(),
            HostUtf8FromAnsi(earlier.data(), earlier.size()).c_str());
}

int Make(const std::string &name)
{
    Shortcut shortcut = ShortcutNamed(name);
    std::string key;
    std::string why = WhyNotACopyName(name, shortcut, &key);
    if (!why.empty())
        Refuse(Quoted(name) + " cannot be a shortcut's name: " + why);
    std::string program = OwnFolder() + "/tovrik";
    if (access(program.c_str(), X_OK) != 0)
        Refuse("the program is not beside this command: " + program);
    RefuseWhatIsNotOurs(shortcut);
    std::string sharersKey;
    std::string sharer = ShortcutReadingKey(name, key, &sharersKey);
    if (!sharer.empty()) {
        std::string ours = HostUtf8FromAnsi(key.data(), key.size());
        Refuse(Quoted(name) + " cannot be a shortcut's name: its settings key, " + ours +
               (sharersKey == key ? ", is that of the shortcut " + Quoted(sharer)
                                  : ", differs only in case from that of the shortcut " + Quoted(sharer) +
                                        ", and key names ignore case") +
               ": the two would share their settings; remove that one first, or choose another name");
    }

    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + EntryString(name) + "\n"
                        "Comment=Start America Online signed on and go to this shortcut's keyword\n"
                        "Exec=" + EntryString(ExecLine(shortcut.copy)) + "\n"
                        "Icon=tovrik\n"
                        "Terminal=false\n"
                        "Categories=Network;\n"
                        "StartupWMClass=tovrik\n" +
                        std::string(kEntryMark) + "\n";
    Making making;
    making.MakeFolders(shortcut.copy.substr(0, shortcut.copy.rfind('/')));
    making.MakeFolders(shortcut.entry.substr(0, shortcut.entry.rfind('/')));
    std::string stagedCopy = making.Stage(shortcut.copy, program, true);
    std::string stagedEntry = making.Stage(shortcut.entry, entry, false);
    making.oldCopyTarget = LinkTarget(shortcut.copy);
    making.Place(stagedCopy, shortcut.copy);
    making.placedCopy = shortcut.copy;
    making.Place(stagedEntry, shortcut.entry);
    printf("%s\n", shortcut.entry.c_str());
    NoteEarlierSettings(name, key);
    return 0;
}

int Remove(const std::string &name)
{
    // Only what makes a path: a shortcut an earlier version made under
    // other rules can still be removed.
    std::string why = WhyNotAFileName(name);
    if (!why.empty())
        Refuse(Quoted(name) + " cannot be a shortcut's name: " + why);
    Shortcut shortcut = ShortcutNamed(name);
    if (!Exists(shortcut.copy) && !Exists(shortcut.entry)) {
        std::string key = SettingsKeyOf(shortcut.copy, &why), sharersKey;
        std::string sharer = key.empty() ? "" : ShortcutReadingKey(name, key, &sharersKey);
        fprintf(stderr, "tovrik-shortcut: there is no shortcut named %s%s; nothing is removed\n", Quoted(name).c_str(),
                sharer.empty() ? "" : (" (there is " + Quoted(sharer) + ")").c_str());
        return 0;
    }
    RefuseWhatIsNotOurs(shortcut);
    for (const std::string &path : { shortcut.entry, shortcut.copy }) {
        if (Exists(path) && unlink(path.c_str()) != 0)
            Refuse("cannot remove " + path + ": " + strerror(errno));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && argv[1][0] != '-')
        return Make(argv[1]);
    if (argc == 3 && strcmp(argv[1], "--") == 0)
        return Make(argv[2]);
    if (argc == 3 && strcmp(argv[1], "--remove") == 0)
        return Remove(argv[2]);
    fputs(kUsage, stderr);
    return 2;
}
