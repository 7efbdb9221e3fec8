# The emoji sheet: happy faces first, then sad ones (the emotion bubble picks from index lists).
from shapes import *

RIM, SHADE, FACE, HI = "#e0870f", "#f5b325", "#ffd43b", "#ffe57a"
INK = "#5b3413"        # eyes, brows
MOUTH = "#7a2a1c"
TONGUE = "#ff6b7f"
TEETH = "#ffffff"
TEAR, TEAR_HI = "#47b8ff", "#bfe8ff"
BLUSH = "#ff7a7a60"

def face(face=FACE, shade=SHADE, rim=RIM, hi=HI):
    return [circle(47, rim), circle(45, shade), circle(42.5, face, (0, 2.5)),
            ellipse(-14, 26, 15, 8, hi + "b0", 25)]

def eyes(dy=8, rx=5.5, ry=8.5, dx=15):
    out = []
    for x in (-dx, dx):
        out.append(ellipse(x, dy, rx, ry, INK))
        out.append(circle(2, "#ffffffb0", (x + 1.5, dy + 4)))
    return out

def closed_eye(x, y, w=9, up=True, thick=5):
    # an arch "^" (up) or a smile-shaped "u" line (down)
    return arc_band(x, y - (w * 0.3 if up else -w * 0.6), w, thick, 30, 150, INK) if up else \
        arc_band(x, y + w * 0.6, w, thick, 210, 330, INK)

def open_mouth(y_top, w, depth, teeth=True, tongue=True):
    """A wide open D-shaped smile: flat top at y_top, round bottom."""
    m = ellipse_pts(0, y_top, w, depth, 0, 48, 180, 360)
    out = [poly(m, MOUTH)]
    full = ellipse_pts(0, y_top, w, depth, 0, 64)
    if tongue:
        t = clip(ellipse_pts(0, y_top - depth * 0.95, w * 0.55, depth * 0.55, 0, 40), full)
        out.append(poly(t, TONGUE))
    if teeth:
        band = clip(m, halfplane_above(y_top - depth * 0.28))
        out.append(poly(band, TEETH))
    return out

def brows(y, tilt, dx=15, w=14, thick=4.5, sad=True):
    out = []
    for sgn in (-1, 1):
        # sad: inner ends up; angry: inner ends down
        a = tilt * sgn * (-1 if sad else 1)
        out.append(rrect(w, thick, thick / 2, INK, (sgn * dx, y), a))
    return out

def tear_drop(x, y, r=5):
    return [poly(drop_pts(x, y, r), TEAR), circle(r * 0.35, TEAR_HI, (x - r * 0.3, y + r * 0.2))]

def heart(x, y, size, col="#ff3355"):
    p = heart_pts(x, y, size)
    return [poly(p, col), circle(size * 0.1, "#ffffffb0", (x - size * 0.2, y + size * 0.15))]

# ---- happy ----
def grin():
    return face() + eyes(10) + open_mouth(-6, 27, 24, teeth=True, tongue=True) + \
        [circle(7, BLUSH, (-29, -6)), circle(7, BLUSH, (29, -6))]

def star_eyes():
    s = face() + open_mouth(-8, 26, 22, teeth=True, tongue=True)
    for x in (-16, 16):
        s.append(poly(round_poly(star_pts(x, 11, 14, 6.2, rot=90), 1.2), "#e8461e"))
        s.append(poly(round_poly(star_pts(x, 11, 11, 4.8, rot=90), 1.0), "#ff8a2b"))
    return s

def laughing():
    s = face()
    s += closed_eye(-16, 13, 9, up=True)
    s += closed_eye(16, 13, 9, up=True)
    s += open_mouth(-2, 30, 28, teeth=True, tongue=True)
    s += tear_drop(-38, 3, 6) + tear_drop(38, 3, 6)
    return s

def heart_eyes():
    s = face() + open_mouth(-10, 24, 19, teeth=False, tongue=True)
    s += heart(-16, 10, 28) + heart(16, 10, 28)
    return s

def wink():
    s = face()
    s.append(ellipse(-15, 10, 5.5, 8.5, INK)); s.append(circle(2, "#ffffffb0", (-13.5, 14)))
    s += closed_eye(15, 10, 8, up=True)
    s += arc_band(0, 1, 26, 6, 210, 330, MOUTH)
    t = [(6, -11), (20, -9)]
    s.append(rrect(14, 16, 7, TONGUE, (12, -20), -10))
    s.append(rrect(3, 8, 1.5, "#e0475c", (12, -19), -10))
    s += [circle(7, BLUSH, (-30, -6)), circle(7, BLUSH, (30, -6))]
    return s

# ---- sad ----
def crying():
    s = face()
    s += brows(26, 18, dx=16)
    s += closed_eye(-16, 12, 8, up=False)
    s += closed_eye(16, 12, 8, up=False)
    # wailing mouth: upside-down D
    m = ellipse_pts(0, -31, 19, 17, 0, 48, 0, 180)
    s.append(poly(m, MOUTH))
    s.append(poly(clip(ellipse_pts(0, -33, 11, 7, 0, 32), ellipse_pts(0, -31, 19, 17, 0, 48)), TONGUE))
    # streams of tears down both cheeks, widening as they run, kept on the face
    disc = ellipse_pts(0, 0, 44, 44, 0, 64)
    for sgn in (-1, 1):
        x = 16 * sgn
        stream = [(x - 4, 5), (x + 4, 5), (x + 7 + 6 * sgn, -44), (x - 7 + 6 * sgn, -44)]
        s.append(poly(clip(stream, disc), TEAR + "e8"))
        s.append(poly(clip([(x - 1, 3), (x + 1.5, 3), (x + 1.5 + 5 * sgn, -30), (x - 1 + 5 * sgn, -30)], disc),
                      TEAR_HI + "b0"))
    return s

def sad():
    s = face()
    s += brows(25, 14, dx=16)
    s += eyes(8, 5.5, 7.5)
    s += arc_band(0, -34, 18, 6, 40, 140, MOUTH)
    return s

def dizzy():
    s = face()
    for x in (-16, 16):
        s += bar((x - 7, 15), (x + 7, 1), 5, INK)
        s += bar((x - 7, 1), (x + 7, 15), 5, INK)
    s.append(ellipse(0, -22, 9, 11, MOUTH))
    s.append(ellipse(0, -26, 5.5, 4.5, TONGUE))
    # little stars circling the head
    for (x, y, r) in ((-30, 38, 7), (0, 43, 6), (30, 38, 7)):
        s.append(poly(round_poly(star_pts(x, y, r, r * 0.45), 0.8), "#ffb000"))
        s.append(poly(round_poly(star_pts(x, y, r * 0.7, r * 0.32), 0.6), "#fff1a8"))
    return s

def angry():
    s = face(face="#ff8c42", shade="#f0632b", rim="#c43d1a", hi="#ffb27a")
    s += brows(20, 22, dx=15, w=18, thick=5.5, sad=False)
    s += eyes(6, 5, 6.5)
    s += arc_band(0, -36, 17, 6, 45, 135, MOUTH)
    # a puff of steam: anger mark at the temple
    cx, cy, d = 29, 31, 7
    for (sx, sy, a0) in ((1, 1, 180), (-1, 1, 270), (-1, -1, 0), (1, -1, 90)):
        s += arc_band(cx + sx * d, cy + sy * d, 5, 3.5, a0 + 5, a0 + 85, "#c8102e", caps=True, n=24)
    return s

def sweat():
    s = face()
    s += brows(24, 10, dx=16, w=13)
    s += eyes(8, 5, 7.5)
    s += arc_band(0, -30, 16, 5.5, 55, 125, MOUTH)
    s.append(poly(drop_pts(31, 14, 9.5), "#2a9be8"))
    s.append(poly(drop_pts(31, 15, 8), TEAR))
    s.append(circle(3, TEAR_HI, (28, 15)))
    return s

SPRITES = [("grin", grin), ("star_eyes", star_eyes), ("laughing", laughing), ("heart_eyes", heart_eyes),
           ("wink", wink), ("crying", crying), ("sad", sad), ("dizzy", dizzy), ("angry", angry),
           ("sweat", sweat)]

def sheet():
    return {"sprites": [{"name": n, "size": [100, 100], "shapes": f()} for n, f in SPRITES]}
