"""Several monitors end to end, on two kinds of X server: Xorg's dummy driver with
a RandR layout (a 1024 x 768 primary to the right of a 1920 x 1080 monitor), and
Xvfb with two screens joined by Xinerama (a 1024 x 768 primary and a 1920 x 1080
head, both at 0, 0), whose heads the toolkit does not see. The default frame
comes up centred on the primary, a saved frame on another monitor stays there
and one on no monitor comes to the primary's corner, a picture is fitted to the
monitor of the frame's corner, and the shortcut dialog and a message box open
centred over their owners. A frame whose monitor is switched off while it runs
comes to the primary's corner, under openbox and xfwm4.

Usage: python3 test_monitors.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
NAVY = (0, 0, 128)
GREEN = (0, 255, 0)
FRAME = (282, 182)  # the default frame: 274 x 174 client pixels and its 4-pixel border
BORDER = 4
DIALOG_TITLE = '"ｼｮｰﾄｶｯﾄの作成"'
BOX_TITLE = '"The Tazel"'


def centre(rect):
    x, y, w, h = rect
    return x + w / 2, y + h / 2


class MonitorCases:
    """The cases, run by a subclass that names its desktop and the places it expects.

    MONITORS is the layout, (width, height, x, y) each, the primary first; MOVED a
    place off the frame's first one on the primary; RESTORED (line 2, place) pairs;
    FITTED (line 2, picture size of a 3000 x 2000 picture); DIALOGS (line 2, the
    monitor the shortcut dialog is centred on)."""
    XINERAMA = False

    @classmethod
    def setUpClass(cls):
        cls.d = harness.Desktop(monitors=cls.MONITORS, xinerama=cls.XINERAMA).__enter__()
        cls.appdir = cls.d.temp_dir("appdir")
        cls.program = harness.copy_program(cls.appdir, PROGRAM)
        cls.picture = os.path.join(cls.appdir, "green.bmp")
        harness.write_bmp(cls.picture, 40, 30, GREEN)
        harness.write_bmp(os.path.join(cls.appdir, "big.bmp"), 3000, 2000, GREEN)

    def setUp(self):
        self.started = []
        self.addCleanup(lambda: [self.end(proc) for proc in self.started])

    @classmethod
    def tearDownClass(cls):
        cls.d.__exit__(None, None, None)

    def start(self, *args):
        """Starts a frame, after ending the one started before (whatever it showed)."""
        for proc in self.started:
            self.end(proc)
        proc = self.d.start([self.program, *args], cwd=self.appdir)
        self.started = [proc]
        return proc, self.d.find_window(proc, wm_class="tazel")

    def end(self, proc):
        if proc.poll() is None:
            proc.terminate()
            self.d.wait_exit(proc)

    def restore(self, line2):
        harness.write_frame_data(os.path.join(self.appdir, "frame.tzd"), self.picture, line2, 2,
                                 8388608)
        return self.start("frame.tzd")

    def outer(self, wid):
        """The window's place and size with the decoration the window manager added."""
        g = self.d.geometry(wid)
        left, right, top, bottom = harness.wait_for(
            lambda: self.d.frame_extents(wid), bool, 30, "_NET_FRAME_EXTENTS")
        return g.x - left, g.y - top, g.width + left + right, g.height + top + bottom

    def test_default_frame_is_centred_on_the_primary(self):
        proc, wid = self.start()
        g = self.d.geometry(wid)
        w, h, x, y = self.MONITORS[0]
        self.assertEqual((g.x, g.y, g.width, g.height),
                         (x + (w - FRAME[0]) // 2, y + (h - FRAME[1]) // 2) + FRAME)
        img = self.d.wait_painted(g, what="the default frame")
        self.assertEqual(img.pixel(g.x + BORDER + 5, g.y + BORDER + 5), NAVY)

        # Saving without a picture: its message box over the frame, moved off the centre.
        self.d.xdotool("windowmove", "--sync", wid, *self.MOVED)
        g = harness.wait_for(lambda: self.d.geometry(wid), lambda g: (g.x, g.y) == self.MOVED,
                             30, "the frame to move to %s" % (self.MOVED,))
        self.d.choose(wid, "Tazelﾃﾞｰﾀの保存")
        box = self.d.wait_titled(proc, BOX_TITLE, "the message box of a save without a picture",
                                 active=False)
        bx, by = centre(self.outer(box))
        fx, fy = centre((g.x, g.y, g.width, g.height))
        self.assertAlmostEqual(bx, fx, delta=2, msg="box %s, frame %s" % ((bx, by), (fx, fy)))
        self.assertAlmostEqual(by, fy, delta=2, msg="box %s, frame %s" % ((bx, by), (fx, fy)))

    def test_restored_frame_stays_on_any_monitor_and_comes_back_from_none(self):
        for line2, place in self.RESTORED:
            with self.subTest(line2=line2):
                proc, wid = self.restore(line2)
                g = self.d.geometry(wid)
                self.assertEqual((g.x, g.y, g.width, g.height), place + (72, 62))
                img = self.d.wait_painted(g, what="the restored frame")
                self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), GREEN)

    def test_picture_is_fitted_to_the_monitor_of_the_frames_corner(self):
        # 3000 x 2000: the 1920 x 1080 monitor's height decides (1620 x 1080), the primary's
        # width (1024 x 683).
        for line2, picture in self.FITTED:
            with self.subTest(line2=line2):
                proc, wid = self.restore(line2)
                self.d.choose(wid, "絵の読込み")
                dialog = self.d.wait_titled(proc, '"絵の参照"', "the open dialog", active=False)
                self.d.xdotool("type", "--delay", "30", "big.bmp")
                self.d.key("Return")
                self.d.wait_closed(dialog, what="the open dialog to close")
                want = (picture[0] + 24 + 2 * BORDER, picture[1] + 24 + 2 * BORDER)
                harness.wait_for(lambda: self.d.geometry(wid), lambda g: (g.width, g.height) == want,
                                 30, "the frame to become %dx%d" % want)

    def test_shortcut_dialog_and_message_box_centred_over_their_owners(self):
        for line2, monitor in self.DIALOGS:
            with self.subTest(line2=line2):
                proc, wid = self.restore(line2)
                self.d.choose(wid, "ｼｮｰﾄｶｯﾄの作成")
                dialog = self.d.wait_titled(proc, DIALOG_TITLE, "the shortcut dialog",
                                            active=False)
                x, y, w, h = self.outer(dialog)
                mw, mh, mx, my = self.MONITORS[monitor]
                self.assertAlmostEqual(x, mx + (mw - w) // 2, delta=1, msg="outer %s" % ((x, y, w, h),))
                self.assertAlmostEqual(y, my + (mh - h) // 2, delta=1, msg="outer %s" % ((x, y, w, h),))

                # OK with an empty name: the message box over the dialog.
                self.d.key("space")
                box = self.d.wait_titled(proc, BOX_TITLE, "the name's message box", active=False)
                bx, by = centre(self.outer(box))
                dx, dy = centre(self.outer(dialog))
                self.assertAlmostEqual(bx, dx, delta=2, msg="box %s, dialog %s" % ((bx, by), (dx, dy)))
                self.assertAlmostEqual(by, dy, delta=2, msg="box %s, dialog %s" % ((bx, by), (dx, dy)))
                self.d.key("Return")
                self.d.wait_closed(box, what="the message box to close")

    def test_menu_at_the_pointer_and_the_open_dialog_over_its_owner(self):
        # A frame on the second monitor, right-clicked inside: the menu opens at the pointer,
        # its submenu beside it, and the open dialog centred over the frame.
        proc, wid = self.restore("1450,800,40,30")
        menu, g = self.d.open_menu(wid, at=(1470, 820))
        self.assertEqual((g.x, g.y), (1470, 820), "the menu at the pointer")
        shown = self.d.popups()
        self.d.key("Down", "Right")  # 読込み，保存
        _, sub = self.d.wait_new_popup(shown)
        self.assertAlmostEqual(sub.x, g.x + g.width, delta=2,
                               msg="the submenu beside the menu %s: %s" % (g, sub))
        self.assertTrue(g.y <= sub.y < g.y + g.height, "the submenu at its item: %s" % (sub,))
        self.d.key("Escape", "Escape")
        self.d.wait_closed(menu, what="the menu to close")
        self.d.choose(wid, "絵の読込み")
        dialog = self.d.wait_titled(proc, '"絵の参照"', "the open dialog", active=False)
        frame = self.d.geometry(wid)
        self.assertEqual((frame.x, frame.y, frame.width, frame.height), (1450, 800, 72, 62))
        # The window manager may still be moving the dialog to the place asked for when it is
        # first painted: its final place is what counts.
        fx, fy = centre((1450, 800, 72, 62))
        harness.wait_for(lambda: centre(self.outer(dialog)),
                         lambda c: abs(c[0] - fx) <= 2 and abs(c[1] - fy) <= 2, 10,
                         "the open dialog centred over the frame at %s" % ((fx, fy),))
        self.d.key("Escape")
        self.d.wait_closed(dialog, what="the open dialog to close")


DUMMY_SKIP = harness.dummy_xorg_usable()


@unittest.skipIf(DUMMY_SKIP, DUMMY_SKIP)
class RandrMonitorsTest(MonitorCases, unittest.TestCase):
    MONITORS = [(1024, 768, 1920, 0), (1920, 1080, 0, 0)]  # the primary right of the other
    MOVED = (2050, 450)
    RESTORED = (("1500,850,40,30", (1500, 850)), ("1500,300,40,30", (1500, 300)),
                ("2500,700,40,30", (2500, 700)),
                ("2500,800,40,30", (1920, 0)), ("3000,1200,40,30", (1920, 0)))
    FITTED = (("100,0,40,30", (1620, 1080)), ("1950,0,40,30", (1024, 683)))
    DIALOGS = (("800,500,40,30", 1), ("2300,300,40,30", 0))


@unittest.skipIf(DUMMY_SKIP, DUMMY_SKIP)
class MonitorSwitchedOffTest(unittest.TestCase):
    """A laptop undocked while the frame runs: the 1920 x 1080 monitor at 0, 0 switched off,
    after which the X server moves the 1024 x 768 primary to 0, 0 and the window manager
    pushes the frame partly onto it. The frame comes to the primary's corner with its size."""

    def test_frame_on_the_monitor_switched_off_comes_to_the_primarys_corner(self):
        for wm in ("openbox", "xfwm4"):
            with self.subTest(wm=wm), harness.Desktop(
                    monitors=[(1024, 768, 1920, 0), (1920, 1080, 0, 0)], wm=wm) as d:
                appdir = d.temp_dir("appdir")
                program = harness.copy_program(appdir, PROGRAM)
                picture = os.path.join(appdir, "green.bmp")
                harness.write_bmp(picture, 40, 30, GREEN)
                harness.write_frame_data(os.path.join(appdir, "frame.tzd"), picture,
                                         "1500,300,40,30")
                proc = d.start([program, "frame.tzd"], cwd=appdir)
                wid = d.find_window(proc, wm_class="tazel")
                harness.wait_for(lambda: d.geometry(wid), lambda g: (g.x, g.y) == (1500, 300),
                                 30, "the frame at 1500, 300")
                d.x("xrandr", "--output", "DUMMY1", "--off")
                g = harness.wait_for(lambda: d.geometry(wid), lambda g: (g.x, g.y) == (0, 0), 30,
                                     "the frame at the primary's corner once DUMMY1 is off")
                self.assertEqual((g.width, g.height), (72, 62), "its size kept")
                img = d.wait_painted(g, what="the frame at the corner")
                self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), GREEN)
                proc.terminate()
                d.wait_exit(proc)


class XineramaMonitorsTest(MonitorCases, unittest.TestCase):
    MONITORS = [(1024, 768, 0, 0), (1920, 1080, 0, 0)]
    XINERAMA = True
    MOVED = (600, 400)
    RESTORED = (("1500,850,40,30", (1500, 850)), ("100,50,40,30", (100, 50)),
                ("2000,500,40,30", (0, 0)), ("3000,1200,40,30", (0, 0)))
    FITTED = (("1100,0,40,30", (1620, 1080)), ("100,0,40,30", (1024, 683)))
    # A frame on both heads alike belongs to the primary.
    DIALOGS = (("1500,300,40,30", 1), ("300,300,40,30", 0))


if __name__ == "__main__":
    unittest.main(verbosity=2)
