"""Runs the conformance tables built for Windows (build/conformance-win64)
under 64-bit Wine: a fresh prefix, drive T: mapped to an empty Linux folder
for the find-file fixture, and the test program's exit code as ours.

  PYTHONPATH=tests python3 -m harness.run_conformance --wine /usr/lib/wine/wine64
      --exe build/conformance-win64/conformance_tests.exe [ARGUMENTS...]
"""

import argparse
import os
import shutil
import sys
import tempfile

from .wine import WinePrefix


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--wine", required=True, help="the 64-bit Wine loader")
    parser.add_argument("--exe", required=True, help="conformance_tests.exe")
    parser.add_argument("gtest", nargs="*", help="arguments for the test program")
    args = parser.parse_args()
    if not os.path.exists(args.exe):
        print(f"{args.exe} is missing: build it with\n"
              "  cmake --preset conformance-win64 && "
              "cmake --build --preset conformance-win64", file=sys.stderr)
        return 1

    work = tempfile.mkdtemp(prefix="tovrik-conformance-")
    # The edit control's table needs windows, and windows a display.
    prefix = WinePrefix(args.wine, 64, with_display=True)
    try:
        prefix.start(os.path.join(work, "prefix"), os.path.join(work, "home"))
        drive_t = os.path.join(work, "drive_t")
        os.makedirs(drive_t)
        prefix.map_drive("T", drive_t)
        done = prefix.wine(args.exe, *args.gtest, timeout=600, check=False)
        sys.stdout.write(done.stdout)
        return done.returncode
    finally:
        prefix.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
