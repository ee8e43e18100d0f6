"""The program as a command: --help and --version without a display, a start
without an X display, an absolute path as the argument, and where the toolkit
keeps its file dialog's settings.

Usage: python3 test_command.py PATH/TO/tazel
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)


def run_without_display(args, cwd, **env):
    """Runs the program with no X or Wayland display at all; its CompletedProcess."""
    clean = {k: v for k, v in os.environ.items()
             if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM")}
    clean.update(env)
    return subprocess.run([PROGRAM, *args], cwd=cwd, env=clean, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)


class CommandWithoutDisplayTest(unittest.TestCase):
    def test_help_and_version_print_on_standard_output(self):
        for option, start in (("--help", "Usage: tazel [FRAME.tzd]\n"), ("--version", "tazel 1.")):
            with self.subTest(option):
                r = run_without_display([option], cwd="/")
                self.assertEqual((r.returncode, r.stderr), (0, ""), r)
                self.assertTrue(r.stdout.startswith(start), r.stdout)
        r = run_without_display(["--help"], cwd="/")
        self.assertIn("Data folder: %s\n" % os.path.dirname(os.path.realpath(PROGRAM)), r.stdout)

    def test_a_start_without_a_display_says_so_in_one_line(self):
        for env, shown in (({}, "(DISPLAY is not set)"), ({"DISPLAY": ":9999"}, '":9999"')):
            with self.subTest(env=env):
                r = run_without_display([], cwd="/", **env)
                self.assertEqual(r.returncode, 1, r)
                self.assertEqual(r.stdout, "")
                self.assertEqual(r.stderr, "tazel: cannot open the X display %s\n" % shown)


class CommandOnADesktopTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        self.picture = os.path.join(self.appdir, "green.bmp")
        harness.write_bmp(self.picture, 40, 30, GREEN)

    def test_absolute_paths_and_files_named_like_options_restore(self):
        elsewhere = self.d.temp_dir("elsewhere")
        harness.write_frame_data(os.path.join(elsewhere, "far.tzd"), self.picture, "120,80,40,30")
        harness.write_frame_data(os.path.join(self.appdir, "--help"), self.picture, "200,100,40,30")
        for arg, place in ((os.path.join(elsewhere, "far.tzd"), (120, 80)), ("--help", (200, 100))):
            with self.subTest(arg):
                proc = self.d.start([self.program, arg], cwd="/")
                wid = self.d.find_window(proc, wm_class="tazel")
                g = self.d.geometry(wid)
                self.assertEqual((g.x, g.y), place, "the frame restored from %s: %s" % (arg, g))
                self.d.choose(wid, "終　了")
                self.assertEqual(self.d.wait_exit(proc), 0)

    def test_the_file_dialog_keeps_its_settings_under_the_program_name(self):
        proc = self.d.start([self.program], cwd=self.appdir)
        wid = self.d.find_window(proc, wm_class="tazel")
        self.d.wait_painted(self.d.geometry(wid), what="the default frame")
        self.d.choose(wid, "絵の読込み")
        dialog = self.d.wait_titled(proc, '"絵の参照"', "the picture dialog")
        self.d.key("Escape")
        self.d.wait_closed(dialog, what="the picture dialog to close on Escape")
        config = self.d.env["XDG_CONFIG_HOME"]
        harness.wait_for(lambda: os.listdir(os.path.join(config, "tazel")),
                         lambda names: "QtProject.conf" in names, 30,
                         "the dialog's settings in %s/tazel" % config)
        self.assertFalse(os.path.exists(os.path.join(config, "QtProject.conf")))
        self.d.choose(wid, "終　了")
        self.assertEqual(self.d.wait_exit(proc), 0)


if __name__ == "__main__":
    unittest.main()
