"""The Windows program on two monitors, under Wine on Xorg's dummy driver with a RandR layout (a
1024 x 768 primary to the right of a 1920 x 1080 monitor), which Wine shows the program as a
primary at 0, 0 and a monitor at -1920, 0: the default frame comes up centred on the primary, a
frame saved on the other monitor stays there, one saved on no monitor comes to the primary's
corner, and one pinned to the desktop window on the other monitor keeps its place there,
visible, and is drawn there again once unpinned. Skipped where the dummy driver cannot run (it needs root).

Usage: python3 windows_monitors.py PATH/TO/build-windows
"""

import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build-windows")
import harness  # noqa: E402
from windows_e2e import CLASS, NAVY, choose, wine_env, windows_path  # noqa: E402

PRIMARY = (1024, 768, 1920, 0)  # on the X screen; Wine puts it at 0, 0
OTHER = (1920, 1080, 0, 0)
X_OF_WINDOWS = 1920  # an X left is a Windows left plus this
RED = (255, 0, 0)
SKIP = harness.dummy_xorg_usable()


@unittest.skipIf(SKIP, SKIP)
class WindowsMonitorsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.d = harness.Desktop(monitors=[PRIMARY, OTHER]).__enter__()
        wine_env(cls.d)
        boot = cls.d.start(["wineboot", "--init"])
        cls.d.wait_exit(boot, timeout=240, what="wineboot to make the Wine prefix")
        cls.program = cls.d.temp_dir("program")
        with zipfile.ZipFile(os.path.join(BUILD, "Tazel-windows.zip")) as shipped:
            shipped.extractall(cls.program)
        cls.picture = os.path.join(cls.program, "red.bmp")
        subprocess.run(["convert", "-size", "40x30", "xc:red", "BMP3:" + cls.picture], check=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.d.env, check=False)
        cls.d.__exit__(None, None, None)

    def start(self, *args, activate=False):
        """Starts Tazel.exe; returns its frame's geometry once painted (and, with `activate`,
        activated, which raises it above a window that covers it)."""
        d = self.d
        self.addCleanup(self.end_wine)
        d.start(["wine", os.path.join(self.program, "Tazel.exe"), *args], cwd=self.program)
        wid = d.find_window(wm_class=CLASS, timeout=60)
        if activate:
            d.xdotool("windowactivate", "--sync", wid)
        g = d.geometry(wid)
        d.wait_painted(g, timeout=60, what="the frame")
        return g

    def end_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.d.env, check=False)
        harness.wait_for(lambda: self.d.windows(wm_class=CLASS), lambda ws: not ws, timeout=30,
                         what="the Wine programs' windows to close")

    def test_default_frame_is_centred_on_the_primary(self):
        g = self.start()
        w, h, x, y = PRIMARY
        self.assertEqual((g.x, g.y), (x + (w - g.width) // 2, y + (h - g.height) // 2))
        img = self.d.screenshot()
        self.assertEqual(img.pixel(g.x + 5, g.y + 5), NAVY)

    def test_restored_frame_stays_on_any_monitor_and_comes_back_from_none(self):
        # Windows' places: -500, 850 lies on the other monitor only; -3000, 850 on none.
        for saved, place in (((-500, 850), (-500, 850)), ((-3000, 850), (0, 0))):
            with self.subTest(saved=saved):
                g = self.restore(saved)
                self.assertEqual((g.x - X_OF_WINDOWS, g.y), place)
                img = self.d.screenshot()
                self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), RED)
                self.end_wine()

    def restore(self, place, activate=False):
        """Starts Tazel.exe on the red picture's frame at Windows' `place`."""
        harness.write_frame_data(os.path.join(self.program, "frame.tzd"),
                                 windows_path(self.picture), "%d,%d,40,30" % place, 2, 8388608)
        return self.start("frame.tzd", activate=activate)

    def test_frame_pinned_on_the_left_monitor_keeps_its_place(self):
        d = self.d
        # The desktop window, as the shell's, stands at the virtual screen's corner, -1920, 0
        # (the window manager holds it to the other monitor, which it fills); the frame on that
        # monitor is activated, as a click would, to come above it.
        d.start(["wine", os.path.join(BUILD, "program_manager.exe"), "screen"])
        harness.wait_for(lambda: d.x("xdotool", "search", "--name", "Program Manager",
                                     check=False).split(), timeout=60,
                         what="the stand-in desktop window")
        g = self.restore((-500, 850), activate=True)
        self.assertEqual((g.x - X_OF_WINDOWS, g.y), (-500, 850))
        wid = d.find_window(wm_class=CLASS)

        def drawn_in_place():
            img = d.screenshot()
            return (img.pixel(g.x + 6, g.y + 6), img.pixel(g.x + g.width // 2, g.y + g.height // 2))

        def pinned_place():
            probe = subprocess.run(["wine", os.path.join(BUILD, "child_place.exe"),
                                    "Program Manager", "TazelForm"],
                                   env=d.env, stdout=subprocess.PIPE, check=False)
            return probe.stdout.split() if probe.returncode == 0 else None
        # "表　示" > "常に背面に表示": the frame becomes the desktop window's child, on the screen
        # where it was. Wine draws no window inside another program's window, so its place and
        # visibility there are read from inside.
        choose(d, g, "常に背面に表示")
        harness.wait_for(lambda: d.windows(wm_class=CLASS), lambda ws: wid not in ws, timeout=30,
                         what="the frame to leave the top-level windows")
        left, top = g.x - X_OF_WINDOWS, g.y
        expected = [b"%d" % n for n in (left, top, left + g.width, top + g.height, 1)]
        harness.wait_for(pinned_place, lambda place: place == expected, timeout=30,
                         what="the pinned frame visible at %r in the desktop window" % expected)
        # "普通に表示" from the pinned frame: a top-level window again, in the same place.
        choose(d, g, "普通に表示")
        top_level = d.find_window(wm_class=CLASS, timeout=30)
        unpinned = d.geometry(top_level)
        self.assertEqual((unpinned.x, unpinned.y), (g.x, g.y))
        # Above the stand-in desktop window, which the window manager holds in front of other
        # windows while it has the focus, once activated as a click would.
        d.xdotool("windowactivate", "--sync", top_level)
        harness.wait_for(drawn_in_place, lambda p: p == (NAVY, RED), timeout=30,
                         what="the unpinned frame drawn, navy round red")

if __name__ == "__main__":
    unittest.main(verbosity=2)
