"""The X side of the Wine runs: a private Xvfb display, finding and driving
windows with xdotool, and pictures of a window saved as PNG."""

import os
import select
import subprocess
import time


def wait_until(condition, timeout, interval=0.05, what="condition"):
    """Polls `condition` until it gives something true; fails at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up waiting for {what} after {timeout} s")
        time.sleep(interval)


class Display:
    """An Xvfb server on a display number of its own choosing, whose keyboard
    map has a key of its own for each letter outside ASCII in `letters`."""

    def __init__(self, letters=""):
        read_end, write_end = os.pipe()
        # -noreset: Xvfb would reset whenever its last client leaves, as
        # xmodmap below does while Wine is not yet there, or between two
        # xdotool calls: its keyboard map would go back to the default, and a
        # program that connects meanwhile would be refused.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    raise RuntimeError("Xvfb did not report its display")
                number += chunk
            self.name = ":" + number.decode().strip()
            self._bind_keys(letters)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def _bind_keys(self, letters):
        """xdotool types a letter the map lacks by binding it to a spare key
        for the one keystroke and unbinding it at once; Wine rebuilds its key
        table from the map as it stands when it takes up the change, by then
        perhaps with the key bare again, and the letter is lost. Bound here,
        before Wine starts and builds its table, each such letter keeps a key
        for the whole run, and xdotool types it without touching the map."""
        arguments = []
        for letter in sorted(set(letters)):
            if not letter.isascii():
                arguments += ["-e", f"keycode any = U{ord(letter):04X}"]
        if arguments:
            subprocess.run(["xmodmap", *arguments], env={**os.environ, "DISPLAY": self.name},
                           check=True, timeout=30)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def _xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env={**os.environ, "DISPLAY": self.name},
                              capture_output=True, text=True, timeout=30)

    def find_windows(self, title):
        """The ids of the mapped windows titled exactly `title`, oldest first."""
        found = self._xdotool("search", "--onlyvisible", "--name", "^" + _regex_escape(title) + "$")
        return found.stdout.split() if found.returncode == 0 else []

    def find_window(self, title):
        """The id of the mapped window titled exactly `title`, or None."""
        ids = self.find_windows(title)
        return ids[0] if ids else None

    def property(self, window, name):
        """What xprop says of the window's property `name`."""
        return subprocess.run(["xprop", "-display", self.name, "-id", window, name],
                              capture_output=True, text=True, timeout=30).stdout

    def size(self, window):
        """The window's width and height in pixels."""
        shown = self._xdotool("getwindowgeometry", "--shell", window).stdout
        fields = dict(line.split("=", 1) for line in shown.splitlines() if "=" in line)
        return int(fields["WIDTH"]), int(fields["HEIGHT"])

    def destroy(self, window):
        """XDestroyWindow from outside the program, as xdotool does it."""
        self._xdotool("windowclose", window)

    def press(self, window, *keys):
        """Keys to `window`: with no window manager it gets the focus first."""
        self._xdotool("windowfocus", "--sync", window)
        for key in keys:
            self._xdotool("key", "--clearmodifiers", key)

    def type(self, window, text):
        self._xdotool("windowfocus", "--sync", window)
        self._xdotool("type", "--delay", "20", text)

    def click(self, window, x, y, button=1, repeat=1):
        """`repeat` clicks of `button` at (x, y) inside `window`, quick enough
        to count as one double or triple click."""
        self._xdotool("mousemove", "--window", window, "--sync", str(x), str(y))
        self._xdotool("click", "--repeat", str(repeat), "--delay", "60", str(button))

    def drag(self, window, start, end):
        """The first button held from `start` to `end`, points inside `window`."""
        self._xdotool("mousemove", "--window", window, "--sync", *map(str, start))
        self._xdotool("mousedown", "1")
        for step in (1, 2, 3, 4):  # moved as a hand moves, through the points between
            x, y = (a + (b - a) * step // 4 for a, b in zip(start, end))
            self._xdotool("mousemove", "--window", window, "--sync", str(x), str(y))
        self._xdotool("mouseup", "1")

    def put_on_clipboard(self, text, selection="clipboard"):
        """Another program's clipboard: xclip holds `text` as `selection`
        until some program takes it."""
        subprocess.run(["xclip", "-selection", selection, "-i"], input=text.encode("utf-8"),
                       env={**os.environ, "DISPLAY": self.name}, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=30)

    def clipboard(self, selection="clipboard"):
        """What another program reads from `selection`, or None when no one holds it."""
        read = subprocess.run(["xclip", "-selection", selection, "-o"], env={**os.environ, "DISPLAY": self.name},
                              capture_output=True, timeout=30)
        return read.stdout.decode("utf-8") if read.returncode == 0 else None

    def capture(self, window):
        """The window's pixels as PNG, taken by ImageMagick's import, once two
        pictures in a row agree (the page has finished painting). The PNG
        carries no time of its own, so that equal pixels give equal bytes."""
        previous = [None]

        def settled():
            picture = subprocess.run(["import", "-display", self.name, "-window", window,
                                      "-define", "png:exclude-chunks=date,time", "png:-"],
                                     capture_output=True, timeout=30).stdout
            same = picture and picture == previous[0]
            previous[0] = picture
            return same

        wait_until(settled, 10, interval=0.2, what="the window to finish painting")
        return previous[0]


def _regex_escape(text):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in text)
