# The worlds' backdrops: for each world a "ground" (the land along the bottom of the screen) and a
# "decoration" (what hangs in the sky behind it: stars, the sun, clouds, light from above). The level
# catalogue names them per world; the game draws decoration, then ground, behind the level.
# Unlike the UI sheets, these sprites are in world units about the camera's centre (0, 1): the
# screen shows x -2.8..2.8 and y -5..5 of them. The rope's anchor sits at y -4.4 and the HUD covers
# y 3.8 and above, so the ground stays below -4 and the decoration keeps to the edges and the top.
import math

VIEW = [5.6, 10.0]


def r2(v):
    return round(v, 3)


def circle(r, color, at=(0, 0), outline=None):
    s = {"type": "circle", "radius": r2(r), "offset": [r2(at[0]), r2(at[1])], "color": color}
    if outline:
        s["fill"] = False
        s["outlineWidth"] = outline
    return s


def rect(w, h, color, at=(0, 0), corner=0.1, rot=0):
    s = {"type": "roundedRect", "size": [r2(w), r2(h)], "cornerRadius": corner, "offset": [r2(at[0]), r2(at[1])],
         "color": color}
    if rot:
        s["rotation"] = rot
    return s


def poly(points, color):
    return {"type": "polygon", "points": [[r2(x), r2(y)] for x, y in points], "color": color}


# --- Night: the game scene's own look, kept exactly ------------------------------------------------

def night_ground():
    """Soft hills along the bottom."""
    return [
        {"type": "circle", "radius": 6.0, "offset": [-3.5, -10.2], "color": "#2c3d59"},
        {"type": "circle", "radius": 6.5, "offset": [4.0, -10.6], "color": "#2a3a55"},
        {"type": "roundedRect", "size": [7.0, 1.4], "cornerRadius": 0.1, "offset": [0, -5.3], "color": "#1f2b40"},
    ]


def night_decoration():
    """A few faint stars."""
    return [{"type": "circle", "radius": r, "offset": [x, y], "color": "#ffffff40"}
            for x, y, r in [(-2.5, 4.6, 0.05), (-1.2, 3.2, 0.035), (1.9, 4.1, 0.045), (2.6, 2.3, 0.03),
                            (-2.7, 1.2, 0.03), (0.6, 4.9, 0.03), (1.2, 0.6, 0.025), (-0.8, -0.8, 0.025),
                            (2.2, -1.9, 0.03)]]


# --- Meadow: a bright day ---------------------------------------------------------------------------

def cloud(x, y, size, color="#ffffffb0"):
    return [circle(0.32 * size, color, (x - 0.32 * size, y)), circle(0.42 * size, color, (x + 0.05 * size, y + 0.12 * size)),
            circle(0.3 * size, color, (x + 0.42 * size, y - 0.02 * size)),
            rect(1.2 * size, 0.36 * size, color, (x + 0.05 * size, y - 0.14 * size), corner=0.16 * size)]


def meadow_decoration():
    """The sun in the top corner and a few clouds drifting at the sides."""
    shapes = [circle(0.95, "#fff6c230", (2.2, 4.3)), circle(0.7, "#fff6c260", (2.2, 4.3)), circle(0.5, "#ffe98a", (2.2, 4.3))]
    shapes += cloud(-1.9, 3.9, 1.0) + cloud(2.3, 1.4, 0.7, "#ffffff90") + cloud(-2.5, -0.6, 0.6, "#ffffff80")
    return shapes


def meadow_ground():
    """Green hills, the near one darker, with a few tufts of grass."""
    shapes = [circle(6.0, "#8ccf6e", (-3.3, -10.1)), circle(6.5, "#79c05e", (4.1, -10.5)),
              rect(7.0, 1.4, "#5fa84a", (0, -5.3))]
    for x in (-2.3, -1.1, 0.9, 2.1):
        base = -4.62 + 0.04 * math.cos(x)
        shapes.append(poly([(x - 0.12, base), (x - 0.05, base + 0.2), (x, base), (x + 0.06, base + 0.24), (x + 0.13, base)],
                           "#4a8f3a"))
    return shapes


# --- Sunset: warm bands over purple hills ------------------------------------------------------------

def sunset_decoration():
    """The sky darkening towards the top in bands, the low sun behind the hills, a few birds."""
    shapes = [rect(7.0, 2.2, "#d4687a", (0, 4.5), corner=0), rect(7.0, 1.6, "#df7568", (0, 2.9), corner=0),
              rect(7.0, 2.6, "#f3a36a", (0, -3.9), corner=0), rect(7.0, 1.4, "#f9c27a", (0, -4.6), corner=0)]
    shapes += [circle(1.0, "#ffd9804a", (1.3, -4.1)), circle(0.72, "#ffe09a", (1.3, -4.1))]
    for x, y, s in ((-2.0, 3.2, 1.0), (-1.55, 3.45, 0.8), (-2.35, 3.55, 0.7), (2.3, 2.1, 0.7)):
        w = 0.22 * s
        shapes.append(poly([(x - w, y + 0.06 * s), (x, y - 0.02 * s), (x + w, y + 0.06 * s), (x, y + 0.03 * s)],
                           "#6a304880"))
    return shapes


def sunset_ground():
    """Two rows of hills in dusky purple, the near one darkest."""
    return [circle(5.0, "#8c4f72", (-3.0, -9.05)), circle(5.5, "#8c4f72", (3.6, -9.45)),
            circle(6.0, "#5e3458", (-3.5, -10.2)), circle(6.5, "#5a3154", (4.0, -10.6)),
            rect(7.0, 1.4, "#43243f", (0, -5.3))]


# --- Deep Sea: light from above, sand and weed below ------------------------------------------------

def sea_decoration():
    """Shafts of light from the surface and strings of bubbles rising at the sides."""
    shapes = []
    for top, lean, width in ((-1.8, 0.9, 0.7), (0.4, 1.2, 0.5), (2.0, 0.6, 0.8)):
        shapes.append(poly([(top - width / 2, 5.2), (top + width / 2, 5.2), (top + lean + width, -3.0),
                            (top + lean - width * 0.2, -3.0)], "#ffffff0c"))
    for x0, y0, n in ((-2.45, -3.6, 6), (2.5, -2.4, 5), (-2.2, 1.8, 4)):
        for i in range(n):
            shapes.append(circle(0.05 + 0.012 * i, "#c8f4ff70", (x0 + 0.09 * math.sin(i * 1.7), y0 + 0.42 * i), outline=0.02))
    return shapes


def weed(x, height, color):
    pts_l, pts_r = [], []
    for i in range(7):
        t = i / 6
        y = -4.75 + height * t
        sway = 0.12 * math.sin(t * 5 + x)
        half = 0.07 * (1 - t) + 0.015
        pts_l.append((x + sway - half, y))
        pts_r.append((x + sway + half, y))
    return poly(pts_l + pts_r[::-1], color)


def sea_ground():
    """Sand dunes along the floor, darker nearer, and weed swaying at the sides."""
    shapes = [circle(6.0, "#b79a62", (-3.3, -10.15)), circle(6.5, "#a88c57", (4.1, -10.55))]
    shapes += [weed(-2.55, 0.95, "#2e7a5a"), weed(-2.3, 0.7, "#3b8f69"), weed(2.45, 1.05, "#2e7a5a"),
               weed(2.2, 0.6, "#3b8f69")]
    shapes.append(rect(7.0, 1.4, "#8a7248", (0, -5.3)))
    return shapes


SPRITES = [
    ("night_ground", night_ground), ("night_decoration", night_decoration),
    ("meadow_ground", meadow_ground), ("meadow_decoration", meadow_decoration),
    ("sunset_ground", sunset_ground), ("sunset_decoration", sunset_decoration),
    ("sea_ground", sea_ground), ("sea_decoration", sea_decoration),
]


def sheet():
    return {"sprites": [{"name": n, "size": VIEW, "shapes": f()} for n, f in SPRITES]}
