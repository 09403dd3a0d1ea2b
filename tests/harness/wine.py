"""The Wine side of the harness: the loader of a width and the server that
goes with it, and fresh prefixes, each run by a server of its own.

  PYTHONPATH=tests python3 -m harness.wine loader --bits 64
  PYTHONPATH=tests python3 -m harness.wine make-prefix --loader LOADER --bits 64 --home HOME PATH
"""

import argparse
import errno
import os
import shutil
import subprocess
import sys
import tempfile
import time

from . import desktop

# Where Debian keeps the loader of each width, and the name each goes by
# elsewhere on PATH.
DEBIAN_LOADERS = {32: "/usr/lib/wine/wine", 64: "/usr/lib/wine/wine64"}
LOADER_NAMES = {32: "wine", 64: "wine64"}


def find_loader(bits):
    """The Wine loader for programs of `bits`: the one TOVRIK_WINE names (as
    the host program takes it), else Debian's, else the one on PATH; None
    when there is none."""
    named = os.environ.get("TOVRIK_WINE")
    if named:
        return named
    if os.access(DEBIAN_LOADERS[bits], os.X_OK):
        return DEBIAN_LOADERS[bits]
    return shutil.which(LOADER_NAMES[bits])


def wine_server(loader):
    """The Wine server that goes with a loader: Debian keeps one of each
    width beside its loaders (wine with wineserver32, wine64 with
    wineserver64); elsewhere a plain wineserver sits beside the loader."""
    folder, name = os.path.split(shutil.which(loader) or loader)
    width = "64" if name.endswith("64") else "32"
    for candidate in (f"wineserver{width}", "wineserver"):
        if os.path.exists(os.path.join(folder, candidate)):
            return os.path.join(folder, candidate)
    return shutil.which("wineserver") or "wineserver"


def _version_run(loader):
    """How `loader --version` ends: its exit code, or the OSError that kept
    it from starting."""
    try:
        return subprocess.run([loader, "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=60).returncode
    except OSError as error:
        return error


def refused_by_kernel(loader):
    """Whether the kernel refuses to execute `loader` for its format, as a
    kernel without 32-bit x86 support refuses every 32-bit program."""
    ended = _version_run(loader)
    return isinstance(ended, OSError) and ended.errno == errno.ENOEXEC


def runs_here(loader):
    return _version_run(loader) == 0


class WinePrefix:
    """A Wine prefix of one width, made fresh in a folder of its own and run
    by a server of its own until stop(), with a home folder of its own and,
    when asked for, a private X display; without one, Wine sees no display."""

    def __init__(self, loader, bits, with_display=False, letters=""):
        self.loader = loader
        self.server = wine_server(loader)
        self.bits = bits
        self.with_display = with_display
        self.letters = letters  # outside ASCII, to be typed on the display
        self.path = None
        self.env = None
        self.display = None

    def start(self, path, home):
        """Makes the prefix in `path`, which must not be there yet, with the
        user's folders linked into `home`, and leaves its server running."""
        self.path = path
        self.env = {**os.environ, "WINEPREFIX": path, "WINEARCH": f"win{self.bits}", "WINESERVER": self.server,
                    "WINEDEBUG": "-all", "HOME": home,
                    # No .NET or Gecko installers; no menu entries or file
                    # associations from Wine in any desktop.
                    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
        self.env.pop("DISPLAY", None)
        try:
            if self.with_display:
                self.display = desktop.Display(self.letters)
                self.env["DISPLAY"] = self.display.name
            os.makedirs(home, exist_ok=True)
            os.makedirs(path)
            started = time.monotonic()
            # One server for the prefix's whole life keeps each start of a
            # program in it well under a second.
            subprocess.run([self.server, "-p"], env=self.env, check=True, timeout=60)
            self.wine("wineboot", "-i", timeout=300)
            print(f"Wine prefix made in {time.monotonic() - started:.1f} s", file=sys.stderr)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Ends every program in the prefix, its server and its display; safe
        to call more than once."""
        env, self.env = self.env, None
        display, self.display = self.display, None
        try:
            if env:
                subprocess.run([self.server, "-k"], env=env, timeout=60)
                subprocess.run([self.server, "-w"], env=env, timeout=60)
        finally:
            if display:
                display.stop()

    def wine(self, *arguments, timeout=60, check=True):
        """Runs the loader with `arguments` in the prefix; its output, in
        code page 1252, is in `stdout` of what it gives."""
        # Into a file, not a pipe: the Wine services the first call starts
        # inherit its output and would hold a pipe open for good.
        with tempfile.TemporaryFile() as output:
            done = subprocess.run([self.loader, *arguments], env=self.env, stdout=output,
                                  stderr=subprocess.STDOUT, timeout=timeout)
            output.seek(0)
            done.stdout = output.read().decode("cp1252", "replace")
        if check and done.returncode != 0:
            raise RuntimeError(f"wine {' '.join(arguments)} failed: {done.stdout}")
        return done

    def posix(self, dos_path):
        """Where a path on drive C: of the prefix is."""
        assert dos_path[:3].upper() == "C:\\"
        return os.path.join(self.path, "drive_c", *dos_path[3:].split("\\"))

    @staticmethod
    def dos(posix_path):
        """How a program in the prefix names a file of this machine: on
        drive Z:, which is the root folder in every prefix Wine makes."""
        return "Z:" + posix_path.replace("/", "\\")

    def import_registry(self, path):
        """Imports the registry editor file at `path`, as a double click on
        it would, without asking."""
        self.wine("regedit", "/S", self.dos(path))

    def export_registry(self, key, path):
        """Writes `key` and all below it to `path` as the registry editor
        exports them: in its UTF-16 form."""
        if os.path.exists(path):
            os.remove(path)
        done = self.wine("regedit", "/E", self.dos(path), key)
        # regedit ends with 0 also when it cannot open the key, and writes nothing.
        if not os.path.exists(path):
            raise RuntimeError(f"regedit /E {key} wrote nothing: {done.stdout}")

    def map_drive(self, letter, folder):
        """Makes `folder` drive `letter`: of the prefix."""
        os.symlink(folder, os.path.join(self.path, "dosdevices", letter.lower() + ":"))


def main():
    parser = argparse.ArgumentParser(prog="python3 -m harness.wine", description=__doc__,
                                     formatter_class=argparse.RawTextHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    loader = commands.add_parser("loader", help="print the loader of a width that runs here, or say why there is none")
    loader.add_argument("--bits", type=int, choices=(32, 64), required=True)
    make = commands.add_parser("make-prefix", help="make a prefix to keep; its server ends once it is made")
    make.add_argument("--loader", required=True)
    make.add_argument("--bits", type=int, choices=(32, 64), required=True)
    make.add_argument("--home", required=True, help="the home folder the user's folders in the prefix link to")
    make.add_argument("path", help="the prefix's folder, not there yet")
    options = parser.parse_args()

    if options.command == "loader":
        found = find_loader(options.bits)
        if not found:
            print(f"no {options.bits}-bit Wine is installed "
                  "(scripts/install-deps all installs it; TOVRIK_WINE names another loader)", file=sys.stderr)
            return 1
        if not runs_here(found):
            print(f"{found} does not run on this machine", file=sys.stderr)
            return 1
        print(found)
        return 0

    if os.path.exists(options.path):
        parser.error(f"{options.path} is there already")
    prefix = WinePrefix(options.loader, options.bits)
    try:
        prefix.start(options.path, options.home)
    except BaseException:
        # A half-made prefix would pass for a made one next time.
        shutil.rmtree(options.path, ignore_errors=True)
        raise
    finally:
        prefix.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
