"""Pictures as users have them, end to end: JPEGs that lack their end-of-image
marker (baseline and progressive, made by ImageMagick) are shown; JPEGs cut
inside their image data (made by cjpeg) show the rows their data holds, the rest
grey, a progressive one missing half its last scan shows whole, and one cut
before its first row is refused; PNG, GIF, WebP, HEIC, AVIF and TIFF files made
by their own producers (ImageMagick, cwebp, heif-enc, tiffcp) are shown, one
named .jpg too, their transparent parts in the frame colour; a phone's portrait photo, stored on its side with
Exif orientation 6, gives an upright portrait frame; and a metafile's Hebrew
text reads from the right, each letter in the cell the record gives it.

Usage: python3 test_real_pictures.py PATH/TO/tazel
"""

import os
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
NAVY = (0, 0, 128)
DEFAULT_CLIENT = (274, 174)
# The stored picture's quadrants: top left, top right, bottom left, bottom right.
QUADRANTS = ((224, 32, 16), (16, 224, 32), (32, 16, 224), (240, 240, 240))


def quadrants_ppm(width, height):
    rows = []
    for y in range(height):
        top = y < height // 2
        left, right = QUADRANTS[0:2] if top else QUADRANTS[2:4]
        rows.append(bytes(left) * (width // 2) + bytes(right) * (width - width // 2))
    return b"P6 %d %d 255\n" % (width, height) + b"".join(rows)


def write_jpeg(path, width, height, *options):
    """A JPEG of the four QUADRANTS, written by ImageMagick from a PPM."""
    subprocess.run(["convert", "ppm:-", "-quality", "95", "-sampling-factor", "1x1", *options,
                    "jpeg:" + path], input=quadrants_ppm(width, height), check=True)
    with open(path, "rb") as f:
        return f.read()


def write_pam(path, width, height, colours):
    """A PAM of four quadrants of `colours` (RGBA), as ImageMagick reads one."""
    rows = []
    for y in range(height):
        left, right = colours[0:2] if y < height // 2 else colours[2:4]
        rows.append(bytes(left) * (width // 2) + bytes(right) * (width - width // 2))
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (width, height) + b"".join(rows))


def cjpeg(width, height, *options):
    """The bytes of a JPEG of the four QUADRANTS as cjpeg writes it."""
    return subprocess.run(["cjpeg", "-quality", "95", *options], input=quadrants_ppm(width, height),
                          stdout=subprocess.PIPE, check=True).stdout


def write_cut(path, data, size):
    with open(path, "wb") as f:
        f.write(data[:size])


def exif_orientation(orientation):
    """An APP1 segment of Exif whose first directory holds only the orientation."""
    tiff = b"MM\0*" + struct.pack(">IHHHIHHI", 8, 1, 0x0112, 3, 1, orientation, 0, 0)
    payload = b"Exif\0\0" + tiff
    return b"\xFF\xE1" + struct.pack(">H", len(payload) + 2) + payload


def write_text_wmf(path, texts):
    """A placeable metafile of 120 x 40 units at 96 units an inch (a unit a
    pixel), black text in DejaVu Sans of a 24-pixel em in the Hebrew character
    set: each of `texts` an ExtTextOut of (x, bytes, cell widths) at top 8."""
    font = struct.pack("<5h8B", -24, 0, 0, 0, 400, 0, 0, 0, 177, 0, 0, 0, 0)
    record = harness.wmf_record
    records = [record(0x020B, 0, 0), record(0x020C, 40, 120),          # window origin, extent
               record(0x02FB, tail=font + b"DejaVu Sans".ljust(32, b"\0")),
               record(0x012D, 0), record(0x0209, 0, 0), record(0x0102, 1)]
    for x, text, dx in texts:
        padded = text + b"\0" * (len(text) % 2)
        records.append(record(0x0A32, 8, x, len(text), 0,
                              tail=padded + struct.pack("<%dh" % len(dx), *dx)))
    harness.write_wmf(path, records, 120, 40, 96)


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class RealPicturesTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        in_app = lambda name: os.path.join(self.appdir, name)  # noqa: E731
        baseline = write_jpeg(in_app("whole.jpg"), 80, 60)
        progressive = write_jpeg(in_app("whole-p.jpg"), 80, 60, "-interlace", "JPEG")
        for name, data in (("baseline.jpg", baseline), ("progressive.jpg", progressive)):
            self.assertEqual(data[-2:], b"\xFF\xD9")
            with open(in_app(name), "wb") as f:
                f.write(data[:-2])
        sequential = cjpeg(80, 64, "-sample", "1x1")
        scan = sequential.rindex(b"\xFF\xDA")
        write_cut(in_app("cut.jpg"), sequential, (scan + len(sequential)) // 2)
        data = scan + 2 + struct.unpack_from(">H", sequential, scan + 2)[0]
        write_cut(in_app("cut-first.jpg"), sequential, data + 1)  # a byte into its data
        refined = cjpeg(80, 64, "-progressive")
        last = refined.rindex(b"\xFF\xDA")
        data = last + 2 + struct.unpack_from(">H", refined, last + 2)[0]
        write_cut(in_app("cut-p.jpg"), refined, (data + len(refined)) // 2)
        stored = write_jpeg(in_app("stored.jpg"), 80, 60)
        with open(in_app("portrait.jpg"), "wb") as f:
            f.write(stored[:2] + exif_orientation(6) + stored[2:])
        # Alef, bet, gimel in code page 1255; the letters one by one where they belong.
        write_text_wmf(in_app("hebrew.wmf"), [(10, b"\xE0\xE1\xE2", (30, 30, 30))])
        write_text_wmf(in_app("letters.wmf"), [(10, b"\xE2", (30,)), (40, b"\xE1", (30,)),
                                                (70, b"\xE0", (30,))])
        program = harness.copy_program(self.appdir, PROGRAM)
        self.proc = self.d.start([program], cwd=self.appdir)
        self.wid = self.d.find_window(self.proc, wm_class="tazel")
        start = self.d.geometry(self.wid)
        self.d.wait_painted(start, what="the default frame")
        self.border = start.width - DEFAULT_CLIENT[0]

    def show(self, name, size):
        """Chooses picture `name` and waits for the frame around a picture area
        of `size`; returns the picture area's top left corner on the screen."""
        self.d.choose_picture(self.proc, self.wid, name)
        want = (size[0] + 24 + self.border, size[1] + 24 + self.border)
        g = harness.wait_for(lambda: self.d.geometry(self.wid),
                             lambda g: (g.width, g.height) == want, 30,
                             "the frame around %s to become %dx%d" % ((name,) + want))
        return g.x + self.border // 2 + 12, g.y + self.border // 2 + 12

    def wait_quadrants(self, corner, size, expected, what):
        """Waits for the picture area's quadrants to show `expected` colours
        (top left, top right, bottom left, bottom right), sampled at their centres."""
        x0, y0 = corner
        w, h = size
        points = [(w // 4, h // 4), (3 * w // 4, h // 4), (w // 4, 3 * h // 4),
                  (3 * w // 4, 3 * h // 4)]

        def seen():
            img = self.d.screenshot()
            return [img.pixel(x0 + x, y0 + y) for x, y in points]
        harness.wait_for(seen, lambda s: all(near(a, b) for a, b in zip(s, expected)), 30, what)

    def test_jpegs_without_their_end_marker_are_shown(self):
        for name in ("baseline.jpg", "progressive.jpg"):
            corner = self.show(name, (80, 60))
            self.wait_quadrants(corner, (80, 60), QUADRANTS, "%s's four quadrants" % name)

    def test_cut_jpegs_show_what_their_data_holds_and_one_without_a_row_is_refused(self):
        grey = (128, 128, 128)
        corner = self.show("cut.jpg", (80, 64))
        self.wait_quadrants(corner, (80, 64), QUADRANTS[:2] + (grey, grey),
                            "cut.jpg's top quadrants over grey where its data ends")
        corner = self.show("cut-p.jpg", (80, 64))
        self.wait_quadrants(corner, (80, 64), QUADRANTS,
                            "cut-p.jpg (half its last scan missing) whole")

        frame = self.d.geometry(self.wid)
        self.d.choose_picture(self.proc, self.wid, "cut-first.jpg")
        box = harness.wait_for(
            lambda: [w for w in self.d.windows(self.proc.pid)
                     if self.d.xprop(w, "WM_NAME") == '"The Tazel"' and self.d.geometry(w).mapped],
            bool, 30, "the message box for cut-first.jpg")[0]
        self.d.wait_painted(self.d.geometry(box), what="the message box")
        self.d.key("Return")
        self.d.wait_closed(box, what="the message box to close on Return")
        g = self.d.geometry(self.wid)
        self.assertEqual((g.width, g.height), (frame.width, frame.height), "the frame keeps its size")
        self.wait_quadrants(corner, (80, 64), QUADRANTS, "the previous picture still shown")

    def test_each_format_from_its_producer_shows_its_transparent_part_in_the_frame_colour(self):
        # Each file a different width, so that each load shows by the frame's size.
        producers = [
            ("png", "convert {pam} PNG32:{out}"),
            ("gif", "convert {pam} gif:{out}"),
            ("webp", "convert {pam} PNG32:{out}.png && cwebp -quiet -lossless {out}.png -o {out}"),
            ("heic", "convert {pam} PNG32:{out}.png && heif-enc -q 95 {out}.png -o {out}"),
            ("avif", "convert {pam} PNG32:{out}.png && heif-enc -A -q 95 {out}.png -o {out}"),
            ("tif", "convert {pam} {out}.tif && tiffcp -c lzw {out}.tif {out}"),
            ("jpg", "convert {pam} PNG32:{out}"),  # a PNG named .jpg
        ]
        colours = [c + (255,) for c in QUADRANTS[:3]] + [(0, 0, 0, 0)]
        for i, (kind, command) in enumerate(producers):
            size = (80 + 4 * i, 60)
            pam = os.path.join(self.appdir, "q%d.pam" % i)
            write_pam(pam, size[0], size[1], colours)
            name = "format%d.%s" % (i, kind)
            subprocess.run(command.format(pam=pam, out=os.path.join(self.appdir, name)),
                           shell=True, check=True)
            corner = self.show(name, size)
            self.wait_quadrants(corner, size, QUADRANTS[:3] + (NAVY,),
                                "%s's quadrants, its transparent one in the frame colour" % name)

    def test_portrait_photo_gives_an_upright_portrait_frame(self):
        corner = self.show("portrait.jpg", (60, 80))
        # Turned a quarter clockwise: the stored left column becomes the top row, read
        # from the right.
        top_left, top_right, bottom_left, bottom_right = QUADRANTS
        self.wait_quadrants(corner, (60, 80), (bottom_left, top_left, bottom_right, top_right),
                            "the photo turned upright")

    def test_hebrew_metafile_text_reads_from_the_right(self):
        def drawn(name):
            """The picture area of metafile `name`, once it holds ink and two
            screenshots agree. A JPEG in between makes every load resize the frame."""
            self.show("whole.jpg", (80, 60))
            x0, y0 = self.show(name, (120, 40))

            def area():
                img = self.d.screenshot()
                return [img.pixel(x0 + x, y0 + y) for y in range(40) for x in range(120)]
            previous = []

            def settled():
                nonlocal previous
                now, previous = area(), previous
                steady, previous = now == previous, now
                return sum(p != NAVY for p in now) if steady else 0
            harness.wait_for(settled, lambda ink: ink > 60, 30, "%s's text drawn" % name)
            return previous

        run = drawn("hebrew.wmf")
        letters = drawn("letters.wmf")
        wrong = sum(a != b for a, b in zip(run, letters))
        self.assertEqual(wrong, 0, "pixels of the run alef-bet-gimel that differ from gimel, "
                         "bet and alef drawn one by one from the left")


if __name__ == "__main__":
    unittest.main(verbosity=2)
