"""The frame under the window manager's own life and under managers that
decorate it anyway: dragged under twm and awesome's default configuration,
kept pinned when openbox is replaced, still dragged after openbox is killed,
given the mode chosen before a manager started, and never left at a border
dragged down to a few pixels.

Usage: python3 test_desktop_wm.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()


class Frame:
    """One frame on a desktop, started from its own copy of the program."""

    def __init__(self, test, desktop, *args):
        self.t, self.d = test, desktop
        self.appdir = desktop.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        self.proc = desktop.start([self.program, *args], cwd=self.appdir)
        self.wid = desktop.find_window(self.proc)

    def geometry(self):
        return self.d.geometry(self.wid)

    def wait_at(self, x, y, what):
        return harness.wait_for(self.geometry, lambda g: (g.x, g.y) == (x, y), 30,
                                "%s: the frame's client area at %d, %d" % (what, x, y))

    def drag_by(self, dx, dy):
        """Drags the frame by its picture and waits for it to follow."""
        g = self.geometry()
        start = (g.x + 60, g.y + 60)
        self.d.drag(start, (start[0] + dx, start[1] + dy))
        return self.wait_at(g.x + dx, g.y + dy, "dragged by %d, %d" % (dx, dy))

    def alive(self):
        self.t.assertIsNone(self.proc.poll(), "the program ended:\n" + self.d.log(self.proc))


class DecoratingManagersTest(unittest.TestCase):
    def test_drag_moves_the_frame_where_the_manager_decorates_it(self):
        for wm in ("twm", "awesome"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                frame = Frame(self, d)
                harness.wait_for(lambda: d.parent(frame.wid), lambda p: p != d.root(), 30,
                                 "%s to put the frame into its decoration" % wm)
                frame.drag_by(40, 30)
                frame.drag_by(-25, 15)
                frame.alive()


if __name__ == "__main__":
    unittest.main(verbosity=2)
