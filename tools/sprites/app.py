# The app shell's sheet: the connectivity gate's no-network sign and the spinner's frames (the
# spinner is a flip-book: UI images do not rotate).
from shapes import *
import math

WHITE = "#ffffff"
SPINNER_FRAMES = 8


def no_network():
    """Wi-fi waves on a dark badge, struck through."""
    waves, badge = "#ffd166", "#24324a"
    g = [circle(70, "#1b2438", (0, -3)), circle(68, "#3a4a66"), circle(62, badge)]
    for r in (16, 32, 48):
        g += arc_band(0, -24, r, 10, 40, 140, waves)
    g.append(circle(7, waves, (0, -24)))
    g += bar((-34, -36), (34, 36), 17, badge)
    g += bar((-34, -36), (34, 36), 10, "#ff5a5f")
    return g


def spinner(frame):
    """Eight dots round a circle; the brightest leads, the others fade behind it, clockwise."""
    dots = []
    for i in range(SPINNER_FRAMES):
        lag = (frame - i) % SPINNER_FRAMES  # 0: the head
        a = math.radians(90 - 360 * i / SPINNER_FRAMES)
        alpha = max(0x30, 0xff - lag * 0x22)
        dots.append(circle(11 - lag * 0.6, "#ffffff%02x" % alpha, (36 * math.cos(a), 36 * math.sin(a))))
    return dots


SPRITES = [("no_network", [140, 140], no_network)] + [
    ("spinner%d" % k, [100, 100], (lambda k=k: spinner(k))) for k in range(SPINNER_FRAMES)]


def sheet():
    return {"sprites": [{"name": n, "size": size, "shapes": f()} for n, size, f in SPRITES]}
