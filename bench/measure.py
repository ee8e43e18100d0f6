"""Measures Tazel, feh and the Qt floor side by side under a private Xvfb with openbox.

Run through bench/run, which builds what this needs first. Each round runs every case once, in
an order that rotates from round to round; the first round is a warm-up whose figures are
dropped. Every figure is the median over the rounds. The raw lines of xprobe go to
BUILD/bench/results.txt (results-quick.txt with --quick), the table to docs/performance.md (or
--out). BUILD is build/, where scripts/build puts the program that scripts/run starts and
scripts/install installs.
"""

import argparse
import datetime
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN = (1024, 768)
FIRST_DISPLAY = 80
MOVES = 100
RESIZES = 100
INSTANCES = 5
TEN = 10
TEN_FRAME = (384, 216)
IDLE_S = 2


# -- pictures and frame data files ----------------------------------------------------------

def make_pictures(folder):
    """The pictures, made once: camera-like JPEGs (4:2:0), one of them progressive (17.9
    megapixels, as a camera's), and a small bitmap."""
    os.makedirs(folder, exist_ok=True)
    jobs = {
        "small.bmp": ["-size", "320x240", "plasma:fractal", "-blur", "0x1", "BMP3:%s"],
        "photo-1920.jpg": ["-size", "1920x1080", "plasma:fractal", "-blur", "0x1",
                           "-attenuate", "0.25", "+noise", "Gaussian",
                           "-sampling-factor", "4:2:0", "-quality", "90", "JPEG:%s"],
        "photo-6000.jpg": ["-size", "1500x1000", "plasma:fractal", "-blur", "0x1",
                           "-resize", "6000x4000!", "-attenuate", "0.25", "+noise", "Gaussian",
                           "-sampling-factor", "4:2:0", "-quality", "90", "JPEG:%s"],
        "photo-progressive.jpg": ["-size", "1296x864", "plasma:fractal", "-blur", "0x1",
                                  "-resize", "5184x3456!", "-attenuate", "0.25", "+noise",
                                  "Gaussian", "-sampling-factor", "4:2:0", "-quality", "90",
                                  "-interlace", "JPEG", "JPEG:%s"],
    }
    paths = {}
    for name, args in jobs.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            partial = path + ".part"
            subprocess.run(["convert", "-seed", "7"] + [a.replace("%s", partial) for a in args],
                           check=True)
            os.replace(partial, path)
        paths[name] = path
    return paths


def write_frame_data(app_dir, name, picture, width, height):
    """A frame data file beside the program, as a save of that frame writes it."""
    rule = "\uff0a" * 22
    lines = [picture, "0,0,%d,%d" % (width, height), "2", "8388608", "", "", "", rule, "",
             "\u3000このファイルを直接変更しないでください。", "\u3000正常に動かなくなる場合があります。",
             "", rule]
    with open(os.path.join(app_dir, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("utf-8"))
    return name


def fitted(width, height):
    """A picture's size fitted into the screen, as the program and feh --scale-down fit it."""
    if width <= SCREEN[0] and height <= SCREEN[1]:
        return width, height
    g = SCREEN[0] / width if width / SCREEN[0] >= height / SCREEN[1] else SCREEN[1] / height
    return round(width * g), round(height * g)


# -- the cases ----------------------------------------------------------------------------

class Case:
    def __init__(self, key, program, label, wm_class, command, drive=False, instances=False,
                 count=INSTANCES):
        self.key, self.program, self.label = key, program, label
        self.wm_class, self.command = wm_class, command
        self.drive, self.instances, self.count = drive, instances, count


def cases(build, pictures):
    tazel = os.path.join(build, "tazel")
    floor = os.path.join(build, "bench", "tazel-floor")
    feh = ["feh", "--borderless", "--scale-down"]
    big = write_frame_data(build, "bench-6000.tzd", pictures["photo-6000.jpg"], *fitted(6000, 4000))
    hd = write_frame_data(build, "bench-1920.tzd", pictures["photo-1920.jpg"], *fitted(1920, 1080))
    progressive = write_frame_data(build, "bench-progressive.tzd",
                                   pictures["photo-progressive.jpg"], *fitted(5184, 3456))
    # Ten frames of a photo each, restored at a log-on, shown smaller than the photo.
    small_frame = write_frame_data(build, "bench-ten.tzd", pictures["photo-1920.jpg"], *TEN_FRAME)
    return [
        Case("floor", "floor", "320 × 240 BMP", "tazel-floor", [floor, pictures["small.bmp"]],
             drive=True, instances=True),
        Case("floor-1920", "floor", "1920 × 1080 JPEG", "tazel-floor",
             [floor, pictures["photo-1920.jpg"]]),
        Case("feh-320", "feh", "320 × 240 BMP", "feh", feh + [pictures["small.bmp"]]),
        Case("ours-default", "ours", "default frame", "tazel", [tazel], instances=True),
        Case("feh-1920", "feh", "1920 × 1080 JPEG", "feh", feh + [pictures["photo-1920.jpg"]]),
        Case("ours-1920", "ours", "1920 × 1080 JPEG restored", "tazel", [tazel, hd]),
        Case("feh-6000", "feh", "6000 × 4000 JPEG", "feh", feh + [pictures["photo-6000.jpg"]],
             drive=True, instances=True),
        Case("ours-6000", "ours", "6000 × 4000 JPEG restored", "tazel", [tazel, big],
             drive=True, instances=True),
        Case("feh-progressive", "feh", "5184 × 3456 progressive JPEG", "feh",
             feh + [pictures["photo-progressive.jpg"]]),
        Case("ours-progressive", "ours", "5184 × 3456 progressive JPEG restored", "tazel",
             [tazel, progressive]),
        Case("feh-ten", "feh", "1920 × 1080 JPEG in 384 × 216, ten", "feh",
             feh + ["-g", "%dx%d" % TEN_FRAME, pictures["photo-1920.jpg"]], instances=True,
             count=TEN),
        Case("ours-ten", "ours", "1920 × 1080 JPEG restored in 384 × 216, ten", "tazel",
             [tazel, small_frame], instances=True, count=TEN),
    ]


# -- the X server -------------------------------------------------------------------------

class Desktop:
    """Xvfb on the first free display from :80, with openbox; ended by pid."""

    def __init__(self, home):
        self.procs = []
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("XDG_", "QT_", "WAYLAND")) and k not in ("DISPLAY",)}
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env.update(HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                        XDG_RUNTIME_DIR=runtime)

    def __enter__(self):
        for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 40):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            r, w = os.pipe()
            xvfb = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(w), "-screen", "0",
                 "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(w)
            with os.fdopen(r) as f:
                answer = f.readline().strip()
            if answer == str(number):
                self.procs.append(xvfb)
                self.env["DISPLAY"] = ":%d" % number
                break
            xvfb.wait()
        else:
            sys.exit("bench: no free display from :%d" % FIRST_DISPLAY)
        self.procs.append(subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file",
             os.path.join(ROOT, "tests", "e2e", "openbox-rc.xml")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 30
        while "window id" not in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
            if time.monotonic() > deadline:
                sys.exit("bench: openbox did not manage the screen")
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        return False

    def run(self, args):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=120)
        return result.stdout.decode(errors="replace")


# -- running ----------------------------------------------------------------------------------

def parse_probe(text):
    """xprobe's lines as a dict: the first instance's map figures, memory, moves, resizes."""
    figures = {}
    for line in text.splitlines():
        pairs = dict(p.split("=", 1) for p in line.split() if "=" in p)
        if pairs.get("instance") == "1":
            figures.update(map_ms=float(pairs["map_ms"]), cpu_ms=float(pairs["cpu_ms"]),
                           size=pairs["size"])
        elif "instances" in pairs:
            prefix = "one_" if pairs["instances"] == "1" else "all_"
            for key in ("pss_kb", "private_dirty_kb", "private_clean_kb", "hwm_kb", "cpu_ms",
                        "x_pixmap_kb"):
                figures[prefix + key] = float(pairs[key])
        elif "moves" in pairs:
            figures["moves_cpu_ms"] = float(pairs["cpu_ms"])
        elif "resizes" in pairs:
            figures["resizes_cpu_ms"] = float(pairs["cpu_ms"])
    return figures


def run_case(desktop, xprobe, case, options, log):
    figures = {}
    single = [xprobe, "--idle", str(IDLE_S)]
    if case.drive:
        single += ["--moves", str(options.moves), "--resizes", str(options.resizes)]
    jobs = [single + [case.wm_class, "--"] + case.command]
    if case.instances:
        jobs.append([xprobe, "--idle", str(IDLE_S), "--instances", str(case.count),
                     case.wm_class, "--"] + case.command)
    for job in jobs:
        out = desktop.run(job)
        log.write("%s %s\n" % (case.key, " ".join(out.split("\n"))))
        log.flush()
        parsed = parse_probe(out)
        if "map_ms" not in parsed:
            sys.exit("bench: %s gave no figures: %r" % (case.key, out))
        if job is jobs[0]:
            figures.update(parsed)
        else:
            figures.update({k: v for k, v in parsed.items() if k.startswith("all_")})
    return figures


def read_results(path, all_cases, options):
    """The figures of an earlier run from its raw lines, for --report-only: per case and round,
    the single run's line, then the five instances' line where the case has one."""
    lines = {case.key: [] for case in all_cases}
    with open(path) as f:
        for line in f:
            key, _, rest = line.partition(" ")
            if key in lines:
                # xprobe's lines were joined by blanks; each begins with one of these keys.
                lines[key].append("\n".join(
                    re.split(r" (?=(?:instance|instances|moves|resizes)=)", rest.strip())))
    results = {}
    for case in all_cases:
        per_round = 2 if case.instances else 1
        outs = lines[case.key]
        rounds = [outs[i:i + per_round] for i in range(0, len(outs), per_round)]
        if not options.quick:
            rounds = rounds[1:]
        results[case.key] = []
        for single, *five in rounds:
            figures = parse_probe(single)
            for out in five:
                figures.update({k: v for k, v in parse_probe(out).items() if k.startswith("all_")})
            results[case.key].append(figures)
    return results


def run_rounds(desktop, xprobe, all_cases, options, log):
    results = {case.key: [] for case in all_cases}
    rounds = options.runs + (0 if options.quick else 1)
    for r in range(rounds):
        order = all_cases[r % len(all_cases):] + all_cases[:r % len(all_cases)]
        for case in order:
            figures = run_case(desktop, xprobe, case, options, log)
            if options.quick or r > 0:
                results[case.key].append(figures)
        sys.stderr.write("bench: round %d of %d done%s\n"
                         % (r + 1, rounds, " (warm-up)" if r == 0 and not options.quick else ""))
    return results


# -- the report -------------------------------------------------------------------------------

def median(runs, key):
    values = [run[key] for run in runs if key in run]
    return statistics.median(values) if values else None


def quartiles(runs, key):
    values = sorted(run[key] for run in runs if key in run)
    if len(values) < 4:
        return None
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def per_further(runs, count=INSTANCES):
    """What each instance after the first adds: (all − one) ÷ (count − 1), per round."""
    def added(key):
        values = [(run["all_" + key] - run["one_" + key]) / (count - 1)
                  for run in runs if "all_" + key in run]
        return statistics.median(values) if values else None
    return added("pss_kb"), added("private_dirty_kb")


def fmt(value, digits=1):
    return "—" if value is None else ("%.*f" % (digits, value))


def mb(kb):
    return None if kb is None else kb / 1024


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def machine():
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_kb = int(f.readline().split()[1])

    def version(cmd, pattern):
        try:
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
            m = re.search(pattern, out.decode(errors="replace"))
            return m.group(1) if m else "?"
        except OSError:
            return "?"

    def package(name):
        return version(["dpkg-query", "-W", "-f=${Version}", name], r"(\S+)")

    debian = open("/etc/debian_version").read().strip() if os.path.exists("/etc/debian_version") else "?"
    return [
        "%s, %d logical CPUs, %.0f GB RAM, Linux %s, Debian %s"
        % (cpu, os.cpu_count(), mem_kb / 1048576, platform.release(), debian),
        "Qt %s, feh %s, imlib2 %s, libjpeg-turbo %s, Xvfb %s, openbox %s, g++ %s"
        % (package("libqt6core6"), package("feh"), package("libimlib2"),
           package("libjpeg62-turbo"), package("xvfb"), package("openbox"),
           version(["g++", "-dumpversion"], r"(\S+)")),
    ]


def report(results, all_cases, options, started, load):
    by_key = {case.key: case for case in all_cases}
    runs = len(next(iter(results.values())))
    lines = []
    out = lines.append
    out("# Performance")
    out("")
    out("Tazel against feh (`feh --borderless --scale-down`, the program a Linux user would")
    out("otherwise use to show a borderless picture) and the Qt floor (`bench/floor.cpp`: a")
    out("frameless Qt 6 Widgets window that loads a picture through `QImage` at its full size and")
    out("paints it fitted to the screen, the least our toolkit can do), measured by `bench/run` on")
    out("%s. Tazel is `build/tazel` as `scripts/build` makes it: the binary that `scripts/run`" % started)
    out("starts and `scripts/install` installs.")
    out("")
    if options.quick:
        out("Quick mode: %d run(s) of each, no warm-up, 20 moves and resizes; these figures are"
            % runs)
        out("only a smoke test.")
    else:
        out("Each figure is the median of %d interleaved runs after a warm-up round; timings show"
            % runs)
        out("the interquartile range in brackets. Lower is better everywhere.")
    out("")

    def timing(key, field):
        m = median(results[key], field)
        q = quartiles(results[key], field)
        return fmt(m) + ("" if q is None else " (%s–%s)" % (fmt(q[0]), fmt(q[1])))

    out("## Start-up: exec to the window mapped")
    out("")
    out("| program | picture | window | exec → MapNotify, ms | CPU time at the map, ms | CPU time 2 s after, ms |")
    out("| --- | --- | --- | ---: | ---: | ---: |")
    names = {"ours": "Tazel", "feh": "feh", "floor": "Qt floor"}
    for case in all_cases:
        out("| %s | %s | %s | %s | %s | %s |" % (
            names[case.program], case.label, results[case.key][0]["size"],
            timing(case.key, "map_ms"), timing(case.key, "cpu_ms"),
            timing(case.key, "one_cpu_ms")))
    out("")
    out("The window is the client window as mapped (Tazel's includes its 4-pixel border on each")
    out("side and the 12-pixel frame). The last column is all the CPU time the program used to")
    out("start and show its picture, painting after the map included.")
    out("")
    out("## Idle memory, 2 s after the map")
    out("")
    out("| program | picture | private dirty, MB | private clean, MB | PSS, MB | peak RSS, MB | pixmaps in the X server, MB |")
    out("| --- | --- | ---: | ---: | ---: | ---: | ---: |")
    for case in all_cases:
        r = results[case.key]
        out("| %s | %s | %s | %s | %s | %s | %s |" % (
            names[case.program], case.label, fmt(mb(median(r, "one_private_dirty_kb")), 2),
            fmt(mb(median(r, "one_private_clean_kb")), 2), fmt(mb(median(r, "one_pss_kb")), 2),
            fmt(mb(median(r, "one_hwm_kb")), 2), fmt(mb(median(r, "one_x_pixmap_kb")), 2)))
    out("")
    out("The last column is what the X server holds for the program (X-Resource's pixmap bytes):")
    out("feh's picture as rendered, and Qt's copy of the window's contents, the same per window")
    out("area for the floor as for Tazel. Qt's shared-memory image of the window is counted in the")
    out("program's PSS, half of it, as the X server maps it too.")
    out("")
    out("## Several instances")
    out("")
    out("Five instances (ten of the 384 × 216 frames) started one after the other, measured")
    out("together 2 s after the last one mapped; what each instance after the first adds is")
    out("(all − one) ÷ (their number − 1).")
    out("")
    out("| program | picture | PSS of all, MB | PSS added per further instance, MB | private dirty added per further instance, MB |")
    out("| --- | --- | ---: | ---: | ---: |")
    further = {}
    for case in all_cases:
        if not case.instances:
            continue
        r = results[case.key]
        further[case.key] = per_further(r, case.count)
        out("| %s | %s | %s | %s | %s |" % (
            names[case.program], case.label, fmt(mb(median(r, "all_pss_kb")), 2),
            fmt(mb(further[case.key][0]), 2), fmt(mb(further[case.key][1]), 2)))
    out("")
    out("## Moving and resizing")
    out("")
    out("CPU time that the program spends on %d moves and on %d resizes of its window, one every"
        % (options.moves, options.resizes))
    out("10 ms (sent by xprobe as XMoveWindow and XResizeWindow, carried out by openbox): the")
    out("bottom-right corner goes in by 4 pixels a step and back out.")
    out("")
    out("| program | picture | %d moves, CPU ms | %d resizes, CPU ms |" % (options.moves, options.resizes))
    out("| --- | --- | ---: | ---: |")
    for case in all_cases:
        if case.drive:
            out("| %s | %s | %s | %s |" % (names[case.program], case.label,
                                          timing(case.key, "moves_cpu_ms"),
                                          timing(case.key, "resizes_cpu_ms")))
    out("")

    def m(key, field):
        return median(results[key], field)

    targets = [
        ("default frame, exec to mapped, ÷ the Qt floor", ratio(m("ours-default", "map_ms"), m("floor", "map_ms")), 1.1),
        ("1920 × 1080 JPEG restored, exec to mapped, ÷ feh", ratio(m("ours-1920", "map_ms"), m("feh-1920", "map_ms")), 0.9),
        ("1920 × 1080 JPEG restored, exec to mapped, ÷ the Qt floor loading it", ratio(m("ours-1920", "map_ms"), m("floor-1920", "map_ms")), 1.0),
        ("6000 × 4000 JPEG restored and fitted, exec to mapped, ÷ feh", ratio(m("ours-6000", "map_ms"), m("feh-6000", "map_ms")), 0.5),
        ("5184 × 3456 progressive JPEG restored, exec to mapped, ÷ feh", ratio(m("ours-progressive", "map_ms"), m("feh-progressive", "map_ms")), 0.8),
        ("5184 × 3456 progressive JPEG restored, peak RSS, ÷ feh's", ratio(m("ours-progressive", "one_hwm_kb"), m("feh-progressive", "one_hwm_kb")), 0.5),
        ("resizing with the 6000 × 4000 JPEG, CPU, ÷ feh's", ratio(m("ours-6000", "resizes_cpu_ms"), m("feh-6000", "resizes_cpu_ms")), 1.0),
        ("moving with the 6000 × 4000 JPEG, CPU, ÷ feh's", ratio(m("ours-6000", "moves_cpu_ms"), m("feh-6000", "moves_cpu_ms")), 1.0),
        ("idle private dirty with the 6000 × 4000 JPEG, ÷ feh's", ratio(m("ours-6000", "one_private_dirty_kb"), m("feh-6000", "one_private_dirty_kb")), 0.1),
        ("PSS added by each further frame (6000 × 4000 JPEG), ÷ feh's", ratio(further["ours-6000"][0], further["feh-6000"][0]), 0.7),
        ("ten 1920 × 1080 JPEGs restored in 384 × 216 frames, total PSS, ÷ feh's", ratio(m("ours-ten", "all_pss_kb"), m("feh-ten", "all_pss_kb")), 0.5),
    ]
    out("## Targets")
    out("")
    out("| ratio, medians of the same run | measured | target | met |")
    out("| --- | ---: | ---: | --- |")
    for name, value, goal in targets:
        met = "—" if value is None else ("yes" if value <= goal else "**no**")
        out("| %s | %s | ≤ %.1f | %s |" % (name, fmt(value, 2), goal, met))
    out("")
    out("Further ratios: default frame ÷ feh on the 320 × 240 BMP, exec to mapped, %s; CPU at the"
        % fmt(ratio(m("ours-default", "map_ms"), m("feh-320", "map_ms")), 2))
    out("map, default frame ÷ floor, %s; moving, Tazel ÷ the floor, %s."
        % (fmt(ratio(m("ours-default", "cpu_ms"), m("floor", "cpu_ms")), 2),
           fmt(ratio(m("ours-6000", "moves_cpu_ms"), m("floor", "moves_cpu_ms")), 2)))
    out("")
    out("## How it was measured")
    out("")
    for line in machine():
        out("- %s" % line)
    out("- load average at the start and the end: %s and %s (the machine is shared)" % load)
    out("- Xvfb %d × %d × 24 with openbox (`tests/e2e/openbox-rc.xml`), a fresh HOME, LANG=C.UTF-8"
        % SCREEN)
    out("- Tazel: `build/tazel` from `scripts/build` (RelWithDebInfo, the picture code at -O3),")
    out("  alone for the default frame and `build/tazel bench-1920.tzd`, `bench-6000.tzd` and")
    out("  `bench-progressive.tzd`, frame data files beside it that hold the picture fitted to the")
    out("  screen (1024 × 576, 1024 × 683 and 1024 × 683)")
    out("- feh: `feh --borderless --scale-down PICTURE`; the floor: `build/bench/tazel-floor PICTURE`")
    out("- pictures made by ImageMagick with a fixed seed: `small.bmp` (320 × 240, 24-bit BMP),")
    out("  `photo-1920.jpg`, `photo-6000.jpg` and the progressive `photo-progressive.jpg`")
    out("  (plasma with noise, quality 90, `-sampling-factor 4:2:0`), in `build/bench/pictures/`")
    out("- timing: `xprobe` (`bench/xprobe.c`, Xlib) forks and execs the program and waits for the")
    out("  MapNotify of its window of the given WM_CLASS; the CPU time is the sum of")
    out("  `/proc/PID/task/*/schedstat` over the program's threads at that moment, those that had")
    out("  ended counted with their last figure (sampled every millisecond until the map), so that")
    out("  Tazel's decoding thread is in it; memory is `Private_Dirty`, `Private_Clean`")
    out("  and `Pss` of `/proc/PID/smaps_rollup` and `VmHWM` of `/proc/PID/status`; the X server's")
    out("  pixmaps of the program from X-Resource (`XResQueryClientPixmapBytes`)")
    out("- command: `bench/run%s` (raw figures in `build/bench/results%s.txt`)"
        % (" --quick" if options.quick else "" if options.runs == 15 else " --runs %d" % options.runs,
           "-quick" if options.quick else ""))
    out("")
    notes = os.path.join(ROOT, "bench", "notes.md")
    if os.path.exists(notes):
        with open(notes, encoding="utf-8") as f:
            out(f.read().rstrip("\n"))
        out("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, help="rounds after the warm-up (15; 1 with --quick)")
    parser.add_argument("--quick", action="store_true",
                        help="no warm-up, one round unless --runs says otherwise")
    parser.add_argument("--only", help="the cases to run, by key (floor,ours-1920,...): their"
                        " medians are printed, no table is written")
    parser.add_argument("--out")
    parser.add_argument("--report-only", action="store_true",
                        help="write the table again from the raw figures of the last run")
    options = parser.parse_args()
    options.moves, options.resizes = MOVES, RESIZES
    if options.quick:
        options.runs, options.moves, options.resizes = options.runs or 1, 20, 20
    options.runs = options.runs or 15
    options.build = os.path.abspath(options.build)
    bench_dir = os.path.join(options.build, "bench")
    out_path = options.out or (os.path.join(bench_dir, "performance.md") if options.quick
                               else os.path.join(ROOT, "docs", "performance.md"))
    pictures = make_pictures(os.path.join(bench_dir, "pictures"))
    all_cases = cases(options.build, pictures)
    if options.only:
        all_cases = [case for case in all_cases if case.key in options.only.split(",")]
    started = datetime.date.today().isoformat()
    load_start = "%.2f" % os.getloadavg()[0]
    raw = os.path.join(bench_dir, "results-quick.txt" if options.quick else "results.txt")
    if options.report_only:
        results = read_results(raw, all_cases, options)
        started, load = datetime.date.fromtimestamp(os.path.getmtime(raw)).isoformat(), ("?", "?")
        with open(raw) as f:
            for line in f:
                if line.startswith("# "):
                    started, _, first, last = line.split()[1:5]
                    load = (first, last)
    else:
        home = tempfile.mkdtemp(prefix="tazel-bench-")
        try:
            with open(raw, "w") as log, Desktop(home) as desktop:
                results = run_rounds(desktop, os.path.join(bench_dir, "xprobe"), all_cases,
                                     options, log)
                load = (load_start, "%.2f" % os.getloadavg()[0])
                log.write("# %s load %s %s\n" % ((started,) + load))
        finally:
            shutil.rmtree(home, ignore_errors=True)
    if options.only:
        for case in all_cases:
            print("%-18s" % case.key + "".join(
                " %s=%s" % (field, fmt(median(results[case.key], field)))
                for field in ("map_ms", "cpu_ms", "one_hwm_kb", "all_pss_kb", "moves_cpu_ms",
                              "resizes_cpu_ms")
                if median(results[case.key], field) is not None))
        return
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, "w") as f:
        f.write(report(results, all_cases, options, started, load))
    sys.stderr.write("bench: wrote %s\n" % out_path)


if __name__ == "__main__":
    main()
