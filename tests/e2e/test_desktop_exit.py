"""Leaving without the menu: the X server going away under a frame (what a
log-off does) ends it with status 0, and SIGTERM, SIGHUP and SIGINT end it with
the signal's own status, from the event loop and from inside a modal dialog,
leaving the frame data file beside it as it was and no temporary file. A log-off
through an X session manager (xfce4-session) ends a frame it started from the
autostart folder with status 0, and the saved session does not start it again.

Usage: python3 test_desktop_exit.py PATH/TO/tazel
"""

import glob
import os
import re
import shutil
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)


class LeavingTest(unittest.TestCase):
    def start_frame(self, d):
        """A frame restored from TData01.tzd; returns (process, window, data file's bytes)."""
        self.appdir = d.temp_dir("appdir")
        program = harness.copy_program(self.appdir, PROGRAM)
        picture = os.path.join(self.appdir, "green.bmp")
        harness.write_bmp(picture, 40, 30, GREEN)
        data = harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), picture)
        proc = d.start([program, "TData01.tzd"], cwd=self.appdir)
        wid = d.find_window(proc, wm_class="tazel")
        d.wait_painted(d.geometry(wid), what="the restored frame")
        return proc, wid, data

    def open_modal_dialog(self, d, proc, wid):
        """Opens the picture dialog (読込み，保存 > 絵の読込み) and waits for it to show."""
        d.choose(wid, "絵の読込み")
        return harness.wait_for(
            lambda: [w for w in d.windows(proc.pid) if w != wid and d.geometry(w).mapped],
            bool, 30, "the picture dialog to be mapped")[0]

    def assert_left_clean(self, data):
        self.assertEqual(sorted(os.listdir(self.appdir)), ["TData01.tzd", "green.bmp", "tazel"],
                         "nothing left beside the frame data file")
        with open(os.path.join(self.appdir, "TData01.tzd"), "rb") as f:
            self.assertEqual(f.read(), data, "the frame data file is untouched")

    def test_x_server_gone_ends_with_status_0(self):
        for during in ("event loop", "modal dialog"):
            with self.subTest(during=during), harness.Desktop() as d:
                proc, wid, data = self.start_frame(d)
                if during == "modal dialog":
                    self.open_modal_dialog(d, proc, wid)
                xvfb = d.procs[0][1]
                xvfb.kill()
                xvfb.wait()
                self.assertEqual(d.wait_exit(proc), 0, d.log(proc))
                self.assert_left_clean(data)

    def test_signals_end_with_their_own_status(self):
        cases = [(signal.SIGTERM, "event loop"), (signal.SIGHUP, "event loop"),
                 (signal.SIGINT, "event loop"), (signal.SIGTERM, "modal dialog")]
        for sig, during in cases:
            with self.subTest(signal=sig.name, during=during), harness.Desktop() as d:
                proc, wid, data = self.start_frame(d)
                if during == "modal dialog":
                    self.open_modal_dialog(d, proc, wid)
                proc.send_signal(sig)
                self.assertEqual(d.wait_exit(proc), -sig, d.log(proc))
                self.assertNotIn("tazel:", d.log(proc), "nothing to report")
                self.assert_left_clean(data)


@unittest.skipUnless(shutil.which("xfce4-session") and shutil.which("dbus-run-session"),
                     "needs xfce4-session and dbus-run-session")
class SessionManagerTest(unittest.TestCase):
    def test_log_off_leaves_the_frame_out_of_the_saved_session(self):
        with harness.Desktop(wm=False) as d:
            appdir = d.temp_dir("appdir")
            program = harness.copy_program(appdir, PROGRAM)
            autostart = os.path.join(d.env["XDG_CONFIG_HOME"], "autostart")
            os.makedirs(autostart)
            with open(os.path.join(autostart, "tazel.desktop"), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Tazel\nPath=%s\n"
                        "Exec=sh -c '%s; echo tazel-status $? >&2'\n" % (appdir, program))
            log_off = os.path.join(d.tmp, "log-off")
            session = d.start(["dbus-run-session", "--", "sh", "-c",
                               "xfce4-session & until [ -e %s ]; do sleep 0.1; done; "
                               "xfce4-session-logout --logout; wait" % log_off])
            wid = d.find_window(wm_class="tazel", timeout=60)
            leader = re.search(r"0x[0-9a-f]+", d.xprop(wid, "WM_CLIENT_LEADER") or "").group(0)
            harness.wait_for(lambda: d.xprop(leader, "SM_CLIENT_ID"), bool, 60,
                             "the frame to register with the session manager (SM_CLIENT_ID)")
            open(log_off, "w").close()
            d.wait_exit(session, timeout=90, what="the session to end after the log-off")
            self.assertIn("tazel-status 0", d.log(session, limit=100000))
            saved = glob.glob(os.path.join(d.env["HOME"], ".cache", "sessions", "xfce4-session-*"))
            self.assertTrue(saved, "the session manager saved the session")
            for path in saved:
                with open(path, errors="replace") as f:
                    self.assertNotIn(program, f.read(), "the saved session %s" % path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
