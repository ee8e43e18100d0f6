"""The Windows program's pictures of the system's imaging component and its dropped files,
under Wine on Xvfb with openbox, as it ships (Tazel-windows.zip): a PNG with a transparent
part, a GIF and a TIFF made by ImageMagick, each loaded through the real open dialog, fit the
frame to their size and show their colours, the transparent part in the frame colour; a PNG
too large for the memory budget, a cut one, and a WebP where the system has no codec for it
give the message that refuses them, within the program's memory bound. Files dropped from a
file manager's drag source (tazel_drag_source of the Linux build, through Wine's XDND): a
picture loads as 絵の読込み does, a frame data file restores the frame, a file that is no
picture gives the command's message.

Usage: python3 windows_pictures.py PATH/TO/build-windows
"""

import os
import struct
import subprocess
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import windows_e2e  # noqa: E402
from windows_e2e import NAVY, RED, windows_path  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DRAG_SOURCE = os.path.join(ROOT, "build", "tazel_drag_source")
PEAK_MB = 300
# The four quadrants of the pictures: top left, top right, bottom left, bottom right.
QUADRANTS = ((0xE0, 0x20, 0x10), (0x10, 0xE0, 0x20), (0x20, 0x10, 0xE0), (0xF0, 0xF0, 0xF0))


def write_quadrants(path, width, height, transparent):
    """A PAM of the four quadrants; the last transparent when `transparent`."""
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            q = (0 if y < height // 2 else 2) + (0 if x < width // 2 else 1)
            alpha = 0 if transparent and q == 3 else 255
            pixels += bytes(QUADRANTS[q]) + bytes([alpha])
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (width, height) + bytes(pixels))


def write_plain_png(path, width, height):
    """A PNG of one colour, written row by row: small as a file, large once decoded."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(9)
    row = b"\0" + b"\x30\x60\x90" * width
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                                  0, 0, 0)) +
                chunk(b"IDAT", data) + chunk(b"IEND", b""))


def peak_kb(pid):
    """The process's peak resident memory, VmHWM."""
    try:
        with open("/proc/%d/status" % pid) as f:
            return int(next(line.split()[1] for line in f if line.startswith("VmHWM:")))
    except (OSError, StopIteration):
        return 0


class WindowsPictures(unittest.TestCase):
    """In a Japanese Windows (code page 932), as the scenario's first configuration."""
    LOCALE = "ja_JP.UTF-8"
    CODEPAGE = "cp932"
    # The scenario's prefix, program folder and helpers.
    setUpClass = windows_e2e.WindowsProgram.__dict__["setUpClass"]
    tearDownClass = windows_e2e.WindowsProgram.__dict__["tearDownClass"]
    start = windows_e2e.WindowsProgram.start
    end_wine = windows_e2e.WindowsProgram.end_wine
    open_menu = windows_e2e.WindowsProgram.open_menu
    choose = windows_e2e.WindowsProgram.choose
    wait_titled = windows_e2e.WindowsProgram.wait_titled
    load_picture = windows_e2e.WindowsProgram.load_picture
    exit = windows_e2e.WindowsProgram.exit

    def path(self, name):
        return os.path.join(self.program, name)

    def quadrants_at(self, g, size):
        """The colours at the quadrants' centres of a picture of `size` shown in the frame of
        geometry `g` (12 pixels of frame colour around it, inside the window's border)."""
        img = self.desktop.screenshot()
        border = (g.width - size[0] - 24) // 2
        x0, y0 = g.x + border + 12, g.y + border + 12
        w, h = size
        return [img.pixel(x0 + w // 4, y0 + h // 4), img.pixel(x0 + 3 * w // 4, y0 + h // 4),
                img.pixel(x0 + w // 4, y0 + 3 * h // 4), img.pixel(x0 + 3 * w // 4, y0 + 3 * h // 4)]

    def open_through_dialog(self, name):
        """"絵の読込み" of `name` in the program folder, typed into the open dialog."""
        d = self.desktop
        now = d.geometry(self.wid)
        self.choose(now, "絵の読込み", at=(max(now.x, 0) + 5, max(now.y, 0) + 5))
        self.wait_titled("絵の参照")
        d.xdotool("type", "--delay", "30", windows_path(self.path(name)))
        d.key("Return")

    def wait_refused(self, proc, what):
        """Waits for the message box that refuses a picture, closes it; the program's peak
        resident memory, in MB, is returned."""
        d = self.desktop
        box = self.wait_titled("The Tazel")
        peak = max(peak_kb(p) for p in [proc.pid] + self.wine_pids()) / 1024
        # The box may come up behind the open dialog that Wine is still closing.
        d.xdotool("windowactivate", "--sync", box)
        d.key("Return")
        d.wait_closed(box, what="the message box refusing %s to close on Return" % what)
        return peak

    def wine_pids(self):
        """The processes that run Tazel.exe (Wine starts it under a loader of its own)."""
        found = []
        for pid in os.listdir("/proc"):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if b"Tazel.exe" in f.read():
                        found.append(int(pid))
            except OSError:
                continue
        return found

    # -- pictures -------------------------------------------------------------------------
    def test_png_gif_and_tiff_fit_the_frame_and_show_their_colours(self):
        cases = (("quadrants.png", "PNG32", (90, 70), True),
                 ("quadrants.gif", "gif", (100, 60), True),
                 ("quadrants.tif", "tiff", (110, 80), False))
        for name, kind, size, transparent in cases:
            pam = self.path(name + ".pam")
            write_quadrants(pam, *size, transparent)
            subprocess.run(["convert", pam, "%s:%s" % (kind, self.path(name))], check=True)
        proc, self.wid, g = self.start()
        for name, _, size, transparent in cases:
            with self.subTest(name=name):
                shown = self.load_picture(self.wid, g, name, size)
                want = list(QUADRANTS[:3]) + [NAVY if transparent else QUADRANTS[3]]
                harness.wait_for(lambda: self.quadrants_at(shown, size), lambda q: q == want,
                                 timeout=30, what="%s's quadrants, %r" % (name, want))
        self.exit(proc, self.desktop.geometry(self.wid))

    def test_pictures_it_cannot_show_are_refused_with_the_message(self):
        # 16000 x 16000 pixels (1 GB decoded) in a file of 750 kB; half a PNG; a WebP.
        write_plain_png(self.path("large.png"), 16000, 16000)
        subprocess.run(["convert", "-size", "90x70", "xc:red", self.path("whole.png")], check=True)
        with open(self.path("whole.png"), "rb") as f:
            whole = f.read()
        with open(self.path("cut.png"), "wb") as f:
            f.write(whole[:len(whole) // 2])
        subprocess.run(["cwebp", "-quiet", "-lossless", self.path("whole.png"), "-o",
                        self.path("picture.webp")], check=True)
        proc, self.wid, g = self.start()
        for name in ("large.png", "cut.png"):
            with self.subTest(name=name):
                self.open_through_dialog(name)
                peak = self.wait_refused(proc, name)
                self.assertLess(peak, PEAK_MB, "%s: peak resident memory" % name)
                now = self.desktop.geometry(self.wid)
                self.assertEqual((now.width, now.height), (g.width, g.height),
                                 "the frame keeps its size")
        # Wine has no WebP codec: refused, unless the system can show it.
        self.open_through_dialog("picture.webp")
        fitted = (90 + 24 + g.width - 274, 70 + 24 + g.height - 174)
        d = self.desktop
        outcome = harness.wait_for(
            lambda: "shown" if (d.geometry(self.wid).width, d.geometry(self.wid).height) == fitted
            else "refused" if d.x("xdotool", "search", "--name", "The Tazel", check=False).strip()
            else None, timeout=30, what="the WebP shown or refused")
        print("the WebP was %s" % outcome, file=sys.stderr)
        if outcome == "refused":
            self.wait_refused(proc, "the WebP")
        self.exit(proc, d.geometry(self.wid))

    # -- drops ----------------------------------------------------------------------------
    def drop(self, name):
        """Drags file `name` from a new drag source at the screen's top left onto the middle
        of the frame, and waits for the source to say the frame took it. Each source is left
        running: with the last one ended as soon as it had reported, Wine now and then refused
        the next drag, or dropped the last one's file again."""
        d = self.desktop
        source = d.start([DRAG_SOURCE, self.path(name)])
        wid = d.find_window(source)
        d.xdotool("windowmove", "--sync", wid, 10, 10)
        g = harness.wait_for(lambda: d.geometry(wid), lambda g: (g.x, g.y) == (10, 10), 30,
                             "the drag source at (10, 10)")
        d.wait_painted(g, what="the drag source")
        frame = d.geometry(self.wid)
        start = (g.x + g.width // 2, g.y + g.height // 2)
        end = (frame.x + frame.width // 2, frame.y + frame.height // 2)
        d.move(*start)
        d.press()
        d.glide(start, end)
        d.glide(end, (end[0] + 4, end[1] + 4), steps=4)  # a last move over the target
        d.release()
        harness.wait_for(lambda: d.log(source), lambda out: "dropped" in out, 30,
                         "the drag source to report that the frame took %s" % name)

    @unittest.skipUnless(os.path.exists(DRAG_SOURCE), "tazel_drag_source is not built in build/")
    def test_dropped_files_load_as_their_menu_commands(self):
        d = self.desktop
        write_quadrants(self.path("dropped.pam"), 90, 70, transparent=False)
        subprocess.run(["convert", self.path("dropped.pam"), self.path("dropped.png")], check=True)
        with open(self.path("Saved.TZD"), "wb") as f:
            f.write((windows_path(self.path("red.bmp")) +
                     "\r\n300,200,120,80\r\n2\r\n255\r\n").encode(self.CODEPAGE))
        with open(self.path("notes.txt"), "w") as f:
            f.write("not a picture\n")
        proc, self.wid, g = self.start()
        border = (g.width - 274, g.height - 174)

        def frame_of(size, at=None):
            want = (size[0] + 24 + border[0], size[1] + 24 + border[1])
            return harness.wait_for(
                lambda: d.geometry(self.wid),
                lambda h: (h.width, h.height) == want and (at is None or (h.x, h.y) == at),
                timeout=30, what="the frame around %d x %d" % size)

        self.drop("dropped.png")
        shown = frame_of((90, 70))
        harness.wait_for(lambda: self.quadrants_at(shown, (90, 70)),
                         lambda q: q == list(QUADRANTS), timeout=30,
                         what="the dropped PNG's quadrants")
        self.drop("Saved.TZD")
        restored = frame_of((120, 80), at=(300, 200))
        harness.wait_for(lambda: d.screenshot().pixel(restored.x + restored.width // 2,
                                                      restored.y + 6),
                         lambda p: p == RED, timeout=30, what="the restored frame colour, red")
        self.drop("notes.txt")
        self.wait_refused(proc, "notes.txt")
        now = d.geometry(self.wid)
        self.assertEqual((now.width, now.height), (restored.width, restored.height),
                         "the frame keeps its size")
        self.exit(proc, now)


if __name__ == "__main__":
    unittest.main(verbosity=2)
