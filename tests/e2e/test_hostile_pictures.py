"""Hostile pictures end to end: files that once crashed the program, made it allocate
gigabytes or froze it (tests/hostile/make_hostile.py writes them), each restored from a frame
data file by the real program, on one monitor and on two. Each must end in the frame or in the
message that refuses it, and the program's peak resident memory must stay under 300 MB; how
long each took to show its first window is printed.

Usage: python3 test_hostile_pictures.py PATH/TO/tazel
"""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "hostile"))
import harness  # noqa: E402
import make_hostile  # noqa: E402
import measure  # noqa: E402

PROGRAM = harness.program_path()
TITLE = "The Tazel"  # the message boxes' title; the frame has none of its own
PEAK_MB = 300
TWO_MONITORS = [(1024, 768, 0, 0), (1024, 768, 1024, 0)]
DUMMY_SKIP = harness.dummy_xorg_usable()


def write_cases(folder):
    """Writes each hostile picture into `folder`; returns (name, geometry, shown) for each."""
    small = make_hostile.bmp_file(1, 1, 24, 0, [], b"\x00\x00\xff\x00")
    blank = make_hostile.packed_rle_dib(8192, 8192, b"\x00\x01")
    files = {
        "rle8-17mb.bmp": make_hostile.bmp_file(64, 64, 8, 1, [0x000080, 0xFF0000],
                                               make_hostile.past_row_runs()),
        "stretchdib-32767.wmf": make_hostile.metafile(
            [make_hostile.stretch_dib((0, 0, 96, 96), (0, 0, 32767, 32767), small[14:])],
            96, 96, 96),
        "blank-8192-x30.wmf": make_hostile.metafile(
            [make_hostile.stretch_dib((0, 0, 96, 96), (0, 0, 8192, 8192), blank)] * 30,
            96, 96, 96),
        "bmp-67108864x1.bmp": make_hostile.bmp_file(67108864, 1, 8, 1, [0], b"\x00\x01"),
        "frame-30000.bmp": small,
    }
    for name, data in files.items():
        make_hostile.write(folder, name, data)
    make_hostile.write_raster_round_three(folder)
    # The large metafiles are made by another process, so that this one stays small when the
    # program starts from it (a child's peak memory counts the process it was forked from).
    subprocess.run([sys.executable, make_hostile.__file__, "--metafiles", folder], check=True)
    return [(name, "0,0,200,200", shown) for name, _, shown in make_hostile.METAFILE_ROWS] + [
        ("rle8-17mb.bmp", "0,0,64,64", True),
        ("stretchdib-32767.wmf", "0,0,96,96", True),
        ("blank-8192-x30.wmf", "0,0,96,96", False),
        ("bmp-67108864x1.bmp", "0,0,100,100", False),
        # Larger than any window the memory allows: shrunk to the monitor.
        ("frame-30000.bmp", "0,0,30000,30000", True),
        # Scans over billions of blocks: refused from their headers.
        ("jpeg-65500-dc-every-block.jpg", "0,0,768,768", False),
        ("jpeg-65500-60-ac-scans.jpg", "0,0,768,768", False),
        ("jpeg-16384-200-scans.jpg", "0,0,768,768", False),
        # Read in pieces and fitted as they are read.
        ("rle8-8000-sparse-511mb.bmp", "0,0,768,768", True),
        ("bmp-64-megapixels.bmp", "0,0,768,768", True),
        ("bmp-6000x4000.bmp", "0,0,1024,683", True),
    ]


class HostilePicturesTest(unittest.TestCase):
    def check(self, desk, layout):
        app = harness.copy_program(desk.temp_dir("app"), PROGRAM)
        folder = os.path.dirname(app)
        for name, geometry, shown in write_cases(folder):
            with self.subTest(name, layout=layout):
                make_hostile.frame_data(folder, name + ".tzd", os.path.join(folder, name),
                                        geometry)
                seconds, peak, title, _ = measure.measure(desk, app, name + ".tzd")
                print("%s, %s: %s after %.2f s, peak %.0f MB"
                      % (layout, name, "shown" if title != TITLE else "refused", seconds, peak))
                self.assertEqual(title != TITLE, shown,
                                 "%s: its first window was titled %r" % (name, title))
                self.assertLess(peak, PEAK_MB, "%s: peak resident memory" % name)

    def test_one_monitor(self):
        with harness.Desktop() as desk:
            self.check(desk, "one monitor")

    @unittest.skipIf(DUMMY_SKIP, DUMMY_SKIP)
    def test_two_monitors(self):
        # The X screen is 2048 x 768; the frame fits its picture to a monitor of 1024 x 768.
        with harness.Desktop(monitors=TWO_MONITORS) as desk:
            self.check(desk, "two monitors")


if __name__ == "__main__":
    unittest.main()
