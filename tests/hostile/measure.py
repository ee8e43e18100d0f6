#!/usr/bin/env python3
"""Restores each frame data file that tests/hostile/make_hostile.py wrote through the real
program on a private X server, and prints how long the program took to show its first window
(the frame, or the message that refuses the file) and its peak resident memory.

    tests/hostile/measure.py FOLDER [PROGRAM]      (PROGRAM: build/tazel by default)
"""

import os
import resource
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402


def measure(desk, program, name):
    start = time.monotonic()
    proc = subprocess.Popen([program, name], cwd=os.path.dirname(program), env=desk.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid = desk.find_window(proc, timeout=120)
        shown = time.monotonic() - start
        title = desk.x("xdotool", "getwindowname", str(wid), check=False).strip()
        # Let it paint what it shows before it is ended.
        time.sleep(1.0)
        alive = proc.poll() is None
    finally:
        if proc.poll() is None:
            os.kill(proc.pid, signal.SIGKILL)
        _, status, usage = os.wait4(proc.pid, 0)
    return shown, usage.ru_maxrss / 1024, title, alive


def main():
    folder = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                              os.path.join(harness.HERE, "..", "..", "build", "tazel"))
    with harness.Desktop() as desk:
        app = harness.copy_program(desk.temp_dir("app"), program)
        for name in sorted(os.listdir(folder)):
            if name.endswith(".tzd"):
                shutil.copy(os.path.join(folder, name), os.path.dirname(app))
        print("%-42s %8s %9s  %s" % ("file", "shown s", "peak MB", "first window"))
        for name in sorted(os.listdir(os.path.dirname(app))):
            if not name.endswith(".tzd"):
                continue
            shown, peak, title, alive = measure(desk, app, name)
            print("%-42s %8.2f %9.0f  %s%s" % (name[:-4], shown, peak, title or "(untitled)",
                                                "" if alive else " (then exited)"))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
