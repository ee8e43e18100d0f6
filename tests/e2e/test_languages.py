"""Japanese desktops end to end: a picture with a Japanese name picked in the open
dialog of a Shift_JIS (code page 932) locale, saved and restored; a name that
is not UTF-8 on disk in a UTF-8 locale; the toolkit's dialogs and the question
boxes in Japanese.

Usage: python3 test_languages.py PATH/TO/tazel
"""

import os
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


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class LanguageTest(unittest.TestCase):
    LOCALE = "ja_JP.UTF-8"

    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)

    def start(self, *args):
        """Starts the program in the test's locale; the X tools go on in UTF-8."""
        env = dict(self.d.env)
        self.d.env.update(LANG=self.LOCALE, LC_ALL=self.LOCALE)
        try:
            proc = self.d.start([self.program, *args], cwd=self.appdir)
        finally:
            self.d.env = env
        wid = self.d.find_window(proc, wm_class="tazel")
        self.d.wait_painted(self.d.geometry(wid), what="the frame")
        return proc, wid

    def window(self, proc, title):
        """The program's mapped window with that title, once painted."""
        wid = harness.wait_for(
            lambda: [w for w in self.d.windows(proc.pid)
                     if self.d.geometry(w).mapped and self.d.xprop(w, "_NET_WM_NAME") == '"%s"' % title],
            bool, 30, "a window titled %r" % title)[0]
        self.d.wait_painted(self.d.geometry(wid), what="the window %r" % title)
        return wid

    def choose_picture(self, proc, name):
        """読込み，保存 > 絵の読込み, then the folder's one picture chosen in the open dialog's
        list with the keys (typed Japanese is lost now and then under load)."""
        self.d.choose(self.frame, "絵の読込み")
        dialog = self.window(proc, "絵の参照")
        harness.wait_for(lambda: self.d.x("xdotool", "getactivewindow").strip(),
                         lambda active: active == str(dialog), 30, "the open dialog's focus")
        self.d.key("shift+Tab", "Home", "space")  # from the name box back to the list
        self.accept(dialog, "the open dialog to close on %r" % name)

    def accept(self, dialog, what):
        """Return in a file dialog; a second one when the first went to the name's completer."""
        for attempt in range(2):
            self.d.key("Return")
            try:
                self.d.wait_closed(dialog, timeout=5 if attempt == 0 else 30, what=what)
                return
            except harness.WaitTimeout:
                if attempt:
                    raise

    def save(self, proc):
        """読込み，保存 > Tazelﾃﾞｰﾀの保存, Yes, and the proposed name; returns the saved bytes."""
        self.d.choose(self.frame, "Tazelﾃﾞｰﾀの保存")
        question = self.window(proc, "The Tazel")
        self.d.key("Return")
        self.d.wait_closed(question, what="the question to close on Yes")
        dialog = self.window(proc, "データの保存")
        self.d.key("Return")
        self.d.wait_closed(dialog, what="the save dialog to close")

    def wait_picture(self, wid, what):
        """Waits for the frame to show the green picture of 40 x 30 pixels."""
        def shown():
            g = self.d.geometry(wid)
            return g, self.d.screenshot().pixel(g.x + g.width // 2, g.y + g.height // 2)
        harness.wait_for(shown, lambda s: s[1] == GREEN and s[0].width - s[0].height == 10,
                         30, what)


@unittest.skipUnless(have_locale("ja_JP.sjis"), "no ja_JP.SJIS locale (scripts/setup makes it)")
class ShiftJisPictureTest(LanguageTest):
    LOCALE = "ja_JP.SJIS"

    def test_japanese_picture_name_picked_saved_and_restored(self):
        name = "写真.bmp"
        harness.write_bmp(os.path.join(self.appdir, name), 40, 30, GREEN)
        proc, self.frame = self.start()
        self.choose_picture(proc, name)
        self.wait_picture(self.frame, "the frame to show %s" % name)

        self.save(proc)
        saved = os.path.join(self.appdir, "TData01.tzd")
        data = harness.wait_for(lambda: os.path.exists(saved) and read_bytes(saved), bool, 30,
                                "TData01.tzd written")
        path = os.path.join(self.appdir, name)
        self.assertEqual(data.split(b"\r\n")[0], path.encode("cp932"),
                         "the picture's path in code page 932")
        self.d.choose(self.frame, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)

        proc, self.frame = self.start("TData01.tzd")
        self.wait_picture(self.frame, "the restored frame to show %s" % name)

    def test_frame_data_of_the_windows_program_reads_back_and_saves_the_same(self):
        # Characters that code page 932 holds and Shift_JIS lacks, as the Windows program
        # writes them: ～ 81 60, ∥ 81 61, ① 87 40 (NEC), 髙 FB FC (IBM).
        name = "旅行～京都∥①髙.bmp"
        harness.write_bmp(os.path.join(self.appdir, name), 40, 30, GREEN)
        # (Python's cp932 writes 髙 as EE E0, the NEC-selected copy; Windows as FB FC.)
        line1 = os.fsencode(self.appdir) + (b"/\x97\xb7\x8d\x73\x81\x60\x8b\x9e\x93\x73"
                                             b"\x81\x61\x87\x40\xfb\xfc.bmp")
        harness.write_frame_data(os.path.join(self.appdir, "seed.tzd"), line1, "300,150,40,30")
        proc, self.frame = self.start("seed.tzd")
        self.wait_picture(self.frame, "the frame restored with %s" % name)

        self.save(proc)
        saved = os.path.join(self.appdir, "TData01.tzd")
        data = harness.wait_for(lambda: os.path.exists(saved) and read_bytes(saved), bool, 30,
                                "TData01.tzd written")
        self.assertEqual(data.split(b"\r\n")[0], line1, "the path as the Windows program wrote it")
        self.d.choose(self.frame, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)


class JapaneseDialogsTest(LanguageTest):
    def test_toolkit_dialogs_speak_japanese(self):
        proc, self.frame = self.start()
        self.d.choose(self.frame, "Tazel縁の色")
        dialog = self.window(proc, "色を選択")
        self.d.key("Escape")
        self.d.wait_closed(dialog, what="the colour dialog to close on Escape")
        self.d.choose(self.frame, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)


class NotUtf8NameTest(LanguageTest):
    def test_picture_name_that_is_not_utf8_is_restored_and_saved_as_on_disk(self):
        picture = os.path.join(os.fsencode(self.appdir), b"caf\xe9.bmp")
        harness.write_bmp(picture, 40, 30, GREEN)
        harness.write_frame_data(os.path.join(self.appdir, "seed.tzd"), picture, "300,150,40,30")
        proc, self.frame = self.start("seed.tzd")
        self.wait_picture(self.frame, "the frame restored with caf\\xe9.bmp")

        self.save(proc)
        saved = os.path.join(self.appdir, "TData01.tzd")
        data = harness.wait_for(lambda: os.path.exists(saved) and read_bytes(saved), bool, 30,
                                "TData01.tzd written")
        self.assertEqual(data.split(b"\r\n")[0], picture, "the path's bytes as on disk")
        self.d.choose(self.frame, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
