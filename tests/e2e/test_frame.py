"""The default frame end to end: layout and colours, popup menu, dragging, exit.

Usage: python3 test_frame.py PATH/TO/tazel
With TAZEL_SAVE_SCREENSHOTS=1 the frame and the open menu are saved as
docs/screenshot-frame.png and docs/screenshot-menu.png (or in $TAZEL_SCREENSHOT_DIR).
"""

import os
import sys
import unittest
from collections import namedtuple

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
DOCS = os.environ.get("TAZEL_SCREENSHOT_DIR") or os.path.join(harness.HERE, "..", "..", "docs")
SAVE = os.environ.get("TAZEL_SAVE_SCREENSHOTS") == "1"

NAVY = (0, 0, 128)
WHITE = (255, 255, 255)
CLIENT = (274, 174)
CARD = (250, 150)
CARD_INSET = 12

Rect = namedtuple("Rect", "x y width height")


def navy_client_area(img, win):
    """The navy client area inside window geometry `win`, found by scanning the
    window's middle row and column from each edge inward to the first navy
    pixel; a description of what was there instead when there is none."""
    cx, cy = win.x + win.width // 2, win.y + win.height // 2
    row = [img.pixel(x, cy) for x in range(win.x, win.x + win.width)]
    col = [img.pixel(cx, y) for y in range(win.y, win.y + win.height)]

    def first(seq):
        return next((i for i, p in enumerate(seq) if p == NAVY), None)
    left, right, top, bottom = first(row), first(row[::-1]), first(col), first(col[::-1])
    if None in (left, right, top, bottom):
        return "no navy on the window's middle row/column; colours there: %s" % sorted(set(row + col))[:8]
    return Rect(win.x + left, win.y + top, win.width - left - right, win.height - top - bottom)


def ring(rect, inset=0):
    """Pixels of the 1-pixel ring `inset` pixels inside rect."""
    x0, y0 = rect.x + inset, rect.y + inset
    x1, y1 = rect.x + rect.width - 1 - inset, rect.y + rect.height - 1 - inset
    for x in range(x0, x1 + 1):
        yield x, y0
        yield x, y1
    for y in range(y0 + 1, y1):
        yield x0, y
        yield x1, y


def around(*rects, margin=24):
    """(x, y, width, height) of the rectangles' union plus a margin."""
    x0 = min(r.x for r in rects) - margin
    y0 = min(r.y for r in rects) - margin
    x1 = max(r.x + r.width for r in rects) + margin
    y1 = max(r.y + r.height for r in rects) + margin
    return x0, y0, x1 - x0, y1 - y0


class FrameTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        appdir = self.d.temp_dir("appdir")
        self.proc = self.d.start([harness.copy_program(appdir, PROGRAM)], cwd=appdir)
        self.wid = self.d.find_window(self.proc, wm_class="tazel")
        self.client = self.wait_painted()

    def wait_painted(self):
        """Waits until the frame shows its navy client area; returns its Rect."""
        return harness.wait_for(
            lambda: navy_client_area(self.d.screenshot(), self.d.geometry(self.wid)),
            lambda r: isinstance(r, Rect), 30, "the frame to paint its navy client area")

    def test_default_frame_layout(self):
        d, win = self.d, self.d.geometry(self.wid)
        self.assertEqual(d.wm_class(self.wid), ("tazel", "tazel"), "WM_CLASS")
        self.assertIn(d.frame_extents(self.wid), (None, (0, 0, 0, 0)),
                      "the window manager added decorations (_NET_FRAME_EXTENTS)")

        img = d.screenshot()
        if SAVE:
            img.save(os.path.join(DOCS, "screenshot-frame.png"), *around(win))
        client = navy_client_area(img, win)
        self.assertEqual((client.width, client.height), CLIENT,
                         "navy client area %s inside window %s" % (client, win))
        self.assertGreater(win.width, client.width, "no border drawn around the client area")
        self.assertGreater(win.height, client.height, "no border drawn around the client area")
        self.assertEqual((win.x, win.y),
                         ((1024 - win.width) // 2, (768 - win.height) // 2),
                         "outer window %dx%d not centred on the 1024x768 screen" % (win.width, win.height))

        off_navy = [(p, img.pixel(*p)) for p in ring(client) if img.pixel(*p) != NAVY]
        self.assertEqual(off_navy[:5], [], "pixels just inside the border that are not navy")

        # The card: white corners at the inset with no white just outside
        # them in either direction, which pins it to exactly 250 x 150.
        x0, y0 = client.x + CARD_INSET, client.y + CARD_INSET
        x1, y1 = x0 + CARD[0] - 1, y0 + CARD[1] - 1
        for (x, y, dx, dy) in ((x0, y0, -1, -1), (x1, y0, 1, -1), (x0, y1, -1, 1), (x1, y1, 1, 1)):
            with self.subTest(card_corner=(x, y)):
                self.assertEqual(img.pixel(x, y), WHITE, "card corner")
                self.assertNotEqual(img.pixel(x + dx, y), WHITE, "beside the card corner")
                self.assertNotEqual(img.pixel(x, y + dy), WHITE, "above/below the card corner")
        reds = [c for c in img.colours(x0, y0, *CARD) if c[0] > 150 and c[1] < 90 and c[2] < 90]
        self.assertTrue(reds, "no red title text on the card")

    def test_right_click_opens_menu_and_escape_closes_it(self):
        x, y = self.client.x + 6, self.client.y + 6
        menu, g = self.d.open_menu(self.wid, at=(x, y))
        gap = max(g.x - x, x - (g.x + g.width), 0) + max(g.y - y, y - (g.y + g.height), 0)
        self.assertLessEqual(gap, 40, "menu %s is not near the mouse at %s" % (g, (x, y)))
        if SAVE:
            self.d.screenshot().save(os.path.join(DOCS, "screenshot-menu.png"),
                                     *around(self.d.geometry(self.wid), g))
        self.d.key("Escape")
        self.d.wait_closed(menu, what="the menu to close after Escape")
        self.assertIsNone(self.proc.poll(), "the program ended on Escape")
        self.assertTrue(self.d.geometry(self.wid).mapped, "the frame disappeared with the menu")

    def test_left_drag_moves_window_by_mouse_travel(self):
        before = self.d.geometry(self.wid)
        start = (self.client.x + 6, self.client.y + 6)  # navy, clear of the sizing border
        self.d.drag(start, (start[0] + 100, start[1] + 60))
        want = (before.x + 100, before.y + 60, before.width, before.height)
        harness.wait_for(lambda: self.d.geometry(self.wid), lambda g: tuple(g[:4]) == want,
                         30, "the window to move by (100, 60) to %s" % (want,))

    def test_exit_item_ends_program_with_status_0(self):
        self.d.choose(self.wid, "終　了", at=(self.client.x + 6, self.client.y + 6))
        self.assertEqual(self.d.wait_exit(self.proc, 30, "the program to exit after 終　了"), 0,
                         "exit status\n" + self.d.log(self.proc))


if __name__ == "__main__":
    unittest.main(verbosity=2)
