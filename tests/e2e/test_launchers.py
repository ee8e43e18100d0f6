"""Launchers end to end: a shortcut with a Japanese name, for a program in a
folder with a Japanese name and a Japanese-named frame data file, made in the
shortcut dialog in a Shift_JIS (code page 932) locale and started through its
launcher by `gio launch`; a shortcut named like a system autostart entry
refused in the autostart folder, however it is named, with the dialog left open
for another name; a user's own launcher beside a link left alone.

Usage: python3 test_launchers.py PATH/TO/tazel
"""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)


def have_locale(name):
    out = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout
    return name.lower() in (line.strip().lower() for line in out.splitlines())


def end(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass


class LauncherTest(unittest.TestCase):
    LOCALE = "C.UTF-8"
    APPDIR = "appdir"

    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir(self.APPDIR)
        self.program = harness.copy_program(self.appdir, PROGRAM)

    def locale_env(self):
        return dict(self.d.env, LANG=self.LOCALE, LC_ALL=self.LOCALE)

    def start(self, *args):
        """Starts the program in the test's locale; the X tools go on in UTF-8."""
        env = self.d.env
        self.d.env = self.locale_env()
        try:
            self.proc = self.d.start([self.program, *args], cwd=self.appdir)
        finally:
            self.d.env = env
        self.frame = self.d.find_window(self.proc, wm_class="tazel")
        self.d.wait_painted(self.d.geometry(self.frame), what="the frame")
        # Out of the way of the centred dialog.
        self.d.xdotool("windowmove", "--sync", self.frame, 20, 20)
        harness.wait_for(lambda: self.d.geometry(self.frame)[:2], lambda p: p == (20, 20), 30,
                         "the frame to move to (20, 20)")

    def answer_message(self, key="Return"):
        self.d.answer_message(self.proc, key)

    def open_dialog(self):
        return self.d.open_shortcut_dialog(self.proc, self.frame)

    def make_shortcut(self, name, place, data_file):
        return self.d.make_shortcut(self.proc, self.frame, name, place, data_file)


@unittest.skipUnless(have_locale("ja_JP.sjis"), "no ja_JP.SJIS locale (scripts/setup makes it)")
class JapaneseLauncherTest(LauncherTest):
    LOCALE = "ja_JP.SJIS"
    APPDIR = "額縁アプリ"

    def test_japanese_shortcut_starts_its_frame_through_the_launcher(self):
        picture = os.path.join(self.appdir, "緑.bmp")
        harness.write_bmp(picture, 40, 30, GREEN)
        harness.write_frame_data(os.path.join(self.appdir, "日本語.tzd"), picture, "300,150,40,30",
                                 encoding="cp932")
        self.start()
        dialog = self.make_shortcut("額縁é", 0, "日本語.tzd")
        desktop = os.path.join(self.d.env["HOME"], "Desktop")
        launcher = os.path.join(desktop, "額縁é.desktop")
        # The exact names: while the pair is written, two temporary files may stand there.
        harness.wait_for(lambda: sorted(os.listdir(desktop)),
                         lambda names: names == ["額縁é.desktop", "額縁é.lnk"], 60,
                         "the link and its launcher on the desktop")
        self.answer_message("Return")  # ｼｮｰﾄｶｯﾄを登録しました。
        self.d.wait_closed(dialog, what="the dialog to close")

        with open(os.path.join(self.d.tmp, "gio-launch.log"), "w+") as log:
            launch = subprocess.run(["gio", "launch", launcher], env=self.locale_env(),
                                    cwd=self.d.env["HOME"], stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=log, timeout=60)
            log.seek(0)
            self.assertEqual(launch.returncode, 0, "gio launch: " + log.read())

        def restored():
            for w in self.d.windows(wm_class="tazel"):
                g = self.d.geometry(w)
                if w != self.frame and g.mapped and not g.override_redirect:
                    return w, g
            return None
        wid, g = harness.wait_for(restored, bool, 30, "the frame that the launcher started")
        pid = int(self.d.xprop(wid, "_NET_WM_PID"))
        self.addCleanup(end, pid)  # started by gio, not by the harness
        self.assertEqual((g.x, g.y), (300, 150), "the frame of 日本語.tzd")
        img = self.d.wait_painted(g, what="the restored frame")
        self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), GREEN)
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv = f.read().split(b"\0")[:-1]
        self.assertEqual(argv, [self.program.encode(), "日本語.tzd".encode()],
                         "the launcher's command in the file names' bytes")


class AutostartNameTest(LauncherTest):
    def setUp(self):
        super().setUp()
        system = self.d.temp_dir("xdg")
        os.makedirs(os.path.join(system, "autostart"))
        with open(os.path.join(system, "autostart", "xscreensaver.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=XScreenSaver\nExec=true\n")
        self.d.env["XDG_CONFIG_DIRS"] = system
        with open(os.path.join(self.appdir, "TData01.tzd"), "w") as f:
            f.write("a frame data file\r\n")
        self.autostart = os.path.join(self.d.env["XDG_CONFIG_HOME"], "autostart")

    def autostart_entries(self):
        return sorted(os.listdir(self.autostart)) if os.path.isdir(self.autostart) else []

    def test_system_autostart_name_is_refused_and_the_dialog_stays_open(self):
        self.start()
        os.makedirs(self.autostart)
        # The startup place, then the autostart folder typed as the third place.
        for place in (1, self.autostart):
            with self.subTest(place=place):
                before = self.autostart_entries()
                dialog = self.make_shortcut("xscreensaver", place, "TData01.tzd")
                self.answer_message("Return")  # the refusal
                self.assertEqual(self.autostart_entries(), before,
                                 "a shortcut that would hide the system's xscreensaver")
                self.assertTrue(self.d.geometry(dialog).mapped, "the dialog stays open")
                self.d.wait_active(dialog, "the dialog after the refusal")
                # The focus is in the name box: another name typed there, then OK (two steps
                # back in the tab order) makes the shortcut.
                self.d.key("ctrl+a")
                self.d.xdotool("type", "--delay", 50, "frame %d" % (place == 1))
                self.d.key("shift+Tab", "shift+Tab", "space")
                self.answer_message("Return")  # Yes
                link = os.path.join(self.autostart, "frame %d.lnk" % (place == 1))
                harness.wait_for(lambda: os.path.exists(link), bool, 30, link)
                self.answer_message("Return")  # ｼｮｰﾄｶｯﾄを登録しました。
                self.d.wait_closed(dialog, what="the dialog to close")
        self.assertEqual(self.autostart_entries(), ["frame 0.desktop", "frame 0.lnk",
                                                    "frame 1.desktop", "frame 1.lnk"])


class UsersLauncherTest(LauncherTest):
    def test_users_own_launcher_beside_a_link_is_not_replaced(self):
        desktop = os.path.join(self.d.env["HOME"], "Desktop")
        mine = "[Desktop Entry]\nType=Application\nName=Pair\nExec=xterm\n"
        with open(os.path.join(desktop, "Pair.desktop"), "w") as f:
            f.write(mine)
        with open(os.path.join(desktop, "Pair.lnk"), "wb") as f:
            f.write(b"L\0\0\0 a link copied from Windows")
        with open(os.path.join(self.appdir, "TData01.tzd"), "w") as f:
            f.write("a frame data file\r\n")
        self.start()
        dialog = self.make_shortcut("Pair", 0, "TData01.tzd")
        self.answer_message("Return")  # ｼｮｰﾄｶｯﾄの作成に失敗しました。
        self.d.wait_closed(dialog, what="the dialog to close after the failure")
        with open(os.path.join(desktop, "Pair.desktop")) as f:
            self.assertEqual(f.read(), mine, "the user's launcher")
        with open(os.path.join(desktop, "Pair.lnk"), "rb") as f:
            self.assertEqual(f.read(), b"L\0\0\0 a link copied from Windows")


if __name__ == "__main__":
    unittest.main(verbosity=2)
