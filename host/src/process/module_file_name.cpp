/* GetModuleFileNameA: the path by which this copy was started, so that a
 * copy or a link under another name is a shortcut of its own, named as the
 * same copy is on Windows. */
#include "process/process.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "files/files.h"
#include "process/failable_calls.h"

HOST_FAILABLE_CALL(HOST_CALL_GET_MODULE_FILE_NAME, "GetModuleFileNameA");

namespace {

std::string g_programPath;
std::optional<std::string> g_override;

/* Resolves . and .. by the text alone: a link keeps its own name. The
 * paths are POSIX ones (argv[0], the working folder, $PATH). The standard
 * library keeps a trailing separator (after a last "." or "..", or on a
 * path of slashes alone); the program's own path never ends in one. */
std::string LexicallyNormal(const std::string &path)
{
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    HostTrimTrailingSlashes(&normal);
    return normal;
}

/* "" for no path. */
std::string AbsoluteProgramPath(const char *argv0)
{
    if (!argv0)
        return std::string();
    if (strchr(argv0, '/')) {
        if (argv0[0] == '/')
            return LexicallyNormal(argv0);
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return std::string();
        return LexicallyNormal(std::string(cwd) + "/" + argv0);
    }
    /* Found on PATH, as the shell that started it found it. */
    std::string found = HostFindProgram(argv0);
    return found.empty() ? found : LexicallyNormal(found);
}

const char kProgramExtension[] = ".exe";

/* A Windows copy's file is NAME.EXE and its settings key NAME, dots and
 * all: a Linux copy NAME is that file, so that a name with dots keeps them
 * all in its key on both systems. A name that already ends in .exe is a
 * Windows name as it stands. */
std::string AsWindowsProgramName(std::string dosPath)
{
    std::string fileName = dosPath.substr(dosPath.rfind('\\') + 1); // all of it without a backslash
    if (!dosPath.empty() && !HostHasProgramExtension(fileName))
        dosPath += kProgramExtension;
    return dosPath;
}

/* The module file name of a program whose absolute path is `programPath`. */
std::string ModuleFileNameOf(const std::string &programPath)
{
    return AsWindowsProgramName(HostDosFromPosix(programPath.c_str()).value_or(""));
}

/* As the platform does: a path that does not fit is cut, terminated, and
 * reported with the full size and ERROR_INSUFFICIENT_BUFFER. */
DWORD CopyModuleFileName(const std::string &path, LPSTR fileName, DWORD size)
{
    if (!fileName || size == 0)
        return 0;
    if (HostCopyCut(path, fileName, size) < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return (DWORD)path.size();
}

bool g_registered = HostRegisterReset([] { g_override.reset(); });

} // namespace

bool HostHasProgramExtension(const std::string &name)
{
    const size_t length = sizeof kProgramExtension - 1;
    return name.size() > length && lstrcmpiA(name.c_str() + name.size() - length, kProgramExtension) == 0;
}

void HostSetProgramPath(const char *argv0)
{
    g_programPath = AbsoluteProgramPath(argv0);
}

void HostSetModuleFileName(const char *dosPath)
{
    g_override = dosPath ? std::optional<std::string>(dosPath) : std::nullopt;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (HostCallFails(HOST_CALL_GET_MODULE_FILE_NAME, nullptr))
        return 0;
    if (module != NULL && module != HostModuleInstance()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyModuleFileName(g_override ? *g_override : ModuleFileNameOf(g_programPath), fileName, size);
}

DWORD HostModuleFileNameFor(const char *argv0, char *fileName, DWORD size)
{
    return CopyModuleFileName(ModuleFileNameOf(AbsoluteProgramPath(argv0)), fileName, size);
}
