"""Pictures end to end: a bitmap chosen through the real open dialog from the
real popup menu resizes the frame around its unchanged corner and shows its
own pixels at their natural size, 12 pixels inside the client area; then a
placeable metafile, played at the size it declares inside the navy frame.

Usage: python3 test_picture.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
NAVY = (0, 0, 128)
RED = (224, 0, 0)
DEFAULT_CLIENT = (274, 174)


def write_wmf(path):
    """A placeable metafile of 2 × 1.5 inches at 1000 units an inch (192 × 144
    pixels at 96 dots per inch): a red ellipse without an outline, margins
    of 100 units left free."""
    record = harness.wmf_record
    colour = (RED[0] | RED[1] << 8, RED[2])
    harness.write_wmf(path, [
        record(0x020B, 0, 0), record(0x020C, 1500, 2000),          # window origin, extent
        record(0x02FA, 5, 0, 0, 0, 0), record(0x012D, 0),          # null pen
        record(0x02FC, 0, *colour, 0), record(0x012D, 1),          # red brush
        record(0x0418, 700, 900, 100, 100),                        # ellipse
    ], 2000, 1500, 1000, objects=2)


class PictureTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        harness.write_pattern_bmp(os.path.join(self.appdir, "picture.bmp"), 320, 240)
        write_wmf(os.path.join(self.appdir, "clipart.wmf"))
        program = harness.copy_program(self.appdir, PROGRAM)
        self.proc = self.d.start([program], cwd=self.appdir)
        self.wid = self.d.find_window(self.proc, wm_class="tazel")

    def choose_picture(self, name):
        self.d.choose_picture(self.proc, self.wid, name)

    def wait_client(self, border, client):
        """Waits for the frame's outer size to become `client` plus the border."""
        want = (client[0] + border, client[1] + border)
        return harness.wait_for(lambda: self.d.geometry(self.wid),
                                lambda g: (g.width, g.height) == want, 30,
                                "the frame to become %dx%d" % want)

    def test_bitmap_then_metafile_through_the_menu_and_the_open_dialog(self):
        start = self.d.geometry(self.wid)
        self.d.wait_painted(start, what="the default frame")
        border = start.width - DEFAULT_CLIENT[0]
        self.assertEqual(start.height - DEFAULT_CLIENT[1], border, "one border allowance")
        inset = border // 2

        self.choose_picture("picture.bmp")
        g = self.wait_client(border, (320 + 24, 240 + 24))
        self.assertEqual((g.x, g.y), (start.x, start.y), "the top-left corner stays")
        x0, y0 = g.x + inset + 12, g.y + inset + 12

        def wrong_pixels():
            img = self.d.screenshot()
            return [(x, y, img.pixel(x0 + x, y0 + y)) for y in range(240) for x in range(320)
                    if img.pixel(x0 + x, y0 + y) != harness.pattern_pixel(x, y)][:5]
        wrong = harness.wait_for(wrong_pixels, lambda w: not w, 30,
                                 "the bitmap's own pixels 12 pixels inside the client area")
        self.assertEqual(wrong, [])
        img = self.d.screenshot()
        self.assertEqual(img.pixel(g.x + inset + 5, g.y + inset + 5), NAVY, "the frame")

        self.choose_picture("clipart.wmf")
        g = self.wait_client(border, (192 + 24, 144 + 24))
        self.assertEqual((g.x, g.y), (start.x, start.y), "the top-left corner stays")
        x0, y0 = g.x + inset + 12, g.y + inset + 12
        harness.wait_for(lambda: self.d.screenshot().pixel(x0 + 48, y0 + 38), lambda p: p == RED,
                         30, "the red ellipse at the metafile's centre of (500, 400)")
        img = self.d.screenshot()
        self.assertEqual(img.pixel(x0 + 4, y0 + 4), NAVY, "the margin shows the frame beneath")
        self.assertEqual(img.pixel(x0 + 150, y0 + 100), NAVY, "nothing drawn there")


if __name__ == "__main__":
    unittest.main(verbosity=2)
