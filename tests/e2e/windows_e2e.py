"""The Windows program end to end, under Wine on Xvfb with openbox, in a Japanese (code page
932) and in an English (code page 1252) configuration, as it ships (Tazel-windows.zip): the
default frame, the menu, a drag, a picture through the real open dialog, pictures whose names
no code page holds, a large JPEG fitted to the screen, a frame restored from
the command line and saved through the real dialogs, the display modes with a stand-in desktop
window, help (the manual in the browser, a help file in its viewer), the shortcut dialog's
pixels and tab order, and a shortcut written through the system's shell link object and read
back by lnkinfo.

Usage: python3 windows_e2e.py PATH/TO/build-windows
"""

import os
import re
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build-windows")
CLASS = "tazel.exe"
NAVY = (0, 0, 128)
RED = (255, 0, 0)
TWIPS = 15  # twips per pixel at Wine's 96 pixels per inch
# The shortcut dialog's controls as it opens, in twips from its client area's top left corner.
TXT_NAME = ("enabled text", 540, 360, 4245, 315)
TXT_FILE = ("enabled text", 540, 3300, 3495, 315)
DIALOG_CONTROLS = [
    ("group", 120, 120, 4875, 675), TXT_NAME,
    ("group", 120, 960, 4875, 1935),
    ("selected option", 300, 1260, 2115, 315), ("option", 300, 1620, 2115, 315),
    ("option", 300, 1980, 2115, 315),
    ("disabled text", 540, 2400, 3495, 315), ("disabled button", 4080, 2400, 795, 315),
    ("group", 120, 3060, 4875, 675), TXT_FILE, ("button", 4080, 3300, 795, 315),
    ("button", 2400, 4020, 1215, 555), ("button", 3780, 4020, 1215, 555),
]


def lum(rgb):
    return sum(rgb) / 3


def wine_env(desktop, locale="ja_JP.UTF-8"):
    """Wine in a prefix of the test's own, in `locale` (Japanese by default), without its menu
    builder or add-ons."""
    desktop.env.update(WINEPREFIX=os.path.join(desktop.tmp, "wineprefix"), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d",
                       LANG=locale, LC_ALL=locale)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def open_menu(d, g, at=None):
    """Right-clicks the frame of geometry `g` on desktop `d` at `at` (its middle by default)."""
    x, y = at or (g.x + g.width // 2, g.y + g.height // 2)
    # Wine shows every menu in the same window: the last one must be gone first.
    harness.wait_for(d.popups, lambda p: all(g.width <= 1 for g in p.values()), timeout=30,
                     what="no menu on the screen")
    before = d.popups()
    # A busy Wine may drop a click that comes while it changes a window's layer: click
    # again when no menu has come after a while.
    for attempt in range(3):
        d.click(x, y, button=3)
        try:
            popup, pg = d.wait_new_popup(before, timeout=10 if attempt < 2 else 30)
            break
        except harness.WaitTimeout:
            if attempt == 2:
                raise
    d.wait_painted(pg, what="the popup menu to be painted")
    return popup


def choose(d, g, *item, at=None):
    """Opens the popup menu on the frame and picks `item`, a caption of harness.MENU (or the
    keys that reach an item it does not name)."""
    open_menu(d, g, at)
    keys = harness.MENU[item[0]] if len(item) == 1 and item[0] in harness.MENU else item
    d.key(*keys)


class WindowsProgram(unittest.TestCase):
    """The scenario in a Japanese Windows: code page 932."""
    LOCALE = "ja_JP.UTF-8"
    CODEPAGE = "cp932"

    @classmethod
    def setUpClass(cls):
        cls.desktop = harness.Desktop().__enter__()
        wine_env(cls.desktop, cls.LOCALE)
        boot = cls.desktop.start(["wineboot", "--init"])
        cls.desktop.wait_exit(boot, timeout=240, what="wineboot to make the Wine prefix")
        # Web pages open in the browser, as on any Windows: the browser engine, left out of the
        # prefix, would register that.
        reg = cls.desktop.start(["wine", "reg", "add", r"HKCR\.html", "/ve", "/d", "htmlfile", "/f"])
        cls.desktop.wait_exit(reg, timeout=60, what="the .html file type registered")
        cls.program = cls.desktop.temp_dir("program")
        # The program as it ships: Tazel.exe with its manual beside it.
        with zipfile.ZipFile(os.path.join(BUILD, "Tazel-windows.zip")) as shipped:
            shipped.extractall(cls.program)
        subprocess.run(["convert", "-size", "120x80", "xc:red", "BMP3:" +
                        os.path.join(cls.program, "red.bmp")], check=True)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.desktop.env, check=False)
        cls.desktop.__exit__(None, None, None)

    # -- helpers --------------------------------------------------------------------------
    def start(self, *args):
        d = self.desktop
        self.addCleanup(self.end_wine)
        proc = d.start(["wine", os.path.join(self.program, "Tazel.exe"), *args], cwd=self.program)
        wid = d.find_window(wm_class=CLASS, timeout=60)
        g = d.geometry(wid)
        d.wait_painted(g, timeout=60)
        return proc, wid, g

    def end_wine(self):
        """Ends every program of the prefix, so that no test sees another's windows."""
        d = self.desktop
        subprocess.run(["wineserver", "-k"], env=d.env, check=False)
        harness.wait_for(lambda: d.windows(wm_class=CLASS), lambda ws: not ws, timeout=30,
                         what="the Wine programs' windows to close")

    def open_menu(self, g, at=None):
        return open_menu(self.desktop, g, at)

    def choose(self, g, *item, at=None):
        choose(self.desktop, g, *item, at=at)

    def wait_titled(self, title, timeout=60, painted=True):
        """Waits for a mapped window with that title; returns its id."""
        d = self.desktop

        def mapped():
            ids = [int(w) for w in d.x("xdotool", "search", "--name", title, check=False).split()]
            return [w for w in ids if d.geometry(w).mapped]
        wid = harness.wait_for(mapped, timeout=timeout, what="a window titled %r" % title)[0]
        if painted:
            d.wait_painted(d.geometry(wid), what="the window titled %r to be painted" % title)
        return wid

    def exit(self, proc, g, at=None):
        self.choose(g, "終　了", at=at)
        self.assertEqual(self.desktop.wait_exit(proc, timeout=60), 0)

    def navy_box(self, g):
        """The navy frame's size inside window geometry `g`, along its middle row and column."""
        img = self.desktop.screenshot()
        row = [img.pixel(x, g.y + g.height // 2) for x in range(g.x, g.x + g.width)]
        col = [img.pixel(g.x + g.width // 2, y) for y in range(g.y, g.y + g.height)]
        width = len(row) - row.index(NAVY) - row[::-1].index(NAVY)
        height = len(col) - col.index(NAVY) - col[::-1].index(NAVY)
        return width, height

    def open_shortcut_dialog(self, g):
        """"ｼｮｰﾄｶｯﾄの作成" from the menu; returns the dialog's client geometry once painted."""
        d = self.desktop
        self.choose(g, "ｼｮｰﾄｶｯﾄの作成")
        dg = d.geometry(self.wait_titled("ｼｮｰﾄｶｯﾄの作成"))
        d.wait_painted(dg)
        return dg

    def control_pixels(self, img, dg, control, inset=0):
        """The pixels of a control's rectangle (twips) in the dialog, as rows."""
        _, left, top, width, height = control
        x0, y0 = dg.x + left // TWIPS + inset, dg.y + top // TWIPS + inset
        w, h = width // TWIPS - 2 * inset, height // TWIPS - 2 * inset
        return [[img.pixel(x, y) for x in range(x0, x0 + w)] for y in range(y0, y0 + h)]

    def assert_drawn_as(self, img, dg, control, face):
        """A control's area against what Windows draws for its kind: text boxes white (grey
        when disabled) inside a sunken edge, buttons in the face colour inside a raised edge
        with their caption, option buttons with a circle and a caption, group boxes an etched
        line around the face colour."""
        kind = control[0]
        rows = self.control_pixels(img, dg, control)
        inner = [p for row in rows[3:-3] for p in row[3:-3]]
        middle_row, middle_col = rows[len(rows) // 2], [row[len(rows[0]) // 2] for row in rows]
        ink = sum(1 for p in inner if lum(p) < lum(face) * 0.6)
        what = "%s at %r" % (kind, control[1:])
        if kind.endswith("text"):
            expected = (255, 255, 255) if kind == "enabled text" else face
            self.assertEqual(set(inner), {expected}, what + ": its inside")
            for first, last in ((middle_row[0], middle_row[-1]), (middle_col[0], middle_col[-1])):
                self.assertLess(lum(first), lum(face), what + ": a sunken edge, dark at top left")
                self.assertGreaterEqual(lum(last), lum(face), what + ": light at bottom right")
        elif kind.endswith("button"):
            for first, last in ((middle_row[0], middle_row[-1]), (middle_col[0], middle_col[-1])):
                self.assertGreaterEqual(lum(first), lum(face), what + ": a raised edge, light at top left")
                self.assertLess(lum(last), lum(face), what + ": dark at bottom right")
            self.assertIn(face, inner, what + ": its face")
            caption = ink if kind == "button" else sum(1 for p in inner if p != face)
            self.assertGreater(caption, 20, what + ": its caption")
        elif kind.endswith("option"):
            self.assertIn(face, inner, what + ": its face")
            self.assertGreater(ink, 30, what + ": its circle and caption")
        elif kind == "group":
            # The strip inside the box's left edge, left of the controls within it.
            strip = [p for row in rows[16:-4] for p in row[3:10]]
            self.assertEqual(set(strip), {face}, what + ": the face inside the box")
            self.assertNotEqual(middle_row[0], face, what + ": its etched line")
        return ink

    # -- scenarios ------------------------------------------------------------------------
    def test_executable_carries_its_icons_manifest_and_version(self):
        exe = os.path.join(self.program, "Tazel.exe")

        def resource(*args):
            return subprocess.run(["wrestool", *args, exe], stdout=subprocess.PIPE,
                                  check=True).stdout
        listing = resource("-l").decode()
        for kind, type_id in (("version", 16), ("manifest", 24), ("icon group", 14)):
            self.assertIn("--type=%d " % type_id, listing, "its %s resource" % kind)
        # The icon group, as an icon file.
        icon = os.path.join(self.desktop.tmp, "Tazel-resource.ico")
        with open(icon, "wb") as f:
            f.write(resource("-x", "--type=14"))
        entries = subprocess.run(["icotool", "-l", icon], stdout=subprocess.PIPE,
                                 check=True).stdout.decode()
        widths = sorted(int(w.split("=")[1]) for w in entries.split() if w.startswith("--width="))
        self.assertEqual(widths, [16, 32, 48, 256])
        manifest = resource("-x", "--raw", "--type=24").decode()
        for setting in ("PerMonitorV2", "longPathAware", "supportedOS"):
            self.assertIn(setting, manifest)
        version = resource("-x", "--raw", "--type=16").decode("utf-16-le", errors="replace")
        for text in ("ProductName", "Tazel", "ProductVersion"):
            self.assertIn(text, version)

    # -- scenarios ------------------------------------------------------------------------
    def test_default_frame_menu_drag_and_exit(self):
        d = self.desktop
        proc, wid, g = self.start()
        self.assertEqual(self.navy_box(g), (274, 174))
        self.assertEqual((g.width, g.height), (274 + 8, 174 + 8), "a border of 4 pixels")
        self.assertEqual((g.x, g.y), ((1024 - g.width) // 2, (768 - g.height) // 2))
        # The border as the Linux program draws it, a raised edge in the classic greys, from the
        # outside in.
        img = d.screenshot()
        x, y = g.x + g.width // 2, g.y + g.height // 2
        last_x, last_y = g.x + g.width - 1, g.y + g.height - 1
        face, light, shadow, dark = (192, 192, 192), (255, 255, 255), (128, 128, 128), (64, 64, 64)
        for side, pixels, expected in (
                ("left", [img.pixel(g.x + i, y) for i in range(4)], [face, light, face, face]),
                ("top", [img.pixel(x, g.y + i) for i in range(4)], [face, light, face, face]),
                ("right", [img.pixel(last_x - i, y) for i in range(4)], [dark, shadow, face, face]),
                ("bottom", [img.pixel(x, last_y - i) for i in range(4)], [dark, shadow, face, face])):
            self.assertEqual(pixels, expected, "the border's %s side" % side)
        d.drag((g.x + 60, g.y + 40), (g.x + 160, g.y + 100))
        moved = harness.wait_for(lambda: d.geometry(wid), lambda h: (h.x, h.y) == (g.x + 100, g.y + 60),
                                 timeout=30, what="the frame to follow the drag by (100, 60)")
        self.exit(proc, moved)

    def test_quick_click_starts_no_move(self):
        d = self.desktop
        proc, wid, g = self.start()
        # A press and release with no time between them: the frame must not follow the pointer.
        d.click(g.x + 60, g.y + 40)
        d.xdotool("mousemove", "--sync", g.x + 160, g.y + 120)
        # The menu opens once every input before it is handled: the frame is still in place.
        self.open_menu(g, at=(g.x + 160, g.y + 120))
        self.assertEqual((d.geometry(wid).x, d.geometry(wid).y), (g.x, g.y))
        d.key("Escape")
        self.exit(proc, g)

    def test_picture_through_the_real_open_dialog(self):
        d = self.desktop
        proc, wid, g = self.start()
        # The picture's path typed into the open dialog.
        self.choose(g, "絵の読込み")
        self.wait_titled("絵の参照")
        d.xdotool("type", "--delay", "30", windows_path(os.path.join(self.program, "red.bmp")))
        d.key("Return")
        fitted = harness.wait_for(lambda: d.geometry(wid), lambda h: h.width == 120 + 24 + g.width - 274,
                                  timeout=30, what="the frame to fit the 120 x 80 picture")
        d.wait_painted(fitted)
        self.assertEqual(self.navy_box(fitted), (144, 104))
        img = d.screenshot()
        border = (fitted.width - 144) // 2
        inside = (fitted.x + border + 12, fitted.y + border + 12)
        self.assertEqual(img.pixel(*inside), RED, "the picture's first pixel 12 pixels inside")
        self.assertEqual(img.pixel(inside[0] + 119, inside[1] + 79), RED, "its last pixel")
        self.assertNotEqual(img.pixel(inside[0] + 120, inside[1] + 80), RED, "nothing beyond it")
        self.exit(proc, fitted)

    def test_pictures_named_outside_the_code_page_open_as_themselves(self):
        d = self.desktop
        # Beside each a decoy of the name that the code page's best fit would make of it.
        for name, size, decoy in (("café ☃.bmp", (100, 60), "cafe ?.bmp"),
                                  ("tōkyō.bmp", (110, 70), "tokyo.bmp")):
            with self.subTest(name=name):
                subprocess.run(["convert", "-size", "%dx%d" % size, "xc:red",
                                "BMP3:" + os.path.join(self.program, name)], check=True)
                subprocess.run(["convert", "-size", "50x50", "xc:lime",
                                "BMP3:" + os.path.join(self.program, decoy)], check=True)
                proc, wid, g = self.start()
                fitted = self.load_picture(wid, g, name, size)
                self.assertEqual(self.navy_box(fitted), (size[0] + 24, size[1] + 24))
                border = (fitted.width - size[0] - 24) // 2
                pixel = d.screenshot().pixel(fitted.x + border + 12, fitted.y + border + 12)
                self.assertEqual(pixel, RED, "%s itself, not %s" % (name, decoy))
                self.exit(proc, fitted)

    def load_picture(self, wid, g, name, size):
        """"絵の読込み" of `name` in the program folder through the open dialog; waits for the
        frame of first geometry `g` to take the picture size `size`; returns its geometry."""
        d = self.desktop
        # The menu from the frame's top left corner, on the screen however large the frame is.
        now = d.geometry(wid)
        self.choose(now, "絵の読込み", at=(max(now.x, 0) + 5, max(now.y, 0) + 5))
        self.wait_titled("絵の参照")
        path = windows_path(os.path.join(self.program, name))
        if path.isascii():
            d.xdotool("type", "--delay", "30", path)
        else:
            # The keyboard does not type every letter into Wine: the name goes into the box.
            put = d.start(["wine", os.path.join(BUILD, "dialog_text.exe"), "絵の参照", path])
            self.assertEqual(d.wait_exit(put, timeout=60, what="the path put into the open dialog"),
                             0, "the open dialog's file name box took the path")
        d.key("Return")
        border = (g.width - 274, g.height - 174)
        fitted = harness.wait_for(
            lambda: d.geometry(wid),
            lambda h: (h.width, h.height) == (size[0] + 24 + border[0], size[1] + 24 + border[1]),
            timeout=30, what="the frame to take %s at %d x %d" % (name, *size))
        d.wait_painted(fitted)
        return fitted

    def test_large_pictures_take_their_fitted_size_past_the_screen_edge(self):
        # On the 1024 x 768 screen the frame around a picture fitted to its width or height is
        # larger than the screen.
        pictures = (("wide.jpg", (2000, 1000), (1024, 512)), ("tall.jpg", (1000, 2000), (384, 768)),
                    ("photo.jpg", (6000, 4000), (1024, 683)))
        for name, size, _ in pictures:
            subprocess.run(["convert", "-size", "%dx%d" % size, "xc:red", "-quality", "90",
                            os.path.join(self.program, name)], check=True)
        proc, wid, g = self.start()
        for name, _, fitted in pictures:
            with self.subTest(name=name):
                self.load_picture(wid, g, name, fitted)
        now = self.desktop.geometry(wid)
        self.exit(proc, now, at=(max(now.x, 0) + 5, max(now.y, 0) + 5))

    def test_transparent_metafile_shows_the_frame_colour_not_the_last_picture(self):
        d = self.desktop
        # 2 x 1.5 inches (192 x 144 pixels): a red ellipse, margins of 100 units left free.
        record = harness.wmf_record
        harness.write_wmf(os.path.join(self.program, "clipart.wmf"), [
            record(0x020B, 0, 0), record(0x020C, 1500, 2000),         # window origin, extent
            record(0x02FA, 5, 0, 0, 0, 0), record(0x012D, 0),         # null pen
            record(0x02FC, 0, 255, 0, 0), record(0x012D, 1),          # red brush
            record(0x0418, 700, 900, 100, 100),                       # ellipse
        ], 2000, 1500, 1000, objects=2)
        proc, wid, g = self.start()
        self.load_picture(wid, g, "red.bmp", (120, 80))
        shown = self.load_picture(wid, g, "clipart.wmf", (192, 144))
        border = (shown.width - 192 - 24) // 2
        x0, y0 = shown.x + border + 12, shown.y + border + 12
        harness.wait_for(lambda: d.screenshot().pixel(x0 + 48, y0 + 38), lambda p: p == RED,
                         timeout=30, what="the red ellipse at the metafile's centre")
        img = d.screenshot()
        for at in ((x0 + 4, y0 + 4), (x0 + 150, y0 + 100)):
            self.assertEqual(img.pixel(*at), NAVY, "the frame colour under the margin at %r" % (at,))
        self.exit(proc, shown)

    def test_metafile_without_placeable_header_shown_at_its_windows_size(self):
        d = self.desktop
        # The window of 300 x 200 units at 96 an inch, filled red: 300 x 200 pixels, as the
        # shared decoders give it on every build.
        record = harness.wmf_record
        plain = harness.metafile([
            record(0x020B, 0, 0), record(0x020C, 200, 300),           # window origin, extent
            record(0x02FA, 5, 0, 0, 0, 0), record(0x012D, 0),         # null pen
            record(0x02FC, 0, 255, 0, 0), record(0x012D, 1),          # red brush
            record(0x041B, 201, 301, 0, 0),                           # rectangle
        ], 300, 200, 96, objects=2)[22:]  # without the 22 bytes of the placeable header
        with open(os.path.join(self.program, "plain.wmf"), "wb") as f:
            f.write(plain)
        proc, wid, g = self.start()
        shown = self.load_picture(wid, g, "plain.wmf", (300, 200))
        border = (shown.width - 300 - 24) // 2
        x0, y0 = shown.x + border + 12, shown.y + border + 12
        harness.wait_for(lambda: d.screenshot().pixel(x0 + 150, y0 + 100), lambda p: p == RED,
                         timeout=30, what="the metafile's red rectangle drawn")
        img = d.screenshot()
        self.assertEqual((img.pixel(x0, y0), img.pixel(x0 + 299, y0 + 199)), (RED, RED),
                         "its first and last pixels")
        self.exit(proc, shown)

    def test_large_bmp_is_fitted_while_decoded(self):
        # A 6000 x 4000 BMP (72 MB) restored at 1024 x 683, as the Linux program's hostile
        # pictures test restores it: read in pieces and fitted as it is read, it adds about its
        # fitted raster (2.8 MB) to the default frame's memory, far from the 96 MB of its own.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "windows"))
        import memory
        d = self.desktop
        bmp = os.path.join(self.program, "photo.bmp")
        subprocess.run(["convert", "-size", "6000x4000", "gradient:red-blue", "BMP3:" + bmp],
                       check=True)
        with open(os.path.join(self.program, "Photo.tzd"), "wb") as f:
            f.write((windows_path(bmp) + "\r\n0,0,1024,683\r\n2\r\n8388608\r\n").encode(self.CODEPAGE))
        self.addCleanup(self.end_wine)
        exe = os.path.join(self.program, "Tazel.exe")
        frame, _ = memory.measure(d, ["wine", exe], self.program, CLASS, settle=2)
        self.end_wine()
        photo, _ = memory.measure(d, ["wine", exe, "Photo.tzd"], self.program, CLASS, settle=2)
        print("peak private memory: %.1f MB for the default frame, %.1f MB with the BMP"
              % (frame / 1024, photo / 1024))
        self.assertLess(photo - frame, 24 * 1024, "the BMP's peak beyond the default frame, kB")

    def test_large_jpeg_restored_at_its_fitted_size(self):
        d = self.desktop
        # 1000 x 2000 on the 1024 x 768 screen: the height decides, 0.384, 384 x 768.
        photo = os.path.join(self.program, "tall.jpg")
        subprocess.run(["convert", "-size", "1000x2000", "xc:red", "-quality", "95", photo],
                       check=True)
        harness.write_frame_data(os.path.join(self.program, "Tall.tzd"), windows_path(photo),
                                 "0,0,384,768", 2, 8388608, encoding=self.CODEPAGE)
        proc, wid, g = self.start("Tall.tzd")
        img = d.screenshot()
        border = (g.width - 408) // 2
        row = [img.pixel(x, g.y + 100) for x in range(g.x, g.x + g.width)]
        self.assertEqual(len(row) - row.index(NAVY) - row[::-1].index(NAVY), 408,
                         "the frame around the 384 pixels wide picture")
        reddish = lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60  # noqa: E731
        left = g.x + border + 12
        self.assertTrue(reddish(img.pixel(left, g.y + 100)), "the picture's first column")
        self.assertTrue(reddish(img.pixel(left + 383, g.y + 100)), "its last column")
        self.assertFalse(reddish(img.pixel(left + 384, g.y + 100)), "nothing beyond it")
        self.exit(proc, g)

    def test_restored_frame_is_saved_through_the_real_dialogs(self):
        d = self.desktop
        harness.write_frame_data(os.path.join(self.program, "Start.tzd"),
                                 windows_path(os.path.join(self.program, "red.bmp")),
                                 "100,50,120,80", 2, 255, encoding=self.CODEPAGE)
        proc, wid, g = self.start("Start.tzd")
        self.assertEqual((g.x, g.y), (100, 50))
        img = self.desktop.screenshot()
        self.assertEqual(img.pixel(g.x + g.width // 2, g.y + 6), RED, "the frame colour 255")
        # The question, then the save dialog's proposal.
        self.choose(g, "Tazelﾃﾞｰﾀの保存")
        question = self.wait_titled("The Tazel")
        d.key("Return")
        self.wait_titled("データの保存")
        d.key("Return")
        saved = os.path.join(self.program, "TData01.tzd")
        data = harness.wait_for(lambda: os.path.exists(saved) and open(saved, "rb").read(),
                                timeout=30, what="TData01.tzd to be written")
        lines = data.split(b"\r\n")
        self.assertEqual(lines[0].decode(self.CODEPAGE),
                         windows_path(os.path.join(self.program, "red.bmp")))
        self.assertEqual(lines[1:4], [b"100,50,120,80", b"2", b"255"])
        # The trailer in the code page: question marks where it lacks the characters.
        self.assertEqual(lines[7], ("＊" * 22).encode(self.CODEPAGE, errors="replace"))
        del question
        self.exit(proc, g)
        proc, wid, g = self.start("TData01.tzd")
        self.assertEqual((g.x, g.y), (100, 50))
        self.exit(proc, g)

    def test_display_modes(self):
        d = self.desktop
        proc, wid, g = self.start()
        self.choose(g, "常に手前に表示")
        harness.wait_for(lambda: d.xprop(wid, "_NET_WM_STATE") or "", lambda s: "ABOVE" in s,
                         timeout=30, what="the frame in the always-on-top band")
        self.choose(g, "普通に表示")
        harness.wait_for(lambda: d.xprop(wid, "_NET_WM_STATE") or "", lambda s: "ABOVE" not in s,
                         timeout=30, what="the frame out of the always-on-top band")
        # Pinned to a stand-in "Program Manager": the frame becomes its child window.
        shell = d.start(["wine", os.path.join(BUILD, "program_manager.exe")])
        self.wait_titled("Program Manager", painted=False)
        self.choose(g, "常に背面に表示")
        harness.wait_for(lambda: [w for w in d.windows(wm_class=CLASS)], lambda ws: wid not in ws,
                         timeout=30, what="the frame to leave the top-level windows")
        del proc, shell

    def open_help(self, extra_file=None):
        """Starts the program (beside its manual, and `extra_file`) with a recording
        stand-in for the desktop's opener, through which Wine's browser shows web pages; opens
        help from the menu. Returns the process, the frame's window and geometry, the
        recording's path and the windows there were before."""
        d = self.desktop
        if extra_file:
            self.addCleanup(os.remove, os.path.join(self.program, extra_file))
            with open(os.path.join(self.program, extra_file), "wb") as f:
                f.write(b"?_\x03\x00 not a help file of any version")
        bin_dir = d.temp_dir("bin")
        record = os.path.join(d.tmp, "opened")
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\necho "$*" >> "%s"\nexec sleep 600\n' % record)
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        path = d.env["PATH"]
        d.env["PATH"] = bin_dir + os.pathsep + path
        self.addCleanup(d.env.__setitem__, "PATH", path)
        proc, wid, g = self.start()
        before = set(d.top_level_windows())
        self.choose(g, "ヘルプ")
        return proc, wid, g, record, before

    def test_help_opens_the_manual_beside_the_program_in_the_browser(self):
        d = self.desktop
        proc, _, g, record, _ = self.open_help()
        def recorded():
            with open(record) as f:
                return f.read().split()
        opened = harness.wait_for(lambda: os.path.exists(record) and recorded(), timeout=60,
                                  what="the browser to be started on the manual")
        manual = os.path.join(self.program, "Tazel.html")
        self.assertIn(opened, ([manual], ["file://" + manual]), "what the browser was given")
        # The frame takes input while help is open.
        self.exit(proc, g)

    def test_help_file_opens_with_its_viewer_without_blocking_and_exit_closes_it(self):
        self.check_help_file_viewer(exit_by_keys=False)

    def test_alt_f4_on_the_frame_is_the_exit_command_and_closes_help(self):
        self.check_help_file_viewer(exit_by_keys=True)

    def check_help_file_viewer(self, exit_by_keys):
        """Help with a help file beside the program: its viewer opens without blocking the
        frame, and the exit (the menu's, or Alt+F4 on the frame) closes it."""
        d = self.desktop
        proc, wid, g, record, before = self.open_help("Tazel.hlp")
        def shown(windows):
            """Those of `windows` that still exist and are mapped, wider than a stub."""
            found = []
            for w in windows:
                try:
                    geometry = d.geometry(w)
                except RuntimeError:  # destroyed meanwhile
                    continue
                if geometry.mapped and geometry.width > 50:
                    found.append(w)
            return found
        viewer = harness.wait_for(lambda: shown(set(d.top_level_windows()) - before), timeout=60,
                                  what="the help viewer's window")
        self.assertFalse(os.path.exists(record), "the manual is not opened beside the help file")
        if exit_by_keys:
            d.xdotool("windowactivate", "--sync", wid)
            d.key("alt+F4")
            self.assertEqual(d.wait_exit(proc, timeout=60, what="the program to exit"), 0)
        else:
            # Help again, with the frame raised above the viewer: the same viewer comes to the
            # front, and no second one is started.
            def stacking():
                """The managed windows, bottom to top."""
                listed = d.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
                return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", listed)]
            viewers = set(stacking()) - {wid}
            d.xdotool("windowactivate", "--sync", wid)
            frame_above = lambda order: all(order.index(wid) > order.index(w) for w in viewers)  # noqa: E731
            harness.wait_for(stacking, frame_above, timeout=30,
                             what="the frame raised above the help viewer")
            self.choose(g, "ヘルプ", at=(g.x + 4, g.y + 4))
            harness.wait_for(stacking, lambda order: not frame_above(order), timeout=30,
                             what="the help viewer brought in front of the frame")
            self.assertEqual(set(stacking()) - {wid}, viewers, "no second help viewer")
            # The viewer's window may cover the frame's middle: the menu opens from its corner.
            self.exit(proc, g, at=(g.x + 4, g.y + 4))
        harness.wait_for(lambda: shown(viewer), lambda ws: not ws, timeout=30,
                         what="the help viewer's windows to close with the program")

    def test_shortcut_dialog_drawn_as_windows_draws_it(self):
        d = self.desktop
        proc, wid, g = self.start()
        dg = self.open_shortcut_dialog(g)
        img = d.screenshot()
        img.save(os.path.join(d.tmp, "shortcut-dialog.png"), dg.x, dg.y, dg.width, dg.height)
        face = img.pixel(dg.x + 3, dg.y + 3)
        self.assertGreater(lum(face), 128, "a light dialog face, as the system colours give")
        ink = {}
        for control in DIALOG_CONTROLS:
            ink[control] = self.assert_drawn_as(img, dg, control, face)
        self.assertGreater(ink[DIALOG_CONTROLS[3]], ink[DIALOG_CONTROLS[4]],
                           "the selected option button's dot")
        # Cancel closes it, and the frame beneath takes its menu again.
        d.click(dg.x + (3780 + 600) // TWIPS, dg.y + (4020 + 270) // TWIPS)
        harness.wait_for(lambda: d.x("xdotool", "search", "--name", "ｼｮｰﾄｶｯﾄの作成", check=False),
                         lambda found: not any(d.geometry(int(w)).mapped for w in found.split()),
                         timeout=30, what="the shortcut dialog to close")
        self.exit(proc, g)

    def test_shortcut_dialog_tab_order(self):
        d = self.desktop
        proc, wid, g = self.start()
        dg = self.open_shortcut_dialog(g)
        face = d.screenshot().pixel(dg.x + 3, dg.y + 3)

        def typed_into(box):
            img = d.screenshot()
            return sum(1 for row in self.control_pixels(img, dg, box, inset=3) for p in row
                       if lum(p) < lum(face) * 0.6)
        # Alt+F4 is refused, as the missing Close command says: the dialog stays and takes what
        # follows. OK holds the focus; then Cancel, the name box, the selected place, and past
        # the disabled folder box and its button to the data file box and its button.
        d.key("alt+F4")
        d.key("Tab", "Tab")
        d.xdotool("type", "--delay", "30", "Name")
        harness.wait_for(lambda: typed_into(TXT_NAME), lambda n: n > 20, timeout=30,
                         what="the text typed after two Tabs in the name box")
        d.key("Tab", "Tab")
        d.xdotool("type", "--delay", "30", "File")
        harness.wait_for(lambda: typed_into(TXT_FILE), lambda n: n > 20, timeout=30,
                         what="the text typed after two more Tabs in the data file box")
        d.key("Tab", "space")
        self.wait_titled("Tazelﾃﾞｰﾀの参照")
        d.key("Escape")
        del proc, wid

    def test_shortcut_through_the_shell_link_object(self):
        d = self.desktop
        proc, wid, g = self.start()
        # "ｼｮｰﾄｶｯﾄの作成": the dialog; the name box, then OK, then Yes and the outcome.
        dg = self.open_shortcut_dialog(g)
        d.click(dg.x + (120 + 420 + 200) // 15, dg.y + (120 + 240 + 150) // 15)
        d.xdotool("type", "--delay", "50", "Frame")
        d.click(dg.x + (2400 + 600) // 15, dg.y + (4020 + 270) // 15)
        self.wait_titled("The Tazel")
        d.key("Return")
        self.wait_titled("The Tazel")
        d.key("Return")
        home = d.env["HOME"]
        prefix = d.env["WINEPREFIX"]

        def links():
            found = []
            for top in (home, prefix):
                for root, _, files in os.walk(top):
                    found += [os.path.join(root, f) for f in files if f == "Frame.lnk"]
            return found
        link = harness.wait_for(links, timeout=30, what="Frame.lnk on the desktop")[0]
        info = subprocess.run(["lnkinfo", "-c", "windows-" + self.CODEPAGE[2:], link], stdout=subprocess.PIPE,
                              check=True).stdout.decode(errors="replace")
        self.assertIn(windows_path(os.path.join(self.program, "Tazel.exe")), info)
        self.assertIn("ShellLink Sample", info)
        self.exit(proc, g)

    def prefix_file(self, *tail):
        """Paths in the prefix's drive C that end in `tail`, in any case ("StartUp")."""
        found = []
        end = os.path.join(*tail).lower()
        for root, _, files in os.walk(os.path.join(self.desktop.env["WINEPREFIX"], "drive_c")):
            found += [os.path.join(root, f) for f in files
                      if os.path.join(root, f).lower().endswith(end)]
        return found

    def test_installer_installs_per_user_and_a_startup_shortcut_brings_the_frame_back(self):
        d = self.desktop
        setup = d.start(["wine", os.path.join(BUILD, "Tazel-setup.exe"), "/S"])
        self.assertEqual(d.wait_exit(setup, timeout=120, what="the silent installer"), 0)
        program = harness.wait_for(lambda: self.prefix_file("AppData", "Local", "Programs",
                                                            "Tazel", "Tazel.exe"),
                                   timeout=30, what="Tazel.exe in %LOCALAPPDATA%\\Programs")[0]
        folder = os.path.dirname(program)
        self.assertTrue(os.path.exists(os.path.join(folder, "Tazel.html")), "the manual beside it")
        entry = harness.wait_for(lambda: self.prefix_file("Start Menu", "Programs", "Tazel.lnk"),
                                 timeout=30, what="the Start menu entry")[0]
        # Started from the Start menu entry; a shortcut to it made in the startup folder.
        self.addCleanup(self.end_wine)
        proc = d.start(["wine", "start", "/unix", entry])
        wid = d.find_window(wm_class=CLASS, timeout=60)
        g = d.geometry(wid)
        d.wait_painted(g, timeout=60)
        dg = self.open_shortcut_dialog(g)
        startup_option = DIALOG_CONTROLS[4]
        d.click(dg.x + (startup_option[1] + 300) // TWIPS, dg.y + (startup_option[2] + 150) // TWIPS)
        d.click(dg.x + (TXT_NAME[1] + 200) // TWIPS, dg.y + (TXT_NAME[2] + 150) // TWIPS)
        d.xdotool("type", "--delay", "50", "Frame")
        d.click(dg.x + (2400 + 600) // TWIPS, dg.y + (4020 + 270) // TWIPS)
        self.wait_titled("The Tazel")
        d.key("Return")
        self.wait_titled("The Tazel")
        d.key("Return")
        link = harness.wait_for(lambda: self.prefix_file("Startup", "Frame.lnk"), timeout=30,
                                what="Frame.lnk in the startup folder")[0]
        info = subprocess.run(["lnkinfo", "-c", "windows-" + self.CODEPAGE[2:], link],
                              stdout=subprocess.PIPE, check=True).stdout.decode(errors="replace")
        self.assertIn("\\Programs\\Tazel\\Tazel.exe", info)
        del proc
        self.end_wine()
        # Wine's log-on starts what the startup folder holds.
        boot = d.start(["wineboot"])
        d.wait_exit(boot, timeout=120, what="wineboot, Wine's log-on")
        wid = d.find_window(wm_class=CLASS, timeout=60)
        d.wait_painted(d.geometry(wid), timeout=60, what="the frame started at log-on")
        self.end_wine()
        # The uninstaller, run in place so that it is waited for, removes the program and its
        # Start menu entry.
        uninstall = d.start(["wine", os.path.join(folder, "Uninstall.exe"), "/S",
                             "_?=" + self.windows_folder(folder)])
        self.assertEqual(d.wait_exit(uninstall, timeout=120, what="the uninstaller"), 0)
        self.assertFalse(os.path.exists(program), "Tazel.exe removed")
        self.assertFalse(os.path.exists(entry), "the Start menu entry removed")

    def windows_folder(self, path):
        """The Windows path of a folder in the prefix's drive C."""
        drive_c = os.path.join(self.desktop.env["WINEPREFIX"], "drive_c")
        return "C:" + path[len(drive_c):].replace("/", "\\")


class EnglishWindowsProgram(WindowsProgram):
    """The same scenario in an English Windows: code page 1252, which holds no Japanese."""
    LOCALE = "C.UTF-8"
    CODEPAGE = "cp1252"


if __name__ == "__main__":
    unittest.main(verbosity=2)
