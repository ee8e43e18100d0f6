"""Frames started before, while and after the window manager starts (the
autostart case is the middle one), each order on fresh X servers, default and
restored frames alike: every frame appears at its place, size and layer.

Usage: python3 test_desktop_start.py PATH/TO/tazel
"""

import concurrent.futures
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
STARTS_PER_ORDER = 10
WORKERS = max(2, min(6, (os.cpu_count() or 2) // 2))
GREEN = (0, 255, 0)
# What each start shows: (x, y, width, height) of the window, the layer state it must have.
DEFAULT = ((1024 - 282) // 2, (768 - 182) // 2, 282, 182)
RESTORED = (300, 200, 80 + 24 + 8, 60 + 24 + 8)
KINDS = [("default", None, DEFAULT, None),
         ("mode 1", 1, RESTORED, "_NET_WM_STATE_ABOVE"),
         ("mode 3", 3, RESTORED, "_NET_WM_STATE_BELOW")]


def start_frame(d, mode):
    appdir = d.temp_dir("appdir")
    program = harness.copy_program(appdir, PROGRAM)
    args = []
    if mode is not None:
        picture = os.path.join(appdir, "green.bmp")
        harness.write_bmp(picture, 80, 60, GREEN)
        harness.write_frame_data(os.path.join(appdir, "TData01.tzd"), picture, "300,200,80,60", mode)
        args = ["TData01.tzd"]
    return d.start([program, *args], cwd=appdir)


def one_start(order, run):
    """Starts one frame in the given order on a fresh X server; returns None,
    or what went wrong."""
    name, mode, place, state = KINDS[run % len(KINDS)]
    try:
        with harness.Desktop(wm=order == "after") as d:
            if order == "before":
                proc = start_frame(d, mode)
                d.find_window(proc)  # mapped while no manager runs
                d.start_wm("openbox")
            elif order == "while":
                d.start_wm("openbox", wait=False)
                # Spread over the manager's own start, where a map request may sit unread.
                time.sleep(0.005 * run)
                proc = start_frame(d, mode)
            else:
                proc = start_frame(d, mode)
            wid = d.find_window(proc, timeout=60)
            harness.wait_for(lambda: d.xprop("root", "_NET_CLIENT_LIST") or "",
                             lambda v: "0x%x" % wid in v, 30, "openbox to manage the frame")
            harness.wait_for(lambda: d.geometry(wid)[:4], lambda g: g == place, 30,
                             "the frame at %s" % (place,))
            if state:
                harness.wait_for(lambda: d.xprop(wid, "_NET_WM_STATE") or "",
                                 lambda v: state in v, 30, "%s in _NET_WM_STATE" % state)
            if proc.poll() is not None:
                return "the program ended with %s" % proc.returncode
    except AssertionError as e:
        return "%s, %s: %s" % (order, name, e)
    return None


class StartOrderTest(unittest.TestCase):
    def test_frame_appears_in_every_start_order(self):
        runs = [(order, run) for order in ("before", "while", "after")
                for run in range(STARTS_PER_ORDER)]
        # Processes, not threads: a copy being written while another thread forks would
        # keep the program file open in that child ("text file busy").
        with concurrent.futures.ProcessPoolExecutor(WORKERS) as pool:
            results = list(pool.map(one_start, *zip(*runs)))
        failures = ["%s start %d: %s" % (order, run, result)
                    for (order, run), result in zip(runs, results) if result]
        self.assertFalse(failures, "%d of %d starts failed:\n%s"
                         % (len(failures), len(runs), "\n".join(failures)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
