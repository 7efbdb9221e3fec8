# The shop sheet: a thumbnail of every catalogue skin, drawn from the same vector shapes the game
# draws (the character skeleton posed in each skin; a rope sample with each rope's gradient and
# material), and the shop's row backgrounds and preview stage.
import json
import math
import os
import sys

from shapes import R, circle, rrect, poly

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "skeletons"))
sys.path.insert(0, os.path.join(ROOT, "tools", "shop"))
import make_character  # noqa: E402
import make_catalogues  # noqa: E402

THUMB = 100  # sprite units on a side


# --- colours --------------------------------------------------------------------------------------

def rgba(hex_color):
    h = hex_color.lstrip("#")
    if len(h) == 6:
        h += "ff"
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4, 6)]


def hex_of(c):
    b = [max(0, min(255, int(round(v * 255)))) for v in c]
    return "#%02x%02x%02x" % tuple(b[:3]) + ("" if b[3] == 255 else "%02x" % b[3])


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def lerp(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def gradient_at(keys, t):
    """Evenly spaced colour keys, as a gradient written as a list reads in the engine."""
    cols = [rgba(k) for k in keys]
    if len(cols) == 1:
        return cols[0]
    x = t * (len(cols) - 1)
    i = min(int(x), len(cols) - 2)
    return lerp(cols[i], cols[i + 1], x - i)


# --- characters -----------------------------------------------------------------------------------

def bone_worlds(bones):
    """Each bone's world rotation (degrees) and matrix in the setup pose."""
    out = {}
    for b in bones:
        r = math.radians(b.get("rotation", 0))
        px, py = b.get("position", [0, 0])
        local = (math.cos(r), -math.sin(r), math.sin(r), math.cos(r), px, py)
        if "parent" in b:
            pa, pb, pc, pd, ptx, pty = out[b["parent"]][1]
            la, lb, lc, ld, ltx, lty = local
            m = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                 pa * ltx + pb * lty + ptx, pc * ltx + pd * lty + pty)
            angle = out[b["parent"]][0] + b.get("rotation", 0)
        else:
            m, angle = local, b.get("rotation", 0)
        out[b["name"]] = (angle, m)
    return out


def place(shape, angle, m, tint, scale, centre):
    a, b, c, d, tx, ty = m

    def to_sprite(p):
        x, y = a * p[0] + b * p[1] + tx, c * p[0] + d * p[1] + ty
        return ((x - centre[0]) * scale, (y - centre[1]) * scale)

    color = mul(rgba(shape["color"]), tint)
    if color[3] <= 0:
        return None
    s = {"type": shape["type"], "color": hex_of(color)}
    if shape["type"] == "polygon":
        s["points"] = [[R(x), R(y)] for x, y in map(to_sprite, shape["points"])]
    else:
        x, y = to_sprite(shape.get("offset", [0, 0]))
        s["offset"] = [R(x), R(y)]
        if shape["type"] == "circle":
            s["radius"] = R(shape["radius"] * scale)
        else:
            s["size"] = [R(shape["size"][0] * scale), R(shape["size"][1] * scale)]
            s["cornerRadius"] = R(shape["cornerRadius"] * scale)
            rot = shape.get("rotation", 0) + angle
            if rot % 360:
                s["rotation"] = R(rot)
    if shape.get("fill") is False:
        s["fill"] = False
        s["outlineWidth"] = max(R(shape["outlineWidth"] * scale), 0.6)
    return s


def character_thumb(skel, skin):
    """The skeleton in its setup pose wearing `skin`, the whole figure fitted into the sprite."""
    worlds = bone_worlds(skel["bones"])
    scale, centre = THUMB / 2.3, (0, 1.05)
    order = sorted(range(len(skel["slots"])), key=lambda i: skel["slots"][i]["order"])
    out = []
    for i in order:
        slot = skel["slots"][i]
        look = skin.get(slot["name"], {})
        attachment = look.get("attachment", slot.get("attachment"))
        if not attachment:
            continue
        tint = rgba(look.get("color", slot.get("color", "#ffffff")))
        angle, m = worlds[slot["bone"]]
        for shape in slot["attachments"][attachment]:
            s = place(shape, angle, m, tint, scale, centre)
            if s:
                out.append(s)
    return out


# --- ropes ----------------------------------------------------------------------------------------

def material_of(m):
    if isinstance(m, str):
        with open(os.path.join(ROOT, "data", m)) as f:
            m = json.load(f)
    return m


def sample(material, u):
    """The material's colour along the strand's middle, as the engine's patterns draw it."""
    u -= math.floor(u)
    pattern = material.get("pattern", "solid")
    color = rgba(material.get("color", "#ffffff"))
    accent = rgba(material.get("accent", "#808080"))
    if pattern == "stripes":
        return color if u < 0.5 else accent
    if pattern == "dashes":
        return color if u < 0.5 else [0, 0, 0, 0]
    if pattern == "braid":
        s = (2 * u + 0.6) % 1
        groove = min(1, s / 0.14) * min(1, (1 - s) / 0.14)
        strand = 0.78 + 0.22 * math.sin(math.pi * s)
        return lerp(accent, [color[0] * strand, color[1] * strand, color[2] * strand, color[3]], groove)
    return color


def rope_thumb(kind, look):
    """A wave of rope across the sprite: every short piece coloured by the gradient at its place
    along the rope times the material at its place along the texture."""
    if kind == "color":
        materials, keys = make_catalogues.DEFAULT_MATERIALS, look
    else:
        materials, keys = [material_of(m) for m in look], make_catalogues.DEFAULT_COLORS
    material = materials[0]
    n = 48
    pts = [(-40 + 80 * i / n, 22 * math.sin(math.pi * 1.5 * i / n - 0.4)) for i in range(n + 1)]
    length_world = 1.4  # the sample shows about this much rope
    # A material tiles by its own length; a colour skin's braid repeats once per rope segment.
    tile = material.get("tileLength", 1) if kind == "material" else 0.25
    width = 15
    shapes = []
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        L = math.hypot(x1 - x0, y1 - y0)
        shapes.append(rrect(L + 3, width + 4, 2, "#1b243840", ((x0 + x1) / 2, (y0 + y1) / 2 - 2), ang))
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        t = (i + 0.5) / n
        u = t * length_world / tile
        c = mul(gradient_at(keys, t), sample(material, u))
        if c[3] <= 0.01:
            continue
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        L = math.hypot(x1 - x0, y1 - y0)
        shapes.append(rrect(L + 1.2, width, 1, hex_of(c), ((x0 + x1) / 2, (y0 + y1) / 2), ang))
    # knots at both ends
    for (x, y), t in ((pts[0], 0), (pts[-1], 1)):
        shapes.append(circle(10, "#1b2438", (x, y)))
        shapes.append(circle(8, hex_of(gradient_at(keys, t)) if kind == "color" else material.get("color", "#ffffff"), (x, y)))
    return shapes


# --- the shop's own pictures ----------------------------------------------------------------------

def row(border):
    return [rrect(980, 92, 26, "#00000026", (0, -3)), rrect(980, 90, 26, "#fff7ea"),
            rrect(980, 90, 26, border, fill=False, width=6)]


def stage():
    return [circle(240, "#ffffff18"), circle(200, "#ffffff20"), circle(160, "#ffffff28"),
            poly([(-220, -150), (220, -150), (180, -180), (-180, -180)], "#00000030")]


def thumb_back():
    return [circle(50, "#e9dcc4"), circle(44, "#f6eedf")]


def lock_shade():
    return [rrect(96, 96, 20, "#1b2438a0")]


def tab(face, edge):
    return [rrect(420, 110, 40, edge, (0, -6)), rrect(420, 104, 40, face, (0, 0)),
            rrect(360, 26, 13, "#ffffff38", (0, 26))]


def sheet():
    with open(os.path.join(ROOT, "data", "skeletons", "character.json")) as f:
        skel = json.load(f)
    sprites = [{"name": "row", "size": [980, 92], "shapes": row("#e3cfa8")},
               {"name": "row_selected", "size": [980, 92], "shapes": row("#ffb627")},
               {"name": "stage", "size": [480, 480], "shapes": stage()},
               {"name": "lock_shade", "size": [100, 100], "shapes": lock_shade()},
               {"name": "thumb_back", "size": [100, 100], "shapes": thumb_back()},
               {"name": "tab", "size": [420, 116], "shapes": tab("#ffa12e", "#d9680f")}]
    for sid, _, _ in make_character.SKINS:
        sprites.append({"name": "char_" + sid, "size": [THUMB, THUMB], "shapes": character_thumb(skel, skel["skins"][sid])})
    for rid, (_, kind, look) in enumerate(make_catalogues.ROPES):
        sprites.append({"name": make_catalogues.rope_thumb(rid), "size": [THUMB, THUMB], "shapes": rope_thumb(kind, look)})
    return {"sprites": sprites}
