"""Shortcuts end to end: the link and launcher written into the autostart folder and onto the
desktop of a temporary home, read by lnkinfo, and the launcher started as a desktop session
starts it (gio launch), which brings the frame back from its data file.

Usage: python3 test_shortcut.py PATH/TO/tazel
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
MAKER = os.path.join(os.path.dirname(PROGRAM), "tazel_make_shortcut")
BLUE = (0, 0, 255)


@unittest.skipUnless(os.path.exists(MAKER), "tazel_make_shortcut is not built beside tazel")
class ShortcutTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        # A folder name that a careless Exec line would split or expand.
        self.appdir = self.d.temp_dir("app $dir 'x'")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        picture = os.path.join(self.appdir, "blue.bmp")
        harness.write_bmp(picture, 40, 30, BLUE)
        harness.write_frame_data(os.path.join(self.appdir, "My Frame.tzd"), picture, "130,90,40,30")

    def make_shortcut(self, name, place, folder="", data="My Frame.tzd"):
        r = subprocess.run([MAKER, self.appdir, name, str(place), folder, data], env=self.d.env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr.decode(errors="replace"))
        self.assertIn("ｼｮｰﾄｶｯﾄを登録しました。", r.stdout.decode())

    def check_link(self, lnk):
        r = subprocess.run(["lnkinfo", lnk], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=60)
        report = r.stdout.decode(errors="replace")
        self.assertEqual(r.returncode, 0, r.stderr.decode(errors="replace"))
        self.assertIn("Local path\t\t\t: %s\n" % self.program, report)
        self.assertIn("Working directory\t\t: %s\n" % self.appdir, report)
        self.assertIn("Command line arguments\t\t: My Frame.tzd\n", report)
        self.assertIn("Description\t\t\t: ShellLink Sample\n", report)

    def launch(self, launcher):
        """Starts a launcher as the session does and returns the frame window it shows."""
        return self.d.launch(launcher)[0]

    def autostart(self):
        """What a desktop session does at log-on: starts every launcher of the autostart folder."""
        folder = os.path.join(self.d.env["XDG_CONFIG_HOME"], "autostart")
        return [self.launch(os.path.join(folder, name))
                for name in sorted(os.listdir(folder)) if name.endswith(".desktop")]

    def check_restored(self, wid):
        g = self.d.geometry(wid)
        self.assertEqual((g.x, g.y), (130, 90), "the frame is where its data file put it: %s" % (g,))
        img = harness.wait_for(self.d.screenshot,
                               lambda i: i.pixel(g.x + g.width // 2, g.y + g.height // 2) == BLUE,
                               30, "the blue picture of the data file in the frame")
        self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), BLUE)

    def test_autostart_shortcut_brings_the_frame_back_at_log_on(self):
        self.make_shortcut("My Frame", 1)
        folder = os.path.join(self.d.env["XDG_CONFIG_HOME"], "autostart")
        self.assertEqual(sorted(os.listdir(folder)), ["My Frame.desktop", "My Frame.lnk"])
        self.check_link(os.path.join(folder, "My Frame.lnk"))
        r = subprocess.run(["desktop-file-validate", os.path.join(folder, "My Frame.desktop")],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual((r.returncode, r.stdout.decode()), (0, ""))
        frames = self.autostart()
        self.assertEqual(len(frames), 1)
        self.check_restored(frames[0])

    def test_desktop_shortcut_starts_the_frame(self):
        self.make_shortcut("On the desktop", 0)
        desktop = os.path.join(self.d.env["HOME"], "Desktop")
        self.assertEqual(sorted(os.listdir(desktop)), ["On the desktop.desktop", "On the desktop.lnk"])
        launcher = os.path.join(desktop, "On the desktop.desktop")
        self.assertTrue(os.access(launcher, os.X_OK), "desktops start only executable launchers")
        self.check_restored(self.launch(launcher))


if __name__ == "__main__":
    unittest.main(verbosity=2)
