/* WinExec: finds the program as the platform does for an unquoted command
 * line, splits the rest by the platform's rules and starts it unwaited;
 * a start that fails is told to the user, which the platform does not. */
#include "process/process.h"
#include "process/started_process.h"

#include <sys/stat.h>

#include "files/files.h"
#include "process/failable_calls.h"

HOST_FAILABLE_CALL(HOST_CALL_WIN_EXEC, "WinExec");

namespace {

struct ProcessLog {
    bool capture = false;
    UINT captureResult = kHostWinExecStarted;
    std::vector<HostStartedProcess> started;
};

ProcessLog &Log()
{
    static ProcessLog log;
    return log;
}

bool g_registered = HostRegisterReset([] { Log() = ProcessLog{}; });

bool IsRegularFile(const std::string &posixPath)
{
    struct stat info;
    return stat(posixPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MapExistingFile(const std::string &dosPath, std::string *posixPath)
{
    std::optional<std::string> mapped = HostPosixFromDos(dosPath.c_str());
    if (!mapped || !IsRegularFile(*mapped))
        return false;
    *posixPath = *mapped;
    return true;
}

/* Splits arguments as the platform's C runtime does: white space separates,
 * quotes group, and backslashes count only before a quote. */
std::vector<std::string> SplitArguments(const char *text)
{
    std::vector<std::string> arguments;
    const char *p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string argument;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            size_t backslashes = 0;
            while (*p == '\\') {
                ++backslashes;
                ++p;
            }
            if (*p == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    argument.push_back('"');
                } else if (quoted && p[1] == '"') {
                    argument.push_back('"');
                    ++p;
                } else {
                    quoted = !quoted;
                }
                ++p;
            } else {
                argument.append(backslashes, '\\');
                if (*p && (quoted || (*p != ' ' && *p != '\t')))
                    argument.push_back(*p++);
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

/* The program and where its arguments begin: a quoted path, or the
 * shortest prefix up to a space that names an existing file. */
bool FindProgram(const std::string &commandLine, std::string *program, std::string *posixPath, size_t *rest)
{
    if (!commandLine.empty() && commandLine[0] == '"') {
        size_t close = commandLine.find('"', 1);
        size_t end = close == std::string::npos ? commandLine.size() : close;
        *program = commandLine.substr(1, end - 1);
        *rest = close == std::string::npos ? end : close + 1;
        return MapExistingFile(*program, posixPath);
    }
    for (size_t end = 0; end <= commandLine.size(); ++end) {
        if (end != commandLine.size() && commandLine[end] != ' ')
            continue;
        if (end == 0)
            continue;
        std::string candidate = commandLine.substr(0, end);
        if (MapExistingFile(candidate, posixPath) || MapExistingFile(candidate + ".exe", posixPath)) {
            *program = candidate;
            *rest = end;
            return true;
        }
    }
    return false;
}

/* The program a command line that names none on this host was meant to
 * start: the quoted path, else the first prefix up to a space whose name
 * ends in .exe, else the first word. "" when it begins with no path. */
std::string MeantProgram(const std::string &commandLine)
{
    if (!commandLine.empty() && commandLine[0] == '"')
        return commandLine.substr(1, commandLine.find('"', 1) - 1);
    for (size_t end = commandLine.find(' ');; end = commandLine.find(' ', end + 1)) {
        std::string candidate = commandLine.substr(0, end);
        if (HostHasProgramExtension(candidate))
            return candidate;
        if (end == std::string::npos)
            break;
    }
    return commandLine.substr(0, commandLine.find_first_of(" \t"));
}

/* Why the program of `commandLine` is not there to start, as the user is
 * told it after the program's path. */
std::string WhyNotThere(const std::string &program)
{
    if (program.size() < 3 || program[1] != ':' || program[2] != '\\')
        return "cannot be started: it is not a full path with a drive letter, such as C:\\AOL30\\WAOL.EXE";
    std::optional<std::string> posixPath = HostPosixFromDos(program.c_str());
    if (!posixPath)
        return "cannot be started: its drive is none of this system's (C: and Z:)";
    struct stat info;
    if (stat(posixPath->c_str(), &info) != 0)
        return "cannot be started: there is no such file (" + *posixPath + ")";
    if (S_ISDIR(info.st_mode))
        return "cannot be started: it is a folder (" + *posixPath + ")";
    return "cannot be started: it is not a file (" + *posixPath + ")";
}

/* Starts the program; on a failure `told` is the line that tells the user
 * which program and why. */
UINT Start(const char *commandLine, std::string *told)
{
    std::string line = commandLine ? commandLine : "";
    std::string program, posixPath;
    size_t rest = 0;
    if (!FindProgram(line, &program, &posixPath, &rest)) {
        std::string meant = MeantProgram(line);
        *told = meant.empty() ? "no program was started: the command line \"" + HostUtf8FromAnsi(line.data(), line.size()) +
                                    "\" begins with no program's path"
                              : HostUtf8FromAnsi(meant.data(), meant.size()) + " " + WhyNotThere(meant);
        return ERROR_FILE_NOT_FOUND;
    }

    /* What goes to the started program, through Wine or not, is host text. */
    std::vector<std::string> arguments = SplitArguments(line.c_str() + rest);
    for (std::string &argument : arguments)
        argument = HostUtf8FromAnsi(argument.data(), argument.size());
    std::string hostProgram = HostUtf8FromAnsi(program.data(), program.size());
    std::string why;
    UINT result;
    if (HostIsWindowsProgram(posixPath)) {
        result = HostStartWindowsProgram(hostProgram, arguments, &why);
        if (result < HINSTANCE_ERROR)
            *told = hostProgram + " " + why;
        return result;
    }
    arguments.insert(arguments.begin(), hostProgram);
    std::vector<std::string> environment = HostEnvironment();
    HostSetVariable(&environment, "HOST_COMMAND_LINE", HostUtf8FromAnsi(line.data(), line.size()));
    result = HostSpawn(posixPath, arguments, environment, &why);
    if (result < HINSTANCE_ERROR)
        *told = hostProgram + " cannot be started: " + why + " (" + posixPath + ")";
    return result;
}

} // namespace

UINT WINAPI WinExec(LPCSTR commandLine, UINT showCommand)
{
    /* What the run saved reaches the file, or is told as failed, before
     * the client starts. */
    HostFinishPendingWork();
    ProcessLog &log = Log();
    HostStartedProcess record = {};
    HostCopyCut(commandLine ? commandLine : "", record.commandLine, sizeof record.commandLine);
    record.showCommand = showCommand;

    std::string told;
    DWORD forced;
    if (HostCallFails(HOST_CALL_WIN_EXEC, &forced))
        record.result = forced < HINSTANCE_ERROR ? forced : ERROR_FILE_NOT_FOUND;
    else if (log.capture)
        record.result = log.captureResult;
    else
        record.result = Start(commandLine, &told);
    log.started.push_back(record);
    /* The platform says nothing of a failed start; a person on the host
     * is told which program and why. A forced failure has no reason. */
    if (!told.empty())
        HostTellUser(told);
    return record.result;
}

void HostCaptureProcessStarts(BOOL capture, UINT result)
{
    Log().capture = capture != FALSE;
    Log().captureResult = result;
}

int HostStartedProcessCount(void)
{
    return (int)Log().started.size();
}

const HostStartedProcess *HostStartedProcessAt(int index)
{
    return HostRecordAt(Log().started, index);
}

