#!/usr/bin/env python3
"""Writes data/scenes/Thumbs.json and data/sprites/thumbs.json: the developer scene for level
thumbnails. A canvas stacks three pictures, a background, a level's lower layer (its objects as
placed) and its upper layer (a frame with the level's number); the CaptureLevelThumb component steps
through them with D / A (level), R (background) and saves the screen with Space as Thumb/N.png.

The level pictures are drawn from the level data (data/levels/catalogue.json and its templates), so
re-run this after the levels change: python3 tools/scenes/make_thumbs.py (from anywhere).
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
SCENE = os.path.join(DATA, "scenes", "Thumbs.json")
SHEET = os.path.join(DATA, "sprites", "thumbs.json")
SHEET_REF = "sprites/thumbs.json#"

# The game's portrait camera shows x in [-2.8, 2.8], y in [-4.5, 5.5]; a sprite unit is 1/100 world unit.
UNITS = 100.0
VIEW_CENTRE = (0.0, 0.5)
VIEW_SIZE = (5.6, 10.0)
ANCHOR = (0.0, -3.4)

BACKGROUNDS = [("bg-night", "#24324a", "#2c3d59"), ("bg-dusk", "#3a2f4d", "#4a3b61"), ("bg-teal", "#1f3f48", "#29535e")]


def rotate(p, degrees):
    a = math.radians(degrees)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def placed(shape, position, rotation, scale):
    """One shape of an object at `position` (world), turned and scaled as the object, in sprite units."""
    s = dict(shape)
    off = shape.get("offset", [0, 0])
    off = rotate((off[0] * scale, off[1] * scale), rotation)
    world = (position[0] + off[0], position[1] + off[1])
    s["offset"] = [round((world[0] - VIEW_CENTRE[0]) * UNITS, 2), round((world[1] - VIEW_CENTRE[1]) * UNITS, 2)]
    k = scale * UNITS
    if "radius" in s:
        s["radius"] = round(s["radius"] * k, 2)
    if "size" in s:
        s["size"] = [round(v * k, 2) for v in s["size"]]
    if "cornerRadius" in s:
        s["cornerRadius"] = round(s["cornerRadius"] * k, 2)
    if "outlineWidth" in s:
        s["outlineWidth"] = round(s["outlineWidth"] * k, 2)
    if "points" in s:
        s["points"] = [[round(c * k, 2) for c in p] for p in s["points"]]
    s["rotation"] = shape.get("rotation", 0) + rotation  # about the offset, polygons too
    return s


def level_shapes(obj, position=(0.0, 0.0), rotation=0.0, scale=1.0, out=None):
    """Every vector shape of a level template, parents before children, in world placement."""
    out = [] if out is None else out
    local = obj.get("position", [0, 0])
    local = rotate((local[0] * scale, local[1] * scale), rotation)
    here = (position[0] + local[0], position[1] + local[1])
    turn = rotation + obj.get("rotation", 0)
    size = scale * obj.get("scale", 1)
    for c in obj.get("components", []):
        if c.get("type") == "ShapeRenderer":
            for shape in c.get("shapes", []):
                out.append((c.get("sortingOrder", 0), placed(shape, here, turn, size)))
    for child in obj.get("children", []):
        if child.get("active", True):
            level_shapes(child, here, turn, size, out)
    return out


def anchor_shapes():
    x, y = (ANCHOR[0] - VIEW_CENTRE[0]) * UNITS, (ANCHOR[1] - VIEW_CENTRE[1]) * UNITS
    return [{"type": "circle", "radius": 20, "offset": [x, y], "color": "#3a2a1a"},
            {"type": "circle", "radius": 13, "offset": [x, y], "color": "#c98b3c"}]


# Seven-segment digits: segments a..g as (centre, horizontal) in a 60 x 100 cell.
SEGMENTS = {"a": ((0, 45), True), "b": ((25, 22.5), False), "c": ((25, -22.5), False), "d": ((0, -45), True),
            "e": ((-25, -22.5), False), "f": ((-25, 22.5), False), "g": ((0, 0), True)}
DIGITS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def number_shapes(n, centre, height, color):
    k = height / 100.0
    text = str(n)
    shapes = []
    for i, ch in enumerate(text):
        x0 = centre[0] + (i - (len(text) - 1) / 2.0) * 70 * k
        for seg in DIGITS[int(ch)]:
            (sx, sy), horizontal = SEGMENTS[seg]
            size = [44 * k, 10 * k] if horizontal else [10 * k, 40 * k]
            shapes.append({"type": "roundedRect", "size": size, "cornerRadius": 4 * k,
                           "offset": [round(x0 + sx * k, 2), round(centre[1] + sy * k, 2)], "color": color})
    return shapes


def sprites(levels):
    w, h = VIEW_SIZE[0] * UNITS, VIEW_SIZE[1] * UNITS
    out = []
    for name, top, hill in BACKGROUNDS:
        out.append({"name": name, "size": [w, h], "shapes": [
            {"type": "roundedRect", "size": [w, h], "cornerRadius": 0, "color": top},
            {"type": "circle", "radius": 600, "offset": [-350, -1070], "color": hill},
            {"type": "circle", "radius": 650, "offset": [400, -1110], "color": hill}]})
    for i, template in enumerate(levels):
        shapes = sorted(level_shapes(template), key=lambda s: s[0])
        out.append({"name": "level-%d-down" % (i + 1), "size": [w, h],
                    "shapes": anchor_shapes() + [s for _, s in shapes]})
        frame = {"type": "roundedRect", "size": [w - 12, h - 12], "cornerRadius": 30, "fill": False,
                 "outlineWidth": 12, "color": "#ffffffb0"}
        badge = {"type": "roundedRect", "size": [200, 130], "cornerRadius": 30, "offset": [0, h / 2 - 95],
                 "color": "#1b2438d0"}
        out.append({"name": "level-%d-up" % (i + 1), "size": [w, h],
                    "shapes": [frame, badge] + number_shapes(i + 1, (0, h / 2 - 95), 90, "#ffd54a")})
    return out


def stretched(name, uid, sprite):
    return {"id": uid, "name": name, "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "sprite": sprite, "preserveAspect": True}]}


def scene(count):
    first_bg, first_level = SHEET_REF + BACKGROUNDS[0][0], SHEET_REF + "level-1-"
    return {"name": "Thumbs", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.5], "components": [
            {"type": "Camera", "orthographicSize": 5.0, "backgroundColor": "#000000"}]},
        {"name": "Canvas", "layer": "UI", "components": [
            {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
         "children": [stretched("Background", "bgImg", first_bg), stretched("Lower", "downImg", first_level + "down"),
                      stretched("Upper", "upImg", first_level + "up")]},
        {"name": "CaptureLevelThumb", "components": [
            {"type": "CaptureLevelThumb",
             "up": [SHEET_REF + "level-%d-up" % (i + 1) for i in range(count)],
             "down": [SHEET_REF + "level-%d-down" % (i + 1) for i in range(count)],
             "bg": [SHEET_REF + name for name, _, _ in BACKGROUNDS],
             "upImg": "#upImg", "downImg": "#downImg", "bgImg": "#bgImg"}]},
    ]}


def main():
    with open(os.path.join(DATA, "levels", "catalogue.json")) as f:
        catalogue = json.load(f)
    levels = []
    for entry in catalogue["data"]:
        with open(os.path.join(DATA, entry["template"])) as f:
            levels.append(json.load(f))
    with open(SHEET, "w") as f:
        f.write('{\n  "sprites": [\n' + ",\n".join("    " + json.dumps(s) for s in sprites(levels)) + "\n  ]\n}\n")
    s = scene(len(levels))
    with open(SCENE, "w") as f:
        f.write('{\n  "name": "Thumbs",\n  "objects": [\n' +
                ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in s["objects"]) + "\n  ]\n}\n")
    print("wrote", os.path.relpath(SCENE, ROOT), "and", os.path.relpath(SHEET, ROOT), "(%d levels)" % len(levels))


if __name__ == "__main__":
    main()
