"""The frame under the window manager's own life and under managers that
decorate it anyway: dragged under twm and awesome's default configuration,
floated and dragged under i3,
kept pinned when openbox is replaced, still dragged after openbox is killed,
left where openbox or fluxbox moved it when either is killed mid-drag, its
dialogs given the focus once icewm is killed, in mode 1 and on one
workspace only after xfwm4 -> kwin_x11 -> xfwm4 with mode 1 chosen under kwin,
left minimised or on the workspace left while the program still watches its map,
given the mode chosen before a manager started, and never left at a border
dragged down to a few pixels; its own resize loop keeps the opposite corner.

Usage: python3 test_desktop_wm.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
GREEN = (0, 255, 0)
BORDER = 4  # the frame's own border, on every side
MODE_STATE = {1: "_NET_WM_STATE_ABOVE", 3: "_NET_WM_STATE_BELOW"}


class Frame:
    """One frame on a desktop, started from its own copy of the program; with
    mode, restored from a frame data file in that display mode."""

    def __init__(self, test, desktop, mode=None):
        self.t, self.d = test, desktop
        self.appdir = desktop.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        args = []
        if mode is not None:
            picture = os.path.join(self.appdir, "green.bmp")
            harness.write_bmp(picture, 80, 60, GREEN)
            harness.write_frame_data(os.path.join(self.appdir, "TData01.tzd"), picture,
                                     "300,200,80,60", mode)
            args = ["TData01.tzd"]
        self.proc = desktop.start([self.program, *args], cwd=self.appdir)
        self.wid = desktop.find_window(self.proc)

    def geometry(self):
        return self.d.geometry(self.wid)

    def wait_at(self, x, y, what):
        return harness.wait_for(self.geometry, lambda g: (g.x, g.y) == (x, y), 30,
                                "%s: the frame's client area at %d, %d" % (what, x, y))

    def drag_by(self, dx, dy):
        """Drags the frame by its picture and waits for it to follow."""
        g = self.geometry()
        start = (g.x + 60, g.y + 60)
        self.d.drag(start, (start[0] + dx, start[1] + dy))
        return self.wait_at(g.x + dx, g.y + dy, "dragged by %d, %d" % (dx, dy))

    def resize_by(self, dx, dy, top_left=False):
        """Drags the bottom right (or top left) corner of the frame's own border;
        returns the size the window is left at once the program has had its say."""
        g = self.geometry()
        corner = (g.x + 2, g.y + 2) if top_left else (g.x + g.width - 2, g.y + g.height - 2)
        self.d.drag(corner, (corner[0] + dx, corner[1] + dy))
        return harness.wait_for(self.geometry, lambda n: (n.width, n.height) != (g.width, g.height),
                                30, "the corner dragged by %d, %d to resize the frame" % (dx, dy))

    def choose(self, item):
        g = self.geometry()
        self.d.choose(self.wid, item, at=(g.x + 30, g.y + 30))

    def save(self):
        """読込み，保存 > Tazelﾃﾞｰﾀの保存 answered from the keyboard alone: Return to
        the question (Yes) and to the save dialog (the proposed name). Returns the
        position and picture size line of the file written."""
        before = set(os.listdir(self.appdir))
        self.choose("Tazelﾃﾞｰﾀの保存")
        for title in ("The Tazel", "データの保存"):
            self.d.wait_titled(self.proc, '"%s"' % title, "the window %s" % title, active=False)
            self.d.key("Return")
        written = harness.wait_for(lambda: set(os.listdir(self.appdir)) - before, bool, 30,
                                   "a frame data file saved on Return, Return")
        with open(os.path.join(self.appdir, written.pop()), "rb") as f:
            return f.read().split(b"\r\n")[1].decode()

    def focus(self):
        """The window with the keyboard focus, as xdotool names it ("" for none)."""
        return self.d.x("xdotool", "getwindowfocus", check=False).strip()

    def wait_state(self, state, present=True, what=""):
        return harness.wait_for(lambda: self.d.xprop(self.wid, "_NET_WM_STATE") or "",
                                lambda v: (state in v) == present, 30,
                                "%s %s in _NET_WM_STATE%s" % (state, "set" if present else "unset",
                                                              what))

    def wait_managed(self):
        harness.wait_for(lambda: self.d.xprop("root", "_NET_CLIENT_LIST") or "",
                         lambda v: "0x%x" % self.wid in v, 30,
                         "the window manager to manage the frame (_NET_CLIENT_LIST)")

    def alive(self):
        self.t.assertIsNone(self.proc.poll(), "the program ended:\n" + self.d.log(self.proc))


class DecoratingManagersTest(unittest.TestCase):
    def test_drag_moves_the_frame_where_the_manager_decorates_it(self):
        for wm in ("twm", "awesome"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                frame = Frame(self, d)
                harness.wait_for(lambda: d.parent(frame.wid), lambda p: p != d.root(), 30,
                                 "%s to put the frame into its decoration" % wm)
                frame.drag_by(40, 30)
                frame.drag_by(-25, 15)
                frame.alive()


class TilingManagerTest(unittest.TestCase):
    def test_i3_floats_the_frame_at_its_size_and_lets_it_be_dragged(self):
        with harness.Desktop(wm="i3") as d:
            frame = Frame(self, d)
            harness.wait_for(lambda: d.parent(frame.wid), lambda p: p != d.root(), 30,
                             "i3 to take the frame")
            g = harness.wait_for(frame.geometry, lambda g: (g.width, g.height) == (282, 182), 30,
                                 "the frame floating at its own size, not tiled")
            self.assertLess(abs(g.x - 371) + abs(g.y - 293), 40, "near its own place: %s" % (g,))
            container = d.geometry(d.parent(frame.wid))
            self.assertEqual(container[:4], g[:4], "i3 draws no border or title around it")
            self.assertEqual(d.xprop(frame.wid, "WM_NAME"), d.xprop(frame.wid, "_NET_WM_NAME"))
            frame.drag_by(40, 30)
            frame.alive()


class ManagerLifeTest(unittest.TestCase):
    def test_replaced_manager_keeps_the_pinned_frame_pinned(self):
        with harness.Desktop() as d:
            frame = Frame(self, d, mode=3)
            frame.wait_state("_NET_WM_STATE_BELOW", what=" before the replacement")
            before = frame.geometry()
            d.start_wm("openbox", replace=True)
            frame.wait_managed()
            frame.wait_state("_NET_WM_STATE_BELOW", what=" after openbox --replace")
            after = frame.geometry()
            self.assertEqual(after[:4], before[:4], "place and size kept")
            frame.alive()

    def test_mode_chosen_in_a_replacement_chain_clears_the_pinned_states(self):
        with harness.Desktop(wm="xfwm4") as d:
            frame = Frame(self, d, mode=3)
            frame.wait_state("_NET_WM_STATE_STICKY", what=" pinned under xfwm4")
            d.start_wm("kwin_x11", replace=True)
            frame.wait_managed()
            frame.wait_state("_NET_WM_STATE_BELOW", what=" pinned under kwin_x11")
            frame.choose("常に手前に表示")
            frame.wait_state("_NET_WM_STATE_ABOVE", what=" in mode 1 under kwin_x11")
            d.start_wm("xfwm4", replace=True)
            frame.wait_managed()
            frame.wait_state("_NET_WM_STATE_STICKY", present=False, what=" back under xfwm4")
            harness.wait_for(lambda: d.xprop(frame.wid, "_NET_WM_DESKTOP"),
                             lambda v: v == d.xprop("root", "_NET_CURRENT_DESKTOP"), 30,
                             "the mode-1 frame on the current workspace only")
            frame.wait_state("_NET_WM_STATE_ABOVE", what=" back under xfwm4")
            frame.alive()

    def test_killed_manager_leaves_the_drag_and_resize_to_the_frame(self):
        with harness.Desktop() as d:
            frame = Frame(self, d)
            d.kill_wm()
            frame.drag_by(50, 40)
            g = frame.geometry()
            resized = frame.resize_by(30, 20)
            self.assertEqual((resized.x, resized.y, resized.width, resized.height),
                             (g.x, g.y, g.width + 30, g.height + 20), "resized by its own loop")
            frame.alive()

    def test_manager_killed_mid_drag_leaves_the_frame_where_it_moved_it(self):
        for wm in ("openbox", "fluxbox"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                frame = Frame(self, d, mode=2)
                frame.wait_managed()
                g = frame.geometry()
                start = (g.x + 40, g.y + 40)
                d.move(*start)
                d.press()
                d.glide(start, (start[0] + 40, start[1] + 20), steps=10)
                frame.wait_at(g.x + 40, g.y + 20, "%s's move loop" % wm)
                d.kill_wm()
                d.glide((start[0] + 40, start[1] + 20), (start[0] + 80, start[1] + 40), steps=10)
                d.release()
                # The program's own loop starts from the place the dead manager left, and a
                # save writes where the frame is.
                g = frame.drag_by(30, 20)
                self.assertEqual(frame.save(), "%d,%d,80,60" % (g.x, g.y))
                frame.alive()

    def test_killed_manager_leaves_the_focus_to_the_dialogs(self):
        with harness.Desktop(wm="icewm") as d:
            frame = Frame(self, d, mode=2)
            frame.wait_managed()
            d.kill_wm()
            harness.wait_for(lambda: d.parent(frame.wid), lambda p: p == d.root(), 30,
                             "the frame back on the root once icewm is gone")
            # Right after the kill, the focus that left the frame rests nowhere: the menu
            # stays open all the same.
            d.open_menu(frame.wid)
            d.key("Escape")
            self.assertEqual(frame.save(), "300,200,80,60")
            harness.wait_for(frame.focus, lambda f: f == str(frame.wid), 30,
                             "the focus back on the frame once the dialogs have closed")
            frame.alive()

    def test_manager_started_late_takes_the_chosen_mode(self):
        for mode in (1, 3):
            with self.subTest(mode=mode), harness.Desktop(wm=False) as d:
                frame = Frame(self, d)
                frame.choose(harness.MODE_ITEMS[mode])
                before = frame.geometry()
                d.start_wm("openbox")
                frame.wait_managed()
                frame.wait_state(MODE_STATE[mode], what=" once openbox runs")
                self.assertEqual(frame.geometry()[:4], before[:4], "place and size kept")


class MapRetryTest(unittest.TestCase):
    """The program asks again for a frame that the manager has not mapped within
    half a second, never for one that the user minimised or left on another
    workspace."""

    # Long enough for the program's first two looks (0.5 s and 1.5 s after a show).
    RETRY_WINDOW = 3

    def stays_hidden(self, d, frame, what):
        shown = lambda: (d.geometry(frame.wid).mapped, d.xprop(frame.wid, "WM_STATE"))
        harness.wait_for(shown, lambda v: not v[0], 30, "%s hidden" % what)
        harness.holds(shown, lambda v: not v[0], self.RETRY_WINDOW, "%s stays hidden" % what)

    def test_minimise_during_the_retry_window_stays(self):
        for wm in ("openbox", "fluxbox"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                frame = Frame(self, d)
                d.xdotool("windowminimize", frame.wid)
                self.stays_hidden(d, frame, "the frame minimised as it appeared")
                d.xdotool("windowactivate", frame.wid)
                harness.wait_for(lambda: d.geometry(frame.wid).mapped, bool, 30,
                                 "the frame restored")
                d.xdotool("windowminimize", frame.wid)
                self.stays_hidden(d, frame, "the frame minimised again right after its restore")
                self.assertNotIn("asking", d.log(frame.proc), "no map request was needed")

    def test_workspace_switch_during_the_retry_window_leaves_the_frame_there(self):
        with harness.Desktop() as d:
            d.xdotool("set_num_desktops", 2)
            frame = Frame(self, d)
            d.xdotool("set_desktop", 1)
            self.stays_hidden(d, frame, "the frame on the workspace left")
            self.assertEqual(d.xprop(frame.wid, "_NET_WM_DESKTOP"), "0")
            self.assertNotIn("tazel:", d.log(frame.proc), "nothing was asked, nothing is said")


class WorkspaceSwitchWhileMappingTest(unittest.TestCase):
    def test_frame_mapped_as_the_workspace_switches_is_drawn_on_its_own(self):
        # mutter stops its effect of a window being shown where a workspace switch finds it,
        # and draws the window, if at all, faded and shrunk for good.
        for mode in (1, 2, 3):
            with self.subTest(mode=mode), harness.Desktop(wm="mutter") as d:
                frame = Frame(self, d, mode=mode)
                d.xdotool("set_desktop", 1)
                own = "4294967295" if mode == 3 else "0"  # every workspace, or the first
                harness.wait_for(lambda: (d.xprop("root", "_NET_CURRENT_DESKTOP"),
                                          d.xprop(frame.wid, "_NET_WM_DESKTOP")),
                                 lambda v: v == ("1", own), 30,
                                 "workspace 1 shown, the frame on workspace %s" % own)
                if mode != 3:
                    d.xdotool("set_desktop", 0)
                g = frame.geometry()
                centre = (g.x + g.width // 2, g.y + g.height // 2)
                harness.wait_for(lambda: d.screenshot().pixel(*centre), lambda p: p == GREEN, 30,
                                 "the frame's picture drawn at %s, %s" % centre)
                if mode in MODE_STATE:
                    frame.wait_state(MODE_STATE[mode], what=" once drawn")
                frame.drag_by(40, 30)
                frame.alive()


class SmallestSizeTest(unittest.TestCase):
    def test_own_loop_keeps_the_opposite_corner_and_stops_at_the_smallest_size(self):
        smallest = 21 + 2 * BORDER
        for wm in (False, "twm"):
            with self.subTest(wm=wm), harness.Desktop(wm=wm) as d:
                frame = Frame(self, d)
                if wm:
                    harness.wait_for(lambda: d.parent(frame.wid), lambda p: p != d.root(), 30,
                                     "twm to put the frame into its decoration")
                g = frame.geometry()
                # Far past the bottom right corner.
                frame.resize_by(g.width + 86, g.height + 86, top_left=True)
                want = (g.x + g.width - smallest, g.y + g.height - smallest, smallest, smallest)
                harness.wait_for(lambda: frame.geometry()[:4], lambda v: v == want, 30,
                                 "the frame at its smallest size with its bottom right corner kept")
                frame.alive()

    def test_border_dragged_to_a_few_pixels_is_corrected(self):
        with harness.Desktop() as d:
            frame = Frame(self, d)
            g = frame.geometry()
            # Down to a client area of about 10 x 10 pixels.
            small = frame.resize_by(-(g.width - 2 * BORDER - 10), -(g.height - 2 * BORDER - 10))
            settled = harness.wait_for(
                frame.geometry, lambda n: n.width >= 2 * BORDER + 21 and n.height >= 2 * BORDER + 21,
                30, "the client area widened back to more than 20 pixels each way (first saw %s)"
                % (small,))
            img = d.wait_painted(settled, what="the small frame")
            inside = (settled.x + BORDER + 3, settled.y + settled.height - BORDER - 4)
            self.assertEqual(img.pixel(*inside), (0, 0, 128), "the frame is laid out at the bottom")
            frame.alive()


if __name__ == "__main__":
    unittest.main(verbosity=2)
