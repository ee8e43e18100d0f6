"""Display modes end to end: always in front, normal and pinned behind, chosen
from the real popup menu, against a second ordinary window; a frame restored in
each mode takes no focus; a desktop that ignores the layering is reported.

Usage: python3 test_display_modes.py PATH/TO/tazel
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
ALL_DESKTOPS = "4294967295"
GREY = (192, 192, 192)  # the other window's background
DESKTOP_GREEN = (0x20, 0x40, 0x20)  # the desktop window's

# An ordinary decorated window of another program, drawn by the X server alone;
# with the argument "desktop", a desktop's own window over the whole screen.
OTHER_WINDOW = r"""
import ctypes, ctypes.util, sys, time
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = ([ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2
                                  + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2)
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XChangeProperty.argtypes = ([ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
                              + [ctypes.c_int] * 2 + [ctypes.c_void_p, ctypes.c_int])
desktop = sys.argv[1:] == ["desktop"]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1024 if desktop else 300,
                          768 if desktop else 200, 0, 0, 0x204020 if desktop else 0xC0C0C0)
x.XStoreName(d, w, b"desktop" if desktop else b"other")
if desktop:
    kind = ctypes.c_ulong(x.XInternAtom(d, b"_NET_WM_WINDOW_TYPE_DESKTOP", 0))
    x.XChangeProperty(d, w, x.XInternAtom(d, b"_NET_WM_WINDOW_TYPE", 0), 4, 32, 0,
                      ctypes.byref(kind), 1)
x.XMapWindow(d, w)
x.XFlush(d)
print(w, flush=True)
while True:
    time.sleep(60)
"""

# _NET_WM_STATE and _NET_WM_DESKTOP of each mode; openbox has no sticky state
# and puts a window on every workspace with _NET_WM_DESKTOP 0xFFFFFFFF.
STATES = {
    1: ({"_NET_WM_STATE_ABOVE"}, {"_NET_WM_STATE_BELOW"}),
    2: (set(), {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW"}),
    3: ({"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR"}, {"_NET_WM_STATE_ABOVE"}),
}


class Layers:
    """The frame and the other window on one desktop, and what to ask of them."""

    def __init__(self, test, desktop, frame_args=()):
        self.t, self.d = test, desktop
        self.appdir = desktop.temp_dir("appdir")
        self.program = harness.copy_program(self.appdir, PROGRAM)
        self.other = self.start_other()
        # Over the frame's lower right part, clear of its upper left corner.
        desktop.xdotool("windowmove", "--sync", self.other, 470, 360)
        if frame_args is not None:
            self.start_frame(*frame_args)

    def start_other(self, *args):
        """Starts the other window; returns its id once it is mapped."""
        proc = self.d.start([sys.executable, "-c", OTHER_WINDOW, *args])

        def printed_id():
            if proc.poll() is not None:
                raise harness.GaveUp("the other window's program ended\n" + self.d.log(proc))
            with open(proc.log_base + ".out") as f:
                return int(f.read().strip() or 0)
        wid = harness.wait_for(printed_id, bool, 30, "the other window's id")
        harness.wait_for(lambda: self.d.geometry(wid).mapped, bool, 30, "the other window mapped")
        return wid

    def start_frame(self, *args):
        self.proc = self.d.start([self.program, *args], cwd=self.appdir)
        self.frame = self.d.find_window(self.proc)
        return self.frame

    def corner(self):
        """A point of the frame's picture area that the other window never covers."""
        g = self.d.geometry(self.frame)
        return g.x + 16, g.y + 16

    def choose_mode(self, mode):
        before = self.d.popups()
        self.d.choose(self.frame, harness.MODE_ITEMS[mode], at=self.corner())
        harness.wait_for(self.d.popups, lambda p: not (set(p) - set(before)), 30,
                         "the menus to close after choosing display mode %d" % mode)

    def check_marks(self):
        """Which of the three display items show a check mark, read from the open submenu."""
        before = self.d.popups()
        _, s = self.d.menu(self.frame, "Down", "Down", "Right", at=self.corner())
        img = self.d.wait_painted(s, what="the display submenu to be painted")
        marks = []
        for row in range(3):
            top, bottom = s.y + s.height * row // 3 + 4, s.y + s.height * (row + 1) // 3 - 4
            # The check mark is drawn dark in the indicator column left of the caption.
            dark = [c for c in img.colours(s.x + 3, top, 20, bottom - top) if sum(c) < 200]
            marks.append(bool(dark))
        self.d.key("Escape", "Escape")
        harness.wait_for(self.d.popups, lambda p: not (set(p) - set(before)), 30,
                         "the menus to close after Escape")
        return marks

    def states(self):
        v = self.d.xprop(self.frame, "_NET_WM_STATE") or ""
        return {s.strip() for s in v.split(",") if s.strip()}

    def wait_states(self, mode):
        present, absent = STATES[mode]
        return harness.wait_for(self.states, lambda s: present <= s and not (absent & s), 30,
                                "_NET_WM_STATE of mode %d: with %s, without %s"
                                % (mode, sorted(present), sorted(absent)))

    def stacking(self):
        """_NET_CLIENT_LIST_STACKING, bottom to top."""
        v = self.d.xprop("root", "_NET_CLIENT_LIST_STACKING") or ""
        return [int(w, 16) for w in v.replace("window id #", "").replace(",", " ").split()]

    def frame_above_other(self):
        order = self.stacking()
        return order.index(self.frame) > order.index(self.other)

    def other_covered(self):
        """Whether the frame's pixels show where it overlaps the other window."""
        f, o = self.d.geometry(self.frame), self.d.geometry(self.other)
        x0, y0 = max(f.x, o.x) + 8, max(f.y, o.y) + 8
        x1, y1 = min(f.x + f.width, o.x + o.width) - 8, min(f.y + f.height, o.y + o.height) - 8
        img = self.d.screenshot()
        return any(img.pixel(x, y) != GREY for x in range(x0, x1, 7) for y in range(y0, y1, 7))

    def active(self):
        v = self.d.xprop("root", "_NET_ACTIVE_WINDOW") or ""
        return int(v.split("#")[-1].split(",")[0], 16) if "#" in v else None

    def focused(self):
        return int(self.d.x("xdotool", "getwindowfocus").strip())

    def raise_other(self):
        self.d.xdotool("windowactivate", self.other)
        harness.wait_for(self.active, lambda w: w == self.other, 30,
                         "the other window to be raised and active")

    def click_frame(self):
        self.d.click(*self.corner())
        harness.wait_for(self.active, lambda w: w == self.frame, 30,
                         "the clicked frame to be active")

    def expect_above(self, above, when):
        self.t.assertEqual(self.frame_above_other(), above,
                           "frame %s the other window %s; stacking %s"
                           % ("above" if above else "below", when, self.stacking()))
        harness.wait_for(self.other_covered, lambda c: c == above, 30,
                         "the screen to show the %s window in the overlap %s"
                         % ("frame" if above else "other", when))


class DisplayModesTest(unittest.TestCase):
    def test_modes_from_the_menu_against_another_window(self):
        d = self.enterContext(harness.Desktop())
        w = Layers(self, d, frame_args=None)
        desktop = w.start_other("desktop")
        w.start_frame()
        start = d.geometry(w.frame)
        # frame above the other after it was raised, after the frame was clicked
        expected = {1: (True, True), 2: (False, True), 3: (False, False)}
        for mode in (1, 2, 3, 1, 3, 3, 2):
            with self.subTest(mode=mode):
                w.choose_mode(mode)
                w.wait_states(mode)
                workspace = d.xprop(w.frame, "_NET_WM_DESKTOP")
                self.assertEqual(workspace == ALL_DESKTOPS, mode == 3,
                                 "on every workspace only when pinned; _NET_WM_DESKTOP %s" % workspace)
                self.assertEqual(w.check_marks(), [m == mode for m in (1, 2, 3)], "check marks")
                after_raise, after_click = expected[mode]
                w.raise_other()
                w.expect_above(after_raise, "after the other window was raised")
                w.click_frame()
                w.expect_above(after_click, "after the frame was clicked")
                w.wait_states(mode)
                self.assertEqual(tuple(d.geometry(w.frame)[:4]), tuple(start[:4]),
                                 "the frame keeps its place and size")
                order = w.stacking()
                self.assertGreater(order.index(w.frame), order.index(desktop),
                                   "the frame above the desktop's own window")
                self.assertNotEqual(d.screenshot().pixel(*w.corner()), DESKTOP_GREEN,
                                    "the desktop shows where the frame is")
        self.assertNotIn("tazel:", d.log(w.proc), "a refusal was logged on openbox")

    def test_restored_frame_comes_up_in_its_mode_without_taking_the_focus(self):
        d = self.enterContext(harness.Desktop())
        w = Layers(self, d, frame_args=None)
        picture = os.path.join(w.appdir, "green.bmp")
        harness.write_bmp(picture, 60, 40, (0, 255, 0))
        for mode in (1, 2, 3):
            with self.subTest(mode=mode):
                harness.write_frame_data(os.path.join(w.appdir, "TData0%d.tzd" % mode), picture,
                                         "420,320,60,40", mode, 8388608)
                w.raise_other()
                w.start_frame("TData0%d.tzd" % mode)
                try:
                    w.wait_states(mode)
                    # openbox decides on the focus before it lists a window it manages.
                    harness.wait_for(w.stacking, lambda s: w.frame in s, 30,
                                     "the frame to be managed")
                    self.assertEqual(w.focused(), w.other, "the restored frame took the focus")
                    # openbox gives no frame the focus on its own (it skips the taskbar);
                    # others go by the time of the last user action, 0 for "never".
                    self.assertEqual(d.xprop(w.frame, "_NET_WM_USER_TIME"), "0",
                                     "the frame's request to be shown without the focus")
                    if mode != 2:  # where a new normal window goes is the window manager's choice
                        self.assertEqual(w.frame_above_other(), mode == 1,
                                         "stacking %s" % w.stacking())
                finally:
                    w.proc.terminate()
                    d.wait_exit(w.proc)

    def test_ignored_layering_is_logged_once_and_restacked_once_per_request(self):
        d = self.enterContext(harness.Desktop(wm=False))
        w = Layers(self, d)

        def top_of(a, b):  # with no window manager the root's children are the stacking
            order = d.top_level_windows()  # top to bottom
            return a if order.index(a) < order.index(b) else b

        def log_lines(state):
            return [line for line in d.log(w.proc).splitlines()
                    if line.startswith("tazel:") and state in line]

        for mode, state, top in ((1, "_NET_WM_STATE_ABOVE", w.frame),
                                 (3, "_NET_WM_STATE_BELOW", w.other)):
            for attempt in range(2):
                with self.subTest(mode=mode, attempt=attempt):
                    d.xdotool("windowraise", w.frame if top == w.other else w.other)
                    harness.wait_for(lambda: top_of(w.frame, w.other), lambda t: t != top, 30,
                                     "the test's restack before choosing mode %d" % mode)
                    w.choose_mode(mode)
                    harness.wait_for(lambda: top_of(w.frame, w.other), lambda t: t == top, 30,
                                     "the frame %s the other window once mode %d was refused"
                                     % ("above" if mode == 1 else "below", mode))
                    self.assertEqual(len(log_lines(state)), 1,
                                     "one report of the refused %s\n%s" % (state, d.log(w.proc)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
