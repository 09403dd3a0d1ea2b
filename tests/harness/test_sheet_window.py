"""The sheet as a window and the shortcuts of a desktop, against the built
program, its window module and tovrik-shortcut: where the sheet is shown and
what a run says when nothing can show it, a module file refused among them;
that only the window loads GTK; the window's keys, a composed letter's among
them, and its end when destroyed from outside; its fields edited by keys, by
the mouse and through another program's clipboard, and Tab through its
buttons; a failure told in a box; the window as a dialog that follows the
desktop's text scaling, and as AT-SPI reads it; a shortcut started by the
desktop's own launcher; and tovrik-shortcut's names, as tables.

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

    def module_from(self, work, make):
        """A module file whose bytes are `make` of the built module's."""
        module = os.path.join(work.folder, "tovrik-sheet-window.so")
        with open(options.module, "rb") as built, open(module, "wb") as out:
            out.write(make(built.read()))
        return module

    @staticmethod
    def unmarked(module):
        """The module with its mark's note type changed: a shared object of
        the right machine, but none the program made."""
        at = module.index(b"tovrik\0")
        return module[:at - 4] + b"\0\0\0\0" + module[at:]

    @staticmethod
    def of_another_version(module):
        at = module.index(b"tovrik\0") + 8
        return module[:at] + bytes([module[at] + 1]) + module[at + 1:]

    def test_each_fallback_says_why_on_one_line(self):
        cases = (
            ("no module", lambda work: self.prefix_with_module(work, None), {},
             "no window module \\(tovrik-sheet-window.so\\) in .*/prefix/lib/tovrik or .*/prefix/bin"),
            ("no GTK", lambda work: self.prefix_with_module(work, self.module_without_gtk(work)), {},
             "the window cannot be loaded: libgtk-3-missing.so.0: cannot open shared object file.*"),
            ("an empty module file", lambda work: self.prefix_with_module(work, self.module_from(work, lambda m: b"")),
             {}, ".*/prefix/lib/tovrik/tovrik-sheet-window.so is cut short: it holds 0 bytes, and its headers "
                 "call for 64"),
            # An upgrade cut off in the middle: the loader would map pages
            # past the end of the file, and the run would die of a bus error.
            ("a module cut short", lambda work: self.prefix_with_module(
                work, self.module_from(work, lambda m: m[:len(m) // 2])), {},
             ".*/tovrik-sheet-window.so is cut short: it holds \\d+ bytes, and its headers call for \\d+"),
            ("a module one byte short", lambda work: self.prefix_with_module(
                work, self.module_from(work, lambda m: m[:-1])), {}, ".*/tovrik-sheet-window.so is cut short: .*"),
            ("a text file", lambda work: self.prefix_with_module(
                work, self.module_from(work, lambda m: b"#!/bin/sh\n" * 100)), {},
             ".*/tovrik-sheet-window.so is not a shared object"),
            ("another program's file", lambda work: self.prefix_with_module(work, options.client), {},
             ".*/tovrik-sheet-window.so is not the window module of this program"),
            ("the module with its mark changed", lambda work: self.prefix_with_module(
                work, self.module_from(work, self.unmarked)), {},
             ".*/tovrik-sheet-window.so is not the window module of this program"),
            ("the module of another version", lambda work: self.prefix_with_module(
                work, self.module_from(work, self.of_another_version)), {},
             ".*/tovrik-sheet-window.so is the window module of another version of the program"),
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
        # The client's path in another case, so that it starts.
        ("Shift+Tab from the keyword reaches the tabs, the buttons, then the last field", ["shift+Tab"] * 4,
         CLIENT.lower(), ["Return"], DEFAULT_ADDRESS, CLIENT.lower()),
        ("a letter code page 1252 lacks is refused, its neighbours typed", [], "AŁB", ["Return"], "AB", CLIENT),
        ("Home, Delete and End edit inside the field", ["Home", "Delete", "End", "BackSpace"], "!", ["Return"],
         DEFAULT_ADDRESS[1:-1] + "!", CLIENT),
        ("Escape is Cancel", [], "News", ["Escape"], None, None),
        # GTK's way to type any letter: while the input method composes,
        # Return and Escape finish or abort the letter, never the sheet.
        ("Return finishes a composed letter, not the sheet", ["End", "ctrl+shift+u", "e", "9", "Return"], "",
         ["Return"], DEFAULT_ADDRESS + "\u00e9", CLIENT),
        ("Escape aborts a composed letter, not the sheet", ["End", "ctrl+shift+u", "e", "9", "Escape"], "x",
         ["Return"], DEFAULT_ADDRESS + "x", CLIENT),
        ("a composed letter code page 1252 lacks is refused", ["End", "ctrl+shift+u", "1", "4", "1", "Return"], "x",
         ["Return"], DEFAULT_ADDRESS + "x", CLIENT),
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


    def test_a_window_destroyed_from_outside_ends_the_run_as_cancelled(self):
        work = Work(self)
        run = Run(self, work.link("STOCKS"), "null", work.environment())
        window = run.shown(self)
        targets.type_through_input_method(display, window, "News")
        display.destroy(window)
        code, errors = run.finish()
        self.assertEqual((code, work.started(), work.settings()), (0, [], {}))
        self.assertNotRegex(errors, "(?m)^tovrik:", "a window closed from outside is no failure")


def typed(text):
    return lambda window: targets.type_through_input_method(display, window, text)


# Points in the keyword field of the window at its normal size: its middle
# height, on the start of its text, right after "http://", on "vurezez",
# and past the end of its text. GTK gives the field's padding no events of
# its own, so no point lies before the text.
FIELD_Y = 264
TEXT_START, AFTER_SCHEME, ON_HOST, PAST_TEXT = 46, 75, 95, 250


def clicked(x, repeat=1, button=1):
    return lambda window: display.click(window, x, FIELD_Y, button, repeat)


def dragged(start, end):
    return lambda window: display.drag(window, (start, FIELD_Y), (end, FIELD_Y))


class TheFieldsEditAsTextFields(unittest.TestCase):
    """The keyword field, which the first run's window shows with its text
    "http://vurezez.example/" selected, edited by keys, by the mouse and
    through another program's clipboard; then OK, and the client's line."""

    def run_window(self, steps, clipboard=None, selection="clipboard"):
        """Runs the steps (keys, or calls given the window) on the first run's
        window, with `clipboard` put on `selection` by another program
        first; the work, the run and the window, still showing."""
        work = Work(self)
        run = Run(self, work.link("STOCKS"), "null", work.environment())
        window = run.shown(self)
        if clipboard is not None:
            display.put_on_clipboard(clipboard, selection)
        for step in steps:
            if callable(step):
                step(window)
            else:
                display.press(window, step)
        return work, run, window

    def assert_started_with(self, work, run, window, switch):
        display.press(window, "Return")
        code, errors = run.finish()
        self.assertEqual((code, errors), (0, ""))
        self.assertEqual(work.started(1), [f"{PROGRAM}{user_switch()} {switch}"])

    # (what is done, the steps, what the client is started with)
    SELECTED_AND_TYPED_OVER = (
        ("End, Shift+Home", ["End", "shift+Home"], "-sWeather"),
        ("Home, Shift+End", ["Home", "shift+End"], "-sWeather"),
        ("Shift+Left twice from the end", ["End", "shift+Left", "shift+Left"], "-uhttp://vurezez.examplWeather"),
        ("Shift+Right back over a Shift+Left", ["End", "shift+Left", "shift+Left", "shift+Right"],
         "-uhttp://vurezez.exampleWeather"),
        # A word, by the platform's rules: a slash before a letter ends one.
        ("Ctrl+Shift+Left from the end", ["End", "ctrl+shift+Left"], "-uhttp://Weather"),
        ("Ctrl+Shift+Right from the start", ["Home", "ctrl+shift+Right"], "-sWeathervurezez.example/"),
        ("Ctrl+Right, then Shift+End", ["Home", "ctrl+Right", "shift+End"], "-uhttp://Weather"),
        ("Ctrl+A", ["Home", "ctrl+a"], "-sWeather"),
        ("a click, then Shift+End", [clicked(AFTER_SCHEME), "shift+End"], "-uhttp://Weather"),
        ("a triple click", ["End", clicked(ON_HOST, repeat=3)], "-sWeather"),
        ("a double click on a word", ["End", clicked(ON_HOST, repeat=2)], "-uhttp://Weather"),
        ("a drag from past the text to its start", [dragged(PAST_TEXT, TEXT_START)], "-sWeather"),
        ("a drag from past the text back to after the scheme", [dragged(PAST_TEXT, AFTER_SCHEME)], "-uhttp://Weather"),
        ("a drag from the start to after the scheme", [dragged(TEXT_START, AFTER_SCHEME)],
         "-sWeathervurezez.example/"),
    )

    def test_a_selection_made_by_keys_or_the_mouse_is_replaced_by_what_is_typed(self):
        for name, steps, switch in self.SELECTED_AND_TYPED_OVER:
            with self.subTest(name):
                self.assert_started_with(*self.run_window([*steps, typed("Weather")]), switch)

    def test_undo_takes_back_typing_over_a_selection(self):
        for name, steps, switch in (
                ("the selection comes back", ["End", "ctrl+shift+Left", typed("news"), "ctrl+z"],
                 "-u" + DEFAULT_ADDRESS),
                ("a second undo takes the first back", ["End", "ctrl+shift+Left", typed("news"), "ctrl+z", "ctrl+z"],
                 "-uhttp://news")):
            with self.subTest(name):
                self.assert_started_with(*self.run_window(steps), switch)

    # (keys, what another program put on the clipboard, what it reads back
    # after the keys, what the client is started with)
    CLIPBOARD = (
        ("Ctrl+V", ["ctrl+v"], "Weather", "Weather", "-sWeather"),
        ("Shift+Insert", ["shift+Insert"], "Weather", "Weather", "-sWeather"),
        ("Ctrl+V at the end", ["End", "ctrl+v"], "news", "news", "-u" + DEFAULT_ADDRESS + "news"),
        ("Ctrl+C", ["End", "ctrl+shift+Left", "ctrl+c"], "old", "vurezez.example/", "-u" + DEFAULT_ADDRESS),
        ("Ctrl+Insert", ["End", "ctrl+shift+Left", "ctrl+Insert"], "old", "vurezez.example/",
         "-u" + DEFAULT_ADDRESS),
        ("Ctrl+X", ["End", "ctrl+shift+Left", "ctrl+x"], "old", "vurezez.example/", "-uhttp://"),
        ("Shift+Delete", ["End", "ctrl+shift+Left", "shift+Delete"], "old", "vurezez.example/", "-uhttp://"),
        ("Ctrl+X then Ctrl+V elsewhere", ["End", "ctrl+shift+Left", "ctrl+x", "Home", "ctrl+v"], "old",
         "vurezez.example/", "-svurezez.example/http://"),
        ("Ctrl+C with nothing selected leaves the clipboard", ["End", "ctrl+c"], "old", "old", "-u" + DEFAULT_ADDRESS),
        # The field holds 48 letters: a paste is cut at the room left.
        ("a paste over the limit", ["ctrl+v"], "x" * 60, "x" * 60, "-s" + "x" * 48),
        ("a paste at the end over the limit", ["End", "ctrl+v"], "y" * 40, "y" * 40,
         "-u" + DEFAULT_ADDRESS + "y" * (48 - len(DEFAULT_ADDRESS))),
        # A single-line field keeps the first line, and the break is no OK.
        ("a paste of lines", ["ctrl+v"], "Weather\nand news\n", "Weather\nand news\n", "-sWeather"),
        ("a paste of Windows lines", ["End", "ctrl+v"], "\r\nnews", "\r\nnews", "-u" + DEFAULT_ADDRESS),
    )

    def test_the_clipboard_both_ways_with_another_program(self):
        for name, keys, put, read, switch in self.CLIPBOARD:
            with self.subTest(name):
                work, run, window = self.run_window(keys, clipboard=put)
                desktop.wait_until(lambda: display.clipboard() == read, WAIT, what=f"{read!r} on the clipboard")
                self.assertIsNone(run.process.poll(), "the sheet still shows")
                self.assertEqual(work.started(), [])
                self.assert_started_with(work, run, window, switch)

    def test_the_middle_button_pastes_the_primary_selection_where_it_lands(self):
        self.assert_started_with(*self.run_window([clicked(AFTER_SCHEME, button=2)], "news.", "primary"),
                                 "-uhttp://news.vurezez.example/")

    def test_the_fields_menu_keeps_the_selection_and_copies_it(self):
        work, run, window = self.run_window(["End", "ctrl+shift+Left", clicked(PAST_TEXT, button=3)], "old")
        menu = desktop.wait_until(lambda: [w for w in display.find_windows("") if w != window], WAIT,
                                  what="the menu")
        display.press(menu[0], "c")  # Copy
        desktop.wait_until(lambda: display.clipboard() == "vurezez.example/", WAIT, what="the copy")
        self.assert_started_with(work, run, window, "-u" + DEFAULT_ADDRESS)

    # (keys, what the client is started with, or None when the sheet is
    # cancelled). Apply stays disabled, and Tab passes it by.
    BUTTONS = (
        ("Return on OK", ["Tab"] * 3 + ["Return"], "-u" + DEFAULT_ADDRESS),
        ("Space on OK", ["Tab"] * 3 + ["space"], "-u" + DEFAULT_ADDRESS),
        ("Return on Cancel", ["Tab"] * 4 + ["Return"], None),
        ("Space on Cancel", ["Tab"] * 4 + ["space"], None),
        ("Shift+Tab back from the keyword to Cancel", ["shift+Tab"] * 2 + ["space"], None),
        ("round the fields, the buttons and the tabs to the keyword, selected", ["Tab"] * 6 + [typed("News")],
         "-sNews"),
    )

    def test_tab_reaches_the_buttons_and_enter_or_space_presses_the_focused_one(self):
        for name, keys, switch in self.BUTTONS:
            with self.subTest(name):
                work, run, window = self.run_window(keys)
                if switch:
                    self.assert_started_with(work, run, window, switch)
                    continue
                code, errors = run.finish()
                self.assertEqual((code, errors, work.started(), work.settings()), (0, "", [], {}))


class TheWindowTellsFailures(unittest.TestCase):

    def test_a_fault_met_on_saving_shows_in_a_modal_box_before_the_client_starts(self):
        work = Work(self)
        run = Run(self, work.link("STOCKS"), "null", work.environment())
        window = run.shown(self)
        # Spoilt while the sheet shows: OK's save finds it so.
        write(work.registry, "Not the editor's text\r\n")
        display.press(window, "Return")
        box = desktop.wait_until(lambda: [w for w in display.find_windows(TITLE) if w != window], WAIT,
                                 what="the box")[0]
        self.assertIn("_NET_WM_STATE_MODAL", display.property(box, "_NET_WM_STATE"))
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", display.property(box, "_NET_WM_WINDOW_TYPE"))
        self.assertEqual(work.started(), [], "the client waits until the box is closed")
        display.press(box, "Return")
        self.assertEqual(work.started(1), [f"{PROGRAM}{user_switch()} -u{DEFAULT_ADDRESS}"])
        code, errors = run.finish()
        self.assertEqual((code, errors), (0, f"tovrik: {work.registry}:1: this line is not registry editor text; "
                                             "the settings file is left as it is until that is mended\n"))
        with open(work.registry, encoding="utf-8") as kept:
            self.assertEqual(kept.read(), "Not the editor's text\n")


class TheWindowForEveryone(unittest.TestCase):

    def test_the_window_is_a_dialog_and_grows_with_the_desktops_text_scaling(self):
        sizes = {}
        for scale in ("1", "1.5", "2"):
            with self.subTest(scale=scale):
                work = Work(self)
                run = Run(self, work.link("STOCKS"), "null", work.environment(GDK_DPI_SCALE=scale))
                window = run.shown(self)
                self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", display.property(window, "_NET_WM_WINDOW_TYPE"))
                sizes[scale] = display.size(window)
                display.press(window, "Escape")
                self.assertEqual(run.finish()[0], 0)
        # Across, all is places and text; down, the tabs' strip and the
        # frames keep the theme's own sizes.
        for scale in ("1.5", "2"):
            (width, height), (normal_width, normal_height) = sizes[scale], sizes["1"]
            self.assertAlmostEqual(width / normal_width, float(scale), delta=0.05, msg=f"{sizes}")
            self.assertAlmostEqual(height / normal_height, float(scale), delta=0.1 * float(scale), msg=f"{sizes}")


class ForAssistiveTechnologies(unittest.TestCase):
    """The window as a screen reader reads it: through AT-SPI, on a session
    bus of the test's own."""

    @classmethod
    def setUpClass(cls):
        try:
            import gi
            gi.require_version("Atspi", "2.0")
        except (ImportError, ValueError) as missing:
            raise unittest.SkipTest(f"AT-SPI cannot be read from Python here: {missing}")
        if not shutil.which("dbus-daemon"):
            raise unittest.SkipTest("no dbus-daemon: no session bus for AT-SPI")
        cls.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([cls.bus.stdout], [], [], WAIT)
        cls.address = cls.bus.stdout.readline().strip() if ready else ""
        if not cls.address:
            cls.bus.kill()
            cls.bus.wait()
            raise unittest.SkipTest("the session bus for AT-SPI cannot start")
        # Read when AT-SPI first connects, in this process as in the program.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.address
        from gi.repository import Atspi
        cls.atspi = Atspi

    @classmethod
    def tearDownClass(cls):
        os.environ.pop("DBUS_SESSION_BUS_ADDRESS", None)
        cls.bus.terminate()
        cls.bus.wait(10)
        cls.bus.stdout.close()

    def application(self, process):
        def found():
            desktop_node = self.atspi.get_desktop(0)
            for i in range(desktop_node.get_child_count()):
                application = desktop_node.get_child_at_index(i)
                if application and application.get_process_id() == process.pid and application.get_child_count():
                    return application
            return None
        return desktop.wait_until(found, WAIT, 0.1, what="the program on the AT-SPI bus")

    def each(self, node):
        yield node
        for i in range(node.get_child_count()):
            yield from self.each(node.get_child_at_index(i))

    def related(self, node, relation):
        return [(target.get_role_name(), target.get_name())
                for found in node.get_relation_set() if found.get_relation_type() == relation
                for target in (found.get_target(i) for i in range(found.get_n_targets()))]

    def test_fields_are_named_by_their_labels_and_show_a_letter_being_composed(self):
        work = Work(self)
        env = work.environment(DBUS_SESSION_BUS_ADDRESS=self.address)
        env.pop("NO_AT_BRIDGE")
        run = Run(self, work.link("STOCKS"), "null", env)
        window = run.shown(self)
        application = self.application(run.process)
        top = application.get_child_at_index(0)
        self.assertEqual((top.get_role_name(), top.get_name()), ("dialog", TITLE))
        Relation = self.atspi.RelationType
        fields = {node.get_name(): node for node in self.each(top) if node.get_role_name() == "text"}
        for name in ("Initial Keyword or URL:", "Screen Name:", "Path to America Online"):
            with self.subTest(name):
                self.assertIn(name, fields)
                self.assertEqual(self.related(fields[name], Relation.LABELLED_BY), [("label", name)])
        labels = [node for node in self.each(top) if node.get_role_name() == "label" and
                  self.related(node, Relation.LABEL_FOR)]
        self.assertEqual(sorted(self.related(label, Relation.LABEL_FOR)[0] + (label.get_name(),) for label in labels),
                         sorted(("text", name, name) for name in fields))

        keyword = fields["Initial Keyword or URL:"]
        text = lambda: self.atspi.Text.get_text(keyword, 0, -1)
        display.press(window, "End", "ctrl+shift+u", "e")
        desktop.wait_until(lambda: text() == DEFAULT_ADDRESS + "ue", WAIT, what="the composition in the field")
        marks, start, end = self.atspi.Text.get_attribute_run(keyword, len(DEFAULT_ADDRESS), False)
        self.assertEqual((marks.get("underline"), start, end), ("single", len(DEFAULT_ADDRESS), len(text())),
                         "the letter being composed is marked as GTK marks it")
        display.press(window, "Escape")
        desktop.wait_until(lambda: text() == DEFAULT_ADDRESS, WAIT, what="the composition to go")
        display.press(window, "Escape")
        self.assertEqual(run.finish()[0], 0)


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
        self.assertIn("Icon (32 x 32)", display.property(window, "_NET_WM_ICON"), "the window takes the program's icon")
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

    # The dotted ones keep every dot in their settings key, as the Windows
    # copies Stocks.Today.exe and My.Daily.Link.exe do.
    AWKWARD = ("My Stocks", 'say "hi"', "100%", "50%% off", "$HOME and `date`", "it's", "a;b|c&d<e>f",
               "~tilde", "#hash", "(p)*?", "Café €", " leading space", "trailing space ", "=equals",
               "back`tick$", "Stocks.Today", "Stocks.Tomorrow", "My.Daily.Link", "x" * 200)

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
                         (0, 'tovrik-shortcut: there is no shortcut named "NEWS"; nothing is removed\n'))
        self.assertEqual(self.shortcut(work, "MY NEWS").returncode, 0)
        other = self.shortcut(work, "--remove", "my news")
        self.assertEqual((other.returncode, other.stderr),
                         (0, 'tovrik-shortcut: there is no shortcut named "my news" (there is "MY NEWS"); '
                             'nothing is removed\n'))
        self.assertTrue(os.path.lexists(self.paths(work, "MY NEWS")[0]))

    def test_a_name_whose_settings_key_is_another_shortcuts_is_refused(self):
        work = Work(self)
        # (the shortcut there, the name refused, whether their keys differ in case)
        cases = (("My Stocks", "my stocks", True), ("My Stocks", "MY STOCKS", True), ("Café", "CAFÉ", True),
                 ("Stocks.Today", "STOCKS.today", True), ("NEWS", "NEWS.EXE", False), ("NEWS", "news.exe", True))
        for there, name, in_case in cases:
            with self.subTest(name=name):
                self.assertEqual(self.shortcut(work, there).returncode, 0)
                made = self.shortcut(work, name)
                key = "America Online\\" + (name[:-4] if name.lower().endswith(".exe") else name)
                meet = (f'differs only in case from that of the shortcut "{there}", and key names ignore case'
                        if in_case else f'is that of the shortcut "{there}"')
                self.assertEqual((made.returncode, made.stdout), (1, ""))
                self.assertEqual(made.stderr, f'tovrik-shortcut: "{name}" cannot be a shortcut\'s name: its settings key, '
                                              f'{key}, {meet}: the two would share their settings; remove that one '
                                              'first, or choose another name\n')
                self.assertFalse(any(os.path.lexists(path) for path in self.paths(work, name)))
        # Names that differ by more than case are shortcuts of their own.
        for name in ("Stocks.Tomorrow", "My Stocks 2", "Cafe"):
            self.assertEqual(self.shortcut(work, name).returncode, 0, name)

    def test_settings_that_earlier_versions_read_for_a_dotted_name_are_left_where_they_are(self):
        work = Work(self)
        work.seed({"Stocks\\Name": "Reader7", "Stocks\\Keyword": "Stocks"})
        with open(work.registry, "rb") as before:
            settings = before.read()
        note = ('tovrik-shortcut: note: "Stocks.Today" keeps its settings under America Online\\Stocks.Today, which '
                'holds none yet; earlier versions read America Online\\Stocks for it, which is left as it is: the '
                'first run asks again\n')
        # (name, what it says): once a shortcut reads Stocks, that key is its own.
        for name, said in (("Stocks.Today", note), ("Stocks", ""), ("Stocks.Tomorrow", ""), ("News.Today", "")):
            with self.subTest(name=name):
                made = self.shortcut(work, name)
                self.assertEqual((made.returncode, made.stderr), (0, said))
        with open(work.registry, "rb") as after:
            self.assertEqual(after.read(), settings, "nothing moved or copied")

    def test_a_shortcut_whose_entry_cannot_be_written_leaves_nothing_behind(self):
        work = Work(self)
        applications = os.path.join(work.data, "applications")
        cases = [("a file where the entries' folder would be", lambda: write(applications, ""))]
        if os.geteuid() != 0:  # the superuser writes into any folder
            cases.append(("a folder without write permission", lambda: os.makedirs(applications, 0o555)))
        for what, block in cases:
            with self.subTest(what):
                shutil.rmtree(work.data, True)
                os.makedirs(work.data)
                block()
                made = self.shortcut(work, "NEWS")
                self.assertEqual((made.returncode, made.stdout), (1, ""))
                self.assertRegex(made.stderr, "^tovrik-shortcut: cannot write .*/tovrik-NEWS.desktop: .*\n$")
                self.assertEqual(sorted(os.listdir(work.data)), ["applications"], "no copy, no folder for copies")
                if os.path.isdir(applications):
                    self.assertEqual(os.listdir(applications), [], "no half entry")
                    os.chmod(applications, 0o755)
        # A shortcut brought up to date keeps its copy as it was.
        shutil.rmtree(work.data, True)
        copy, entry = self.paths(work, "NEWS")
        os.makedirs(os.path.dirname(copy))
        os.symlink("/an/old/prefix/bin/tovrik", copy)
        write(applications, "")
        self.assertEqual(self.shortcut(work, "NEWS").returncode, 1)
        self.assertEqual(os.readlink(copy), "/an/old/prefix/bin/tovrik")
        self.assertEqual(os.listdir(os.path.dirname(copy)), ["NEWS"])


class AFailedStart(unittest.TestCase):

    def test_a_client_that_cannot_start_is_told_in_one_line_and_the_run_ends_with_0(self):
        work = Work(self)
        with open(os.path.join(work.drive, "AOL30", "TEXT.EXE"), "w") as text:
            text.write("not a program\n")
        cases = (("C:\\AOL31\\WAOL.EXE", "there is no such file ({drive}/AOL31/WAOL.EXE)"),
                 ("C:\\AOL30\\TEXT.EXE", "the file is not executable ({drive}/AOL30/TEXT.EXE)"))
        copy = work.link("NEWS")
        for path, why in cases:
            with self.subTest(path=path):
                work.seed({"NEWS\\Name": "Reader7", "NEWS\\Keyword": "News", "Path": path})
                run = Run(self, copy, "null", work.environment(with_display=False))
                self.assertEqual(run.finish(), (0, f"tovrik: {path} cannot be started: "
                                                   f"{why.format(drive=work.drive)}\n"))
                self.assertEqual(work.started(), [])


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
