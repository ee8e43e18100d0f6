"""Hostile pictures end to end: files that once crashed the program, made it allocate
gigabytes or froze it (tests/hostile/make_hostile.py writes them), each restored from a frame
data file by the real program. Each must end in the frame or in the message that refuses it,
and the program's peak resident memory must stay under 300 MB.

Usage: python3 test_hostile_pictures.py PATH/TO/tazel
"""

import os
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


class HostilePicturesTest(unittest.TestCase):
    def test_each_is_shown_or_refused_within_the_memory_bound(self):
        small = make_hostile.bmp_file(1, 1, 24, 0, [], b"\x00\x00\xff\x00")
        blank = make_hostile.packed_rle_dib(8192, 8192, b"\x00\x01")
        rle = make_hostile.bmp_file(64, 64, 8, 1, [0x000080, 0xFF0000],
                                    make_hostile.past_row_runs())
        cases = [
            ("rle8-17mb.bmp", rle, "0,0,64,64", True),
            ("stretchdib-32767.wmf", make_hostile.metafile(
                [make_hostile.stretch_dib((0, 0, 96, 96), (0, 0, 32767, 32767), small[14:])],
                96, 96, 96), "0,0,96,96", True),
            ("blank-8192-x30.wmf", make_hostile.metafile(
                [make_hostile.stretch_dib((0, 0, 96, 96), (0, 0, 8192, 8192), blank)] * 30,
                96, 96, 96), "0,0,96,96", False),
            ("bmp-67108864x1.bmp", make_hostile.bmp_file(67108864, 1, 8, 1, [0], b"\x00\x01"),
             "0,0,100,100", False),
            # A frame whose window would take gigabytes is shrunk to its monitor and shown.
            ("frame-30000.bmp", small, "0,0,30000,30000", True),
        ]
        with harness.Desktop() as desk:
            app = harness.copy_program(desk.temp_dir("app"), PROGRAM)
            folder = os.path.dirname(app)
            for name, data, geometry, shown in cases:
                with self.subTest(name):
                    path = os.path.join(folder, name)
                    make_hostile.write(folder, name, data)
                    make_hostile.frame_data(folder, name + ".tzd", path, geometry)
                    _, peak, title, _ = measure.measure(desk, app, name + ".tzd")
                    self.assertEqual(title != TITLE, shown,
                                     "%s: its first window was titled %r" % (name, title))
                    self.assertLess(peak, PEAK_MB, "%s: peak resident memory" % name)


if __name__ == "__main__":
    unittest.main()
