"""The packages, proven from what they hold: the Debian package of the host
build (its fields, its files, lintian's verdict, and the program unpacked
from it running the scenario table), and the zip of each Windows build
(its two files, and its tovrik.exe passing the image test the build's own
tovrik.exe passes).

  PYTHONPATH=tests python3 -m harness.test_packages --host-build build/host [--windows-build build/win32 ...]

Each build folder must hold the package cpack made there.
"""

import argparse
import glob
import gzip
import json
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

from . import desktop, targets
from .test_manual_page import render

# The folder that holds this package, where a run of the scenarios started
# from here finds it, and the source tree around it.
TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.dirname(TESTS)

VERSION = "1.0"
SETTINGS = "HKEY_CURRENT_USER\\America Online"
IMAGE_TEST = f"{__package__}.test_pe_image"


def only_file(pattern):
    found = glob.glob(pattern)
    if len(found) != 1:
        raise FileNotFoundError(f"want one {pattern}, found {found or 'none'}: run cpack there first")
    return found[0]


def image_test_on(build, built_exe, other_exe):
    """The test of the Windows build `build` that reads `built_exe` with the
    image test, as a command, its folder and its environment, made to read
    `other_exe` in its place; or None when the build has no such test."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    built = os.path.realpath(built_exe)

    def swapped(argument):
        # The path may stand alone or after "--option=".
        option, equals, path = argument.rpartition("=")
        return option + equals + other_exe if os.path.realpath(path) == built else argument

    for test in json.loads(listing.stdout)["tests"]:
        command = test.get("command") or []
        if IMAGE_TEST not in command:
            continue
        changed = [command[0]] + [swapped(part) for part in command[1:]]
        if changed != command:
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            environment = dict(os.environ)
            environment.update(setting.split("=", 1) for setting in properties.get("ENVIRONMENT", []))
            return changed, properties.get("WORKING_DIRECTORY", build), environment
    return None


class DebianPackageTest(unittest.TestCase):
    host_build = None

    @classmethod
    def setUpClass(cls):
        cls.deb = only_file(os.path.join(cls.host_build, "tovrik_*.deb"))
        cls.root = tempfile.mkdtemp(prefix="tovrik-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.program = os.path.join(cls.root, "usr", "bin", "tovrik")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "tovrik")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        self.assertRegex(self.field("Description"), r"^\S.{9,79}\n( \S.{0,78}\n?)+$", "synopsis and text")
        # dpkg-shlibdeps found the C library, the one shared library left;
        # GTK, which only the window module links, is recommended.
        self.assertRegex(self.field("Depends"), r"^libc6 \(>= [0-9.]+\)$")
        self.assertRegex(self.field("Recommends"), r"(^|, )libgtk-3-0 \(>= [0-9.]+\)(,|$)")

    def test_files_their_modes_and_owners(self):
        with tempfile.TemporaryFile() as data:
            subprocess.run(["dpkg-deb", "--fsys-tarfile", self.deb], stdout=data, check=True)
            data.seek(0)
            with tarfile.open(fileobj=data) as tar:
                members = {m.name.lstrip("."): m for m in tar.getmembers() if not m.isdir()}
                folders = [m for m in tar.getmembers() if m.isdir()]
        self.assertEqual(sorted(members), [
            "/usr/bin/tovrik",
            "/usr/bin/tovrik-shortcut",
            "/usr/lib/tovrik/tovrik-sheet-window.so",
            "/usr/share/doc/tovrik/README.md",
            "/usr/share/doc/tovrik/changelog.gz",
            "/usr/share/doc/tovrik/copyright",
            "/usr/share/icons/hicolor/32x32/apps/tovrik.png",
            "/usr/share/lintian/overrides/tovrik",
            "/usr/share/man/man1/tovrik-shortcut.1.gz",
            "/usr/share/man/man1/tovrik.1.gz",
        ])
        for name, member in members.items():
            self.assertTrue(member.isfile(), name)
            self.assertEqual(member.mode, 0o755 if name.startswith("/usr/bin/") else 0o644, name)
        for member in [*members.values(), *folders]:
            self.assertEqual((member.uname, member.gname), ("root", "root"), member.name)
        for folder in folders:
            self.assertEqual(folder.mode, 0o755, folder.name)

    def test_documents_are_those_of_the_source_tree(self):
        doc = os.path.join(self.root, "usr", "share", "doc", "tovrik")
        for packed, source in ((os.path.join(doc, "README.md"), "README.md"),
                               (os.path.join(self.root, "usr", "share", "man", "man1", "tovrik.1.gz"),
                                "docs/tovrik.1"),
                               (os.path.join(self.root, "usr", "share", "man", "man1", "tovrik-shortcut.1.gz"),
                                "docs/tovrik-shortcut.1"),
                               (os.path.join(doc, "changelog.gz"), "packaging/debian/changelog")):
            opener = gzip.open if packed.endswith(".gz") else open
            with opener(packed, "rb") as got, open(os.path.join(SOURCE, source), "rb") as want:
                self.assertEqual(got.read(), want.read(), source)
        changelog = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(SOURCE, "packaging/debian/changelog"),
                                    "-S", "Version"], capture_output=True, text=True, check=True)
        self.assertEqual(changelog.stdout.strip(), VERSION, "the changelog's latest version")
        with open(os.path.join(SOURCE, "docs", "tovrik.1"), encoding="utf-8") as page:
            self.assertIn(f'"tovrik {VERSION}"', page.readline(), "the version the manual page names")

    def test_installed_manual_pages_render_without_warnings(self):
        for page in ("tovrik.1.gz", "tovrik-shortcut.1.gz"):
            code, warnings = render(os.path.join(self.root, "usr", "share", "man", "man1", page), 80)
            self.assertEqual((code, warnings), (0, ""), page)

    def test_the_icon_is_the_resource_scripts_own(self):
        # The PNG holds the pixels of the icon file's 32 x 32 image.
        icon = os.path.join(self.root, "usr", "share", "icons", "hicolor", "32x32", "apps", "tovrik.png")
        pixels = [subprocess.run(["convert", source, "-depth", "8", "rgba:-"], capture_output=True,
                                 check=True).stdout
                  for source in (icon, os.path.join(SOURCE, "res", "tovrik.ico"))]
        self.assertEqual(len(pixels[0]), 32 * 32 * 4)
        self.assertEqual(pixels[0], pixels[1])

    def test_the_unpacked_program_finds_its_window_module(self):
        # A display that will not open: the module was found and loaded, for
        # only the module opens the display.
        done = subprocess.run([self.program], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=60, env={**os.environ, "DISPLAY": ":0.nowhere",
                                               "TOVRIK_REGISTRY": os.path.join(self.root, "user.reg"),
                                               "TOVRIK_DRIVE_C": self.root})
        self.assertEqual(done.returncode, 0)
        self.assertRegex(done.stderr, r"^tovrik: the settings sheet cannot be shown: the window cannot open the "
                                      r"display :0\.nowhere; the run ends as if cancelled\n$")

    def test_lintian_finds_nothing_the_overrides_do_not_explain(self):
        done = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning", self.deb],
                              capture_output=True, text=True)
        tags = [line for line in done.stdout.splitlines() if line[:2] in ("E:", "W:", "I:")]
        self.assertEqual((done.returncode, tags), (0, []), done.stderr)

    def test_the_unpacked_program_runs_the_scenario_table(self):
        # Configured copies, scripted first runs and the search of drive C:.
        done = subprocess.run([sys.executable, "-m", f"{__package__}.test_scenarios", "host",
                               "--program", self.program,
                               "--client", os.path.join(self.host_build, "stand_in_client")],
                              env={**os.environ, "PYTHONPATH": TESTS}, capture_output=True, text=True,
                              timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr[-4000:])

    def test_a_link_to_the_unpacked_program_is_a_copy_of_its_own(self):
        work = tempfile.mkdtemp(prefix="tovrik-deb-run-")
        try:
            client = os.path.join(work, "drive_c", "AOL30", "WAOL.EXE")
            os.makedirs(os.path.dirname(client))
            shutil.copy2(os.path.join(self.host_build, "stand_in_client"), client)
            registry = os.path.join(work, "user.reg")
            with open(registry, "w", encoding="cp1252", newline="") as seed:
                seed.write(targets.regedit4({"Path": "C:\\AOL30\\WAOL.EXE", "STOCKS\\Name": "Reader7",
                                             "STOCKS\\Keyword": "Stocks"}))
            log = os.path.join(work, "client.log")
            env = {**os.environ, "TOVRIK_DRIVE_C": os.path.join(work, "drive_c"),
                   "TOVRIK_REGISTRY": registry, "STAND_IN_CLIENT_LOG": log}
            for name in ("STOCKS", "NEWS"):
                os.symlink(self.program, os.path.join(work, name))

            def started():
                with open(log, encoding="cp1252") if os.path.exists(log) else open(os.devnull) as lines:
                    return lines.read().splitlines()

            def run(name, script):
                before = len(started())
                done = subprocess.run([os.path.join(work, name)], input=script, env=env, capture_output=True,
                                      text=True, timeout=60)
                self.assertEqual((done.returncode, done.stderr), (0, ""), name)
                # The client runs on after the copy has ended.
                desktop.wait_until(lambda: len(started()) > before, 10, what=f"the client {name} starts")

            run("STOCKS", "")  # configured: no sheet, the client at once
            run("NEWS", "name=Reader8\nkeyword=Top News\nok\n")  # the first run, from a script
            run("NEWS", "")
            self.assertEqual(started(), ["C:\\AOL30\\WAOL.EXE -nReader7 -sStocks",
                                     "C:\\AOL30\\WAOL.EXE -nReader8 -sTop News",
                                     "C:\\AOL30\\WAOL.EXE -nReader8 -sTop News"])
            with open(registry, encoding="cp1252", newline="") as settings:
                saved = targets.parse_regedit4(settings.read())
            self.assertEqual((saved["NEWS\\NAME"], saved["NEWS\\KEYWORD"]), ("Reader8", "Top News"))
        finally:
            shutil.rmtree(work, ignore_errors=True)


class WindowsZipTest(unittest.TestCase):
    windows_builds = []

    def test_each_zip_holds_the_program_and_a_readme(self):
        for build in self.windows_builds:
            with self.subTest(build=build):
                archive = only_file(os.path.join(build, "tovrik-*.zip"))
                folder = os.path.basename(archive)[:-len(".zip")]
                self.assertRegex(folder, rf"^tovrik-{VERSION}-win(32|64)$")
                with zipfile.ZipFile(archive) as zipped:
                    self.assertEqual(sorted(zipped.namelist()), [f"{folder}/README.txt", f"{folder}/tovrik.exe"])
                    readme = zipped.read(f"{folder}/README.txt")
                    exe = zipped.read(f"{folder}/tovrik.exe")
                with open(os.path.join(build, "tovrik.exe"), "rb") as built:
                    self.assertEqual(exe, built.read(), "the zip holds the program the build made")
                # Plain text for Notepad: ASCII, every line ended by CR LF.
                text = readme.decode("ascii")
                self.assertEqual(text.count("\n"), text.count("\r\n"))
                self.assertTrue(text.startswith(f"tovrik {VERSION}\r\n"))

    def test_each_zipped_program_passes_the_builds_image_test(self):
        for build in self.windows_builds:
            with self.subTest(build=build):
                archive = only_file(os.path.join(build, "tovrik-*.zip"))
                unpacked = tempfile.mkdtemp(prefix="tovrik-zip-")
                try:
                    with zipfile.ZipFile(archive) as zipped:
                        zipped.extractall(unpacked)
                    zipped_exe = glob.glob(os.path.join(unpacked, "*", "tovrik.exe"))[0]
                    exe = os.path.join(build, "tovrik.exe")
                    found = image_test_on(build, exe, zipped_exe)
                    self.assertIsNotNone(found, f"no test of {build} reads {exe} with {IMAGE_TEST}")
                    command, folder, environment = found
                    done = subprocess.run(command, cwd=folder, env=environment, capture_output=True, text=True,
                                          timeout=120)
                    self.assertEqual(done.returncode, 0, done.stderr[-4000:])
                finally:
                    shutil.rmtree(unpacked, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--host-build", required=True)
    parser.add_argument("--windows-build", action="append", default=[])
    options, rest = parser.parse_known_args()
    DebianPackageTest.host_build = os.path.abspath(options.host_build)
    WindowsZipTest.windows_builds = [os.path.abspath(build) for build in options.windows_build]
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
