"""Wayland sessions end to end: weston, sway, mutter and kwin, each nested in the
test's Xvfb with its own XWayland. The frame runs through XWayland as in a real
session, and the compositor's own pointer and keyboard are driven through the
outer X server, so that every move and resize is the compositor's. A session
that asks Qt for Wayland still gets an X11 frame, and a native Wayland window
(Tazel's own -platform wayland) still drags.

Usage: python3 test_wayland.py PATH/TO/tazel
"""

import json
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
NAVY = (0, 0, 128)
BORDER = 4  # the frame's own sizable border, inside its X window
DIALOG_TITLE = '"ｼｮｰﾄｶｯﾄの作成"'
BOX_TITLE = '"The Tazel"'
BELOW_REFUSED = "no running window manager supports _NET_WM_STATE_BELOW"


class Nested(harness.Desktop):
    """The outer Desktop seen from a nested compositor: X queries and the
    programs it starts go to `display` (its XWayland), while input and
    screenshots go through the outer X server, whose pointer and keyboard the
    compositor reads. Processes are the outer Desktop's, ended with it."""

    def __init__(self, outer, **env):
        self.__dict__.update(outer.__dict__)
        self.env = dict(outer.env, **env)
        self.outer = outer

    def xdotool(self, *args):
        self.outer.xdotool(*args)

    def move(self, x, y):
        self.outer.move(x, y)

    def pointer(self):
        return self.outer.pointer()

    def screenshot(self):
        return self.outer.screenshot()


def navy_box(image, width=1024, height=768):
    """(x, y, width, height) of the frame colour's bounding box on the screen, or None."""
    xs, ys = [], []
    for y in range(0, height, 2):
        row = [x for x in range(0, width, 2) if image.pixel(x, y) == NAVY]
        if row:
            xs += (row[0], row[-1])
            ys.append(y)
    if not ys:
        return None
    # Refined to the exact edges around the coarse box.
    left = min(xs)
    while left > 0 and image.pixel(left - 1, ys[0]) == NAVY:
        left -= 1
    right = max(xs)
    while right + 1 < width and image.pixel(right + 1, ys[0]) == NAVY:
        right += 1
    top = ys[0]
    while top > 0 and image.pixel(left, top - 1) == NAVY:
        top -= 1
    bottom = ys[-1]
    while bottom + 1 < height and image.pixel(left, bottom + 1) == NAVY:
        bottom += 1
    return left, top, right - left + 1, bottom - top + 1


def settled_box(d, what):
    """The box of one default frame's colour once two screenshots in a row agree (weston
    zooms a window in as it maps it, and fades one out as it goes)."""
    boxes = [None]

    def probe():
        boxes.append(navy_box(d.screenshot()))
        return boxes[-2:]
    return harness.wait_for(probe, lambda b: b[0] == b[1] and b[1] and b[1][2:] == (274, 174),
                            30, what)[1]


class Compositor:
    """Starts one compositor on the outer Desktop (which runs no window manager)
    and gives the Nested view of its XWayland."""

    def __init__(self, d, name):
        self.d, self.name = d, name
        runtime = d.env["XDG_RUNTIME_DIR"]
        self.socket = "wl-tazel-%s" % name
        self.x_env = {}
        if name == "weston":
            proc = d.start(["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                            "--socket=" + self.socket, "--width=1024", "--height=768",
                            "--idle-time=0"])
            display = self.logged(proc, r"xserver listening on display (:\d+)")
        elif name == "mutter":
            proc = d.start(["dbus-run-session", "mutter", "--nested", "--wayland",
                            "--wayland-display=" + self.socket])
            display = self.logged(proc, r"Using public X11 display (:\d+)")
            # mutter's XWayland takes only the clients that hold the key it wrote.
            auth = harness.wait_for(
                lambda: [f for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth.")],
                bool, 30, "mutter's XWayland key in %s" % runtime)
            self.x_env = {"XAUTHORITY": os.path.join(runtime, auth[0])}
        elif name == "kwin":
            # A copy has no file capabilities, which a container may refuse to start.
            kwin = os.path.join(d.tmp, "kwin_wayland")
            shutil.copy(shutil.which("kwin_wayland"), kwin)
            env_file = os.path.join(d.tmp, "kwin.env")
            view = Nested(d, KWIN_COMPOSE="Q")  # painted without OpenGL
            proc = view.start(["dbus-run-session", kwin, "--x11-display", d.display, "--xwayland",
                               "--socket", self.socket, "--no-lockscreen",
                               "sh -c 'echo $DISPLAY > %s'" % env_file])
            display = harness.wait_for(lambda: self.read(env_file), bool, 30,
                                       "kwin to start XWayland (its DISPLAY in %s)\n%s"
                                       % (env_file, d.log(proc)))
        else:
            # sway refuses to run as root: in a user namespace root is an ordinary user, one
            # that every system has in its user list (nobody), since its XWayland lets in
            # only the clients of the user that the list names for its own user ID.
            env_file = os.path.join(d.tmp, "sway.env")
            config = os.path.join(d.tmp, "sway.config")
            with open(config, "w") as f:
                f.write("xwayland enable\noutput * bg #305030 solid_color\n"
                        "exec sh -c 'echo \"$DISPLAY $WAYLAND_DISPLAY $SWAYSOCK\" > %s'\n"
                        % env_file)
            view = Nested(d, WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1")
            proc = view.start(["unshare", "-U", "--map-user=65534", "--map-group=65534",
                               "sway", "-c", config])
            line = harness.wait_for(lambda: self.read(env_file), bool, 30,
                                    "sway to start (its environment in %s)\n%s"
                                    % (env_file, d.log(proc)))
            display, self.socket, swaysock = line.split()
            self.x_env = {"SWAYSOCK": swaysock}
        self.proc = proc
        self.view = Nested(d, DISPLAY=display, **self.x_env)
        harness.wait_for(self.view.wm_check, lambda w: w is not None, 30,
                         "%s's XWayland window manager on %s\n%s" % (name, display, d.log(proc)))
        # weston follows the outer pointer by its motions only: from a corner both agree.
        d.xdotool("mousemove", 0, 0, "sleep", "0.2", "mousemove", 1, 1, "sleep", "0.2")

    @staticmethod
    def read(path):
        try:
            with open(path) as f:
                return f.read().strip()
        except OSError:
            return ""

    def logged(self, proc, pattern):
        found = harness.wait_for(lambda: re.search(pattern, self.d.log(proc, limit=100000)),
                                 bool, 30, "%s to report its XWayland (%s)" % (self.name, pattern))
        return found.group(1)

    def swaymsg_tree(self):
        out = subprocess.run(["swaymsg", "-t", "get_tree", "-r"], env=self.view.env,
                             stdout=subprocess.PIPE, timeout=30, check=True).stdout
        found = {}

        def walk(node):
            if node.get("window"):
                found[node["window"]] = node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(out))
        return found


def installed(*programs):
    return all(shutil.which(p) for p in programs)


class Frame:
    """One frame on a compositor's XWayland, measured there and on the screen."""

    def __init__(self, test, comp, args=(), **env):
        self.t, self.comp, self.v = test, comp, Nested(comp.view, **env)
        appdir = self.v.temp_dir("appdir-%d" % len(self.v.procs))
        self.proc = self.v.start([harness.copy_program(appdir, PROGRAM), *args], cwd=appdir)
        self.wid = self.v.find_window(self.proc, wm_class="tazel")
        self.on_screen()

    def geometry(self):
        return self.v.geometry(self.wid)

    def on_screen(self, where=None):
        """Waits until the screen shows the frame's colour just inside its X window's
        border (at `where`, the window's outer corner, when given); returns the X geometry."""
        def seen():
            g = self.geometry()
            corner = where or (g.x, g.y)
            box = navy_box(self.v.screenshot())
            return box == (corner[0] + BORDER, corner[1] + BORDER,
                           g.width - 2 * BORDER, g.height - 2 * BORDER), g, box
        return harness.wait_for(seen, lambda s: s[0], 30,
                                "the frame on the screen where XWayland has it "
                                "(match, X geometry, navy box)\n" + self.stderr())[1]

    def drag(self, start, end, reached, what):
        """Presses at start, moves to end, and releases once `reached(X geometry)` holds: a
        busy compositor may still be working through the motions when the last one is sent."""
        # A compositor that has just ended a move loop gives the pointer back to a window at
        # its next motion, as a person's hand always makes before pressing again; one made on
        # the frame, so that the pointer does not leave and enter it again. The press waits
        # until XWayland has the pointer there: a busy compositor passes motions on late.
        for p in ((start[0] - 10, start[1] - 10), start):
            self.v.move(*p)
            harness.wait_for(lambda: harness.Desktop.pointer(self.v), lambda seen: seen == p, 30,
                             "XWayland's pointer at %s" % (p,))
        self.v.press()
        path = []
        for i in range(1, 21):
            path += ["mousemove", start[0] + (end[0] - start[0]) * i // 20,
                     start[1] + (end[1] - start[1]) * i // 20, "sleep", "0.02"]
        self.v.xdotool(*path)
        try:
            for attempt in range(3):
                try:
                    harness.wait_for(self.geometry, reached, 10, what)
                    break
                except harness.WaitTimeout as timeout:
                    if attempt == 2:
                        raise
                    # A busy sway has left the last motions of a resize unapplied, a few pixels
                    # short with the pointer at the end: the hand's next small motion there.
                    sys.stderr.write("%s; moving once more to %s\n" % (timeout, end))
                    self.v.xdotool("mousemove", end[0] - 1, end[1] - 1, "sleep", "0.1",
                                   "mousemove", *end)
        finally:
            self.v.release()

    def drag_by(self, dx, dy):
        g = self.geometry()
        self.drag((g.x + 30, g.y + 30), (g.x + 30 + dx, g.y + 30 + dy),
                  lambda now: (now.x, now.y) == (g.x + dx, g.y + dy),
                  "the frame dragged by %+d,%+d to %d,%d" % (dx, dy, g.x + dx, g.y + dy))
        return self.on_screen((g.x + dx, g.y + dy))

    def resize_by(self, dx, dy):
        g = self.geometry()
        corner = (g.x + g.width - 2, g.y + g.height - 2)
        want = (g.x, g.y, g.width + dx, g.height + dy)
        self.drag(corner, (corner[0] + dx, corner[1] + dy), lambda now: now[:4] == want,
                  "the frame resized by %+d,%+d to %s" % (dx, dy, want))
        return self.on_screen((g.x, g.y))

    def stderr(self):
        return self.v.log(self.proc)


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop(wm=False))

    def compositor(self, name, *programs):
        if not installed(*programs):
            self.skipTest("%s is not installed" % " and ".join(programs))
        return Compositor(self.d, name)

    def check_frame_moves_and_sizes(self, comp):
        frame = Frame(self, comp)
        g = frame.geometry()
        self.assertEqual((g.width, g.height), (282, 182), "the default frame, borderless")
        # Well clear of the screen's edges and of weston's panel.
        g = frame.drag_by(200 - g.x, 200 - g.y)
        self.assertEqual((g.x, g.y), (200, 200), "dragged exactly")
        g = frame.drag_by(37, 23)
        self.assertEqual((g.x, g.y), (237, 223), "dragged exactly")
        g = frame.resize_by(60, 40)
        self.assertEqual((g.x, g.y, g.width, g.height), (237, 223, 342, 222), "resized exactly")
        g = frame.resize_by(-60, -40)
        self.assertEqual((g.width, g.height), (282, 182), "shrunk exactly")
        return frame

    def check_dialog_over_frame_in_front(self, frame):
        frame.v.choose(frame.wid, "常に手前に表示")
        g = frame.geometry()
        frame.v.choose(frame.wid, "ｼｮｰﾄｶｯﾄの作成")
        dialog = frame.v.wait_titled(frame.proc, DIALOG_TITLE, "the shortcut dialog")
        dg = frame.v.geometry(dialog)
        # Where dialog and frame overlap, the screen shows the dialog.
        x = max(g.x, dg.x) + 5
        y = max(g.y, dg.y) + 5
        self.assertTrue(x < min(g.x + g.width, dg.x + dg.width) and
                        y < min(g.y + g.height, dg.y + dg.height),
                        "the centred dialog overlaps the frame %s %s" % (g, dg))
        harness.wait_for(lambda: frame.v.screenshot().pixel(x, y), lambda p: p != NAVY, 30,
                         "the dialog's face over the frame at %d,%d" % (x, y))
        frame.v.key("space")  # typed into the dialog: OK, whose empty name is refused
        frame.v.wait_titled(frame.proc, BOX_TITLE, "the name message")

    def pin_behind(self, frame):
        frame.v.choose(frame.wid, "常に背面に表示")

    def check_kept_behind_everywhere(self, frame, manager):
        """What an X11 window manager with layers and workspaces shows of a pinned frame."""
        harness.wait_for(lambda: frame.v.xprop(frame.wid, "_NET_WM_STATE") or "",
                         lambda s: "_NET_WM_STATE_BELOW" in s, 30, manager + " to keep it behind")
        harness.wait_for(lambda: (frame.v.xprop(frame.wid, "_NET_WM_STATE") or "",
                                  frame.v.xprop(frame.wid, "_NET_WM_DESKTOP")),
                         lambda v: "_NET_WM_STATE_STICKY" in v[0] or v[1] == "4294967295", 30,
                         manager + " to put it on every workspace (sticky, or desktop 0xFFFFFFFF)")

    def test_weston(self):
        comp = self.compositor("weston", "weston", "Xwayland")
        frame = self.check_frame_moves_and_sizes(comp)
        self.pin_behind(frame)
        harness.wait_for(frame.stderr, lambda s: BELOW_REFUSED in s, 30,
                         "the frame to report that weston keeps nothing behind")
        self.check_dialog_over_frame_in_front(frame)

    def test_sway(self):
        comp = self.compositor("sway", "sway", "swaymsg", "Xwayland", "unshare")
        frame = self.check_frame_moves_and_sizes(comp)
        self.assertTrue(comp.swaymsg_tree()[frame.wid]["type"] == "floating_con", "floating")
        self.pin_behind(frame)
        harness.wait_for(lambda: comp.swaymsg_tree()[frame.wid].get("sticky"), bool, 30,
                         "sway to make the frame sticky (on every workspace)\n" + frame.stderr())
        harness.wait_for(frame.stderr, lambda s: BELOW_REFUSED in s, 30,
                         "the frame to report that sway keeps no X11 window behind")
        subprocess.run(["swaymsg", "workspace", "2"], env=comp.view.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        frame.on_screen()
        subprocess.run(["swaymsg", "workspace", "1"], env=comp.view.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        self.check_dialog_over_frame_in_front(frame)

    def test_mutter(self):
        # Nested in an X server, mutter hands XWayland each pointer motion one event late, so
        # that a press after a motion carries the place before it: only a drag that starts
        # from the pointer's first arrival on the frame is exact here.
        comp = self.compositor("mutter", "mutter", "Xwayland", "dbus-run-session")
        frame = Frame(self, comp)
        g = frame.geometry()
        self.assertEqual((g.width, g.height), (282, 182), "the default frame, borderless")
        frame.v.drag((g.x + 30, g.y + 30), (g.x + 30 - 100, g.y + 30 - 60))
        frame.on_screen((g.x - 100, g.y - 60))
        self.pin_behind(frame)
        self.check_kept_behind_everywhere(frame, "mutter")
        self.check_dialog_over_frame_in_front(frame)

    def test_kwin(self):
        comp = self.compositor("kwin", "kwin_wayland", "Xwayland", "dbus-run-session")
        frame = self.check_frame_moves_and_sizes(comp)
        self.pin_behind(frame)
        self.check_kept_behind_everywhere(frame, "kwin")
        self.check_dialog_over_frame_in_front(frame)

    def test_session_asking_for_wayland(self):
        comp = self.compositor("weston", "weston", "Xwayland")
        wayland = {"WAYLAND_DISPLAY": comp.socket}
        frame = Frame(self, comp, QT_QPA_PLATFORM="wayland", **wayland)
        harness.wait_for(frame.stderr, lambda s: "runs through XWayland all the same" in s, 30,
                         "the notice that the frame runs through XWayland")
        frame.drag_by(50, 40)

        # Tazel's own -platform wayland: a native window, which X11 does not see.
        frame.proc.terminate()
        frame.v.wait_exit(frame.proc)
        harness.wait_for(lambda: navy_box(self.d.screenshot()), lambda b: b is None, 30,
                         "the X11 frame gone from the screen")
        native = Nested(comp.view, **wayland).start(
            [harness.copy_program(self.d.temp_dir("native"), PROGRAM), "-platform", "wayland"])
        box = settled_box(self.d, "the native frame on the screen\n%s" % self.d.log(native))
        start = (box[0] + 20, box[1] + 20)
        self.d.move(start[0] + 20, start[1] + 20)  # a motion onto the window first
        self.d.drag(start, (start[0] + 70, start[1] + 50))
        moved = (box[0] + 70, box[1] + 50, box[2], box[3])
        harness.wait_for(lambda: navy_box(self.d.screenshot()), lambda b: b == moved, 30,
                         "the native frame dragged by +70,+50 to %s" % (moved,))
        self.pin_behind_native(moved)
        harness.wait_for(lambda: self.d.log(native), lambda s: "display modes" in s, 30,
                         "the native frame to say that the display modes are not available")

    def pin_behind_native(self, box):
        """常に背面に表示 from a native window's menu, opened on its frame and walked
        with keys once it covers the frame's left edge."""
        self.d.click(box[0] + 5, box[1] + 5, button=3)
        edge = (box[0] + 7, box[1] + 40)
        harness.wait_for(lambda: self.d.screenshot().pixel(*edge), lambda p: p != NAVY, 30,
                         "the popup menu over the frame's edge at %s" % (edge,))
        for key in harness.MENU["常に背面に表示"]:
            self.d.key(key)

if __name__ == "__main__":
    unittest.main(verbosity=2)
