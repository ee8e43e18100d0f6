"""The common dialogs end to end: the frame colour chosen in the real colour
dialog from the real popup menu, shown at once, cancelled, and kept by a save
through the real save dialog and a restore; the help file handed to the
desktop's handler, whose browser the exit item leaves running.

Usage: python3 test_dialogs.py PATH/TO/tazel
"""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)
RED = (255, 0, 0)
CHOSEN = (0x33, 0x66, 0xCC)
CHOSEN_COLORREF = 0xCC6633  # 0x00BBGGRR


class FrameColourTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        picture = os.path.join(self.appdir, "green.bmp")
        harness.write_bmp(picture, 40, 30, GREEN)
        harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), picture)

    def start_frame(self, data_file):
        proc = self.d.start([self.program, data_file], cwd=self.appdir)
        wid = self.d.find_window(proc, wm_class="tazel")
        return proc, wid, self.d.geometry(wid)

    def frame_pixel(self, g):
        """A pixel of the frame, 3 pixels inside the border, and one of the picture."""
        inset = (g.width - (40 + 24)) // 2
        img = self.d.screenshot()
        return img.pixel(g.x + inset + 3, g.y + inset + 3), img.pixel(g.x + g.width // 2,
                                                                      g.y + g.height // 2)

    def wait_frame(self, g, colour, what):
        harness.wait_for(lambda: self.frame_pixel(g), lambda p: p == (colour, GREEN), 30, what)

    def wait_dialog(self, proc, frame, title):
        """The program's next mapped window besides the frame, painted, with that title."""
        def dialogs():
            return [w for w in self.d.windows(proc.pid)
                    if w != frame and self.d.geometry(w).mapped]
        wid = harness.wait_for(dialogs, bool, 30, "a dialog titled %r" % title)[0]
        self.assertEqual(self.d.xprop(wid, "_NET_WM_NAME"), '"%s"' % title, "dialog title")
        self.d.wait_painted(self.d.geometry(wid), what="the dialog %r" % title)
        return wid

    def test_colour_shows_at_once_cancel_keeps_it_and_save_and_restore_keep_it(self):
        proc, frame, g = self.start_frame("TData01.tzd")
        self.wait_frame(g, RED, "the red frame of TData01.tzd around the green picture")

        # The colour dialog opens on the frame's red.
        self.d.choose(frame, "Tazel縁の色")
        dialog = self.wait_dialog(proc, frame, "Select Color")
        self.d.key("Escape")
        self.d.wait_closed(dialog, what="the colour dialog to close on Escape")
        # The frame repaints where the dialog was: a cancel leaves it red.
        self.wait_frame(g, RED, "the red frame again once the cancelled dialog is gone")

        self.d.choose(frame, "Tazel縁の色")
        dialog = self.wait_dialog(proc, frame, "Select Color")
        self.d.key("alt+h", "ctrl+a")
        self.d.xdotool("type", "--delay", "30", "#3366cc")
        self.d.key("Tab", "Return")
        self.d.wait_closed(dialog, what="the colour dialog to close on OK")
        self.wait_frame(g, CHOSEN, "the frame in the chosen colour #3366cc")

        # Yes to the save's question; the save dialog proposes the next numbered file.
        before = set(os.listdir(self.appdir))
        self.d.choose(frame, "Tazelﾃﾞｰﾀの保存")
        question = self.wait_dialog(proc, frame, "The Tazel")
        self.d.key("Return")
        self.d.wait_closed(question, what="the question to close on Yes")
        dialog = self.wait_dialog(proc, frame, "データの保存")
        self.d.key("Return")
        self.d.wait_closed(dialog, what="the save dialog to close on Save")
        # The save's temporary file may be seen for a moment before it is renamed.
        saved = harness.wait_for(
            lambda: sorted(n for n in set(os.listdir(self.appdir)) - before if n.endswith(".tzd")),
            bool, 30, "a new frame data file in the program's folder")
        self.assertEqual(saved, ["TData02.tzd"])
        with open(os.path.join(self.appdir, saved[0]), "rb") as f:
            lines = f.read().split(b"\r\n")
        self.assertEqual(lines[3], str(CHOSEN_COLORREF).encode(), "colour line of %s" % saved[0])

        _, _, g2 = self.start_frame(saved[0])
        self.wait_frame(g2, CHOSEN, "the restored frame in the chosen colour")


class HelpTest(unittest.TestCase):
    """The help file goes to the desktop's handler: a stand-in opener that starts a browser and
    ends at once, as xdg-open does when the browser already runs."""

    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        bin_dir = self.d.temp_dir("bin")
        self.record = os.path.join(self.d.tmp, "opened")
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nsleep 600 </dev/null >/dev/null 2>&1 &\n'
                    'echo "$$ $! $*" >> "%s"\n' % self.record)
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        self.d.env["PATH"] = bin_dir + os.pathsep + self.d.env["PATH"]
        self.browser = None
        self.addCleanup(self.end_browser)

    def end_browser(self):
        if self.browser is not None and harness.running(self.browser):
            os.kill(self.browser, signal.SIGTERM)

    def opened(self):
        with open(self.record) as f:
            return f.read().split()

    def test_exit_leaves_the_browser_that_help_started_and_no_opener_unreaped(self):
        with open(os.path.join(self.appdir, "Tazel.hlp"), "w") as f:
            f.write("help")
        proc = self.d.start([self.program], cwd=self.appdir)
        wid = self.d.find_window(proc, wm_class="tazel")
        g = self.d.geometry(wid)
        self.d.wait_painted(g, what="the frame")

        self.d.choose(wid, "ヘルプ")
        opener, browser, opened = harness.wait_for(self.opened, lambda o: len(o) == 3, 30,
                                                   "xdg-open to be run on the help file")
        self.browser = int(browser)
        self.assertEqual(opened, os.path.join(self.appdir, "Tazel.hlp"))
        harness.wait_for(lambda: harness.running(int(opener)), lambda alive: not alive, 30,
                         "the opener to end")
        self.assertFalse(os.path.exists("/proc/%s" % opener) and parent(int(opener)) == proc.pid,
                         "the opener stays as the program's unreaped child")

        self.d.choose(wid, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0, "exit status\n" + self.d.log(proc))
        self.assertTrue(harness.running(self.browser),
                        "exit ended the browser that help had started")


def parent(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except OSError:
        return None


if __name__ == "__main__":
    unittest.main(verbosity=2)
