"""The Debian package end to end, installed as a user meets it: its files
extracted (dpkg-deb -x) into a tree its user cannot write, the program started
from the package's menu entry through `gio launch`, a frame saved into
~/.local/share/tazel/, a startup shortcut made for it in the shortcut dialog,
and the frame brought back by that shortcut as a session starts it at log-on.
As root, the program runs as the unprivileged user nobody, for whom the tree
is read-only as /usr is.

Usage: python3 test_package.py PATH/TO/tazel_VERSION_ARCH.deb
"""

import os
import re
import subprocess
import sys
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

DEB = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
NOBODY = 65534
GREEN = (0, 255, 0)


def desktop_entry(path):
    with open(path, encoding="utf-8") as f:
        return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)


@unittest.skipUnless(DEB, "give the package's path")
class PackageTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.tree = os.path.join(self.d.tmp, "tree")
        subprocess.run(["dpkg-deb", "-x", DEB, self.tree], check=True, timeout=60)
        self.program = os.path.join(self.tree, "usr", "lib", "tazel", "tazel")
        self.home = self.d.env["HOME"]
        self.data = os.path.join(self.d.env["XDG_DATA_HOME"], "tazel")
        self.d.env["PATH"] = os.path.join(self.tree, "usr", "bin") + ":" + os.environ["PATH"]
        self.user = []
        if os.geteuid() == 0:
            self.user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
                         "--clear-groups", "--"]
            os.chmod(self.d.tmp, 0o755)
            for folder in (self.home, self.d.env["XDG_RUNTIME_DIR"]):
                subprocess.run(["chown", "-R", "%d:%d" % (NOBODY, NOBODY), folder], check=True)
        else:
            subprocess.run(["chmod", "-R", "a-w", self.tree], check=True)
            self.addCleanup(subprocess.run, ["chmod", "-R", "u+w", self.tree])
        self.picture = os.path.join(self.home, "green.bmp")
        harness.write_bmp(self.picture, 40, 30, GREEN)
        os.chmod(self.picture, 0o644)

    def launch(self, launcher):
        """Starts a launcher as the session does, in the home folder, as the test's user; the
        frame it shows and its process."""
        wid, pid = self.d.launch(launcher, cwd=self.home, user=self.user)
        self.d.wait_painted(self.d.geometry(wid), what="the frame started by %s" % launcher)
        return wid, types.SimpleNamespace(pid=pid)

    def quit(self, wid, proc):
        self.d.choose(wid, "終　了")
        harness.wait_for(lambda: harness.running(proc.pid), lambda r: not r, 30,
                         "the frame's program (pid %d) to end" % proc.pid)

    def test_menu_entry_saves_to_the_data_folder_and_a_startup_shortcut_restores(self):
        menu_entry = os.path.join(self.tree, "usr", "share", "applications", "tazel.desktop")
        entry = desktop_entry(menu_entry)
        self.assertEqual((entry["Exec"], entry["MimeType"]), ("tazel %f", "application/x-tazel-frame;"))
        self.assertNotIn("Path", entry, "no program folder as every user's working folder")

        wid, proc = self.launch(menu_entry)
        self.assertEqual(os.readlink("/proc/%d/exe" % proc.pid), self.program)
        self.d.choose_picture(proc, wid, self.picture)
        # Saved once the frame shows the picture: a save while the picture is still loading
        # writes the size of the one before.
        harness.wait_for(lambda: self.d.geometry(wid)[2:4], lambda size: size == (72, 62), 30,
                         "the frame at the size of the 40 x 30 picture and its border")
        self.d.choose(wid, "Tazelﾃﾞｰﾀの保存")
        self.d.answer_message(proc, "Return")  # Yes
        dialog = self.d.wait_titled(proc, '"データの保存"', "the save dialog")
        self.d.key("Return")  # the proposed name, in the data folder
        saved = os.path.join(self.data, "TData01.tzd")
        data = harness.wait_for(lambda: harness.read_bytes(saved), bool, 30, "%s written" % saved)
        self.d.wait_closed(dialog, what="the save dialog")
        self.assertEqual(data.split(b"\r\n")[0], self.picture.encode())
        self.assertEqual(os.stat(self.data).st_mode & 0o777, 0o700)
        place = self.d.geometry(wid)
        self.quit(wid, proc)

        # Started again, the program works in the data folder: the bare name typed passes.
        wid, proc = self.launch(menu_entry)
        dialog = self.d.make_shortcut(proc, wid, "Package Frame", 1, "TData01.tzd")
        autostart = os.path.join(self.d.env["XDG_CONFIG_HOME"], "autostart")
        harness.wait_for(lambda: sorted(os.listdir(autostart)), lambda names: names == [
            "Package Frame.desktop", "Package Frame.lnk"], 60, "the startup shortcut")
        self.d.answer_message(proc, "Return")  # ｼｮｰﾄｶｯﾄを登録しました。
        self.d.wait_closed(dialog, what="the shortcut dialog")
        self.quit(wid, proc)
        launcher = desktop_entry(os.path.join(autostart, "Package Frame.desktop"))
        self.assertEqual(launcher["Path"], self.data)
        self.assertTrue(launcher["Exec"].startswith('"%s"' % self.program), launcher["Exec"])

        wid, proc = self.launch(os.path.join(autostart, "Package Frame.desktop"))
        g = self.d.geometry(wid)
        self.assertEqual((g.x, g.y, g.width, g.height),
                         (place.x, place.y, place.width, place.height), "the saved frame")
        img = self.d.wait_painted(g, what="the restored frame")
        self.assertEqual(img.pixel(g.x + g.width // 2, g.y + g.height // 2), GREEN)
        self.assertEqual(sorted(os.listdir(self.data)), ["TData01.tzd"])

    def test_help_names_the_data_folder_and_tzd_files_are_frames(self):
        r = subprocess.run([*self.user, os.path.join(self.tree, "usr", "bin", "tazel"), "--help"],
                           env=self.d.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r)
        self.assertIn("Data folder: %s\n" % self.data, r.stdout)
        self.assertFalse(os.path.exists(self.data), "made on the first save, not before")

        share = os.path.join(self.d.tmp, "share")
        os.makedirs(os.path.join(share, "mime"))
        subprocess.run(["cp", "-r", os.path.join(self.tree, "usr/share/mime/packages"),
                        os.path.join(share, "mime")], check=True)
        subprocess.run(["update-mime-database", os.path.join(share, "mime")], check=True,
                       capture_output=True, timeout=60)
        frame = os.path.join(self.d.tmp, "frame.tzd")
        harness.write_frame_data(frame, "/p.bmp")
        env = dict(self.d.env, XDG_DATA_DIRS=share + ":/usr/share")
        out = subprocess.run(["gio", "info", "-a", "standard::content-type", frame], env=env,
                             capture_output=True, text=True, timeout=60).stdout
        self.assertRegex(out, re.compile(r"standard::content-type: application/x-tazel-frame$",
                                         re.M))

    def test_menu_entry_and_metainfo_pass_their_validators_and_icons_are_in_every_size(self):
        share = os.path.join(self.tree, "usr", "share")
        harness.check_hicolor_icons(self, share)
        for command in (["desktop-file-validate", os.path.join(share, "applications", "tazel.desktop")],
                        ["appstreamcli", "validate", "--no-net",
                         os.path.join(share, "metainfo", "org.tazel.Tazel.metainfo.xml")]):
            r = subprocess.run(command, capture_output=True, text=True, timeout=120)
            self.assertEqual(r.returncode, 0, "%s: %s%s" % (command[0], r.stdout, r.stderr))


if __name__ == "__main__":
    unittest.main()
