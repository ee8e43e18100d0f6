"""Frame data files end to end: a frame saved from the menu through the save
dialog and restored from the command line, and an invalid file named there.

Usage: python3 test_frame_data.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)
RED = (255, 0, 0)
NAVY = (0, 0, 128)


class FrameDataTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        self.picture = os.path.join(self.appdir, "green.bmp")
        harness.write_bmp(self.picture, 40, 30, GREEN)

    def start(self, *args):
        return self.d.start([self.program, *args], cwd=self.appdir)

    def frame_windows(self, proc):
        """Mapped windows of the process other than message boxes."""
        return [w for w in self.d.windows(proc.pid)
                if self.d.geometry(w).mapped and self.d.xprop(w, "WM_NAME") != '"The Tazel"']

    def message_box(self, proc, title):
        return harness.wait_for(
            lambda: [w for w in self.d.windows(proc.pid)
                     if self.d.xprop(w, "WM_NAME") == '"%s"' % title and self.d.geometry(w).mapped],
            bool, 30, "a window titled %r" % title)[0]

    def test_frame_saved_through_the_menu_is_restored_at_start(self):
        harness.write_frame_data(os.path.join(self.appdir, "seed.tzd"), self.picture,
                                 "300,150,40,30", 1, 255)
        proc = self.start("seed.tzd")
        wid = self.d.find_window(proc)
        self.d.wait_painted(self.d.geometry(wid), what="the restored frame")
        self.d.choose(wid, "普通に表示")
        harness.wait_for(lambda: self.d.xprop(wid, "_NET_WM_STATE") or "",
                         lambda v: "ABOVE" not in v, 30, "the frame to leave the top band")

        self.d.choose(wid, "Tazelﾃﾞｰﾀの保存")
        question = self.message_box(proc, "The Tazel")
        self.d.wait_painted(self.d.geometry(question), what="the question")
        self.d.key("Return")  # Yes
        dialog = self.message_box(proc, "データの保存")
        self.d.wait_painted(self.d.geometry(dialog), what="the save dialog")
        self.d.key("Return")  # the proposed name
        saved = os.path.join(self.appdir, "TData01.tzd")
        data = harness.wait_for(lambda: harness.read_bytes(saved), bool, 30, "TData01.tzd written")
        self.assertEqual(data.split(b"\r\n")[:5],
                         [self.picture.encode(), b"300,150,40,30", b"2", b"255", b""])
        self.d.choose(wid, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)

        proc = self.start("TData01.tzd")
        wid = self.d.find_window(proc)
        g = self.d.geometry(wid)
        self.assertEqual((g.x, g.y, g.width - g.height), (300, 150, 40 - 30), "restored %s" % (g,))
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.d.xprop(wid, "_NET_WM_STATE") or "")
        img = self.d.wait_painted(g, what="the restored frame")
        self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), GREEN)

    def test_saved_frame_comes_back_at_its_place_size_colour_and_mode(self):
        harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), self.picture,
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

    def test_save_in_a_folder_too_deep_for_the_save_dialog_says_so(self):
        deep = os.path.join(self.appdir, "a" * 120, "b" * 120)
        os.makedirs(deep)
        program = harness.copy_program(deep, PROGRAM)
        harness.write_frame_data(os.path.join(deep, "seed.tzd"), self.picture, "300,150,40,30", 2, 255)
        proc = self.d.start([program, "seed.tzd"], cwd=deep)
        wid = self.d.find_window(proc, wm_class="tazel")
        self.d.wait_painted(self.d.geometry(wid), what="the restored frame")
        self.d.choose(wid, "Tazelﾃﾞｰﾀの保存")
        question = self.d.wait_titled(proc, '"The Tazel"', "the question")
        self.d.key("Return")  # Yes
        self.d.wait_closed(question, what="the question to close")
        dialog = self.d.wait_titled(proc, '"データの保存"', "the save dialog")
        self.d.xdotool("type", "--delay", 20, "TData01.tzd")
        self.d.key("Return")
        self.d.wait_closed(dialog, what="the save dialog to close")
        box = self.d.wait_titled(proc, '"The Tazel"', "the failure message after the save dialog")
        self.assertEqual(sorted(os.listdir(deep)), ["seed.tzd", "tazel"], "nothing written")
        self.d.key("Return")
        self.d.wait_closed(box, what="the message to close")

    def test_invalid_file_shows_its_message_before_the_default_frame(self):
        harness.write_frame_data(os.path.join(self.appdir, "bad.tzd"), self.picture,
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


class LaptopTest(unittest.TestCase):
    """A frame saved on a large monitor, restored on a 1366 x 768 laptop."""

    def test_frame_larger_than_the_screen_comes_back_at_its_size(self):
        d = self.enterContext(harness.Desktop(size=(1366, 768)))
        appdir = d.temp_dir("appdir")
        program = harness.copy_program(appdir, PROGRAM)
        picture = os.path.join(appdir, "green.bmp")
        harness.write_bmp(picture, 40, 30, GREEN)
        harness.write_frame_data(os.path.join(appdir, "big.tzd"), picture, "10,20,3000,1500", 2, 255)
        proc = d.start([program, "big.tzd"], cwd=appdir)
        wid = d.find_window(proc, wm_class="tazel")
        g = harness.wait_for(lambda: d.geometry(wid), lambda g: g.mapped, 30, "the frame mapped")
        self.assertNotEqual(d.xprop(wid, "WM_NAME"), '"The Tazel"', "no message box")
        border = g.width - (3000 + 24)
        self.assertEqual(((g.x, g.y), g.height - (1500 + 24)), ((10, 20), border),
                         "the saved place and picture size %s" % (g,))
        d.wait_painted(g, what="the restored frame")


if __name__ == "__main__":
    unittest.main(verbosity=2)
