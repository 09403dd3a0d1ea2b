// tovrik-shortcut: a shortcut as a Linux desktop knows one, the copy of the
// program under the shortcut's name and a desktop entry that starts it. The
// rules for a copy's name are the program's own, asked of its own code: its
// code page, the path it reads for itself and the settings key it derives.
//
// Usage: tovrik-shortcut NAME | tovrik-shortcut --remove NAME
#include <windows.h>

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/app_state.h"
#include "app/win_main.h"
#include "base/base.h"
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
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        Refuse("this command cannot find its own file");
    path[length] = '\0';
    std::string folder(path);
    return folder.substr(0, folder.rfind('/'));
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

// Why NAME cannot be a copy's name, or "" when it can.
std::string WhyNotACopyName(const std::string &name, const Shortcut &shortcut)
{
    if (name.empty())
        return "a shortcut needs a name";
    if (name == "." || name == "..")
        return "it names a folder, not a file";
    if (name.find('/') != std::string::npos)
        return "a name cannot hold a slash";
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
    // The program's own start-up, asked: the path it reads for itself, then
    // its settings key.
    HostSetProgramPath(shortcut.copy.c_str());
    DWORD length = GetModuleFileNameA(NULL, g_app.moduleFileName, sizeof g_app.moduleFileName);
    if (length >= sizeof g_app.moduleFileName)
        return "the copy's path would be longer than the 259 characters of a program's path";
    g_app.moduleFileName[sizeof g_app.moduleFileName - 1] = '\0';
    if (!DeriveSettingsKeyPath())
        return "it is too long for the copy's settings key (\"America Online\\\" and the name up to its last "
               "dot, at most 255 bytes)";
    return "";
}

bool Exists(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// A copy of ours is a link to a file named tovrik, wherever it was installed.
bool IsOurCopy(const std::string &path)
{
    char target[PATH_MAX];
    ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const char *name = strrchr(target, '/');
    return strcmp(name ? name + 1 : target, "tovrik") == 0;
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

void MakeFolders(const std::string &folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string step = folder.substr(0, slash);
        // As the base directory rules ask for a folder they create.
        if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            Refuse("cannot make the folder " + step + ": " + strerror(errno));
        if (slash == std::string::npos)
            return;
    }
}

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

// Written beside its place and then renamed over it, so that a reader
// never finds half of it.
void ReplaceFile(const std::string &path, const std::string &text, bool isLink)
{
    std::string folder = path.substr(0, path.rfind('/'));
    std::string temporary = folder + "/.tovrik-shortcut-" + std::to_string(getpid());
    unlink(temporary.c_str());
    bool written;
    if (isLink) {
        written = symlink(text.c_str(), temporary.c_str()) == 0;
    } else {
        std::ofstream out(temporary, std::ios::binary);
        written = bool(out << text) && bool(out.flush());
    }
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        std::string error = strerror(errno);
        unlink(temporary.c_str());
        Refuse("cannot write " + path + ": " + error);
    }
}

int Make(const std::string &name)
{
    Shortcut shortcut = ShortcutNamed(name);
    std::string why = WhyNotACopyName(name, shortcut);
    if (!why.empty())
        Refuse(Quoted(name) + " cannot be a shortcut's name: " + why);
    std::string program = OwnFolder() + "/tovrik";
    if (access(program.c_str(), X_OK) != 0)
        Refuse("the program is not beside this command: " + program);
    RefuseWhatIsNotOurs(shortcut);

    MakeFolders(shortcut.copy.substr(0, shortcut.copy.rfind('/')));
    MakeFolders(shortcut.entry.substr(0, shortcut.entry.rfind('/')));
    ReplaceFile(shortcut.copy, program, true);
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
    ReplaceFile(shortcut.entry, entry, false);
    chmod(shortcut.entry.c_str(), 0644);
    printf("%s\n", shortcut.entry.c_str());
    return 0;
}

int Remove(const std::string &name)
{
    Shortcut shortcut = ShortcutNamed(name);
    std::string why = WhyNotACopyName(name, shortcut);
    if (!why.empty())
        Refuse(Quoted(name) + " cannot be a shortcut's name: " + why);
    if (!Exists(shortcut.copy) && !Exists(shortcut.entry))
        Refuse("there is no shortcut named " + Quoted(name));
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
