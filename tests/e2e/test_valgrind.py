"""The real program from start to exit under valgrind's memcheck, on Xvfb with openbox.

It starts with a frame data file whose picture is a metafile (so that the file reader, the
decoder and our metafile player all run), opens the popup menu and closes it, then ends
through the menu's exit item. Memcheck must report no error and no definite leak; the
suppressions in valgrind.supp cover only Qt, fontconfig, X11 and the other libraries.

Usage: python3 test_valgrind.py PATH/TO/tazel
"""

import os
import re
import shutil
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
SUPPRESSIONS = os.path.join(harness.HERE, "valgrind.supp")
# Memcheck makes the program some fifty times slower; every wait is bounded generously.
SLOW = 300


def write_wmf(path):
    """A placeable metafile of 2 x 1 inches: a red ellipse on a green rectangle."""
    record = harness.wmf_record
    harness.write_wmf(path, [
        record(0x020B, 0, 0),                                  # SetWindowOrg
        record(0x020C, 1000, 2000),                            # SetWindowExt
        record(0x02FC, 0, tail=struct.pack("<IH", 0x0000FF00, 0)),  # CreateBrushIndirect: green
        record(0x012D, 0),                                     # SelectObject
        record(0x041B, 1000, 2000, 0, 0),                      # Rectangle
        record(0x02FC, 0, tail=struct.pack("<IH", 0x000000FF, 0)),  # CreateBrushIndirect: red
        record(0x012D, 1),
        record(0x0418, 900, 1900, 100, 100),                   # Ellipse
    ], 2000, 1000, 1000, objects=2)


class ValgrindTest(unittest.TestCase):
    def setUp(self):
        if not shutil.which("valgrind"):
            self.skipTest("valgrind is not installed (scripts/setup installs it)")
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        picture = os.path.join(self.appdir, "shapes.wmf")
        write_wmf(picture)
        harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), picture, "40,30,192,96")
        self.log = os.path.join(self.d.tmp, "memcheck.log")

    def test_start_to_exit_is_clean(self):
        proc = self.d.start([
            "valgrind", "--tool=memcheck", "--error-exitcode=99", "--track-origins=yes",
            "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
            "--num-callers=30", "--child-silent-after-fork=yes", "--suppressions=" + SUPPRESSIONS, "--gen-suppressions=all",
            "--log-file=" + self.log, self.program, "TData01.tzd"], cwd=self.appdir)
        wid = self.d.find_window(proc, wm_class="tazel", timeout=SLOW)
        g = harness.wait_for(lambda: self.d.geometry(wid),
                             lambda g: g.mapped and (g.width, g.height) > (216, 120), SLOW,
                             "the frame restored around the 192 x 96 metafile")
        self.d.wait_painted(g, timeout=SLOW, what="the frame to be painted")

        menu, _ = self.d.menu(wid, "Escape", timeout=SLOW)
        # Qt maps the same menu window again next time.
        self.d.wait_closed(menu, timeout=SLOW, what="the menu to close after Escape")
        self.d.choose(wid, "終　了", timeout=SLOW)
        status = self.d.wait_exit(proc, SLOW, "the program to exit under valgrind")

        with open(self.log, errors="replace") as f:
            report = f.read()
        summary = re.search(r"ERROR SUMMARY: (\d+) errors", report)
        self.assertIsNotNone(summary, "no memcheck summary:\n" + report[-4000:])
        self.assertEqual((status, summary.group(1)), (0, "0"),
                         "memcheck found errors (exit status %d):\n%s" % (status, report[-12000:]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
