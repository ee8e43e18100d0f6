"""Files dropped on the frame from another program, through XDND (tazel_drag_source,
Qt's drag source, as a file manager drags): a picture (a PNG that ImageMagick made)
loads as 絵の読込み does, a frame data file restores the frame as Tazelﾃﾞｰﾀの読込み
does, and a file that is not a picture gives the command's message, all without a
dialog.

Usage: python3 test_drop.py PATH/TO/tazel
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = harness.program_path()
SOURCE = os.path.join(os.path.dirname(PROGRAM), "tazel_drag_source")
DEFAULT_CLIENT = (274, 174)


@unittest.skipUnless(os.path.exists(SOURCE), "tazel_drag_source is not built beside tazel")
class DropTest(unittest.TestCase):
    def setUp(self):
        self.d = self.enterContext(harness.Desktop())
        self.appdir = self.d.temp_dir("appdir")
        self.path = lambda name: os.path.join(self.appdir, name)  # noqa: E731
        subprocess.run(["convert", "-size", "90x70", "xc:#20c040", self.path("dropped.png")],
                       check=True)
        harness.write_bmp(self.path("saved.bmp"), 60, 40, (200, 40, 40))
        with open(self.path("Saved.TZD"), "wb") as f:
            f.write(self.path("saved.bmp").encode() + b"\r\n300,200,60,40\r\n2\r\n255\r\n")
        with open(self.path("notes.txt"), "w") as f:
            f.write("not a picture\n")
        program = harness.copy_program(self.appdir, PROGRAM)
        self.proc = self.d.start([program], cwd=self.appdir)
        self.wid = self.d.find_window(self.proc, wm_class="tazel")
        start = self.d.geometry(self.wid)
        self.d.wait_painted(start, what="the default frame")
        self.border = start.width - DEFAULT_CLIENT[0]

    def drop(self, name):
        """Drags file `name` from a new drag source at the screen's top left onto the
        middle of the frame, and waits for the source to say the frame took it."""
        source = self.d.start([SOURCE, self.path(name)])
        wid = self.d.find_window(source)
        self.d.xdotool("windowmove", "--sync", wid, 10, 10)
        g = harness.wait_for(lambda: self.d.geometry(wid), lambda g: (g.x, g.y) == (10, 10), 30,
                             "the drag source at (10, 10)")
        self.d.wait_painted(g, what="the drag source")
        frame = self.d.geometry(self.wid)
        start = (g.x + g.width // 2, g.y + g.height // 2)
        end = (frame.x + frame.width // 2, frame.y + frame.height // 2)
        self.d.move(*start)
        self.d.press()
        self.d.glide(start, end)
        self.d.glide(end, (end[0] + 4, end[1] + 4), steps=4)  # a last move over the target
        self.d.release()
        harness.wait_for(lambda: self.d.log(source), lambda out: "dropped" in out, 30,
                         "the drag source to report that the frame took %s" % name)

    def wait_frame(self, client, what, at=None):
        want = (client[0] + self.border, client[1] + self.border)

        def matches(g):
            return (g.width, g.height) == want and (at is None or (g.x, g.y) == at)
        return harness.wait_for(lambda: self.d.geometry(self.wid), matches, 30, what)

    def test_a_dropped_picture_loads_and_a_dropped_frame_data_file_restores(self):
        self.drop("dropped.png")
        g = self.wait_frame((90 + 24, 70 + 24), "the frame around the dropped 90x70 PNG")
        inside = (g.x + g.width // 2, g.y + g.height // 2)
        harness.wait_for(lambda: self.d.screenshot().pixel(*inside),
                         lambda p: p == (0x20, 0xC0, 0x40), 30, "the PNG's green shown")

        self.drop("Saved.TZD")
        self.wait_frame((60 + 24, 40 + 24), "the frame restored at 300,200 around 60x40",
                        at=(300, 200))
        colour_at = (300 + self.border // 2 + 3, 200 + self.border // 2 + 3)  # in the frame
        harness.wait_for(lambda: self.d.screenshot().pixel(*colour_at),
                         lambda p: p == (255, 0, 0), 30, "the restored frame colour, red")
        self.assertEqual([w for w in self.d.windows(self.proc.pid)
                          if w != self.wid and self.d.geometry(w).mapped], [],
                         "no dialog or message box opened")

    def test_a_dropped_file_that_is_no_picture_gives_the_commands_message(self):
        frame = self.d.geometry(self.wid)
        self.drop("notes.txt")
        box = self.d.wait_titled(self.proc, '"The Tazel"', "the message box for notes.txt")
        self.d.key("Return")
        self.d.wait_closed(box, what="the message box to close on Return")
        g = self.d.geometry(self.wid)
        self.assertEqual((g.width, g.height), (frame.width, frame.height), "the frame keeps its size")


if __name__ == "__main__":
    unittest.main(verbosity=2)
