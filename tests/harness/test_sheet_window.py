"""The sheet as a window and the shortcuts of a desktop, against the built
program, its window module and tovrik-shortcut: where the sheet is shown and
what a run says when nothing can show it; that only the window loads GTK;
the window's keys; a shortcut started by the desktop's own launcher; and
tovrik-shortcut's names, as tables.

  PYTHONPATH=tests python3 -m harness.test_sheet_window --program build/host/tovrik
      --shortcut build/host/tovrik-shortcut --client build/host/stand_in_client
"""

import argparse
import atexit
import ctypes
import glob
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from . import desktop, targets
from .scenarios import DEFAULT_ADDRESS, TITLE
from .test_scenarios import windows_user_name

CLIENT = "C:\\AOL30\\WAOL.EXE"
PROGRAM = CLIENT  # the client's path as the command line names it
WAIT = 20  # seconds for a window or a run to get somewhere
CANNOT_SHOW = r"^tovrik: the settings sheet cannot be shown: {}; the run ends as if cancelled\n$"

options = None
display = None


def setUpModule():
    global display
    display = desktop.Display()


def tearDownModule():
    if display:
        display.stop()


class Work:
    """A folder of one test: drive C: with the stand-in client, a settings
    file, links to the program, and what a run needs in its environment."""

    def __init__(self, test):
        self.folder = tempfile.mkdtemp(prefix="tovrik-window-")
        test.addCleanup(shutil.rmtree, self.folder, True)
        self.drive = os.path.join(self.folder, "drive_c")
        os.makedirs(os.path.join(self.drive, "AOL30"))
        shutil.copy2(options.client, os.path.join(self.drive, "AOL30", "WAOL.EXE"))
        self.registry = os.path.join(self.folder, "user.reg")
        self.log = os.path.join(self.folder, "client.log")
        self.data = os.path.join(self.folder, "data")

    def environment(self, with_display=True, **settings):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("TOVRIK_", "STAND_IN_CLIENT_", "XDG_")) and
               name not in ("DISPLAY", "WAYLAND_DISPLAY", "HOST_COMMAND_LINE")}
        env.update(TOVRIK_DRIVE_C=self.drive, TOVRIK_REGISTRY=self.registry, STAND_IN_CLIENT_LOG=self.log,
                   XDG_DATA_HOME=self.data, XDG_DATA_DIRS=os.path.join(self.folder, "no-data"),
                   NO_AT_BRIDGE="1", GTK_IM_MODULE=targets.GTK_OWN_INPUT_METHOD, HOME=self.folder)
        if with_display:
            env["DISPLAY"] = display.name
        env.update(settings)
        return env

    def link(self, name, program=None):
        path = os.path.join(self.folder, name)
        os.symlink(os.path.abspath(program or options.program), path)
        return path

    def seed(self, values):
        with open(self.registry, "w", encoding="cp1252", newline="") as out:
            out.write(targets.regedit4({"Path": CLIENT, **values}))

    def settings(self):
        if not os.path.exists(self.registry):
            return {}
        with open(self.registry, encoding="cp1252", newline="") as saved:
            return targets.parse_regedit4(saved.read())

    def started(self, at_least=0):
        """The client's command lines, once there are `at_least` of them."""
        def lines():
            if not os.path.exists(self.log):
                return []
            with open(self.log, encoding="utf-8") as log:
                return log.read().splitlines()
        if at_least:
            desktop.wait_until(lambda: len(lines()) >= at_least, WAIT, what="the client to start")
        return lines()


class Run:
    """One run of a copy, with standard input of a kind: "terminal" (a
    terminal of its own), "pipe" or "file" (holding a script that sets the
    keyword "Scripted" and presses OK), "null" (/dev/null) or "closed"."""

    SCRIPT = b"keyword=Scripted\nok\n"

    def __init__(self, test, copy, stdin, env, ld_debug=None):
        self.errors = tempfile.TemporaryFile()
        test.addCleanup(self.errors.close)
        self.terminal = None
        if ld_debug:
            env = {**env, "LD_DEBUG": "files", "LD_DEBUG_OUTPUT": ld_debug}
        arguments = dict(stdout=subprocess.DEVNULL, stderr=self.errors, env=env)
        if stdin == "terminal":
            self.terminal, follower = pty.openpty()
            arguments.update(stdin=follower, stdout=follower, start_new_session=True)
            env["TERM"] = "xterm"
            # Typed ahead: the form types it into the keyword field, Enter is OK.
            os.write(self.terminal, self.SCRIPT)
        elif stdin == "pipe":
            arguments["stdin"] = subprocess.PIPE
        elif stdin == "file":
            script = tempfile.TemporaryFile()
            test.addCleanup(script.close)
            script.write(self.SCRIPT)
            script.seek(0)
            arguments["stdin"] = script
        elif stdin == "null":
            arguments["stdin"] = subprocess.DEVNULL
        else:
            arguments.update(stdin=subprocess.DEVNULL, preexec_fn=lambda: os.close(0))
        self.process = subprocess.Popen([copy], **arguments)
        test.addCleanup(self.stop)
        if stdin == "terminal":
            os.close(follower)
        elif stdin == "pipe":
            try:
                self.process.stdin.write(self.SCRIPT)
                self.process.stdin.close()
            except BrokenPipeError:  # a run that reads no script may be gone
                pass
        self.drawn = b""

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.terminal is not None:
            os.close(self.terminal)
            self.terminal = None

    def window(self, timeout=WAIT):
        """The sheet's window once it shows, or None when the run ends first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = display.find_window(TITLE)
            if window or self.process.poll() is not None:
                return window
            self._read_terminal()
            time.sleep(0.05)
        raise TimeoutError("neither a window nor the end of the run")

    def shown(self, test):
        """The window, which the run must show."""
        window = self.window()
        if not window:
            test.fail("no window; the run ended with %s, saying %r" % self.finish())
        return window

    def _read_terminal(self):
        while self.terminal is not None and select.select([self.terminal], [], [], 0)[0]:
            try:
                self.drawn += os.read(self.terminal, 65536)
            except OSError:
                break

    def finish(self):
        """The exit code and standard error, once the run has ended."""
        deadline = time.monotonic() + WAIT
        while self.process.poll() is None and time.monotonic() < deadline:
            self._read_terminal()
            time.sleep(0.02)
        code = self.process.wait(1)
        self._read_terminal()
        self.errors.seek(0)
        return code, self.errors.read().decode("utf-8", "replace")


def user_switch():
    """The screen name switch of a copy that offered the login name."""
    user = windows_user_name()
    return f" -n{user}" if user else ""


def send_close(window):
    """What a window manager sends for the window's close button: the
    client message WM_DELETE_WINDOW, through Xlib itself."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    connection = x11.XOpenDisplay(display.name.encode())
    try:
        event = ClientMessage(type=33, send_event=1, display=connection, window=int(window),  # ClientMessage
                              message_type=x11.XInternAtom(connection, b"WM_PROTOCOLS", 0), format=32)
        event.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


class WhereTheSheetShows(unittest.TestCase):
    # (TOVRIK_SHEET, standard input, a display, what happens): "window",
    # "terminal" (the form drew the sheet and took the typed-ahead script
    # as keys), "script" (the script set the keyword), "silent" (cancelled,
    # nothing said), or the reason given on standard error.
    CASES = (
        ("", "terminal", True, "terminal"),
        ("", "pipe", True, "script"),
        ("", "file", True, "script"),
        ("", "null", True, "window"),
        ("", "closed", True, "window"),
        ("", "null", False, "no terminal, and no display is named \\(DISPLAY or WAYLAND_DISPLAY\\)"),
        ("", "closed", False, "standard input is closed, and no display is named \\(DISPLAY or WAYLAND_DISPLAY\\)"),
        ("window", "pipe", True, "window"),
        ("window", "terminal", True, "window"),
        ("window", "terminal", False, "TOVRIK_SHEET names the window, and no display is named \\(DISPLAY or "
                                      "WAYLAND_DISPLAY\\)"),
        ("terminal", "null", True, "standard input is not a terminal"),
        ("terminal", "pipe", True, "standard input is not a terminal"),
        ("script", "terminal", True, "script"),
        ("script", "null", True, "silent"),
        ("script", "closed", True, "standard input is closed"),
    )

    def test_each_way_as_the_start_and_TOVRIK_SHEET_say(self):
        for named, stdin, with_display, expected in self.CASES:
            with self.subTest(TOVRIK_SHEET=named, stdin=stdin, display=with_display):
                work = Work(self)
                run = Run(self, work.link("STOCKS"), stdin, work.environment(with_display, TOVRIK_SHEET=named))
                window = run.window()
                if window:
                    display.press(window, "Escape")
                code, errors = run.finish()
                self.assertEqual(code, 0)
                if expected in ("terminal", "script"):
                    keyword = "keyword=Scripted" if expected == "terminal" else "Scripted"
                    self.assertEqual(work.started(1), [f"{PROGRAM}{user_switch()} -s{keyword}"])
                    self.assertEqual(work.settings()["STOCKS\\KEYWORD"], keyword)
                    self.assertEqual(TITLE.encode() in run.drawn, expected == "terminal", "the form drawn")
                    self.assertEqual(errors, "")
                    continue
                self.assertEqual((work.started(), work.settings()), ([], {}), "cancelled")
                self.assertEqual(bool(window), expected == "window", "a window")
                if expected in ("window", "silent"):
                    self.assertEqual(errors, "")
                else:
                    self.assertRegex(errors, CANNOT_SHOW.format(expected))

    def test_a_way_TOVRIK_SHEET_does_not_know_is_named_and_the_start_decides(self):
        work = Work(self)
        run = Run(self, work.link("STOCKS"), "null", work.environment(TOVRIK_SHEET="dialog"))
        window = run.shown(self)
        display.press(window, "Escape")
        code, errors = run.finish()
        self.assertEqual(code, 0)
        self.assertEqual(errors, "tovrik: TOVRIK_SHEET=dialog names no way of showing the settings sheet (window, "
                                 "terminal or script); it is shown where the program was started\n")



class WhenTheWindowCannotShow(unittest.TestCase):
    """Each way the window can fail: the run ends as if cancelled, nothing
    started and nothing saved, with one line on standard error."""

    def prefix_with_module(self, work, module):
        """An install of the program in a prefix of its own: bin/tovrik, a
        copy, and `module` (a path, or None for none) in lib/tovrik."""
        program = os.path.join(work.folder, "prefix", "bin", "tovrik")
        os.makedirs(os.path.dirname(program))
        shutil.copy2(options.program, program)
        if module:
            os.makedirs(os.path.join(work.folder, "prefix", "lib", "tovrik"))
            shutil.copy2(module, os.path.join(work.folder, "prefix", "lib", "tovrik", "tovrik-sheet-window.so"))
        return program

    def module_without_gtk(self, work):
        """The module, needing a GTK library that no system has."""
        module = os.path.join(work.folder, "tovrik-sheet-window.so")
        shutil.copy2(options.module, module)
        subprocess.run(["patchelf", "--replace-needed", "libgtk-3.so.0", "libgtk-3-missing.so.0", module], check=True)
        return module

    def module_of_nothing(self, work):
        module = os.path.join(work.folder, "tovrik-sheet-window.so")
        open(module, "w").close()
        return module

    def test_each_fallback_says_why_on_one_line(self):
        cases = (
            ("no module", lambda work: self.prefix_with_module(work, None), {},
             "no window module \\(tovrik-sheet-window.so\\) in .*/prefix/lib/tovrik or .*/prefix/bin"),
            ("no GTK", lambda work: self.prefix_with_module(work, self.module_without_gtk(work)), {},
             "the window cannot be loaded: libgtk-3-missing.so.0: cannot open shared object file.*"),
            ("a module file that is none", lambda work: self.prefix_with_module(work, self.module_of_nothing(work)),
             {}, "the window cannot be loaded: .*tovrik-sheet-window.so: file too short"),
            ("no display", lambda work: options.program, {"DISPLAY": None},
             "no terminal, and no display is named \\(DISPLAY or WAYLAND_DISPLAY\\)"),
            ("a display that will not open", lambda work: options.program, {"DISPLAY": ":0.nowhere"},
             "the window cannot open the display :0.nowhere"),
        )
        for name, install, settings, why in cases:
            with self.subTest(name):
                work = Work(self)
                env = work.environment(**{k: v for k, v in settings.items() if v})
                for variable in (k for k, v in settings.items() if v is None):
                    env.pop(variable, None)
                run = Run(self, work.link("STOCKS", install(work)), "null", env)
                self.assertIsNone(run.window())
                code, errors = run.finish()
                self.assertEqual((code, work.started(), work.settings()), (0, [], {}))
                self.assertRegex(errors, CANNOT_SHOW.format(why))


class OnlyTheWindowLoadsGtk(unittest.TestCase):
    """The loader's own account of what it mapped (LD_DEBUG=files)."""

    def loaded(self, folder, run):
        with open(f"{folder}/ld.{run.process.pid}", encoding="utf-8", errors="replace") as account:
            return re.findall(r"file=(\S+) \[0\];\s+(?:needed|dynamically loaded) by", account.read())

    def test_a_configured_run_the_form_and_a_script_map_no_gtk_library(self):
        for way, stdin, configured in (("a configured run", "null", True), ("a script", "pipe", False),
                                       ("the form on a terminal", "terminal", False),
                                       ("the window, which a display that will not open ends", "null", False)):
            with self.subTest(way):
                work = Work(self)
                if configured:
                    work.seed({"STOCKS\\Name": "Reader7", "STOCKS\\Keyword": "Stocks"})
                env = work.environment(DISPLAY=":0.nowhere")
                run = Run(self, work.link("STOCKS"), stdin, env, ld_debug=os.path.join(work.folder, "ld"))
                self.assertEqual(run.finish()[0], 0)
                work.started(1 if stdin != "null" or configured else 0)
                gtk = [name for name in self.loaded(work.folder, run) if "gtk" in name]
                if way.startswith("the window"):
                    self.assertIn("libgtk-3.so.0", gtk, "the account sees GTK where it is loaded")
                else:
                    self.assertEqual(gtk, [])


class TheWindowsKeys(unittest.TestCase):
    """Keys as on Windows, from the first run's window to what OK saved."""

    CASES = (
        # (keys, then text typed, then keys; what the copy's keyword and the
        # client's path are saved as, or None when nothing is)
        ("Enter on the information page is OK", ["ctrl+Tab"], "", ["Return"], DEFAULT_ADDRESS, CLIENT),
        ("Ctrl+PgDn and Ctrl+PgUp come back to the keyword, selected", ["ctrl+Next", "ctrl+Prior"], "Back",
         ["Return"], "Back", CLIENT),
        ("Shift+Tab from the keyword reaches the tabs, the buttons, then the last field",
         ["shift+Tab"] * 4, "C:\\X.EXE", ["Return"], DEFAULT_ADDRESS, "C:\\X.EXE"),
        ("a letter code page 1252 lacks is refused, its neighbours typed", [], "AŁB", ["Return"], "AB", CLIENT),
        ("Home, Delete and End edit inside the field", ["Home", "Delete", "End", "BackSpace"], "!", ["Return"],
         DEFAULT_ADDRESS[1:-1] + "!", CLIENT),
        ("Escape is Cancel", [], "News", ["Escape"], None, None),
        ("the close button is Cancel", [], "News", [send_close], None, None),
    )

    def test_keys(self):
        for name, before, text, after, keyword, path in self.CASES:
            with self.subTest(name):
                work = Work(self)
                run = Run(self, work.link("STOCKS"), "null", work.environment())
                window = run.shown(self)
                display.press(window, *before)
                if text:
                    targets.type_through_input_method(display, window, text)
                for key in after:
                    if callable(key):
                        key(window)
                    else:
                        display.press(window, key)
                code, errors = run.finish()
                self.assertEqual((code, errors), (0, ""))
                saved = work.settings()
                self.assertEqual((saved.get("STOCKS\\KEYWORD"), saved.get("PATH")), (keyword, path))


class AShortcutOnTheDesktop(unittest.TestCase):

    def test_a_shortcut_started_by_the_desktops_launcher_shows_its_window_and_starts_the_client(self):
        work = Work(self)
        env = work.environment()
        made = subprocess.run([options.shortcut, "My Stocks"], env=env, capture_output=True, text=True)
        self.assertEqual((made.returncode, made.stderr), (0, ""))
        entry = made.stdout.strip()
        self.assertEqual(entry, os.path.join(work.data, "applications", "tovrik-My Stocks.desktop"))
        launched = time.monotonic()
        subprocess.run(["gtk-launch", "tovrik-My Stocks"], env=env, check=True, timeout=WAIT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = desktop.wait_until(lambda: display.find_window(TITLE), WAIT, 0.01, what="the shortcut's window")
        shown = time.monotonic() - launched
        print(f"\nfrom gtk-launch to the window shown: {shown * 1000:.0f} ms", file=sys.stderr)
        icon = subprocess.run(["xprop", "-display", display.name, "-id", window, "_NET_WM_ICON"],
                              capture_output=True, text=True)
        self.assertIn("Icon (32 x 32)", icon.stdout, "the window takes the program's icon")
        display.press(window, "Return")
        started = work.started(1)
        self.assertEqual(started, [f"{PROGRAM}{user_switch()} -u{DEFAULT_ADDRESS}"])
        self.assertEqual(work.settings()["MY STOCKS\\KEYWORD"], DEFAULT_ADDRESS)


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


class TovrikShortcut(unittest.TestCase):

    def shortcut(self, work, *arguments):
        return subprocess.run([options.shortcut, *arguments], env=work.environment(), capture_output=True,
                              text=True, timeout=WAIT)

    def paths(self, work, name):
        return (os.path.join(work.data, "tovrik", name),
                os.path.join(work.data, "applications", f"tovrik-{name}.desktop"))

    AWKWARD = ("My Stocks", 'say "hi"', "100%", "50%% off", "$HOME and `date`", "it's", "a;b|c&d<e>f",
               "~tilde", "#hash", "(p)*?", "Café €", " leading space", "trailing space ", "=equals",
               "back`tick$", "x" * 200)

    def test_awkward_names_make_valid_entries_that_start_their_own_copy(self):
        work = Work(self)
        # Each copy configured with a keyword of its own: the client shows
        # which copy the launcher started.
        work.seed({f"{name}\\Name": "Reader7" for name in self.AWKWARD} |
                  {f"{name}\\Keyword": f"K{i}" for i, name in enumerate(self.AWKWARD)})
        for i, name in enumerate(self.AWKWARD):
            with self.subTest(name=name):
                made = self.shortcut(work, name)
                copy, entry = self.paths(work, name)
                self.assertEqual((made.returncode, made.stdout, made.stderr), (0, entry + "\n", ""))
                self.assertEqual(os.readlink(copy), os.path.abspath(options.program))
                valid = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
                self.assertEqual((valid.returncode, valid.stdout), (0, ""))
                before = len(work.started())
                subprocess.run(["gtk-launch", f"tovrik-{name}"], env=work.environment(), check=True, timeout=WAIT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.assertEqual(work.started(before + 1)[before:], [f"{PROGRAM} -nReader7 -sK{i}"])

    def test_names_that_cannot_be_a_copys_are_refused(self):
        work = Work(self)
        cases = (("", "a shortcut needs a name"), ("a/b", "a name cannot hold a slash"),
                 ("a\\b", "a name cannot hold a backslash: the program would read it as a folder of its path"),
                 (".", "it names a folder, not a file"), ("..", "it names a folder, not a file"),
                 ("tab\there", "a name cannot hold a control character"),
                 ("Łódź", "it holds a letter that the program's code page, Windows-1252, cannot hold"),
                 ("x" * 241, "it is too long for the desktop entry's file name \\(at most 240 bytes of UTF-8\\)"),
                 ("é" * 121, "it is too long for the desktop entry's file name \\(at most 240 bytes of UTF-8\\)"),
                 ("y" * 239, "the copy's path would be longer than the 259 characters of a program's path"))
        for name, why in cases:
            with self.subTest(name=name):
                made = self.shortcut(work, name)
                self.assertEqual(made.returncode, 1)
                self.assertRegex(made.stderr, f"^tovrik-shortcut: {re.escape(chr(34) + name + chr(34))} "
                                              f"cannot be a shortcut's name: {why}\n$")
                self.assertEqual(made.stdout, "")
        self.assertFalse(os.path.exists(work.data), "nothing made")

    def test_again_brings_it_up_to_date_and_what_is_not_ours_is_left_alone(self):
        work = Work(self)
        copy, entry = self.paths(work, "NEWS")
        os.makedirs(os.path.dirname(copy))
        os.symlink("/an/old/prefix/bin/tovrik", copy)
        self.assertEqual(self.shortcut(work, "NEWS").returncode, 0)
        self.assertEqual(os.readlink(copy), os.path.abspath(options.program), "the link follows the program")
        with open(entry, encoding="utf-8") as first:
            text = first.read()
        self.assertEqual(self.shortcut(work, "NEWS").returncode, 0)
        with open(entry, encoding="utf-8") as again:
            self.assertEqual(again.read(), text)

        for name, make_other in (("FILE", lambda copy, entry: open(copy, "w").close()),
                                 ("OTHER", lambda copy, entry: os.symlink("/usr/bin/env", copy)),
                                 ("ENTRY", lambda copy, entry: write(entry, "[Desktop Entry]\nType=Application\n"
                                                                            "Name=Someone else's\nExec=true\n"))):
            with self.subTest(name):
                other_copy, other_entry = self.paths(work, name)
                make_other(other_copy, other_entry)
                made = self.shortcut(work, name)
                self.assertEqual(made.returncode, 1)
                self.assertRegex(made.stderr, "is there already and (is not a shortcut's copy|was not made by "
                                              "tovrik-shortcut); it is left as it is\n$")
                removed = self.shortcut(work, "--remove", name)
                self.assertEqual(removed.returncode, 1)
                self.assertTrue(os.path.lexists(other_copy) or os.path.exists(other_entry))

    def test_remove_takes_the_copy_and_the_entry_and_never_the_settings(self):
        work = Work(self)
        work.seed({"NEWS\\Name": "Reader7", "NEWS\\Keyword": "News"})
        self.assertEqual(self.shortcut(work, "NEWS").returncode, 0)
        with open(work.registry, "rb") as before:
            settings = before.read()
        removed = self.shortcut(work, "--remove", "NEWS")
        self.assertEqual((removed.returncode, removed.stderr), (0, ""))
        self.assertFalse(any(os.path.lexists(path) for path in self.paths(work, "NEWS")))
        with open(work.registry, "rb") as after:
            self.assertEqual(after.read(), settings)
        again = self.shortcut(work, "--remove", "NEWS")
        self.assertEqual((again.returncode, again.stderr),
                         (1, 'tovrik-shortcut: there is no shortcut named "NEWS"\n'))


def main():
    global options
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--shortcut", required=True)
    parser.add_argument("--client", required=True)
    options, rest = parser.parse_known_args()
    for name in ("program", "shortcut", "client"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    options.module = os.path.join(os.path.dirname(options.program), "tovrik-sheet-window.so")
    for path in (options.program, options.shortcut, options.client, options.module):
        if not os.path.isfile(path):
            parser.error(f"{path} is missing: build it first")
    atexit.register(tearDownModule)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
