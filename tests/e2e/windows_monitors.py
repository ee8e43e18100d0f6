"""The Windows program on two monitors, under Wine on Xorg's dummy driver with a RandR layout (a
1024 x 768 primary to the right of a 1920 x 1080 monitor), which Wine shows the program as a
primary at 0, 0 and a monitor at -1920, 0: the default frame comes up centred on the primary, a
frame saved on the other monitor stays there, one saved on no monitor comes to the primary's
corner. Skipped where the dummy driver cannot run (it needs root).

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
from windows_e2e import CLASS, NAVY, wine_env, windows_path  # noqa: E402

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

    def start(self, *args):
        """Starts Tazel.exe; returns its frame's geometry once painted."""
        d = self.d
        self.addCleanup(self.end_wine)
        d.start(["wine", os.path.join(self.program, "Tazel.exe"), *args], cwd=self.program)
        g = d.geometry(d.find_window(wm_class=CLASS, timeout=60))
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
        for line2, place in (("-500,850,40,30", (-500, 850)), ("-3000,850,40,30", (0, 0))):
            with self.subTest(line2=line2):
                harness.write_frame_data(os.path.join(self.program, "frame.tzd"),
                                         windows_path(self.picture), line2, 2, 8388608)
                g = self.start("frame.tzd")
                self.assertEqual((g.x - X_OF_WINDOWS, g.y), place)
                img = self.d.screenshot()
                self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), RED)
                self.end_wine()


if __name__ == "__main__":
    unittest.main(verbosity=2)
