"""Frame data files end to end: a frame restored from the command line, and an
invalid file named there.

Usage: python3 test_frame_data.py PATH/TO/tazel
"""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)
RED = (255, 0, 0)
NAVY = (0, 0, 128)


def write_bmp(path, width, height, rgb):
    """A 24-bit bitmap of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, width,
                         height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + pixels)


def write_data_file(path, picture, line2, mode, colour):
    with open(path, "wb") as f:
        f.write(("%s\r\n%s\r\n%s\r\n%s\r\n" % (picture, line2, mode, colour)).encode("utf-8"))


class FrameDataTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        self.picture = os.path.join(self.appdir, "green.bmp")
        write_bmp(self.picture, 40, 30, GREEN)

    def start(self, *args):
        return self.d.start([self.program, *args], cwd=self.appdir)

    def frame_windows(self, proc):
        """Mapped windows of the process other than message boxes."""
        return [w for w in self.d.windows(proc.pid)
                if self.d.geometry(w).mapped and self.d.xprop(w, "WM_NAME") != '"The Tazel"']

    def test_saved_frame_comes_back_at_its_place_size_colour_and_mode(self):
        write_data_file(os.path.join(self.appdir, "TData01.tzd"), self.picture,
                        "100,50,40,30", 1, 255)
        proc = self.start("TData01.tzd")
        wid = self.d.find_window(proc, wm_class="tazel")
        g = self.d.geometry(wid)
        self.assertEqual((g.x, g.y), (100, 50), "window position %s" % (g,))
        border = g.width - (40 + 24)
        self.assertEqual(g.height - (30 + 24), border, "the one border allowance for both sizes")
        self.assertIn("_NET_WM_STATE_ABOVE", self.d.xprop(wid, "_NET_WM_STATE") or "",
                      "display mode 1 keeps the frame in front")

        def painted():
            img = self.d.screenshot()
            inset = border // 2
            return img.pixel(g.x + inset + 3, g.y + inset + 3), img.pixel(g.x + g.width // 2,
                                                                          g.y + g.height // 2)
        harness.wait_for(painted, lambda p: p == (RED, GREEN), 30,
                         "the red frame (colour 255) around the green picture")

    def test_invalid_file_shows_its_message_before_the_default_frame(self):
        write_data_file(os.path.join(self.appdir, "bad.tzd"), self.picture,
                        "100,50,40,30", 7, 255)
        proc = self.start("bad.tzd")
        box = self.d.find_window(proc, wm_class="tazel")
        self.assertEqual(self.d.xprop(box, "WM_NAME"), '"The Tazel"', "the first window shown")
        self.assertEqual(self.frame_windows(proc), [], "a frame is visible with the message")
        self.d.key("Return")
        self.d.wait_closed(box, what="the message box to close on Return")

        frame = harness.wait_for(lambda: self.frame_windows(proc), bool, 30, "the default frame")[0]
        g = self.d.geometry(frame)
        self.assertEqual((g.x, g.y), ((1024 - g.width) // 2, (768 - g.height) // 2),
                         "the default frame is centred")
        border = g.width - 274
        self.assertEqual(g.height - 174, border, "the default frame's client area is 274 x 174")
        img = self.d.screenshot()
        self.assertEqual(img.pixel(g.x + border // 2 + 3, g.y + border // 2 + 3), RED,
                         "the colour the file had applied stays")


if __name__ == "__main__":
    unittest.main(verbosity=2)
