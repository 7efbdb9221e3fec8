#!/usr/bin/env python3
"""The window figures of one or more lasso builds, on a virtual X server (Xvfb), each run pinned to
the same CPUs: exec → first frame with content (the loading screen's background seen in the window
on the X screen, where the root shows black until then), then, once the home screen is up and PLAY
is pressed, the CPU the game uses with no input on level 1 and its anonymous memory.
Medians of --runs runs, the builds interleaved run by run so that the machine's load falls on both.
Standard library only (X11 and XTest through ctypes).

usage: window_figures.py LASSO [LASSO...] [--runs 5] [--cpus 2,3] [--idle-seconds 8] [--display :N]
  --display: an X server of that number that is already running (else Xvfb is started on a free one)"""
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 1024
WIN_W, WIN_H = 540, 960
WIN_X, WIN_Y = (SCREEN_W - WIN_W) // 2, (SCREEN_H - WIN_H) // 2  # SDL centres it; no window manager
PLAY = (WIN_X + 270, WIN_Y + 640)  # the PLAY button on the home screen, screen pixels
CORNER = (WIN_X + 20, WIN_Y + 20)  # near the window's top left: the loading screen's background there
LOADING_BACKGROUND = (0x24, 0x32, 0x4A)  # the loading screen camera's background colour
HOME_TIMEOUT = 15  # seconds: the loading screen hands over to the home screen after 4 to 5 s


class X:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x11.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit(f"cannot open X display {display}")
        self.root = self.x11.XDefaultRootWindow(self.d)

    def pixel(self, x, y):
        img = self.x11.XGetImage(self.d, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        data = ctypes.cast(ctypes.c_void_p.from_address(img + 16).value, ctypes.POINTER(ctypes.c_ubyte))
        b, g, r = data[0], data[1], data[2]
        self.x11.XFree(ctypes.c_void_p.from_address(img + 16))
        self.x11.XFree(ctypes.c_void_p(img))
        return r, g, b

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x11.XFlush(self.d)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.x11.XFlush(self.d)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x11.XFlush(self.d)


def cpu_ticks(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            f = open(f"/proc/{pid}/task/{tid}/stat").read().rsplit(")", 1)[1].split()
            total += int(f[11]) + int(f[12])
        except OSError:
            pass
    return total


def anon_mib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("RssAnon:"):
            return int(line.split()[1]) / 1024
    return 0


def green(rgb):
    r, g, b = rgb
    return g > 150 and r < 140 and b < 140


def loading_background(rgb):
    return all(abs(c - w) <= 6 for c, w in zip(rgb, LOADING_BACKGROUND))


def black(rgb):
    return max(rgb) <= 6


def one_run(lasso, x, display, cpus, idle_seconds):
    data = tempfile.mkdtemp(prefix="lasso-figures-")
    env = dict(os.environ, DISPLAY=display)
    while not black(x.pixel(*CORNER)) or green(x.pixel(*PLAY)):  # the previous run's picture must be gone
        time.sleep(0.01)
    stats_flag = ["--stats"] if "--stats" in subprocess.run([lasso, "--help"], capture_output=True, text=True).stdout else []
    env["LASSO_EXEC_NS"] = str(time.monotonic_ns())
    t0 = time.monotonic()
    p = subprocess.Popen(["taskset", "-c", cpus, lasso, "--data-dir", data] + stats_flag, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    first = None
    while time.monotonic() - t0 < 10 and p.poll() is None:
        if loading_background(x.pixel(*CORNER)):
            first = (time.monotonic() - t0) * 1000
            break
        time.sleep(0.001)
    while time.monotonic() - t0 < HOME_TIMEOUT and p.poll() is None and not green(x.pixel(*PLAY)):
        time.sleep(0.01)  # the home screen, after the loading screen
    if not green(x.pixel(*PLAY)):
        print(f"{lasso}: no home screen within {HOME_TIMEOUT} s", file=sys.stderr)
    time.sleep(1.0)
    x.click(*PLAY)
    time.sleep(2.0)  # the level is up; the player does nothing from here on
    c0, w0 = cpu_ticks(p.pid), time.monotonic()
    time.sleep(idle_seconds)
    c1, w1 = cpu_ticks(p.pid), time.monotonic()
    mem = anon_mib(p.pid)
    p.send_signal(signal.SIGINT)
    try:
        _, err = p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
    shutil.rmtree(data, ignore_errors=True)
    cpu = (c1 - c0) / os.sysconf("SC_CLK_TCK") / (w1 - w0) * 100
    stats = [l for l in err.splitlines() if l.startswith(("frames", "start-up"))]
    return first, cpu, mem, stats


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("lasso", nargs="+")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cpus", default="2,3")
    ap.add_argument("--idle-seconds", type=float, default=8)
    ap.add_argument("--display", help="a running X server to use, :N (its screen must be 1280x1024)")
    a = ap.parse_args()
    xvfb = None
    if a.display:
        display = a.display
    else:
        for n in range(50, 90):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        display = f":{n}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    try:
        x = X(display)
        results = {l: [] for l in a.lasso}
        for run in range(a.runs):
            for lasso in a.lasso:
                r = one_run(lasso, x, display, a.cpus, a.idle_seconds)
                results[lasso].append(r)
                first = f"{r[0]:.0f} ms" if r[0] is not None else "never"
                print(f"run {run + 1} {lasso}: first frame {first}, idle CPU {r[1]:.1f} %, anon {r[2]:.1f} MiB",
                      file=sys.stderr)
                for line in r[3]:
                    print("   ", line, file=sys.stderr)
        for lasso, rs in results.items():
            firsts = [r[0] for r in rs if r[0] is not None] or [float("nan")]
            print(f"{lasso}: exec→first frame {statistics.median(firsts):.0f} ms (of {[round(f) for f in firsts]}), "
                  f"idle CPU {statistics.median(r[1] for r in rs):.1f} % of a core, "
                  f"anon memory {statistics.median(r[2] for r in rs):.1f} MiB — medians of {len(rs)} runs")
    finally:
        if xvfb:
            xvfb.terminate()


if __name__ == "__main__":
    main()
