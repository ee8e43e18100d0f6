"""A frame keeps its picture at the size it shows it: a 1920 x 1080 photo of fine
stripes (written by ImageMagick) restored in a 96 x 54 frame is held at that size,
its stripes averaged to grey; made larger, the frame shows that copy stretched and
then decodes the photo again at its new size, where the stripes show.

Usage: python3 test_kept_picture.py PATH/TO/tazel
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()


def frame_data(path, picture, geometry):
    with open(path, "wb") as f:
        f.write(picture.encode() + b"\r\n" + geometry.encode() + b"\r\n2\r\n8388608\r\n")


class KeptPictureTest(unittest.TestCase):
    def test_a_frame_made_larger_decodes_its_photo_again_at_the_new_size(self):
        with harness.Desktop() as d:
            appdir = d.temp_dir("appdir")
            photo = os.path.join(appdir, "stripes.png")
            # Black and white columns 4 pixels wide: grey at a twentieth, 2 pixels wide at a half.
            subprocess.run(["convert", "-size", "4x1080", "xc:black", "-size", "4x1080",
                            "xc:white", "+append", "-write", "mpr:t", "+delete", "-size",
                            "1920x1080", "tile:mpr:t", photo], check=True)
            frame_data(os.path.join(appdir, "small.tzd"), photo, "0,0,96,54")
            program = harness.copy_program(appdir, PROGRAM)
            proc = d.start([program, "small.tzd"], cwd=appdir)
            wid = d.find_window(proc, wm_class="tazel")
            g = d.geometry(wid)
            border = (g.width - 96 - 24) // 2

            def row(width):
                """The picture area's middle row, from its left, `width` pixels."""
                g = d.geometry(wid)
                img = d.screenshot()
                y = g.y + border + 12 + 10
                return [img.pixel(g.x + border + 12 + x, y)[0] for x in range(width)]

            harness.wait_for(lambda: row(96), lambda r: max(r) - min(r) < 64, 30,
                             "the 96 x 54 frame's picture averaged to grey")
            d.xdotool("windowsize", "--sync", wid, 960 + 24 + 2 * border, 540 + 24 + 2 * border)
            harness.wait_for(lambda: d.geometry(wid), lambda g: g.width == 960 + 24 + 2 * border,
                             30, "the frame made 960 x 540")
            # Decoded again at 960 x 540: stripes 2 pixels wide, black and white.
            harness.wait_for(lambda: row(64), lambda r: min(r) < 40 and max(r) > 215, 30,
                             "the photo's stripes, decoded again at the larger size")


if __name__ == "__main__":
    unittest.main(verbosity=2)
