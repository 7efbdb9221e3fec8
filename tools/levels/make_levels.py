#!/usr/bin/env python3
"""Writes new level templates data/levels/levelNN.json and their catalogue entries (data/levels/catalogue.json).

The files in data/levels are the levels' source of truth: a designer edits them by hand. This script
only starts levels off: it writes the level files that are not there yet and appends their entries to
the catalogue, and leaves every file that exists as it is. `--overwrite` writes every level file and
the catalogue (with its worlds) afresh from the tables below, throwing away what was edited in them.

It also writes data/levels/pieces.json afresh each run: one template per kind of piece a level may
hold, made by the same functions as the levels, which the level editor (`lasso edit`) places.

Run from anywhere: python3 tools/levels/make_levels.py [--overwrite]. Every level is laid out for the portrait
camera (the visible world is x in [-2.8, 2.8], y in [-4, 6]; the HUD covers it above y 4.8 and the
skip button its bottom right corner; the rope's anchor is at (0, -3.4)).
After a change, `lasso validate-levels` must still find a winning stroke for every level.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "levels")
ANCHOR = (0.0, -3.4)

# Time limits: drawing the loop at a steady 3 world units a second (an unhurried finger), about
# 5 s while the rope tightens before the final check, and a margin that shrinks as levels get harder.
DRAW_SPEED = 3.0
SETTLE = 5.0

WOOD, WOOD_EDGE = "#8b5e3c", "#4a2f1c"
ROCK, ROCK_EDGE = "#6e7f3a", "#3d4720"
MUD, MUD_EDGE = "#5a4026", "#3b2915"


def sparkle(x, y):
    """A few small stars twinkling on a gem, one at a time, for as long as it lies there. Its own seed
    (from where the gem lies) keeps neighbouring gems out of step and leaves the World's random
    source to the game."""
    star = [[0, 0.5], [0.1, 0.1], [0.5, 0], [0.1, -0.1], [0, -0.5], [-0.1, -0.1], [-0.5, 0], [-0.1, 0.1]]
    seed = 1 + int(round((x + 5) * 100)) * 1000 + int(round((y + 5) * 100))
    return {"name": "Sparkle", "components": [
        {"type": "ParticleSystem", "sortingOrder": 4, "looping": True, "duration": 0.45, "burstCount": 1,
         "maxParticles": 4, "startLifetime": [0.8, 1.2], "startSpeed": [0, 0.06], "startSize": [0.13, 0.2],
         "startRotation": [-15, 15], "angularVelocity": [-40, 40], "emitterShape": "Box",
         "shapeSize": [0.36, 0.44], "coneAngle": 180, "fadeOut": 0.6, "endSize": 0.25,
         "colors": ["#ffffff", "#e6fbff", "#fff4c2"], "shapes": [{"type": "polygon", "points": star}],
         "seed": seed}]}


def gem(x, y, drag=50, tag="Target"):
    diamond = [[0, 0.3], [0.25, 0.05], [0, -0.3], [-0.25, 0.05]]
    return {"name": "Gem", "tag": tag, "layer": "Target", "position": [x, y], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": drag, "angularDrag": drag},
        {"type": "CircleCollider2D", "radius": 0.22},
        {"type": "testObj"},
        {"type": "ShapeRenderer", "sortingOrder": 3, "shapes": [
            {"type": "polygon", "points": diamond, "color": "#3fd6e8"},
            {"type": "polygon", "points": diamond, "fill": False, "outlineWidth": 0.04, "color": "#1b6f86"},
            {"type": "polygon", "points": [[-0.12, 0.12], [0, 0.22], [0.06, 0.1]], "color": "#c9f6ff"}]}],
        "children": [sparkle(x, y)]}


def piece(x, y):
    """A gem that sinks when it lies in mud (the mud acts on bodies tagged "Piece")."""
    return gem(x, y, tag="Piece")


def bin_shapes():
    return [{"type": "roundedRect", "size": [0.45, 0.55], "cornerRadius": 0.08, "color": "#7d8a96"},
            {"type": "roundedRect", "size": [0.55, 0.1], "cornerRadius": 0.04, "offset": [0, 0.3], "color": "#5b6670"}]


def trash(x, y):
    return {"name": "Trash", "tag": "Trash", "layer": "Trash", "position": [x, y], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 20, "angularDrag": 20},
        {"type": "BoxCollider2D", "size": [0.45, 0.55]},
        {"type": "ShapeRenderer", "sortingOrder": 3, "shapes": bin_shapes()}]}


def walker(uid, a, b, speed, crab=True):
    """Trash carried by a crab: walks between a and b (a ghost while the player draws, solid after).
    Without the crab it is a bin sliding on its own between the two points."""
    if not crab:
        return {"name": "SlidingBin", "tag": "Trash", "layer": "Trash", "position": list(a), "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [0.45, 0.55]},
            {"type": "MovingObject", "startPosition": "#%s-a" % uid, "endPosition": "#%s-b" % uid, "speed": speed},
            {"type": "ShapeRenderer", "sortingOrder": 3, "shapes": bin_shapes() + [
                {"type": "roundedRect", "size": [0.6, 0.08], "cornerRadius": 0.04, "offset": [0, -0.32],
                 "color": "#c9d3dc"}]}]}
    crab = {"id": uid + "-crab", "name": "Crab", "position": [0, -0.58], "scale": 0.5, "components": [
        {"type": "SkeletonAnimation", "skeletonData": "skeletons/walker.json", "animationName": "idle",
         "sortingOrder": 4},
        {"type": "BaseAnimSpine", "skeletonAnimation": "#%s-crab" % uid, "idleAnim": "idle", "runAnim": "run"}]}
    return {"name": "Walker", "tag": "Trash", "layer": "Trash", "position": list(a), "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [0.45, 0.55]},
        {"type": "MovingObject", "startPosition": "#%s-a" % uid, "endPosition": "#%s-b" % uid, "speed": speed,
         "anim": "#%s-crab" % uid},
        {"type": "ShapeRenderer", "sortingOrder": 3, "shapes": bin_shapes()}], "children": [crab]}


def marker(uid, p):
    return {"id": uid, "name": "Waypoint", "position": list(p)}


def box(name, x, y, w, h, rot=0):
    return {"name": name, "tag": "Obj", "layer": "Obj", "position": [x, y], "rotation": rot, "components": [
        {"type": "BoxCollider2D", "size": [w, h]},
        {"type": "ShapeRenderer", "sortingOrder": 2, "shapes": [
            {"type": "roundedRect", "size": [w, h], "cornerRadius": 0.06, "color": WOOD},
            {"type": "roundedRect", "size": [w, h], "cornerRadius": 0.06, "fill": False, "outlineWidth": 0.05,
             "color": WOOD_EDGE}]}]}


def disc(name, x, y, r):
    return {"name": name, "tag": "Obj", "layer": "Obj", "position": [x, y], "components": [
        {"type": "CircleCollider2D", "radius": r},
        {"type": "ShapeRenderer", "sortingOrder": 2, "shapes": [
            {"type": "circle", "radius": r, "color": ROCK},
            {"type": "circle", "radius": r, "fill": False, "outlineWidth": 0.05, "color": ROCK_EDGE}]}]}


def mud(x, y, w, h, speed=0.5):
    """A mud pool: a trigger the rope crosses freely; pieces in it sink at `speed` units a second."""
    return {"name": "Mud", "position": [x, y], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
        {"type": "VungBun", "speedModifier": speed},
        {"type": "ShapeRenderer", "sortingOrder": 1, "shapes": [
            {"type": "roundedRect", "size": [w, h], "cornerRadius": 0.25, "color": MUD},
            {"type": "roundedRect", "size": [w, h], "cornerRadius": 0.25, "fill": False, "outlineWidth": 0.05,
             "color": MUD_EDGE}]}]}


def hammer(uid, x, y, length, direction, duration=0.5, first_delay=1.0, delay=1.5):
    """A hammer whose head (it crushes gems like trash) swings `length` along x and back, forever."""
    side = -1 if direction == "Left" else 1
    return {"name": "Hammer", "position": [0, 0], "components": [
        {"type": "Hammer", "Length": length, "direction": direction, "hammerHead": "#" + uid,
         "Duration": duration, "BackDuration": 1, "FirstTimeDelayDuration": first_delay,
         "DelayDuration": delay, "ease": "OutBounce"}],
        "children": [{"id": uid, "name": "HammerHead", "tag": "Trash", "layer": "Trash", "position": [x, y],
                      "components": [
                          {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                          {"type": "BoxCollider2D", "size": [0.5, 0.7]},
                          {"type": "ShapeRenderer", "sortingOrder": 4, "shapes": [
                              {"type": "roundedRect", "size": [1.6, 0.14], "cornerRadius": 0.05,
                               "offset": [-side * 1.0, 0], "color": "#a57a4a"},
                              {"type": "roundedRect", "size": [0.5, 0.7], "cornerRadius": 0.08, "color": "#4d5660"},
                              {"type": "roundedRect", "size": [0.5, 0.7], "cornerRadius": 0.08, "fill": False,
                               "outlineWidth": 0.05, "color": "#22272c"}]}]}]}


def hand_shapes():
    """The tutorial hand: the "hand" sprite of the UI sheet, moved so its fingertip is the origin."""
    with open(os.path.join(ROOT, "data", "sprites", "ui.json")) as f:
        sprites = json.load(f)["sprites"]
    hand = next(s for s in sprites if s["name"] == "hand")
    return hand["shapes"], hand["size"]


def tutorial(loop, until=None, hint=None):
    """A dashed ghost of the loop to draw and a hand that traces its first stretch from the anchor,
    again and again, until the finger lifts after the player's first stroke. `until`: shown while the
    stored level counter is below it (the first three levels without it); `hint`: one line of advice
    on the HUD while it shows."""
    check = {"type": "CheckToShowTutorial"}
    if until is not None:
        check["untilLevel"] = until
    if hint:
        check["hint"] = hint
    shapes, size = hand_shapes()
    scale = 0.7 / size[1]  # the hand is 0.7 world units tall
    points = [list(ANCHOR)] + [list(p) for p in loop] + [list(ANCHOR)]
    return {"name": "Tutorial", "components": [check], "children": [
        {"name": "GhostLoop", "components": [
            {"type": "LineRenderer", "positions": points, "startWidth": 0.07, "endWidth": 0.07,
             "colorGradient": ["#ffffffa0"], "textureMode": "Tile", "sortingOrder": 8,
             "materials": [{"name": "Ghost", "pattern": "dashes", "color": "#ffffff", "tileLength": 0.3}]}]},
        {"id": "tutoStart", "name": "TutoStart", "position": list(ANCHOR)},
        {"id": "tutoEnd", "name": "TutoEnd", "position": list(loop[0])},
        {"id": "tutoLine", "name": "TutoLine", "components": [
            {"type": "LineRenderer", "positions": [list(ANCHOR), list(ANCHOR)], "startWidth": 0.14, "endWidth": 0.14,
             "colorGradient": ["#ffd166"], "numCapVertices": 4, "sortingOrder": 9}]},
        {"id": "tutoHand", "name": "TutoHand", "position": list(ANCHOR), "children": [
            {"name": "HandPicture", "position": [0, -0.35], "scale": scale, "components": [
                {"type": "ShapeRenderer", "sortingOrder": 10, "shapes": shapes}]}]},
        {"name": "Hand", "components": [
            {"type": "TutoHand", "startPoint": "#tutoStart", "endPoint": "#tutoEnd", "line": "#tutoLine",
             "hand": "#tutoHand", "duration": 2, "backDuration": 0.5, "delay": 0.5}]}]}


def hull_perimeter(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return 2 * math.dist(pts[0], pts[-1]) if len(pts) > 1 else 0.0

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    hull = lower[:-1] + upper[:-1]
    return sum(math.dist(hull[i], hull[(i + 1) % len(hull)]) for i in range(len(hull)))


def count_time(spots, slack, detour=1.0):
    """The time limit: the loop around `spots` and the anchor (0.6 of room round each spot, longer by
    `detour` for the way round obstacles) drawn at DRAW_SPEED, the rope's settling, and `slack`."""
    ring = []
    for (x, y) in spots:
        ring += [(x + 0.6 * math.cos(a / 8 * math.pi), y + 0.6 * math.sin(a / 8 * math.pi)) for a in range(16)]
    ring.append(ANCHOR)
    return int(math.ceil(hull_perimeter(ring) * detour / DRAW_SPEED + SETTLE + slack))


def ink(nodes):
    """The level's own ink: the rope grows at most `nodes` nodes (0.25 world units apart)."""
    return {"name": "Ink", "components": [{"type": "LevelInk", "maxPointCount": nodes}]}


def level(name, gems=(), trashes=(), objects=(), walkers=(), sliders=(), slack=5, detour=1.0, spots=(), tutor=None,
          ink_nodes=None, until=None, hint=None):
    """One template: an ObjManager over its gems, the other objects, and a trash container.
    `gems` holds (x, y) for a plain gem or a ready-made gem; `walkers` (crabs carrying trash) and
    `sliders` (bins sliding on their own) hold (a, b, speed); `ink_nodes` gives the level its own ink."""
    gem_objs = [g if isinstance(g, dict) else gem(*g) for g in gems]
    markers, walker_objs = [], []
    for i, (a, b, speed, crab) in enumerate([(*w, True) for w in walkers] + [(*w, False) for w in sliders]):
        uid = "walker%d" % i
        markers += [marker(uid + "-a", a), marker(uid + "-b", b)]
        walker_objs.append(walker(uid, a, b, speed, crab))
    where = [tuple(g["position"]) for g in gem_objs] + list(spots)
    extras = [tutorial(tutor, until, hint)] if tutor else []
    if ink_nodes:
        extras.append(ink(ink_nodes))
    return {
        "name": name,
        "countTime": count_time(where, slack, detour),
        "template": {"name": name, "components": [{"type": "ObjManager", "trashContainer": "#trash"}],
                     "children": [*gem_objs, *objects, *markers, *extras,
                                  {"id": "trash", "name": "TrashContainer",
                                   "children": [*(trash(*t) for t in trashes), *walker_objs]}]},
    }


# The catalogue, in play order: one idea at a time, then the ideas together, with a few easier
# levels to rest on. The first three teach the gesture: gems only, time to spare.
# Remember when laying out hazards: the tightening rope hauls what it holds down to the anchor, so
# what lies between the gems and the anchor matters most. Every level from the fourth on has
# something that beats a plain circle round the gems (`lasso validate-levels` measures it).
def cup(name, x, y, width=1.3, height=1.1):
    """A cup open at the top: its base at y, its walls rising from it."""
    return [box(name + "Base", x, y, width, 0.2), box(name + "Left", x - width / 2 + 0.1, y + height / 2 - 0.05, 0.2, height),
            box(name + "Right", x + width / 2 - 0.1, y + height / 2 - 0.05, 0.2, height)]


LEVELS = [
    level("First Loop", gems=[(0, 0.8)], slack=20, tutor=[(-0.9, 0.2), (-0.6, 1.6), (0.6, 1.6), (0.9, 0.2)]),
    level("Two Together", gems=[(-0.5, 1.2), (0.5, 1.2)], slack=20,
          tutor=[(-1.3, 0.8), (-1.0, 2.0), (1.0, 2.0), (1.3, 0.8)]),
    level("Up And Over", gems=[(-1.0, 0.2), (0.9, 2.2)], slack=15,
          tutor=[(-1.9, -0.2), (-1.6, 1.0), (0.2, 2.9), (1.6, 2.6), (1.4, 0.6)]),

    # Trash: leave it outside the loop; the loop may have to bend round it. The first bin is taught
    # by the hand: a loop hugging the gems, the bin left out.
    level("First Bin", gems=[(-0.9, 1.0), (0.9, 1.0), (0.3, 2.0)], trashes=[(-0.9, 2.3)], slack=12,
          tutor=[(1.5, 0.3), (1.55, 1.3), (0.9, 2.55), (0.2, 2.7), (-0.35, 1.95), (-1.5, 1.25), (-1.5, 0.4)], until=4,
          hint="Leave the bin outside the loop!"),
    level("Keep It Out", gems=[(-0.9, 1.0), (0.9, 1.0)], trashes=[(0, 1.75)], slack=9),
    level("Bin Below", gems=[(-0.9, 2.4), (0.9, 2.4)], trashes=[(0.2, 1.5)], slack=8, detour=1.1),
    level("Three And Two", gems=[(-1.4, 1.4), (0, 2.6), (1.4, 1.4)], trashes=[(-0.7, 3.3), (0.7, 0.6)], slack=8,
          detour=1.1),
    level("Bins Between", gems=[(-1.6, 2.0), (0, 2.0), (1.6, 2.0)], trashes=[(-0.8, 0.8), (0.8, 0.8)], slack=7,
          detour=1.1),
    level("Zigzag", gems=[(-1.2, 0.2), (1.1, 1.3), (-1.0, 2.5), (1.0, 3.7)],
          trashes=[(1.5, -0.4), (-1.6, 1.4), (1.8, 2.6)], slack=7),

    # Objects tagged "Obj": the stroke may not cross them; the rope wraps them with the gems.
    level("Shelf", gems=[(0.3, 1.42), (-0.6, 0.3)],
          objects=[box("Shelf", 0, 1.0, 2.0, 0.25)], trashes=[(1.9, 2.6), (-1.6, 2.0)], slack=8),
    level("Wall Between", gems=[(-0.9, 1.8), (0.9, 1.8)],
          objects=[box("Wall", 0, 1.8, 0.3, 2.4)], trashes=[(0, 3.8), (0.6, 2.8)], slack=7),
    # A gem beyond an obstacle (seen from the anchor) gets squeezed between the rope and the obstacle
    # and pops out through the rope: keep gems beside or below obstacles, never right above them.
    level("Rock Garden", gems=[(-1.3, 2.2), (1.3, 2.2), (0, 0.4)],
          objects=[disc("Rock", 0, 1.8, 0.45), disc("Pebble", -1.7, 0.2, 0.3)], trashes=[(-2.1, 3.6), (1.7, 0.6)],
          slack=7),
    level("Under Cover", gems=[(-0.8, 1.4), (0.8, 1.4)], objects=[box("Roof", 0, 2.3, 2.2, 0.25)],
          trashes=[(0, 2.8)], slack=7),
    level("Posts", gems=[(0, 2.0), (-1.5, 0.0)],
          objects=[disc("Post", -0.55, 2.5, 0.2), disc("Post", 0.55, 2.5, 0.2), disc("Post", -0.55, 1.5, 0.2),
                   disc("Post", 0.55, 1.5, 0.2)], trashes=[(1.7, 2.0), (0, 3.6), (-1.9, 1.9)], slack=6),
    level("Chimney", gems=[(-0.9, 3.4), (0.9, 3.4)],
          objects=[box("ChimneyLeft", -1.3, 1.2, 0.3, 3.2), box("ChimneyRight", 1.3, 1.2, 0.3, 3.2)],
          trashes=[(-2.1, 0.8), (2.1, 0.8), (0, 3.75)], slack=6),
    level("Overhang", gems=[(-0.6, 0.9), (0.6, 0.9), (-1.9, 0.4)], objects=[box("Roof", 0, 1.8, 2.4, 0.25)],
          trashes=[(-0.5, 2.25), (1.8, 0.8)], slack=6),

    # Cups and planks: the loop takes the whole cup, so what sits in it comes along.
    level("The Cup", gems=[(0, 1.5), (1.6, 2.2)], objects=cup("Cup", 0, 0.9), trashes=[(-1.8, 2.4), (0.6, 3.1)],
          slack=8),
    level("Plank", gems=[(-0.5, 0.9), (1.5, 1.2)], objects=[box("Plank", 0.1, 1.75, 2.6, 0.2, rot=18)],
          trashes=[(0.5, 2.35), (-1.8, 1.8), (0.6, 0.3)], slack=7),
    level("Two Cups", gems=[(-1.2, 1.0), (1.2, 2.2)], objects=cup("LeftCup", -1.2, 0.5, 1.1, 0.9) +
          cup("RightCup", 1.2, 1.7, 1.1, 0.9), trashes=[(-0.2, 3.2), (-1.9, 2.6)], slack=7),
    level("Breather", gems=[(-1.0, 1.8), (1.0, 1.8), (0, 0.6)], objects=[box("Beam", 0, 3.4, 1.6, 0.25)],
          trashes=[(0, 2.35)], slack=8),

    # Walkers: trash on legs, harmless while you draw, solid once the finger lifts. Keep the loop
    # out of their way.
    level("Walker", gems=[(-0.9, 2.2), (0.9, 2.2)], trashes=[(0, 2.55)], walkers=[((-2.3, 1.0), (-0.9, 1.0), 1.0)], slack=7),
    level("Crossing", gems=[(-1.0, 1.0), (1.0, 2.2), (0, 3.6)],
          walkers=[((2.3, 0.2), (-0.6, 0.2), 0.9), ((-2.3, 2.6), (-0.9, 2.6), 0.8)], slack=7),
    level("Patrol", gems=[(-0.9, 2.4), (0.9, 2.4)], trashes=[(0, 2.75)],
          walkers=[((1.3, -2.2), (1.3, 1.2), 1.0), ((-1.3, 1.2), (-1.3, -2.2), 1.0)], slack=6),
    level("Guarded", gems=[(-1.0, 1.6), (1.0, 1.6), (0, 2.2)],
          objects=[box("Lintel", 0, 3.0, 1.2, 0.2)], walkers=[((-2.3, -0.4), (-1.2, -0.4), 0.8)],
          trashes=[(2.0, 0.2), (0, 3.5), (0, 1.0)], slack=6),

    # Moving bins: they slide on their own, ghosts while you draw; the loop keeps out of their track.
    level("Sliding Bin", gems=[(-0.9, 1.2), (0.9, 1.2)], trashes=[(0, 1.55)], sliders=[((-1.6, 2.8), (1.6, 2.8), 0.8)],
          slack=7),
    level("Conveyor", gems=[(-0.9, 1.2), (0.9, 1.2), (0, 0.0)], trashes=[(0, 1.55)],
          sliders=[((-2.1, -1.0), (-2.1, 3.0), 0.9), ((2.1, 3.0), (2.1, -1.0), 0.9)], slack=6),
    level("Market Day", gems=[(-1.2, 1.2), (0, 2.2), (1.2, 1.2)],
          walkers=[((-2.3, 3.2), (2.3, 3.2), 1.5), ((2.3, -0.8), (0.8, -0.8), 1.0)], trashes=[(0, 1.0)], slack=6),

    # Mud: gems in it sink; loop the whole way they will go, and mind what lies below.
    level("Sinking", gems=[piece(0, 2.6), (0, 0.6)], objects=[mud(0, 2.2, 2.2, 1.4)], trashes=[(-1.0, 1.2), (1.0, 1.2)],
          slack=8),
    level("Mud Pair", gems=[piece(-0.9, 2.4), (1.2, 0.8)], objects=[mud(-0.9, 2.0, 1.6, 1.6)],
          trashes=[(-1.9, 0.4), (1.6, 3.2), (0.2, 2.6)], slack=7),
    level("Bog", gems=[piece(-1.1, 3.0), piece(1.1, 3.0), (0, 0.6)], objects=[mud(0, 2.6, 3.0, 1.2)],
          trashes=[(-2.1, 0.9), (2.1, 0.9), (0, 1.7)], slack=6, detour=1.1),
    level("Sinking Sands", gems=[piece(-1.3, 3.2), piece(1.3, 3.2), (0, 1.0)],
          objects=[mud(-1.3, 2.6, 1.2, 1.6), mud(1.3, 2.6, 1.2, 1.6)], trashes=[(0, 2.9), (1.9, 0.6)], slack=6),

    # Hammers: their heads crush gems like trash. Keep the loop and the gems out of the swing.
    level("Hammer Time", gems=[(-0.3, 1.8), (0.5, 2.6)], objects=[hammer("head", 2.3, 0.0, 2.6, "Left", delay=2.5)],
          trashes=[(0.7, 1.5)], slack=7),
    level("Two Hammers", gems=[(0, 1.2), (0, 3.0)],
          objects=[hammer("left", -2.3, 2.1, 1.6, "Right", first_delay=0.5),
                   hammer("right", 2.3, -0.6, 1.6, "Left", first_delay=1.5)], trashes=[(1.1, 2.1)], slack=6),
    level("Anvil", gems=[(-1.2, 1.4), (1.2, 1.4)],
          objects=[hammer("head", -2.3, 0.0, 2.0, "Right", duration=0.4, delay=1.0), box("Anvil", 0, 2.2, 1.2, 0.3)],
          trashes=[(0, 3.9), (0, 1.0)], slack=6),
    level("Hammer Alley", gems=[(0, 0.9), (0, 2.8)],
          objects=[hammer("low", -2.3, -0.6, 2.5, "Right", duration=0.4, first_delay=0.3, delay=2.0),
                   hammer("high", 2.3, 1.9, 1.6, "Left", duration=0.4, first_delay=0.8, delay=1.0)],
          trashes=[(-1.6, 3.4), (-0.95, 1.85)], slack=5),
    level("Garden Path", gems=[(-0.9, 1.6), (0.9, 1.6), (0, 0.0)], objects=[disc("Bush", 0, 1.0, 0.3)],
          trashes=[(0, 1.9), (-2.1, 2.9), (2.1, 2.9)], slack=7),

    # Tight time: little to spare beyond drawing and settling.
    level("Quick Draw", gems=[(-0.9, 1.0), (0.9, 1.0), (0, -0.4)], trashes=[(0, 1.35), (-1.9, 2.2), (1.9, 2.2)],
          slack=2),
    level("Long Reach", gems=[(-1.9, 3.9), (1.9, 3.9), (0, 0.6)], trashes=[(0, 3.2), (-2.0, 1.6), (2.0, 1.6)],
          slack=3),
    level("Hurry Up", gems=[(-1.5, 0.5), (1.5, 0.5), (0, 3.0)], trashes=[(0, 1.3), (-2.2, 2.6), (2.2, 2.6)],
          slack=2, detour=1.1),

    # Tight ink: the rope is short; the loop has to be the short one.
    level("Short Rope", gems=[(-0.9, -0.8), (0.9, -0.8)], trashes=[(0, -0.45), (0, 0.9)],
          ink_nodes=48, slack=6),
    level("Every Inch", gems=[(-0.9, 0.4), (0.9, 0.4)], objects=[box("Ledge", 0, 1.0, 2.0, 0.2)],
          trashes=[(0, 1.5), (0, -0.6)], ink_nodes=80, slack=6),
    level("Thrifty", gems=[(-1.0, -0.8), (1.0, -0.8), (0, 1.3)], trashes=[(0, -0.2), (-2.1, 0.8), (2.1, 0.8)],
          ink_nodes=60, slack=5),

    # Gems on both sides of something that must stay out of the loop: gather them from two sides.
    level("Divider", gems=[(-1.3, 0.3), (1.3, 0.3)], objects=[box("Divider", 0, -0.6, 0.3, 3.0)],
          trashes=[(0, 1.8), (-0.8, 1.6)], slack=6),
    level("Two Sides", gems=[(-1.6, 0.4), (1.6, 0.4)], trashes=[(0, -1.2), (0, -0.1), (0, 1.0)], slack=6,
          detour=1.2),
    level("Pincer", gems=[(-1.9, -0.8), (1.9, -0.8), (0, 2.6)], trashes=[(0, -0.4), (-1.0, 1.6), (1.0, 1.6)],
          slack=6, detour=1.2),

    # Everything together, with less to spare.
    level("Crab Shelf", gems=[(-0.9, 1.5), (0.9, 1.5)], objects=[box("Shelf", 0, 2.2, 2.2, 0.25)],
          walkers=[((-2.3, 0.4), (-1.5, 0.4), 0.8)], trashes=[(0, 2.65), (0, 0.9)], slack=5),
    level("Mud Cup", gems=[piece(1.4, 3.0), (0, 1.4)], objects=cup("Cup", 0, 0.8) + [mud(1.4, 2.4, 1.2, 1.6)],
          trashes=[(-1.7, 2.2), (1.6, -0.6), (-0.3, 3.0)], slack=5),
    level("Hammer Shelf", gems=[(-0.6, 1.2), (0.6, 1.2)],
          objects=[box("Shelf", 0, 2.0, 2.0, 0.25), hammer("head", 2.3, 0.2, 1.8, "Left", duration=0.4, delay=1.5)],
          trashes=[(0, 2.5)], slack=5),
    level("Sliding Wall", gems=[(-0.9, 1.2), (0.9, 1.2)], objects=[box("Wall", 0, 1.2, 0.3, 1.8)], trashes=[(-0.6, 2.2)],
          sliders=[((-1.8, 2.9), (1.8, 2.9), 1.0)], slack=5),
    level("Deep Mud", gems=[piece(0, 3.4), (0, 0.4)], objects=[mud(0, 2.6, 1.6, 2.2)],
          trashes=[(-1.15, 0.8), (1.15, 0.8), (-1.5, 2.6), (1.5, 2.6)], slack=5),
    level("Crossfire", gems=[(-0.9, 1.6), (0.9, 1.6), (0, 2.8)], trashes=[(0, 1.4)],
          objects=[hammer("head", -2.3, 0.2, 1.6, "Right", duration=0.4, delay=1.2)],
          walkers=[((2.3, 3.8), (0.6, 3.8), 0.9)], slack=5),
    level("Short Cup", gems=[(0, 0.3), (1.3, -0.8)], objects=cup("Cup", 0, -0.3, 1.2, 1.0),
          trashes=[(-1.6, -0.6), (1.3, 1.5)], ink_nodes=55, slack=5),
    level("Muddy Sides", gems=[piece(-1.6, 2.4), piece(1.6, 2.4)],
          objects=[mud(-1.6, 2.0, 1.0, 1.6), mud(1.6, 2.0, 1.0, 1.6)], trashes=[(0, 0.4), (0, 1.6)], slack=5,
          detour=1.2),
    level("Quick Hammers", gems=[(-0.9, 1.0), (0.9, 1.0)],
          objects=[hammer("low", -2.3, -0.4, 0.9, "Right", duration=0.3, first_delay=0.6, delay=1.0),
                   hammer("high", 2.3, 2.4, 1.7, "Left", duration=0.3, first_delay=1.2, delay=1.0)],
          trashes=[(0, 1.35)], slack=3),
    level("Gallery", gems=[(-1.2, 1.2), (0, 2.2), (1.2, 1.2)],
          objects=[disc("Post", -0.6, 1.7, 0.18), disc("Post", 0.6, 1.7, 0.18), disc("Post", 0, 0.8, 0.18)],
          trashes=[(-1.9, 2.3), (1.9, 2.3), (0, 3.4), (0, -0.6)], slack=5),
    level("Easy Does It", gems=[(-0.9, 2.0), (0.9, 2.0)], objects=[box("Bench", 0, 1.2, 1.4, 0.2)],
          trashes=[(0, 2.6)], slack=7),
    level("Maze", gems=[(-1.5, 2.6), (1.5, 0.4)],
          objects=[box("WallA", -0.6, 1.4, 0.25, 2.2), box("WallB", 0.6, 1.9, 0.25, 2.2)],
          trashes=[(0, 3.6), (-1.8, 0.2), (1.9, 2.4)], slack=5, detour=1.2),
    level("Rush Hour", gems=[(-0.9, 1.6), (0.9, 1.6)],
          walkers=[((-2.3, 0.2), (-1.4, 0.2), 0.8)], sliders=[((1.4, 2.8), (-1.4, 2.8), 0.9)],
          trashes=[(1.8, 0.8), (0, 1.95)], slack=4),
    level("Sinking Shelf", gems=[piece(0, 3.4), (-1.4, 1.0)], objects=[mud(0, 2.8, 1.4, 1.6), box("Ledge", 0.3, 0.9, 1.6, 0.2)],
          trashes=[(1.5, 1.6), (-1.6, 3.2)], slack=5),
    level("Tight Squeeze", gems=[(-0.7, -0.3), (0.7, -0.3), (0, 0.8)],
          trashes=[(-2.2, 0.8), (2.2, 0.8), (0, -1.5), (0, 1.8)], ink_nodes=60, slack=4),
    level("Guard Duty", gems=[(0, 1.5), (-1.6, 2.6)], objects=cup("Cup", 0, 0.9),
          walkers=[((2.3, 2.6), (1.0, 2.6), 0.9)], trashes=[(-1.8, 0.4), (-0.2, 3.1)], slack=4),
    level("Hammer And Mud", gems=[piece(-1.0, 3.2), (1.0, 1.0)],
          objects=[mud(-1.0, 2.6, 1.4, 1.6), hammer("head", 2.3, 2.4, 1.6, "Left", duration=0.4, delay=1.2)],
          trashes=[(0.3, 2.8), (-2.0, 0.6)], slack=4),
    level("Both Sides Now", gems=[(-1.7, 0.6), (1.7, 0.6), (0, 3.0)], objects=[box("Post", 0, -0.4, 0.3, 2.2)],
          trashes=[(0, 1.2), (-1.0, 2.2), (1.0, 2.2)], slack=4, detour=1.2),
    level("Grand Tour", gems=[(-1.8, 0.2), (1.8, 0.2), (-1.6, 3.4), (1.6, 3.4), (0, 2.0)],
          objects=[disc("Rock", 0, 0.9, 0.35), box("Beam", 0, 3.0, 1.4, 0.2)],
          walkers=[((-2.3, -1.2), (-1.0, -1.2), 1.2)], trashes=[(0, 4.0), (-0.9, 1.5), (0.9, 1.5)], slack=4),
]


# The level editor's palette: one template per kind, built by the functions above at the origin.
# "objects" go among the level's own children, "trash" into its trash container; the first object
# is the piece itself, the others (a walker's waypoints) move with it. "{uid}" in an id is replaced
# by a name of the level's own, so two pieces of a kind do not share ids.
def cup_piece(width=1.3, height=1.1):
    """A cup as one object: the three boards of cup() as its children, so it moves as one."""
    return {"name": "Cup", "tag": "Obj", "layer": "Obj", "position": [0, 0], "children": cup("Cup", 0, 0, width, height)}


def walker_piece(crab):
    a, b = (-0.8, 0.0), (0.8, 0.0)
    obj = walker("{uid}", a, b, 0.9, crab)
    return {"trash": [obj], "objects": [marker("{uid}-a", a), marker("{uid}-b", b)]}


PIECES = [
    ("gem", "Gem", {"objects": [gem(0, 0)]}),
    ("sinking", "Sinking gem", {"objects": [piece(0, 0)]}),
    ("bin", "Bin", {"trash": [trash(0, 0)]}),
    ("wall", "Wall", {"objects": [box("Wall", 0, 0, 0.3, 2.0)]}),
    ("shelf", "Shelf", {"objects": [box("Shelf", 0, 0, 2.0, 0.25)]}),
    ("plank", "Plank", {"objects": [box("Plank", 0, 0, 2.6, 0.2, rot=18)]}),
    ("rock", "Rock", {"objects": [disc("Rock", 0, 0, 0.4)]}),
    ("cup", "Cup", {"objects": [cup_piece()]}),
    ("walker", "Walker", walker_piece(True)),
    ("slider", "Moving bin", walker_piece(False)),
    ("mud", "Mud", {"objects": [mud(0, 0, 1.6, 1.4)]}),
    ("hammer", "Hammer", {"objects": [hammer("{uid}", 0, 0, 1.6, "Left")]}),
    # Where the rope starts, when not at ANCHOR: the game moves its anchor to this bare marker.
    ("anchor", "Anchor", {"objects": [{"name": "Anchor", "position": [0, 0]}]}),
]


def pieces_text():
    """One kind a line, so a change to one shows as one changed line."""
    lines = ['    ' + json.dumps({"kind": k, "label": label, "objects": p.get("objects", []), "trash": p.get("trash", [])})
             for (k, label, p) in PIECES]
    return '{\n  "anchor": %s,\n  "pieces": [\n%s\n  ]\n}\n' % (json.dumps(list(ANCHOR)), ',\n'.join(lines))


# The worlds, 16 levels each in play order: a name for the level label and the look behind the level
# (the sky's colour and two sprites of data/sprites/worlds.json, drawn by tools/sprites/worlds.py).
# The first keeps the scene's own look.
LEVELS_PER_WORLD = 16
WORLDS = [
    {"name": "Night", "sky": "#24324a", "ground": "sprites/worlds.json#night_ground",
     "decoration": "sprites/worlds.json#night_decoration"},
    {"name": "Meadow", "sky": "#7fc4e8", "ground": "sprites/worlds.json#meadow_ground",
     "decoration": "sprites/worlds.json#meadow_decoration"},
    {"name": "Sunset", "sky": "#e9825a", "ground": "sprites/worlds.json#sunset_ground",
     "decoration": "sprites/worlds.json#sunset_decoration"},
    {"name": "Deep Sea", "sky": "#0f4a5c", "ground": "sprites/worlds.json#sea_ground",
     "decoration": "sprites/worlds.json#sea_decoration"},
]


def write_json(path, text):
    with open(path, "w") as out:
        out.write(text)


def level_text(template):
    body = ',\n'.join('    ' + json.dumps(c) for c in template["children"])
    return '{\n  "name": %s,\n  "components": %s,\n  "children": [\n%s\n  ]\n}\n' % (
        json.dumps(template["name"]), json.dumps(template["components"]), body)


def catalogue_text(worlds, entries):
    """One world and one level a line, so a designer's edit of one shows as one changed line."""
    lines = ['{']
    if worlds:
        lines.append('  "worlds": [\n%s\n  ],' % ',\n'.join('    ' + json.dumps(w) for w in worlds))
    lines.append('  "data": [\n%s\n  ]' % ',\n'.join('    ' + json.dumps(e) for e in entries))
    return '\n'.join(lines) + '\n}\n'


def entry(i, lv):
    return {"template": "levels/level%02d.json" % i, "countTime": lv["countTime"],
            "world": WORLDS[min((i - 1) // LEVELS_PER_WORLD, len(WORLDS) - 1)]["name"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--overwrite", action="store_true",
                        help="write every level file and the catalogue afresh, discarding hand edits")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    catalogue_path = os.path.join(OUT, "catalogue.json")
    if args.overwrite or not os.path.exists(catalogue_path):
        worlds, entries = WORLDS, []
    else:
        with open(catalogue_path) as f:
            catalogue = json.load(f)
        worlds, entries = catalogue.get("worlds", []), catalogue["data"]
    listed = {e.get("template") for e in entries}
    written, kept = [], []
    for i, lv in enumerate(LEVELS, 1):
        name = "level%02d.json" % i
        path = os.path.join(OUT, name)
        if os.path.exists(path) and not args.overwrite:
            kept.append(name)
            continue
        write_json(path, level_text(lv["template"]))
        written.append(name)
        if "levels/" + name not in listed:
            e = entry(i, lv)
            if not worlds:
                del e["world"]
            entries.append(e)
    if args.overwrite:
        entries = [entry(i, lv) for i, lv in enumerate(LEVELS, 1)]
    if written or not os.path.exists(catalogue_path):
        write_json(catalogue_path, catalogue_text(worlds, entries))
    write_json(os.path.join(OUT, "pieces.json"), pieces_text())
    print("wrote %d level files to %s; kept %d that were there (--overwrite to replace them)"
          % (len(written), OUT, len(kept)))


if __name__ == "__main__":
    sys.exit(main())
