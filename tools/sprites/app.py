# The app shell's sheet: the connectivity gate's no-network sign, the spinner's frames (the
# spinner is a flip-book: UI images do not rotate) and the program's icon (the desktop icons are
# drawn from it by tools/icons/render_icon.cpp).
from shapes import *
import icons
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


def app_icon():
    """The game in one picture: the braided rope looped round a gem from its anchor, on the sky."""
    rope, rope_dark, anchor = "#e8c48a", "#8a5a2b", "#24324a"
    g = [rrect(100, 100, 22, "#1f6fd1"), rrect(100, 97, 22, "#3fb0ff", (0, 1.5)),
         ellipse(0, 30, 40, 14, "#ffffff24")]
    cx, cy, r, thick = 0, 6, 33, 7
    gap_from, gap_to = -112, -68  # the loop opens at the bottom, where it runs to the anchor
    ax, ay = 0, -40
    for dy, col in ((-1.5, rope_dark), (0, rope)):
        g += arc_band(cx, cy + dy, r, thick, gap_to, 360 + gap_from, col)
        for a in (gap_from, gap_to):
            end = (cx + r * math.cos(math.radians(a)), cy + dy + r * math.sin(math.radians(a)))
            g += bar(end, (ax, ay + dy), thick, col)
    for i in range(14):  # the braid's twists along the loop
        a = math.radians(gap_to + (360 + gap_from - gap_to) * (i + 0.5) / 14)
        g.append(circle(1.2, rope_dark + "b0", (cx + r * math.cos(a), cy + r * math.sin(a))))
    g.append(circle(6, anchor, (ax, ay)))
    g.append(circle(2.5, "#8a97a8", (ax, ay + 1)))
    g += placed(icons.gem(), 0.5, (cx, cy + 1))
    return g


SPRITES = [("no_network", [140, 140], no_network)] + [
    ("spinner%d" % k, [100, 100], (lambda k=k: spinner(k))) for k in range(SPINNER_FRAMES)] + [
    ("app_icon", [100, 100], app_icon)]


def sheet():
    return {"sprites": [{"name": n, "size": size, "shapes": f()} for n, size, f in SPRITES]}
