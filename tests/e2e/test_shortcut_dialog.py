"""The shortcut dialog end to end: opened from the popup menu, driven by keys.

Usage: python3 test_shortcut_dialog.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
DIALOG_TITLE = '"ｼｮｰﾄｶｯﾄの作成"'
BOX_TITLE = '"The Tazel"'
CLIENT = (342, 314)  # 5130 x 4710 twips at 15 twips per pixel


class ShortcutDialogTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.proc = self.d.start([harness.copy_program(self.appdir, PROGRAM)], cwd=self.appdir)
        self.frame = self.d.find_window(self.proc, wm_class="tazel")
        # Out of the way of the centred dialog, so that both can be clicked.
        self.d.xdotool("windowmove", "--sync", self.frame, 20, 20)
        harness.wait_for(lambda: self.d.geometry(self.frame)[:2], lambda p: p == (20, 20), 30,
                         "the frame to move to (20, 20)")

    def titled(self, title):
        """Mapped windows of the program with that title."""
        found = []
        for w in self.d.windows(self.proc.pid):
            try:
                if self.d.geometry(w).mapped and self.d.xprop(w, "_NET_WM_NAME") == title:
                    found.append(w)
            except RuntimeError:  # gone while we looked
                pass
        return found

    def wait_titled(self, title, what):
        return harness.wait_for(lambda: self.titled(title), bool, 30, what)[0]

    def open_dialog(self):
        """Chooses ｼｮｰﾄｶｯﾄの作成 (the fourth item) from the frame's popup menu."""
        g = self.d.geometry(self.frame)
        before = self.d.popups()
        self.d.click(g.x + 6, g.y + 6, button=3)
        self.d.wait_new_popup(before)
        self.d.key("Down", "Down", "Down", "Down", "Return")
        return self.wait_titled(DIALOG_TITLE, "the shortcut dialog")

    def answer_message(self, key="Return"):
        box = self.wait_titled(BOX_TITLE, "a message box")
        self.d.key(key)
        self.d.wait_closed(box, what="the message box to close")

    def test_window_keys_and_modeless(self):
        d = self.d
        dialog = self.open_dialog()
        g = d.geometry(dialog)
        self.assertEqual((g.width, g.height), CLIENT, "client size")
        self.assertEqual((g.x, g.y), ((1024 - g.width) // 2, (768 - g.height) // 2), "centred")
        hints = d.xprop(dialog, "WM_NORMAL_HINTS") or ""
        self.assertIn("minimum size: 342 by 314", hints, "fixed size")
        self.assertIn("maximum size: 342 by 314", hints, "fixed size")
        self.assertNotIn("SKIP_TASKBAR", d.xprop(dialog, "_NET_WM_STATE") or "", "taskbar entry")
        self.assertIsNone(d.xprop(dialog, "WM_TRANSIENT_FOR"), "a window of its own")
        self.assertTrue(d.frame_extents(dialog)[2] > 0, "a title bar")

        # Return and Escape press no button; the space bar presses OK, which has the focus,
        # and the empty name is refused.
        d.key("Return", "Escape", "space")
        self.answer_message()
        self.assertTrue(d.geometry(dialog).mapped, "the dialog stays open after a refusal")

        # The title bar's close button does nothing.
        extents = d.frame_extents(dialog)
        d.click(g.x + g.width - 10, g.y - extents[2] // 2)
        d.xdotool("windowactivate", "--sync", dialog)
        d.key("alt+F4")

        # Modeless: the frame's menu still opens, and choosing the item again keeps the dialog.
        self.assertEqual(self.open_dialog(), dialog, "the same dialog")
        self.assertEqual(self.titled(DIALOG_TITLE), [dialog])

        # The focus went back into the name box with the refusal: one step back in the Tab
        # order is Cancel, which closes the dialog.
        d.xdotool("windowactivate", "--sync", dialog)
        d.key("shift+Tab", "space")
        d.wait_closed(dialog, what="Cancel to close the dialog")
        self.assertIsNone(self.proc.poll(), "the program runs on with its frame")


if __name__ == "__main__":
    unittest.main(verbosity=2)
