"""How long a first run takes to show its sheet's window: from starting the
copy until the X server maps the window, seen as the map event on the root
window of a private Xvfb display. Prints each run and the median; with
--baseline, an earlier build's program (its window module beside it) is
timed too, its runs taken in turn with the program's, so that both meet
the same load of the machine.

  PYTHONPATH=tests python3 -m harness.bench_window_launch --program build/host/tovrik
      --client build/host/stand_in_client [--runs 8] [--baseline OLD/tovrik]
"""

import argparse
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import tempfile
import time

from . import desktop, targets
from .scenarios import TITLE

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19


class MapWatch:
    """The root window's map events, through Xlib itself: polling with
    xdotool would add its own start-up to every figure."""

    class MapEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                    ("override_redirect", ctypes.c_int), ("pad", ctypes.c_long * 24)]

    def __init__(self, display_name):
        x11 = self.x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XConnectionNumber.argtypes = x11.XPending.argtypes = x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.connection = x11.XOpenDisplay(display_name.encode())
        if not self.connection:
            raise RuntimeError(f"cannot open {display_name}")
        x11.XSelectInput(self.connection, x11.XDefaultRootWindow(self.connection), SUBSTRUCTURE_NOTIFY_MASK)
        x11.XFlush(self.connection)

    def close(self):
        self.x11.XCloseDisplay(self.connection)

    def title(self, window):
        name = ctypes.c_char_p()
        if not self.x11.XFetchName(self.connection, window, ctypes.byref(name)) or not name.value:
            return None
        return name.value.decode("utf-8", "replace")

    def wait_for(self, title, deadline):
        """The time the window titled `title` was mapped, or None."""
        event = self.MapEvent()
        while time.monotonic() < deadline:
            if not self.x11.XPending(self.connection):
                select.select([self.x11.XConnectionNumber(self.connection)], [], [],
                              max(deadline - time.monotonic(), 0))
                continue
            self.x11.XNextEvent(self.connection, ctypes.byref(event))
            if event.type == MAP_NOTIFY and self.title(event.window) == title:
                return time.monotonic()
        return None


def launch_once(program, options, display, watch):
    folder = tempfile.mkdtemp(prefix="tovrik-launch-")
    try:
        drive = os.path.join(folder, "drive_c")
        os.makedirs(os.path.join(drive, "AOL30"))
        shutil.copy2(options.client, os.path.join(drive, "AOL30", "WAOL.EXE"))
        copy = os.path.join(folder, "STOCKS")
        os.symlink(program, copy)
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("TOVRIK_", "XDG_")) and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(TOVRIK_DRIVE_C=drive, TOVRIK_REGISTRY=os.path.join(folder, "user.reg"), HOME=folder,
                   DISPLAY=display.name, NO_AT_BRIDGE="1", GTK_IM_MODULE=targets.GTK_OWN_INPUT_METHOD,
                   STAND_IN_CLIENT_LOG=os.path.join(folder, "client.log"))
        started = time.monotonic()
        process = subprocess.Popen([copy], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=env, cwd=folder)
        try:
            mapped = watch.wait_for(TITLE, started + 30)
        finally:
            process.kill()
            process.wait()
        if mapped is None:
            raise RuntimeError("the window never showed")
        return mapped - started
    finally:
        shutil.rmtree(folder, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--runs", type=int, default=8)
    parser.add_argument("--baseline", help="an earlier build's program, timed in turn with this one")
    options = parser.parse_args()
    options.client = os.path.abspath(options.client)
    programs = {"program": os.path.abspath(options.program)}
    if options.baseline:
        programs["baseline"] = os.path.abspath(options.baseline)
    times = {name: [] for name in programs}
    display = desktop.Display()
    try:
        watch = MapWatch(display.name)
        try:
            for program in programs.values():  # the files into the page cache
                launch_once(program, options, display, watch)
            for _ in range(options.runs):
                for name, program in programs.items():
                    times[name].append(launch_once(program, options, display, watch))
        finally:
            watch.close()
    finally:
        display.stop()
    for name, taken in times.items():
        print(f"{name} ({programs[name]}): " + ", ".join(f"{seconds * 1000:.0f}" for seconds in taken) + " ms")
        print(f"{name}: launch to window, median of {len(taken)}: {statistics.median(taken) * 1000:.1f} ms")


if __name__ == "__main__":
    main()
