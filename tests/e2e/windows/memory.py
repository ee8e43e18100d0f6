"""Measures what one frame holds with a large photo, the Windows program under Wine next to the
Linux program: the process's private memory (Private_Clean + Private_Dirty of
/proc/PID/smaps_rollup), at its peak while the picture is restored from a frame data file
(sampled every 10 ms) and once it has settled, with the default frame for comparison.

Usage: python3 tests/e2e/windows/memory.py [WIDTH HEIGHT]   (default a 6000 x 4000 photo)
Needs build/tazel and build-windows/Tazel.exe (or the Tazel.exe that $TAZEL_EXE names).
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import harness  # noqa: E402
import windows_e2e  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "..")


def private_kb(pid):
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            fields = dict(line.split()[:2] for line in f if ":" in line)
    except OSError:
        return 0
    return int(fields.get("Private_Clean:", 0)) + int(fields.get("Private_Dirty:", 0))


def measure(desktop, command, cwd, wm_class, settle=8.0):
    """Starts `command`; returns (peak, settled) private kB once its window is painted."""
    proc = desktop.start(command, cwd=cwd)
    peak, painted_at = 0, None
    deadline = time.monotonic() + 180
    while time.monotonic() < deadline:
        peak = max(peak, private_kb(proc.pid))
        if painted_at is None:
            # The first mapped one: Wine gives each program's hidden helper windows its class.
            try:
                shown = [g for g in map(desktop.geometry, desktop.windows(wm_class=wm_class))
                         if g.mapped and g.width > 1]
            except RuntimeError:  # one gone while we looked
                shown = []
            if shown:
                g = shown[0]
                if len(desktop.screenshot().colours(g.x, g.y, g.width, g.height)) > 2:
                    painted_at = time.monotonic()
        elif time.monotonic() - painted_at > settle:
            break
        time.sleep(0.01)
    settled = private_kb(proc.pid)
    proc.kill()
    proc.wait()
    return peak, settled


def main():
    width, height = (int(a) for a in sys.argv[1:3]) if len(sys.argv) >= 3 else (6000, 4000)
    with harness.Desktop() as d:
        folder = d.temp_dir("program")
        photo = os.path.join(folder, "photo.jpg")
        subprocess.run(["convert", "-size", "%dx%d" % (width, height), "plasma:fractal",
                        "-quality", "90", photo], check=True)
        photo_kb = os.path.getsize(photo) // 1024
        fitted = (1024, 1024 * height // width) if width * 768 >= height * 1024 else \
            (768 * width // height, 768)
        results = {}
        linux = harness.copy_program(folder, os.path.join(ROOT, "build", "tazel"))
        for name, picture in (("Linux.tzd", photo), ("Windows.tzd", windows_e2e.windows_path(photo))):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(("%s\r\n0,0,%d,%d\r\n2\r\n8388608\r\n" % (picture, *fitted)).encode("cp932"))
        results["Linux, default frame"] = measure(d, [linux], folder, "tazel")
        results["Linux, photo"] = measure(d, [linux, "Linux.tzd"], folder, "tazel")
        windows_e2e.wine_env(d)
        d.wait_exit(d.start(["wineboot", "--init"]), timeout=240, what="wineboot")
        exe = os.path.join(folder, "Tazel.exe")
        subprocess.run(["cp", os.environ.get("TAZEL_EXE") or
                        os.path.join(ROOT, "build-windows", "Tazel.exe"), exe], check=True)
        results["Windows, default frame"] = measure(d, ["wine", exe], folder, "tazel.exe")
        results["Windows, photo"] = measure(d, ["wine", exe, "Windows.tzd"], folder, "tazel.exe")
        subprocess.run(["wineserver", "-k"], env=d.env, check=False)
    print("A %d x %d photo (%d kB as a file), shown at %d x %d:" %
          (width, height, photo_kb, *fitted))
    print("| frame | peak private | settled private |")
    print("|---|---|---|")
    for what, (peak, settled) in results.items():
        print("| %s | %.1f MB | %.1f MB |" % (what, peak / 1024, settled / 1024))


if __name__ == "__main__":
    main()
