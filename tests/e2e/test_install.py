"""scripts/install and scripts/uninstall end to end, and the help item of an installed frame.

Usage: python3 test_install.py PATH/TO/tazel
Installs that executable (TAZEL=...) into a temporary prefix whose name needs
quoting, starts it from its launcher's Exec line on a private desktop, checks
the launcher, the icons and the help item, and uninstalls it again.
"""

import os
import shlex
import signal
import stat
import subprocess
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
ROOT = os.path.abspath(os.path.join(harness.HERE, "..", ".."))
MANUAL = os.path.join(ROOT, "assets", "help", "Tazel.html")
PREFIX_NAME = 'my "apps" $HOME'  # a space, quotes and a dollar: the launcher must quote them


def script(name, *args, env):
    return subprocess.run([os.path.join(ROOT, "scripts", name), *args], env=env, cwd=ROOT,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)


def tree(top):
    """Every path below top, relative to it; folders end with '/'."""
    found = set()
    for base, dirs, files in os.walk(top):
        rel = os.path.relpath(base, top)
        found.update(os.path.normpath(os.path.join(rel, d)) + "/" for d in dirs)
        found.update(os.path.normpath(os.path.join(rel, f)) for f in files)
    return found


def desktop_entry(path):
    """The keys of a launcher's [Desktop Entry] group, values unescaped as strings."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key.strip()] = unescape_string(value.strip())
    return entry


def unescape_string(value):
    out, i = [], 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def exec_argv(value):
    """The argument vector of an (already string-unescaped) Exec value, by the
    Desktop Entry quoting rules; %% becomes %, other field codes are dropped."""
    argv, arg, i, quoted, started = [], [], 0, False, False
    while i < len(value):
        c = value[i]
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                arg.append(value[i + 1])
                i += 1
            elif c == '"':
                quoted = False
            else:
                arg.append(c)
        elif c == '"':
            quoted = started = True
        elif c == " ":
            if started:
                argv.append("".join(arg))
            arg, started = [], False
        elif c == "%" and i + 1 < len(value):
            if value[i + 1] == "%":
                arg.append("%")
                started = True
            i += 1
        else:
            arg.append(c)
            started = True
        i += 1
    if quoted:
        raise ValueError("unterminated quote in Exec=%r" % value)
    if started:
        argv.append("".join(arg))
    return argv


def read(path):
    with open(path, "rb") as f:
        return f.read()


class InstallTest(unittest.TestCase):
    def install_on_desktop(self):
        """A private desktop with Tazel installed into a prefix in its temporary home."""
        self.d = self.enterContext(harness.Desktop())
        self.env = dict(self.d.env, TAZEL=PROGRAM)
        self.prefix = os.path.join(self.d.env["HOME"], PREFIX_NAME)
        self.appdir = os.path.join(self.prefix, "share", "tazel")
        r = script("install", self.prefix, env=self.env)
        self.assertEqual(r.returncode, 0, "install failed:\n" + r.stdout + r.stderr)

    def start_from_launcher(self):
        entry = desktop_entry(os.path.join(self.prefix, "share", "applications", "tazel.desktop"))
        proc = self.d.start(exec_argv(entry["Exec"]), cwd=self.d.env["HOME"])
        return proc, self.d.find_window(proc, wm_class="tazel")

    def choose(self, wid, item):
        """Chooses `item` from the popup menu opened at the frame's centre."""
        g = self.d.geometry(wid)
        self.d.choose(wid, item, at=(g.x + g.width // 2, g.y + g.height // 2))

    def answer_next_window(self, proc, before, key, what):
        """Waits for a new mapped window of proc (a message box, a dialog), then presses key."""
        def new_windows():
            return [w for w in self.d.windows(proc.pid) if w not in before and self.d.geometry(w).mapped]
        wid = harness.wait_for(new_windows, bool, 30, what)[0]
        self.d.wait_painted(self.d.geometry(wid), what=what + " to be painted")
        self.d.key(key)
        self.d.wait_closed(wid, what=what + " to close on " + key)

    def exit_frame(self, proc, wid):
        self.choose(wid, "終　了")
        self.assertEqual(self.d.wait_exit(proc, 30, "the frame to exit"), 0, self.d.log(proc))

    def test_install_save_reinstall_and_uninstall_keeping_the_users_files(self):
        self.install_on_desktop()
        r = script("install", self.prefix, env=self.env)  # again, over the first installation
        self.assertEqual(r.returncode, 0, "second install failed:\n" + r.stdout + r.stderr)

        self.assertEqual(sorted(os.listdir(self.appdir)), ["Tazel.html", "tazel"],
                         "the program's folder holds the executable and the help, nothing else")
        self.assertEqual(read(os.path.join(self.appdir, "tazel")), read(os.path.realpath(PROGRAM)))
        self.assertTrue(os.access(os.path.join(self.appdir, "tazel"), os.X_OK), "tazel not executable")
        self.assertEqual(read(os.path.join(self.appdir, "Tazel.html")), read(MANUAL))
        self.assertTrue(stat.S_IMODE(os.stat(self.appdir).st_mode) & stat.S_IWUSR,
                        "the program's folder is not writable by its owner")
        command = os.path.join(self.prefix, "bin", "tazel")
        self.assertTrue(os.path.islink(command), "bin/tazel is not a symbolic link")
        self.assertEqual(os.path.realpath(command), os.path.join(self.appdir, "tazel"))

        # A frame the user saved before, named on the command line as a shortcut does:
        # bin/tazel finds it only if the program's folder is share/tazel.
        picture = os.path.join(self.d.env["HOME"], "Pictures", "green.bmp")
        harness.write_bmp(picture, 40, 30, (0, 255, 0))
        harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), picture)
        proc = self.d.start([command, "TData01.tzd"], cwd=self.d.env["HOME"])
        wid = self.d.find_window(proc, wm_class="tazel")
        g = self.d.geometry(wid)
        self.assertEqual((g.x, g.y), (100, 50), "the frame of TData01.tzd in share/tazel")

        # Saved through the real menu, the next frame data file lands in share/tazel.
        self.choose(wid, "Tazelﾃﾞｰﾀの保存")
        self.answer_next_window(proc, [wid], "Return", "the question before saving")
        self.answer_next_window(proc, [wid], "Return", "the save dialog")
        saved = os.path.join(self.appdir, "TData02.tzd")
        harness.wait_for(lambda: os.path.exists(saved), bool, 30, saved + " to be written")
        self.assertEqual(read(saved).split(b"\r\n")[:4],
                         [picture.encode(), b"100,50,40,30", b"2", b"255"], "the saved frame")
        self.exit_frame(proc, wid)

        user_files = {"share/tazel/TData01.tzd", "share/tazel/TData02.tzd",
                      "share/applications/My frame.desktop"}
        with open(os.path.join(self.prefix, "share/applications/My frame.desktop"), "w") as f:
            f.write("a launcher of the user's own\n")
        r = script("uninstall", self.prefix, env=self.env)
        self.assertEqual(r.returncode, 0, "uninstall failed:\n" + r.stdout + r.stderr)
        self.assertEqual(tree(self.prefix),
                         user_files | {"share/", "share/tazel/", "share/applications/"},
                         "what is left in the prefix after uninstall")

        r = script("uninstall", self.prefix, env=self.env)
        self.assertNotEqual(r.returncode, 0, "a second uninstall reported success")
        self.assertIn("no Tazel installation", r.stderr)

    def test_launcher_validates_and_starts_the_frame_and_icons_are_in_the_hicolor_theme(self):
        self.install_on_desktop()
        launcher = os.path.join(self.prefix, "share", "applications", "tazel.desktop")
        r = subprocess.run(["desktop-file-validate", launcher], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""), "desktop-file-validate")

        entry = desktop_entry(launcher)
        command = os.path.join(self.prefix, "bin", "tazel")
        self.assertEqual(exec_argv(entry["Exec"]), [command], "Exec=" + entry["Exec"])
        self.assertEqual(entry.get("TryExec"), command)
        self.assertEqual((entry.get("Type"), entry.get("Icon"), entry.get("StartupWMClass")),
                         ("Application", "tazel", "tazel"))
        proc, wid = self.start_from_launcher()
        self.exit_frame(proc, wid)

        harness.check_hicolor_icons(self, os.path.join(self.prefix, "share"))
        self.assertEqual(read(os.path.join(self.prefix, "share/icons/hicolor/32x32/apps/tazel.png")),
                         read(os.path.join(ROOT, "assets", "tazel-32.png")), "the 32 x 32 icon")

    def test_help_item_shows_the_installed_manual_in_a_window_of_its_own(self):
        self.install_on_desktop()
        proc, wid = self.start_from_launcher()
        self.choose(wid, "ヘルプ")

        def help_windows():
            if proc.poll() is not None:
                raise harness.GaveUp("tazel exited after ヘルプ\n" + self.d.log(proc))
            return [w for w in self.d.windows(proc.pid) if self.d.geometry(w).mapped
                    and self.d.xprop(w, "_NET_WM_NAME") == '"The Tazel ヘルプ / Help"']
        window = harness.wait_for(help_windows, bool, 30, "the manual's window")[0]
        self.d.wait_painted(self.d.geometry(window), what="the manual")
        self.d.xdotool("windowactivate", "--sync", wid)  # the manual covers the frame
        self.exit_frame(proc, wid)

    def test_data_file_name_typed_in_a_frame_started_from_the_menu_entry(self):
        """The menu entry starts the frame in its folder: the shortcut dialog finds a bare
        frame data file name typed there."""
        self.install_on_desktop()
        with open(os.path.join(self.appdir, "TData01.tzd"), "w") as f:
            f.write("a frame data file\r\n")
        entry = os.path.join(self.prefix, "share", "applications", "tazel.desktop")
        self.assertEqual(desktop_entry(entry).get("Path"), self.appdir)
        # The frame inherits gio's output: a file, which no one waits to be closed.
        with open(os.path.join(self.d.tmp, "gio-launch.log"), "w+") as log:
            launch = subprocess.run(["gio", "launch", entry], env=self.d.env,
                                    cwd=self.d.env["HOME"], stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=log, timeout=60)
            log.seek(0)
            self.assertEqual(launch.returncode, 0, "gio launch: " + log.read())
        wid = self.d.find_window(wm_class="tazel")
        pid = int(self.d.xprop(wid, "_NET_WM_PID"))
        # gio started it
        self.addCleanup(lambda: harness.running(pid) and os.kill(pid, signal.SIGTERM))
        self.assertEqual(os.readlink("/proc/%d/cwd" % pid), self.appdir, "the frame's folder")

        self.choose(wid, "ｼｮｰﾄｶｯﾄの作成")
        dialog = harness.wait_for(
            lambda: [w for w in self.d.windows(pid) if self.d.geometry(w).mapped
                     and self.d.xprop(w, "_NET_WM_NAME") == '"ｼｮｰﾄｶｯﾄの作成"'], bool, 30,
            "the shortcut dialog")[0]
        self.d.wait_painted(self.d.geometry(dialog), what="the shortcut dialog")
        self.d.key("Tab", "Tab")  # from OK: Cancel, then the name box
        self.d.xdotool("type", "--delay", 20, "Typed")
        self.d.key("Tab", "Tab", "Tab", "Tab")  # the three places, then the data file box
        self.d.xdotool("type", "--delay", 20, "TData01.tzd")
        self.d.key("Tab", "Tab", "space")  # the browse button, then OK
        # The question comes only once the typed name was found.
        link = os.path.join(self.d.env["HOME"], "Desktop", "Typed.lnk")
        launched = types.SimpleNamespace(pid=pid)
        self.answer_next_window(launched, [wid, dialog], "Return",
                                "the question before the shortcut is written")
        harness.wait_for(lambda: os.path.exists(link), bool, 30, link + " to be written")
        self.answer_next_window(launched, [wid, dialog], "Return",
                                "the message that the shortcut was made")
        self.choose(wid, "終　了")
        harness.wait_for(lambda: harness.running(pid), lambda alive: not alive, 30,
                         "the frame started by gio launch to exit")

    def test_system_wide_prefixes_are_refused(self):
        tmp = self.enterContext(tempfile.TemporaryDirectory(prefix="tazel-install-"))
        os.symlink("/usr", os.path.join(tmp, "to-usr"))
        refused = "system-wide prefix"
        passed = "is not an executable file"  # the prefix was accepted; the program is missing
        cases = [  # (PREFIX, HOME, what install says)
            ("/usr", tmp, refused),
            ("/usr/local", tmp, refused),
            ("/opt/tazel", tmp, refused),
            ("/", tmp, refused),
            ("/usr/../usr/local/", tmp, refused),
            (os.path.join(tmp, "to-usr"), tmp, refused),
            ("/var/home/someone/.local", "/var/home/someone", passed),  # a home kept under /var
        ]
        # TAZEL names no file, so a prefix that slipped through fails before anything is written.
        env = dict(os.environ, TAZEL=os.path.join(tmp, "no-such-program"))
        for prefix, home, says in cases:
            with self.subTest(prefix=prefix, home=home):
                r = script("install", prefix, env=dict(env, HOME=home))
                self.assertNotEqual(r.returncode, 0, "install into %s reported success" % prefix)
                self.assertIn(says, r.stderr)
        if os.geteuid() != 0:  # root may write anywhere
            locked = os.path.join(tmp, "locked")
            os.mkdir(locked, 0o555)
            r = script("install", os.path.join(locked, "prefix"), env=env)
            self.assertIn("not writable by you", r.stderr)
            self.assertEqual(os.listdir(locked), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
