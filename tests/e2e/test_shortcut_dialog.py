"""The shortcut dialog end to end: opened from the popup menu, driven by keys and
clicks, writing real shortcuts into the temporary home's autostart and desktop
folders, read back with lnkinfo.

Usage: python3 test_shortcut_dialog.py PATH/TO/tazel
"""

import os
import re
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
DIALOG_TITLE = '"ｼｮｰﾄｶｯﾄの作成"'
BOX_TITLE = '"The Tazel"'
CLIENT = (342, 314)  # 5130 x 4710 twips at 15 twips per pixel
# Middles of controls in the client area, from their twips at 15 twips per pixel.
NAME_BOX = (36 + 40, 24 + 10)
OK_BUTTON = (160 + 40, 268 + 18)


class ShortcutDialogTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        with open(os.path.join(self.appdir, "TData01.tzd"), "w") as f:
            f.write("a frame data file\r\n")
        self.proc = self.d.start([harness.copy_program(self.appdir, PROGRAM)], cwd=self.appdir)
        self.frame = self.d.find_window(self.proc, wm_class="tazel")
        # Out of the way of the centred dialog, so that both can be clicked.
        self.d.xdotool("windowmove", "--sync", self.frame, 20, 20)
        harness.wait_for(lambda: self.d.geometry(self.frame)[:2], lambda p: p == (20, 20), 30,
                         "the frame to move to (20, 20)")

    def open_dialog(self, already_open=False):
        """Chooses ｼｮｰﾄｶｯﾄの作成 from the frame's popup menu."""
        popup, _ = self.d.menu(self.frame, *harness.MENU["ｼｮｰﾄｶｯﾄの作成"])
        if already_open:  # the open dialog is brought back, not mapped anew
            self.d.wait_closed(popup, what="the popup menu to close")
            return harness.wait_for(lambda: self.d.titled(self.proc, DIALOG_TITLE), bool, 30,
                                    "the dialog")[0]
        return self.d.wait_titled(self.proc, DIALOG_TITLE, "the shortcut dialog")

    def answer_message(self, key="Return"):
        box = self.d.wait_titled(self.proc, BOX_TITLE, "a message box")
        self.d.key(key)
        self.d.wait_closed(box, what="the message box to close")

    def create(self, dialog, folder, name):
        """Answers Yes to the question after OK, then the outcome; returns the link's path."""
        self.answer_message("Return")  # Yes is the default answer
        link = os.path.join(folder, name + ".lnk")
        harness.wait_for(lambda: os.path.exists(link), bool, 30, "%s to be written" % link)
        self.answer_message("Return")
        self.d.wait_closed(dialog, what="the dialog to close after the shortcut was made")
        self.assertIsNone(self.proc.poll(), "the program runs on with its frame")
        return link

    def check_link(self, link, arguments):
        info = subprocess.run(["lnkinfo", link], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60)
        self.assertEqual(info.returncode, 0, info.stderr.decode(errors="replace"))
        fields = dict(re.findall(r"^\t([A-Z][\w ]+?)\s*: (.*)$", info.stdout.decode(), re.M))
        self.assertEqual(fields.get("Local path"), os.path.join(self.appdir, "tazel"), info.stdout)
        self.assertEqual(fields.get("Working directory"), self.appdir)
        self.assertEqual(fields.get("Description"), "ShellLink Sample")
        self.assertEqual(fields.get("Command line arguments"), arguments)
        # This lnkinfo prints another field as the show command: read it from the header.
        with open(link, "rb") as f:
            self.assertEqual(struct.unpack_from("<I", f.read(0x40), 0x3C)[0], 5, "SW_SHOW")
        with open(link[:-len(".lnk")] + ".desktop", encoding="utf-8") as f:
            launcher = f.read()
        command = ['"%s"' % os.path.join(self.appdir, "tazel")]
        if arguments:
            command.append('"%s"' % arguments)
        self.assertIn("\nExec=%s\n" % " ".join(command), launcher)

    def test_window_keys_and_modeless(self):
        d = self.d
        dialog = self.open_dialog()
        g = d.geometry(dialog)
        self.assertEqual((g.width, g.height), CLIENT, "client size")
        left, right, top, bottom = harness.wait_for(lambda: d.frame_extents(dialog), bool, 30,
                                                    "the decoration (_NET_FRAME_EXTENTS)")
        width, height = g.width + left + right, g.height + top + bottom
        self.assertEqual((g.x - left, g.y - top), ((1024 - width) // 2, (768 - height) // 2),
                         "centred by its outer size")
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
        self.d.wait_active(dialog, "the dialog")
        d.key("alt+F4")

        # Modeless: the frame's menu still opens, and choosing the item again keeps the dialog.
        self.assertEqual(self.open_dialog(already_open=True), dialog, "the same dialog")
        self.assertEqual(self.d.titled(self.proc, DIALOG_TITLE), [dialog])

        # The focus went back into the name box with the refusal: one step back in the Tab
        # order is Cancel, which closes the dialog.
        d.xdotool("windowactivate", "--sync", dialog)
        self.d.wait_active(dialog, "the dialog")
        d.key("shift+Tab", "space")
        d.wait_closed(dialog, what="Cancel to close the dialog")
        self.assertIsNone(self.proc.poll(), "the program runs on with its frame")

    def test_chosen_again_it_comes_back_centred(self):
        d = self.d
        dialog = self.open_dialog()
        centred = d.geometry(dialog)[:2]
        d.xdotool("windowmove", "--sync", dialog, 500, 300)
        harness.wait_for(lambda: d.geometry(dialog)[:2], lambda p: p == (500, 300), 30,
                         "the dialog to move to (500, 300)")
        for hide in ("windowminimize", "windowactivate"):
            with self.subTest(hide=hide):
                # Minimised, or behind the frame once the frame is active.
                d.xdotool(hide, "--sync", dialog if hide == "windowminimize" else self.frame)
                if hide == "windowminimize":
                    d.wait_closed(dialog, what="the dialog to be minimised")
                else:
                    self.d.wait_active(self.frame, "the frame")
                self.open_dialog(already_open=True)
                harness.wait_for(lambda: d.geometry(dialog).mapped, bool, 30,
                                 "the dialog to be shown again")
                self.d.wait_active(dialog, "the dialog chosen again")
                harness.wait_for(lambda: d.geometry(dialog)[:2], lambda p: p == centred, 30,
                                 "the dialog centred again at %s" % (centred,))
                self.assertNotIn("HIDDEN", d.xprop(dialog, "_NET_WM_STATE") or "")
                d.xdotool("windowmove", "--sync", dialog, 500, 300)

    def test_startup_shortcut_typed_with_keys(self):
        d = self.d
        dialog = self.open_dialog()
        # From OK: Cancel, then the name box.
        d.key("Tab", "Tab")
        d.xdotool("type", "--delay", 20, "Startup Frame")
        # The desktop, the startup folder (selected), the third place, then the data file box:
        # the folder box and its button are disabled.
        d.key("Tab", "Tab", "space", "Tab", "Tab")
        d.xdotool("type", "--delay", 20, "TData01.tzd")
        d.key("Tab", "Tab", "space")  # the browse button, then OK
        autostart = os.path.join(d.env["XDG_CONFIG_HOME"], "autostart")
        link = self.create(dialog, autostart, "Startup Frame")
        self.assertEqual(sorted(os.listdir(autostart)),
                         ["Startup Frame.desktop", "Startup Frame.lnk"])
        self.check_link(link, "TData01.tzd")

    def test_desktop_shortcut_made_with_clicks(self):
        d = self.d
        dialog = self.open_dialog()
        g = d.geometry(dialog)
        d.click(g.x + NAME_BOX[0], g.y + NAME_BOX[1])
        d.xdotool("type", "--delay", 20, "On the desktop")
        d.click(g.x + OK_BUTTON[0], g.y + OK_BUTTON[1])
        self.answer_message("Escape")  # the question takes Escape for No
        self.d.wait_closed(dialog, what="No to close the dialog")
        desktop = os.path.join(d.env["HOME"], "Desktop")
        self.assertEqual(os.listdir(desktop), [], "No writes nothing")

        dialog = self.open_dialog()
        g = d.geometry(dialog)
        d.click(g.x + NAME_BOX[0], g.y + NAME_BOX[1])
        d.xdotool("type", "--delay", 20, "On the desktop")
        d.click(g.x + OK_BUTTON[0], g.y + OK_BUTTON[1])
        link = self.create(dialog, desktop, "On the desktop")
        self.check_link(link, None)


class InFrontOfAFrameInFrontTest(unittest.TestCase):
    """The dialog opens over a frame kept in front (both centred, so they overlap), with the
    keyboard focus, and the frame stays in front."""

    def test_dialog_over_a_frame_in_front(self):
        for wm in ("openbox", "xfwm4"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                appdir = d.temp_dir("appdir")
                proc = d.start([harness.copy_program(appdir, PROGRAM)], cwd=appdir)
                frame = d.find_window(proc, wm_class="tazel")
                d.wait_painted(d.geometry(frame), what="the frame")
                d.choose(frame, "常に手前に表示")
                harness.wait_for(lambda: d.xprop(frame, "_NET_WM_STATE") or "",
                                 lambda s: "_NET_WM_STATE_ABOVE" in s, 30, "the frame in front")
                g = d.geometry(frame)
                d.choose(frame, "ｼｮｰﾄｶｯﾄの作成")
                dialog = d.wait_titled(proc, DIALOG_TITLE, "the shortcut dialog")

                def dialog_over_frame():
                    order = [int(w, 16) for w in
                             re.findall(r"0x[0-9a-f]+", d.xprop("root", "_NET_CLIENT_LIST_STACKING"))]
                    return order.index(dialog) > order.index(frame), order
                harness.wait_for(dialog_over_frame, lambda v: v[0], 30,
                                 "the dialog stacked over the frame (bottom to top)")
                # What the middle of the frame shows is the dialog's face, not the frame's.
                centre = (g.x + g.width // 2, g.y + g.height // 2)
                harness.wait_for(lambda: d.screenshot().pixel(*centre),
                                 lambda p: p != (0, 0, 128) and p != (255, 255, 255), 30,
                                 "the dialog's pixels at the frame's centre %s" % (centre,))
                self.assertIn("_NET_WM_STATE_ABOVE", d.xprop(frame, "_NET_WM_STATE"),
                              "the frame stays in front")
                d.key("space")  # to the dialog: OK, with its empty name refused
                box = d.wait_titled(proc, BOX_TITLE, "the name message over the frame")
                self.assertIsNotNone(box)


if __name__ == "__main__":
    unittest.main(verbosity=2)
