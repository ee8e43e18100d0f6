"""Small library for Tazel's end-to-end tests.

A Desktop is a private X server (Xvfb) with a window manager (openbox unless
told otherwise) and a temporary HOME.
Programs are started on it, windows are found and measured with xdotool and
xwininfo, input is sent with xdotool and pixels are read from screenshots
taken with ImageMagick. Every process a Desktop starts is ended by its pid.
"""

import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
OPENBOX_RC = os.path.join(HERE, "openbox-rc.xml")
SCREEN = (1024, 768)

Geometry = namedtuple("Geometry", "x y width height mapped override_redirect")

# Window managers a Desktop can run: openbox with the tests' own settings, the
# others as a user meets them out of the box.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable", "--config-file", OPENBOX_RC],
    "twm": ["twm"],
    "awesome": ["awesome"],
    "i3": ["i3"],
    "fluxbox": ["fluxbox"],
    "icewm": ["icewm"],
    "jwm": ["jwm"],
    # xfwm4 waits long for the settings service without a session bus.
    "xfwm4": ["dbus-run-session", "xfwm4"],
    "kwin_x11": ["dbus-run-session", "kwin_x11"],
    "mutter": ["dbus-run-session", "mutter", "--x11", "--sm-disable"],
}
# The ones that announce themselves through _NET_SUPPORTING_WM_CHECK.
EWMH_MANAGERS = {"openbox", "awesome", "i3", "fluxbox", "icewm", "jwm", "xfwm4", "kwin_x11",
                 "mutter"}


# The frame's popup menu: each command's caption and the keys that choose it once the menu
# is open (the first Down selects the first item; Right opens a submenu on its first item).
MENU = {
    "絵の読込み": ("Down", "Right", "Return"),
    "Tazelﾃﾞｰﾀの読込み": ("Down", "Right", "Down", "Return"),
    "Tazelﾃﾞｰﾀの保存": ("Down", "Right", "Down", "Down", "Return"),
    "常に手前に表示": ("Down", "Down", "Right", "Return"),
    "普通に表示": ("Down", "Down", "Right", "Down", "Return"),
    "常に背面に表示": ("Down", "Down", "Right", "Down", "Down", "Return"),
    "Tazel縁の色": ("Down", "Down", "Down", "Return"),
    "ｼｮｰﾄｶｯﾄの作成": ("Down", "Down", "Down", "Down", "Return"),
    "ヘルプ": ("Up", "Up", "Return"),
    "終　了": ("Up", "Return"),
}
# The display modes of a frame data file, by the menu item that chooses each.
MODE_ITEMS = {1: "常に手前に表示", 2: "普通に表示", 3: "常に背面に表示"}


class WaitTimeout(AssertionError):
    pass


class GaveUp(AssertionError):
    """Raised by a probe when waiting longer cannot help (e.g. the program exited)."""


def wait_for(probe, check=bool, timeout=30.0, what="condition", interval=0.05):
    """Polls probe() until check(result) holds and returns that result.

    On timeout raises WaitTimeout naming what it waited for and the last
    result (or exception) probe gave.
    """
    deadline = time.monotonic() + timeout
    seen = "nothing yet"
    while True:
        try:
            value = probe()
            if check(value):
                return value
            seen = repr(value)
        except GaveUp:
            raise
        except Exception as e:  # a probe may fail while the state settles
            seen = "%s: %s" % (type(e).__name__, e)
        if time.monotonic() > deadline:
            raise WaitTimeout("waited %.0f s for %s; last saw %s" % (timeout, what, seen))
        time.sleep(interval)
        interval = min(interval * 1.5, 0.5)


def holds(probe, check, seconds, what, interval=0.1):
    """Polls probe() for `seconds` and fails at once, naming what it saw, when
    check(result) does not hold: for what must stay as it is, where there is no
    later event to wait for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if not check(value):
            raise AssertionError("%s for %.0f s; saw %r" % (what, seconds, value))
        time.sleep(interval)


def program_path():
    """The tazel executable under test: argv[1], $TAZEL or build/tazel."""
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        return os.path.abspath(sys.argv.pop(1))
    return os.environ.get("TAZEL") or os.path.join(HERE, "..", "..", "build", "tazel")


def copy_program(tmpdir, program=None):
    """Copies the program into tmpdir (its AppDir) and returns the copy's path."""
    os.makedirs(tmpdir, exist_ok=True)
    dest = os.path.join(tmpdir, "tazel")
    shutil.copy2(os.path.realpath(program or program_path()), dest)
    return dest


def read_bytes(path):
    """The whole content of a file."""
    with open(path, "rb") as f:
        return f.read()


def running(pid):
    """True while the process runs: neither gone nor a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


# The hicolor sizes that desktops ask an application's icon in (menus, panels, launchers).
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    return struct.unpack(">II", head[16:24])


def check_hicolor_icons(test, share):
    """Asserts that SHARE/icons/hicolor holds tazel.png at every size a desktop asks for."""
    for size in ICON_SIZES:
        with test.subTest(size=size):
            icon = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                "tazel.png")
            test.assertEqual(png_size(icon), (size, size))


def write_bmp_pixels(path, width, height, pixels):
    """A 24-bit bottom-up bitmap of the given rows (each padded to 4 bytes)."""
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, width,
                         height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + pixels)


def write_bmp(path, width, height, rgb):
    """A 24-bit bitmap of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    write_bmp_pixels(path, width, height, row * height)


def pattern_pixel(x, y):
    """The colour of pixel (x, y) of the pattern bitmap: every pixel its own."""
    return (x & 0xFF, y & 0xFF, (x * 3 + y * 7) & 0xFF)


def write_pattern_bmp(path, width, height):
    """A 24-bit bitmap of pattern_pixel, to check a picture shown at its own pixels."""
    rows = []
    for y in reversed(range(height)):
        row = b"".join(bytes(reversed(pattern_pixel(x, y))) for x in range(width))
        rows.append(row + b"\0" * (-len(row) % 4))
    write_bmp_pixels(path, width, height, b"".join(rows))


def frame_data(picture, geometry="100,50,40,30", mode=2, colour=255, encoding="utf-8",
               newline="\r\n"):
    """The bytes of a frame data file: the picture's path (text, or bytes kept as they
    are), left,top,width,height in pixels, the display mode (1 in front, 2 normal,
    3 behind) and the frame colour."""
    lines = (picture, geometry, str(mode), str(colour))
    return b"".join((line if isinstance(line, bytes) else line.encode(encoding))
                    + newline.encode() for line in lines)


def write_frame_data(path, picture, *args, **kwargs):
    """Writes frame_data(picture, ...) to `path` and returns its bytes."""
    data = frame_data(picture, *args, **kwargs)
    with open(path, "wb") as f:
        f.write(data)
    return data


def wmf_record(function, *words, tail=b""):
    """One metafile record: its size in words, the function, 16-bit words and raw bytes."""
    tail += b"\0" * (len(tail) % 2)
    return struct.pack("<IH%dh" % len(words), 3 + len(words) + len(tail) // 2, function,
                       *words) + tail


def metafile(records, right, bottom, inch, objects=1):
    """A placeable metafile of `records` (the end record added) declaring a box of
    right x bottom units at `inch` units an inch."""
    body = b"".join(records) + wmf_record(0x0000)
    largest, at = 0, 0
    while at < len(body):
        size = struct.unpack_from("<I", body, at)[0]
        largest, at = max(largest, size), at + 2 * size
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, objects, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + body


def write_wmf(path, records, right, bottom, inch, objects=1):
    with open(path, "wb") as f:
        f.write(metafile(records, right, bottom, inch, objects))


class Image:
    """An RGB screenshot with pixel(x, y) -> (r, g, b)."""

    def __init__(self, ppm):
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not m or m.group(3) != b"255":
            raise ValueError("not an 8-bit PPM image")
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.ppm = ppm
        self.data = memoryview(ppm)[m.end():]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def save(self, path, x=0, y=0, width=None, height=None):
        """Saves the image, or the part of it in the given rectangle, as e.g. PNG."""
        x0, y0 = max(x, 0), max(y, 0)
        x1 = min(x + width if width else self.width, self.width)
        y1 = min(y + height if height else self.height, self.height)
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        subprocess.run(["convert", "ppm:-", "-crop", "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0),
                        "+repage", "-strip", path], input=self.ppm, check=True)

    def colours(self, x, y, width, height):
        """The set of distinct colours in a rectangle (clipped to the image)."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + width, self.width), min(y + height, self.height)
        found = set()
        for yy in range(y0, y1):
            row = self.data[(yy * self.width + x0) * 3:(yy * self.width + x1) * 3]
            found.update(bytes(row[i:i + 3]) for i in range(0, len(row), 3))
        return {tuple(c) for c in found}


DUMMY_XORG_CONF = """Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2160
  EndSubSection
EndSection
"""


def dummy_xorg_args(tmp, fd):
    """Xorg with the dummy driver, reporting its display number on fd."""
    conf = os.path.join(tmp, "xorg.conf")
    with open(conf, "w") as f:
        f.write(DUMMY_XORG_CONF)
    return ["Xorg", "-displayfd", str(fd), "-config", conf, "-noreset", "-nolisten", "tcp",
            "-logfile", os.path.join(tmp, "xorg.log"), "-br"]


def dummy_xorg_usable():
    """Why Xorg's dummy driver cannot run here (it needs root and the driver), or None."""
    if os.geteuid() != 0:
        return "Xorg's dummy driver needs root here"
    if not shutil.which("Xorg") or not os.path.exists(
            "/usr/lib/xorg/modules/drivers/dummy_drv.so"):
        return "Xorg or its dummy driver (xserver-xorg-video-dummy) is not installed"
    return None


class Desktop:
    """Xvfb + a window manager + a temporary HOME; use as a context manager.

    wm is a name in WINDOW_MANAGERS, True for openbox, or False for none yet.
    monitors, a list of (width, height, x, y) with the primary first, runs Xorg's
    dummy driver with one RandR output per monitor instead of Xvfb (see
    dummy_xorg_usable); with xinerama=True it runs Xvfb with one screen per
    monitor joined by Xinerama instead, which needs no root but puts every head
    at 0, 0 and shows the toolkit the first one only. dpi sets Xft.dpi through
    xrdb before the window manager starts, as a scaled desktop does.
    """

    def __init__(self, size=SCREEN, wm=True, monitors=None, dpi=None, xinerama=False):
        if xinerama and (not monitors or any((x, y) != (0, 0) for w, h, x, y in monitors)):
            raise ValueError("Xvfb's Xinerama heads all stand at 0, 0: %s" % (monitors,))
        self.size = size
        self.monitors = monitors
        self.xinerama = xinerama
        self.dpi = dpi
        self.wm = "openbox" if wm is True else wm
        self.wm_proc = None
        self.procs = []  # (name, Popen) in start order
        self.launched = []  # process ids of programs that a launcher started (launch)
        self.tmp = None
        self.env = None
        self.display = None
        self.lock = None  # (path, text) of the display's lock file

    # -- life cycle -------------------------------------------------------
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop(failed=True)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        self._stop(failed=exc_type is not None)
        return False

    def _start(self):
        self.tmp = tempfile.mkdtemp(prefix="tazel-e2e-")
        home = os.path.join(self.tmp, "home")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "QT_", "WAYLAND")) and k not in ("DISPLAY", "XAUTHORITY")}
        env.update(HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                   XDG_RUNTIME_DIR=os.path.join(self.tmp, "runtime"))
        for d in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(env[d])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        for d in ("Desktop", "Documents", "Pictures"):
            os.makedirs(os.path.join(home, d))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
            f.write('XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n'
                    'XDG_PICTURES_DIR="$HOME/Pictures"\n')
        self.env = env

        r, w = os.pipe()
        if self.xinerama:
            screens = []
            for i, (width, height, _, _) in enumerate(self.monitors):
                screens += ["-screen", str(i), "%dx%dx24" % (width, height)]
            self._spawn("Xvfb", ["Xvfb", "-displayfd", str(w), *screens, "+xinerama",
                                 "-nolisten", "tcp", "-br", "-noreset"], pass_fds=(w,))
        elif self.monitors:
            self._spawn("Xorg", dummy_xorg_args(self.tmp, w), pass_fds=(w,))
        else:
            self._spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                                 "%dx%dx24" % self.size, "-nolisten", "tcp", "-br", "-noreset"],
                        pass_fds=(w,))
        os.close(w)
        self.display = ":" + self._read_display(r)
        os.close(r)
        self._lock_display()
        env["DISPLAY"] = self.display
        if self.xinerama:
            self._check_heads()
        elif self.monitors:
            self._lay_out_monitors()
        if self.dpi:
            with open(os.path.join(self.tmp, "Xresources"), "w") as f:
                f.write("Xft.dpi: %d\n" % self.dpi)
            self.x("xrdb", "-nocpp", "-merge", os.path.join(self.tmp, "Xresources"))
        if self.wm:
            self.start_wm(self.wm)

    def _lay_out_monitors(self):
        """One dummy output per monitor at its place, the first one primary."""
        right = max(x + w for w, h, x, y in self.monitors)
        bottom = max(y + h for w, h, x, y in self.monitors)
        args = ["xrandr", "--fb", "%dx%d" % (right, bottom)]
        for i, (w, h, x, y) in enumerate(self.monitors):
            output, mode = "DUMMY%d" % i, "%dx%d" % (w, h)
            if i > 0:
                self.x("xrandr", "--addmode", output, mode)
            args += ["--output", output, "--mode", mode, "--pos", "%dx%d" % (x, y)]
            args += ["--primary"] if i == 0 else []
        self.x(*args)
        expected = sorted(tuple(m) for m in self.monitors)

        def layout():
            out = self.x("xrandr", "--listmonitors")
            return sorted(tuple(int(n) for n in m) for m in
                          re.findall(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", out))
        wait_for(layout, lambda seen: seen == expected, 30, "the monitors %s" % expected)

    def _check_heads(self):
        """Xvfb's Xinerama heads are the monitors asked for, in their order."""
        out = self.x("xdpyinfo", "-ext", "XINERAMA")
        heads = [tuple(int(n) for n in m)
                 for m in re.findall(r"head #\d+: (\d+)x(\d+) @ (-?\d+),(-?\d+)", out)]
        if heads != [tuple(m) for m in self.monitors]:
            raise RuntimeError("Xvfb's Xinerama heads are %s, not %s" % (heads, self.monitors))

    def _lock_display(self):
        """Writes the display's lock file, which an X server started with -displayfd leaves
        unwritten: a nested compositor's XWayland picks the first display without one, and
        would take this one (weston's then fails to listen and its clients reach this server)."""
        path = "/tmp/.X%s-lock" % self.display[1:]
        text = "%10d\n" % self.procs[0][1].pid
        with tempfile.NamedTemporaryFile("w", dir="/tmp", delete=False) as f:
            f.write(text)
        os.chmod(f.name, 0o444)
        os.replace(f.name, path)
        self.lock = (path, text)

    @staticmethod
    def _unlock_display(path, text):
        """Removes the display's lock file unless another server has locked it since."""
        try:
            if read_bytes(path) == text.encode():
                os.unlink(path)
        except OSError:
            pass

    def _read_display(self, fd):
        buf, deadline = b"", time.monotonic() + 30
        while not buf.endswith(b"\n"):
            xvfb = self.procs[0][1]
            if xvfb.poll() is not None:
                raise RuntimeError("Xvfb exited with %s: %s" % (xvfb.returncode, self.log("Xvfb")))
            left = deadline - time.monotonic()
            if left <= 0:
                raise WaitTimeout("waited 30 s for Xvfb to report its display; got %r" % buf)
            if select.select([fd], [], [], min(left, 0.5))[0]:
                chunk = os.read(fd, 64)
                if not chunk:
                    raise RuntimeError("Xvfb closed -displayfd without a number: %s" % self.log("Xvfb"))
                buf += chunk
        return buf.decode().strip()

    def _spawn(self, name, args, cwd=None, pass_fds=()):
        base = os.path.join(self.tmp, "%d-%s" % (len(self.procs), os.path.basename(name)))
        with open(base + ".out", "wb") as out, open(base + ".err", "wb") as err:
            p = subprocess.Popen(args, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=err, pass_fds=pass_fds)
        p.log_base = base
        self.procs.append((name, p))
        return p

    def log(self, name_or_proc, limit=4000):
        """The program's stdout and stderr so far (last `limit` characters of each)."""
        procs = [p for n, p in self.procs if name_or_proc in (n, p)]
        text = ""
        for p in procs:
            for ext in (".out", ".err"):
                try:
                    with open(p.log_base + ext, "rb") as f:
                        data = f.read().decode(errors="replace")[-limit:]
                except OSError:
                    continue
                if data.strip():
                    text += "[%s%s]\n%s\n" % (os.path.basename(p.log_base), ext, data)
        return text

    def _stop(self, failed):
        if failed and self.procs:
            sys.stderr.write("--- logs of the processes on %s ---\n" % self.display)
            for name, p in self.procs:
                sys.stderr.write(self.log(p))
        for pid in self.launched:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self.launched = []
        for name, p in reversed(self.procs):  # programs first, Xvfb last
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs = []
        if self.lock:
            self._unlock_display(*self.lock)
            self.lock = None
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    # -- window managers ----------------------------------------------------
    def start_wm(self, name="openbox", replace=False, wait=True):
        """Starts a window manager (openbox --replace with replace=True) and,
        with wait, waits until one that announces itself has done so."""
        args = WINDOW_MANAGERS[name] + (["--replace"] if replace else [])
        if name == "i3":
            config = os.path.join(self.tmp, "i3.config")
            with open(config, "w") as f:
                f.write("font pango:monospace 8\n")  # i3's defaults, without its first-run wizard
            args = ["i3", "-c", config]
        old = self.wm_proc
        self.wm_proc = self._spawn(name, args)
        if wait and name in EWMH_MANAGERS:
            wait_for(lambda: (self.wm_check(), old is None or old.poll() is not None),
                     lambda v: v[0] is not None and v[1], 30,
                     "%s to manage the screen (a live _NET_SUPPORTING_WM_CHECK window)" % name)
        return self.wm_proc

    def wm_check(self):
        """The window _NET_SUPPORTING_WM_CHECK names while it exists and names
        itself (a window manager runs); None otherwise."""
        v = self.xprop("root", "_NET_SUPPORTING_WM_CHECK")
        m = re.search(r"0x[0-9a-f]+", v or "")
        if not m:
            return None
        own = self.xprop(m.group(0), "_NET_SUPPORTING_WM_CHECK")
        return int(m.group(0), 16) if own and m.group(0) in own else None

    def kill_wm(self, sig=signal.SIGKILL):
        """Ends the running window manager with a signal and waits for it."""
        self.wm_proc.send_signal(sig)
        self.wait_exit(self.wm_proc, what="the window manager to exit")

    def parent(self, wid):
        """The window's parent: the root window's id until a manager reparents it."""
        out = self.x("xwininfo", "-children", "-id", str(wid))
        return int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)

    def root(self):
        out = self.x("xwininfo", "-root")
        return int(re.search(r"Window id: (0x[0-9a-f]+)", out).group(1), 16)

    # -- programs -----------------------------------------------------------
    def start(self, args, cwd=None):
        """Starts a program on this display; returns its Popen handle."""
        return self._spawn(os.path.basename(args[0]), list(args), cwd=cwd)

    def launch(self, launcher, cwd=None, user=()):
        """Starts a launcher as a desktop session does (gio launch, as `user`: a command
        prefix) and returns the new frame window it shows and that frame's process id; the
        process, which gio started, ends with the desktop."""
        before = set(self.windows(wm_class="tazel"))
        gio = self.start([*user, "gio", "launch", launcher], cwd=cwd)
        if self.wait_exit(gio) != 0:
            raise AssertionError("gio launch %s failed: %s" % (launcher, self.log(gio)))

        def new_frame():
            return [w for w in set(self.windows(wm_class="tazel")) - before
                    if self.geometry(w).mapped and not self.geometry(w).override_redirect]
        wid = wait_for(new_frame, bool, 30, "a frame window started by %s" % launcher)[0]
        pid = int(self.xprop(wid, "_NET_WM_PID"))
        self.launched.append(pid)
        return wid, pid

    def wait_exit(self, proc, timeout=30, what=None):
        """Waits for proc to end and returns its exit status."""
        return wait_for(proc.poll, lambda rc: rc is not None, timeout,
                        what or "%s (pid %d) to exit" % (proc.args[0], proc.pid))

    def temp_dir(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, exist_ok=True)
        return path

    # -- X queries ----------------------------------------------------------
    def x(self, *args, check=True):
        """Runs an X client tool on this display and returns its stdout."""
        r = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           stdin=subprocess.DEVNULL, timeout=60)
        if check and r.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), r.returncode,
                                                       r.stderr.decode(errors="replace").strip()))
        return r.stdout.decode(errors="replace")

    def xprop(self, wid, prop):
        """The value of a window property as text (after '=' or ':'), or None if unset."""
        target = ["-root"] if wid == "root" else ["-id", str(wid)]
        out = self.x("xprop", *target, prop, check=False).strip()
        m = re.match(r"^[^=:]*?(?:\([^)]*\))?\s*[=:]\s*(.*)$", out, re.S)
        if not m or "not found" in out or "no such atom" in out:
            return None
        return m.group(1).strip()

    def wm_class(self, wid):
        """(instance, class) from WM_CLASS, or None."""
        v = self.xprop(wid, "WM_CLASS")
        return tuple(re.findall(r'"([^"]*)"', v)) if v else None

    def geometry(self, wid):
        """Absolute position, size, map state and override-redirect flag of a window."""
        out = self.x("xwininfo", "-id", str(wid))

        def field(name):
            m = re.search(r"^\s*%s:\s*(.+)$" % re.escape(name), out, re.M)
            if not m:
                raise RuntimeError("xwininfo gave no %r for %s" % (name, wid))
            return m.group(1).strip()
        return Geometry(int(field("Absolute upper-left X")), int(field("Absolute upper-left Y")),
                        int(field("Width")), int(field("Height")),
                        field("Map State") == "IsViewable",
                        field("Override Redirect State") == "yes")

    def frame_extents(self, wid):
        """_NET_FRAME_EXTENTS (left, right, top, bottom) the window manager set, or None."""
        v = self.xprop(wid, "_NET_FRAME_EXTENTS")
        return tuple(int(n) for n in v.split(",")) if v else None

    def windows(self, pid=None, wm_class=None):
        """Ids of windows with the given _NET_WM_PID or exact WM_CLASS class."""
        if pid is not None:
            args = ["--pid", str(pid)]
        else:
            args = ["--class", "^%s$" % re.escape(wm_class)]
        out = self.x("xdotool", "search", *args, check=False)
        ids = [int(w) for w in out.split()]
        if wm_class is not None:
            ids = [w for w in ids if (self.wm_class(w) or ("", ""))[-1] == wm_class]
        return ids

    def find_window(self, proc=None, wm_class=None, timeout=30):
        """Waits until a mapped top-level window exists and returns its id: one
        of the exact WM_CLASS class if given, else one of the process (a Popen,
        found by _NET_WM_PID).

        A window can exist before it is mapped (and Qt keeps unmapped helper
        windows), so only a viewable window that is not override-redirect counts.
        Gives up at once when the process has exited.
        """
        what = "a mapped window of " + ("class %r" % wm_class if wm_class else "pid %d" % proc.pid)

        def probe():
            if proc is not None and proc.poll() is not None:
                raise GaveUp("%s (pid %d) exited with status %s while waiting for %s\n%s"
                             % (proc.args[0], proc.pid, proc.returncode, what, self.log(proc)))
            found = {}
            for w in self.windows(None if wm_class else proc.pid, wm_class):
                found[w] = self.geometry(w)
            return found

        found = wait_for(probe, lambda f: any(g.mapped and not g.override_redirect for g in f.values()),
                         timeout, what)
        return next(w for w, g in found.items() if g.mapped and not g.override_redirect)

    def top_level_windows(self):
        """Ids of the root window's children, top to bottom (as xwininfo lists them)."""
        out = self.x("xwininfo", "-root", "-children")
        return [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)\s", out, re.M)]

    def popups(self):
        """{id: Geometry} of mapped override-redirect top-level windows (menus, tooltips)."""
        found = {}
        for w in self.top_level_windows():
            try:
                g = self.geometry(w)
            except RuntimeError:  # gone while we looked
                continue
            if g.mapped and g.override_redirect:
                found[w] = g
        return found

    def wait_new_popup(self, before, timeout=30, near=None):
        """Waits for a mapped override-redirect window not in `before`; returns (id, Geometry)."""
        new = wait_for(lambda: {w: g for w, g in self.popups().items() if w not in before},
                       bool, timeout, "a new popup (override-redirect) window"
                       + (" near %s" % (near,) if near else ""))
        return max(new.items())  # the most recently created one

    def wait_painted(self, g, timeout=30, what="the window to be painted"):
        """Waits until the screen inside Geometry g shows more than two colours
        (a window that is only mapped shows its plain background); returns the shot."""
        return wait_for(self.screenshot, lambda img: len(img.colours(g.x, g.y, g.width, g.height)) > 2,
                        timeout, "%s at %dx%d+%d+%d" % (what, g.width, g.height, g.x, g.y))

    def screenshot(self):
        return Image(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                    env=self.env, stdout=subprocess.PIPE, check=True,
                                    stdin=subprocess.DEVNULL, timeout=60).stdout)

    # -- input --------------------------------------------------------------
    def xdotool(self, *args):
        self.x("xdotool", *[str(a) for a in args])

    def move(self, x, y):
        # --sync waits for the pointer to move, which it never does when it is already there.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", button)

    def drag(self, start, end, button=1, steps=20):
        """Presses at start, moves to end in small steps, releases there."""
        self.move(*start)
        self.press(button)
        self.glide(start, end, steps)
        self.release(button)

    def glide(self, start, end, steps=20):
        """Moves the pointer from start to end in small steps, buttons as they are."""
        (x0, y0), (x1, y1) = start, end
        path = []
        for i in range(1, steps + 1):
            path += ["mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps,
                     "sleep", "0.02"]
        self.xdotool(*path)

    def key(self, *names):
        for name in names:
            self.xdotool("key", name)

    def pointer(self):
        out = self.x("xdotool", "getmouselocation", "--shell")
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"])

    def titled(self, proc, title):
        """Mapped windows of the process with that _NET_WM_NAME (quoted, as xprop
        gives it)."""
        found = []
        for w in self.windows(proc.pid):
            try:
                if self.geometry(w).mapped and self.xprop(w, "_NET_WM_NAME") == title:
                    found.append(w)
            except RuntimeError:  # gone while we looked
                pass
        return found

    def wait_active(self, wid, what):
        wait_for(lambda: self.x("xdotool", "getactivewindow").strip(),
                 lambda active: active == str(wid), 30, what + " to have the focus")

    def wait_titled(self, proc, title, what, active=True):
        """A window of the process with that title, once painted (and, unless
        `active` is false, once it has the focus)."""
        wid = wait_for(lambda: self.titled(proc, title), bool, 30, what)[0]
        self.wait_painted(self.geometry(wid), what=what)
        if active:
            self.wait_active(wid, what)
        return wid

    def choose(self, wid, item, at=None, timeout=30):
        """Chooses `item` (a caption of MENU) from frame `wid`'s popup menu."""
        self.menu(wid, *MENU[item], at=at, timeout=timeout)

    def open_menu(self, wid, at=None, timeout=30):
        """Right-clicks frame `wid` (at its top left corner's inside, or at the point `at`)
        and returns the popup menu's window id and Geometry once it is painted."""
        g = self.geometry(wid)
        before = self.popups()
        self.click(*(at or (g.x + 5, g.y + 5)), button=3)
        menu, mg = self.wait_new_popup(before, timeout=timeout)
        self.wait_painted(mg, timeout=timeout, what="the popup menu")
        return menu, mg

    def menu(self, wid, *keys, at=None, timeout=30):
        """Opens frame `wid`'s popup menu and presses keys in it, each submenu
        (after "Right") waited for until it is painted; returns the window id
        and Geometry of the last menu opened."""
        opened = self.open_menu(wid, at, timeout)
        for step, key in enumerate(keys):
            before = self.popups()
            self.key(key)
            if key == "Right":
                _, popup = opened = self.wait_new_popup(before, timeout=timeout)
                self.wait_painted(popup, timeout=timeout,
                                  what="the submenu after %s" % (keys[:step + 1],))
        return opened

    def answer_message(self, proc, key="Return"):
        """Presses `key` in the process's next message box "The Tazel" and waits until it closes."""
        box = self.wait_titled(proc, '"The Tazel"', "a message box")
        self.key(key)
        self.wait_closed(box, what="the message box to close")

    def open_shortcut_dialog(self, proc, frame):
        """ｼｮｰﾄｶｯﾄの作成 from frame `frame`'s popup menu; the dialog once it has the focus."""
        self.choose(frame, "ｼｮｰﾄｶｯﾄの作成")
        return self.wait_titled(proc, '"ｼｮｰﾄｶｯﾄの作成"', "the shortcut dialog")

    def make_shortcut(self, proc, frame, name, place, data_file):
        """The shortcut dialog opened, the name, the place (0 the desktop, 1 the startup
        folder, or a folder's path) and the data file typed, OK, and Yes to the question;
        returns the dialog."""
        dialog = self.open_shortcut_dialog(proc, frame)
        self.key("Tab", "Tab")  # from OK: Cancel, then the name box
        self.xdotool("type", "--delay", 100, name)
        if place == 1:
            self.key("Tab", "Tab", "space", "Tab", "Tab")  # the startup folder, the file box
        elif place == 0:
            self.key("Tab", "Tab", "Tab", "Tab")
        else:
            self.key("Tab", "Tab", "Tab", "space", "Tab")  # the third place, its folder box
            self.xdotool("type", "--delay", 20, place)
            self.key("Tab", "Tab")  # the browse button, the file box
        self.xdotool("type", "--delay", 100, data_file)
        self.key("Tab", "Tab", "space")  # the browse button, then OK
        self.answer_message(proc, "Return")  # Yes
        return dialog

    def choose_picture(self, proc, wid, name):
        """読込み，保存 > 絵の読込み from frame `wid`'s popup menu, then `name`
        typed into the open dialog and Return pressed (once more when the first
        went to the file name's completer)."""
        self.choose(wid, "絵の読込み")
        dialog = wait_for(
            lambda: [w for w in self.windows(proc.pid)
                     if w != wid and self.geometry(w).mapped
                     and self.xprop(w, "_NET_WM_NAME") == '"絵の参照"'], bool, 30,
            "the open dialog 絵の参照")[0]
        self.wait_painted(self.geometry(dialog), what="the open dialog")
        self.xdotool("type", "--delay", "30", name)
        for attempt in range(2):
            self.key("Return")
            try:
                self.wait_closed(dialog, timeout=5 if attempt == 0 else 30,
                                 what="the open dialog to close on %r" % name)
                return
            except WaitTimeout:
                if attempt:
                    raise

    def wait_closed(self, wid, timeout=30, what=None):
        """Waits until a window is unmapped or destroyed."""
        def mapped():
            try:
                return self.geometry(wid).mapped
            except RuntimeError:  # destroyed
                return False
        wait_for(mapped, lambda m: not m, timeout, what or "window 0x%x to close" % wid)
