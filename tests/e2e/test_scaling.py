"""Scaled desktops end to end: with Xft.dpi at 96, 120, 144 and 192 the frame
keeps its device pixels (the default frame's size and place, its 10-pixel navy
frame, the title card and a restored picture pixel for pixel), and a frame data
file comes back and is saved again unchanged, round after round; Qt's own
scale factors in the environment scale nothing either.

Usage: python3 test_scaling.py PATH/TO/tazel
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
TITLE_CARD = os.path.join(harness.HERE, "..", "..", "assets", "titlecard.bmp")
NAVY = (0, 0, 128)
DPIS = (96, 120, 144, 192)
DEFAULT_CLIENT = (274, 174)
FRAME_BORDER = 4  # the sizable border the frame draws itself, on every side


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def title_card():
    return harness.Image(subprocess.run(["convert", TITLE_CARD, "-depth", "8", "ppm:-"],
                                        stdout=subprocess.PIPE, check=True).stdout)


def differences(img, x0, y0, width, height, expected):
    """Up to five (x, y, seen, expected) where the screen differs from expected(x, y)."""
    wrong = []
    for y in range(height):
        for x in range(width):
            seen = img.pixel(x0 + x, y0 + y)
            if seen != expected(x, y):
                wrong.append((x, y, seen, expected(x, y)))
                if len(wrong) == 5:
                    return wrong
    return wrong


class ScalingTest(unittest.TestCase):
    def test_default_frame_and_title_card_in_device_pixels(self):
        card = title_card()
        for dpi in DPIS:
            with self.subTest(dpi=dpi), harness.Desktop(dpi=dpi) as d:
                appdir = d.temp_dir("appdir")
                program = harness.copy_program(appdir, PROGRAM)
                proc = d.start([program], cwd=appdir)
                wid = d.find_window(proc, wm_class="tazel")
                g = d.geometry(wid)
                border = FRAME_BORDER
                self.assertEqual((g.width, g.height),
                                 (DEFAULT_CLIENT[0] + 2 * border, DEFAULT_CLIENT[1] + 2 * border),
                                 "the default frame's client area and border at %d dpi" % dpi)
                self.assertEqual((g.x, g.y), ((1024 - g.width) // 2, (768 - g.height) // 2))
                cx, cy = g.x + border, g.y + border  # the client area
                img = d.wait_painted(g, what="the default frame")

                def navy_ring(img):
                    ring = [(x, y) for x in range(274) for y in (0, 9, 164, 173)]
                    ring += [(x, y) for y in range(174) for x in (0, 9, 264, 273)]
                    return [(x, y) for x, y in ring if img.pixel(cx + x, cy + y) != NAVY][:5]
                img = harness.wait_for(d.screenshot, lambda i: not navy_ring(i), 30,
                                       "the 10-pixel navy frame")
                self.assertNotEqual(img.pixel(cx + 10, cy + 10), NAVY, "the picture's border")
                self.assertEqual(differences(img, cx + 12, cy + 12, 250, 150,
                                             lambda x, y: card.pixel(x, y)), [],
                                 "the title card at its own pixels at %d dpi" % dpi)

    def test_qt_scale_factors_do_not_scale_the_frame(self):
        card = title_card()
        with harness.Desktop() as d:
            appdir = d.temp_dir("appdir")
            program = harness.copy_program(appdir, PROGRAM)
            d.env.update(QT_SCALE_FACTOR="2", QT_SCREEN_SCALE_FACTORS="1.5",
                         QT_ENABLE_HIGHDPI_SCALING="1")
            proc = d.start([program], cwd=appdir)
            g = d.geometry(d.find_window(proc, wm_class="tazel"))
            self.assertEqual((g.x, g.y, g.width, g.height), (371, 293, 282, 182))
            x0, y0 = g.x + FRAME_BORDER + 12, g.y + FRAME_BORDER + 12
            harness.wait_for(
                d.screenshot,
                lambda i: not differences(i, x0, y0, 250, 150, lambda x, y: card.pixel(x, y)), 30,
                "the title card at its own pixels")

    def test_frame_data_round_trips_exactly(self):
        for dpi in DPIS:
            with self.subTest(dpi=dpi), harness.Desktop(dpi=dpi) as d:
                appdir = d.temp_dir("appdir")
                program = harness.copy_program(appdir, PROGRAM)
                picture = os.path.join(appdir, "picture.bmp")
                harness.write_pattern_bmp(picture, 200, 150)
                data = os.path.join(appdir, "TData01.tzd")
                harness.write_frame_data(data, picture, "100,50,200,150", 2, 8388608)
                for round in range(3):
                    proc = d.start([program, "TData01.tzd"], cwd=appdir)
                    wid = d.find_window(proc, wm_class="tazel")
                    g = d.geometry(wid)
                    border = FRAME_BORDER
                    self.assertEqual((g.x, g.y, g.width, g.height),
                                     (100, 50, 224 + 2 * border, 174 + 2 * border),
                                     "round %d at %d dpi" % (round, dpi))
                    if round == 0:
                        x0, y0 = g.x + border + 12, g.y + border + 12
                        img = harness.wait_for(
                            d.screenshot,
                            lambda i: not differences(i, x0, y0, 200, 150,
                                                      harness.pattern_pixel),
                            30, "the picture's own pixels at %d dpi" % dpi)
                    os.remove(data)
                    self.save(d, proc, wid)
                    saved = harness.wait_for(lambda: read_bytes(data), bool, 30,
                                             "TData01.tzd written again")
                    self.assertEqual(saved.split(b"\r\n")[1], b"100,50,200,150",
                                     "saved in round %d at %d dpi" % (round, dpi))
                    proc.terminate()
                    d.wait_exit(proc)

    def save(self, d, proc, wid):
        """読込み，保存 > Tazelﾃﾞｰﾀの保存, Yes, and the proposed name in the save dialog."""
        d.choose(wid, "Tazelﾃﾞｰﾀの保存")
        for title in ("The Tazel", "データの保存"):
            box = harness.wait_for(
                lambda: [w for w in d.windows(proc.pid) if w != wid and d.geometry(w).mapped
                         and d.xprop(w, "_NET_WM_NAME") == '"%s"' % title], bool, 30,
                "the window %r" % title)[0]
            d.wait_painted(d.geometry(box), what=title)
            d.key("Return")
            d.wait_closed(box, what="%r to close" % title)


if __name__ == "__main__":
    unittest.main(verbosity=2)
