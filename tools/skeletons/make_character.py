#!/usr/bin/env python3
"""Writes data/skeletons/character.json: the player's character (bones, slots with their vector
attachments, skins and animations) and the skin table the shop's catalogue is made from.

Run from anywhere: python3 tools/skeletons/make_character.py. Then run tools/shop/make_catalogues.py
and tools/sprites/make_sprites.py, which read SKINS from here (the character catalogue lists the
skins in this order; their thumbnails are this skeleton posed in each skin).

Every part is drawn white with a dark outline and tinted by its slot, so one drawing serves every
skin. Skins only recolour slots and pick attachments: the first six (boy ... princess) are the
original cast and must not change; append new skins at the end, never reorder (a skin's place is
its shop id).
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "skeletons", "character.json")

LINE = "#3b2a3f"   # outline of every body part
INK = "#2b1d2e"    # eyes
LIP = "#7a2e3a"    # mouths
W = 0.028          # outline width, world units
CLEAR = "#00000000"


# --- shapes ---------------------------------------------------------------------------------------

def circle(r, at, color="#ffffff", fill=True, width=None):
    s = {"type": "circle", "radius": r, "color": color, "offset": list(at)}
    if not fill:
        s["fill"] = False
        s["outlineWidth"] = width
    return s


def rrect(size, cr, at, color="#ffffff", rot=None, fill=True, width=None):
    s = {"type": "roundedRect", "size": list(size), "cornerRadius": cr, "color": color, "offset": list(at)}
    if rot is not None:
        s["rotation"] = rot
    if not fill:
        s["fill"] = False
        s["outlineWidth"] = width
    return s


def poly(points, color="#ffffff", fill=True, width=None):
    s = {"type": "polygon", "points": [list(p) for p in points], "color": color}
    if not fill:
        s["fill"] = False
        s["outlineWidth"] = width
    return s


def outline(shape, width=W, color=LINE):
    """The same shape as a dark outline only."""
    s = dict(shape)
    s["color"] = color
    s["fill"] = False
    s["outlineWidth"] = width
    return s


def outlined(shape, width=W):
    """A white part with its outline: the slot's colour tints both."""
    return [shape, outline(shape, width)]


def arc(cx, cy, r, a0, a1, n):
    """n points from angle a0 to a1 (degrees) on a circle, rounded like the original drawings."""
    out = []
    for i in range(n):
        a = math.radians(a0 + (a1 - a0) * i / (n - 1))
        out.append([round(cx + r * math.cos(a), 4), round(cy + r * math.sin(a), 4)])
    return out


def band(cx, cy, r_out, r_in, a0, a1, n):
    """A curved stroke: the outer arc one way, the inner arc back."""
    return arc(cx, cy, r_out, a0, a1, n) + arc(cx, cy, r_in, a1, a0, n)


def star(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        a = math.radians(90 + 180 * i / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append([round(cx + r * math.cos(a), 4), round(cy + r * math.sin(a), 4)])
    return pts


HEAD_Y = 0.32  # centre of the head circle on the head bone


def hair_cap(r, a0, a1, n, tail):
    """The top of the head from angle a0 to a1, then the fringe's points back across."""
    return arc(0, HEAD_Y, r, a0, a1, n) + tail


# --- the original cast's drawings ----------------------------------------------------------------

BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "position": [0, 0.42]},
    {"name": "legL", "parent": "hip", "position": [-0.095, 0.02], "rotation": -90},
    {"name": "legR", "parent": "hip", "position": [0.095, 0.02], "rotation": -90},
    {"name": "torso", "parent": "hip", "position": [0, 0]},
    {"name": "armL", "parent": "torso", "position": [-0.17, 0.33], "rotation": -105},
    {"name": "armR", "parent": "torso", "position": [0.17, 0.33], "rotation": -75},
    {"name": "head", "parent": "torso", "position": [0, 0.4]},
    {"name": "tear", "parent": "head", "position": [-0.16, 0.22]},
]

SPIKY = hair_cap(0.4, 0, 180, 21, [[-0.37, 0.36], [-0.28, 0.46], [-0.2, 0.42], [-0.1, 0.5], [0.0, 0.44],
                                   [0.12, 0.5], [0.22, 0.43], [0.3, 0.47], [0.38, 0.34]])
BANGS = hair_cap(0.405, 0, 180, 21, [[-0.39, 0.22], [-0.3, 0.44], [-0.12, 0.48], [-0.05, 0.43], [0.05, 0.48],
                                     [0.22, 0.47], [0.31, 0.42], [0.39, 0.22]])
SHORT = hair_cap(0.395, 10, 170, 21, [[-0.35, 0.42], [-0.15, 0.5], [0.15, 0.5], [0.35, 0.42]])
FLOWING = hair_cap(0.41, 0, 180, 21, [[-0.4, 0.1], [-0.33, 0.4], [-0.2, 0.47], [0.0, 0.42], [0.2, 0.47],
                                      [0.33, 0.4], [0.4, 0.1]])


def hand(at_x, r):
    return outlined(circle(r, [at_x, 0]))


def original_slots():
    """The twenty slots of the original character, with their attachments, in draw-list order."""
    mitt = outlined(circle(0.085, [0.3, 0])) + [rrect([0.05, 0.15], 0.02, [0.235, 0])]
    shoe = lambda dy: outlined(rrect([0.13, 0.22], 0.06, [0.35, dy])) + [
        rrect([0.03, 0.2], 0.015, [0.4, dy], "#d0d0d0")]
    boot = lambda dy: outlined(rrect([0.2, 0.2], 0.05, [0.31, dy]))
    sleeve = outlined(rrect([0.27, 0.135], 0.0675, [0.12, 0]))
    pants = outlined(rrect([0.36, 0.15], 0.06, [0.17, 0]))
    tee_collar = poly([[-0.07, 0.42], [0.07, 0.42], [0, 0.36]])
    collar = poly([[-0.1, 0.42], [0.1, 0.42], [0, 0.32]])
    dress = poly([[-0.2, 0.16], [0.2, 0.16], [0.34, -0.2], [-0.34, -0.2]])
    belt = [rrect([0.43, 0.07], 0.02, [0, 0.07], "#e8403a"), rrect([0.07, 0.09], 0.02, [0.0, 0.07], "#ffd23f")]
    stripes = [rrect([0.4, 0.045], 0.02, [0, y], "#e8403a") for y in (0.08, 0.17, 0.26, 0.35)] + [
        poly([[-0.2, 0.42], [-0.05, 0.42], [-0.09, -0.02], [-0.2, -0.02]], "#2b2b3a"),
        poly([[0.2, 0.42], [0.05, 0.42], [0.09, -0.02], [0.2, -0.02]], "#2b2b3a"),
        rrect([0.43, 0.07], 0.02, [0, 0.07], "#e8403a"), rrect([0.09, 0.09], 0.02, [0, 0.07], "#ffd23f")]
    bow_l = poly([[0.2, 0.66], [0.36, 0.76], [0.36, 0.56]], "#ff5fa2")
    bow_r = poly([[0.2, 0.66], [0.04, 0.76], [0.04, 0.56]], "#ff5fa2")
    pirate = poly([[-0.5, 0.52], [0.5, 0.52], [0.36, 0.62], [0.3, 0.88], [0, 0.96], [-0.3, 0.88], [-0.36, 0.62]],
                  "#2b2b3a")
    crown = poly([[-0.2, 0.62], [0.2, 0.62], [0.24, 0.84], [0.12, 0.72], [0, 0.88], [-0.12, 0.72], [-0.24, 0.84]],
                 "#ffd23f")
    headband = rrect([0.8, 0.1], 0.04, [0, 0.5], "#e8403a")
    tails = [[[0.28, 0.5], [0.62, 0.62], [0.66, 0.5], [0.36, 0.42]], [[0.3, 0.44], [0.6, 0.36], [0.58, 0.26], [0.34, 0.38]]]

    def eye_pair(make):
        return make(-0.13) + make(0.13)

    return [
        {"name": "hairBack", "bone": "head", "order": 0, "attachments": {
            "long": outlined(rrect([0.78, 0.62], 0.3, [0, 0.12])),
            "pigtails": outlined(circle(0.15, [-0.4, 0.2])) + outlined(circle(0.11, [-0.47, 0.03])) +
                        outlined(circle(0.15, [0.4, 0.2])) + outlined(circle(0.11, [0.47, 0.03])),
            "tails": outlined(poly(tails[0])) + outlined(poly(tails[1]))}},
        {"name": "armL", "bone": "armL", "order": 1, "attachments": {"sleeve": sleeve}, "attachment": "sleeve",
         "color": "#4f9df7"},
        {"name": "handL", "bone": "armL", "order": 2, "attachments": {"hand": hand(0.3, 0.078), "mitt": mitt},
         "attachment": "hand", "color": "#ffd7b8"},
        {"name": "armR", "bone": "armR", "order": 1, "attachments": {"sleeve": sleeve}, "attachment": "sleeve",
         "color": "#4f9df7"},
        {"name": "handR", "bone": "armR", "order": 2, "attachments": {"hand": hand(0.3, 0.078), "mitt": mitt},
         "attachment": "hand", "color": "#ffd7b8"},
        {"name": "legL", "bone": "legL", "order": 3, "attachments": {"pants": pants}, "attachment": "pants",
         "color": "#34507e"},
        {"name": "shoeL", "bone": "legL", "order": 4, "attachments": {"shoe": shoe(-0.025), "boot": boot(-0.02)},
         "attachment": "shoe", "color": "#e8493f"},
        {"name": "legR", "bone": "legR", "order": 3, "attachments": {"pants": pants}, "attachment": "pants",
         "color": "#34507e"},
        {"name": "shoeR", "bone": "legR", "order": 4, "attachments": {"shoe": shoe(0.025), "boot": boot(0.02)},
         "attachment": "shoe", "color": "#e8493f"},
        {"name": "body", "bone": "torso", "order": 5, "attachments": {
            "shirt": outlined(rrect([0.42, 0.46], 0.16, [0, 0.2])) + [rrect([0.34, 0.06], 0.03, [0, 0.02], "#e4e4e4")]},
         "attachment": "shirt", "color": "#4f9df7"},
        {"name": "outfit", "bone": "torso", "order": 6, "attachments": {
            "collar": outlined(collar, 0.02),
            "tee": [tee_collar, poly(star(0, 0.2, 0.09, 0.04), "#ffe14d")],
            "belt": belt,
            "panel": [rrect([0.24, 0.16], 0.04, [0, 0.2], "#5b6b84"), circle(0.03, [-0.06, 0.2], "#ff5a5f"),
                      circle(0.03, [0.0, 0.2], "#ffd23f"), circle(0.03, [0.06, 0.2], "#5fe08a")],
            "dress": outlined(dress) + [poly([[-0.31, -0.12], [0.31, -0.12], [0.34, -0.2], [-0.34, -0.2]], "#ffd6ec"),
                                        circle(0.035, [0, 0.3], "#ffd23f")],
            "stripes": stripes}, "attachment": "tee"},
        {"name": "head", "bone": "head", "order": 7, "attachments": {
            "face": outlined(circle(0.075, [-0.36, 0.3])) + outlined(circle(0.075, [0.36, 0.3])) +
                    outlined(circle(0.37, [0, 0.32])),
            "robot": [rrect([0.1, 0.16], 0.03, [-0.37, 0.3], "#8a97ab"), rrect([0.1, 0.16], 0.03, [0.37, 0.3], "#8a97ab")] +
                     outlined(rrect([0.72, 0.66], 0.2, [0, 0.32])) + [rrect([0.54, 0.3], 0.1, [0, 0.28], "#dfe9f5")]},
         "attachment": "face", "color": "#ffd7b8"},
        {"name": "mask", "bone": "head", "order": 8, "attachments": {
            "ninja": [poly(arc(0, HEAD_Y, 0.375, 200, 340, 17), "#2e3350"),
                      poly(arc(0, HEAD_Y, 0.375, 15, 165, 17), "#2e3350")]}},
        {"name": "cheeks", "bone": "head", "order": 9, "attachments": {
            "blush": [circle(0.06, [-0.23, 0.2], "#ff8fa3b0"), circle(0.06, [0.23, 0.2], "#ff8fa3b0")]},
         "attachment": "blush"},
        {"name": "eyes", "bone": "head", "order": 10, "attachments": {
            "open": eye_pair(lambda x: [rrect([0.09, 0.12], 0.045, [x, 0.3], INK),
                                        circle(0.022, [round(x + 0.018, 3), 0.328])]),
            "closed": eye_pair(lambda x: [poly(band(x, 0.33, 0.063, 0.037, 200, 340, 9), INK)]),
            "happy": eye_pair(lambda x: [poly(band(x, 0.27, 0.065, 0.035, 20, 160, 9), INK)]),
            "sad": [rrect([0.08, 0.1], 0.04, [-0.13, 0.29], INK), circle(0.02, [-0.114, 0.314]),
                    rrect([0.08, 0.1], 0.04, [0.13, 0.29], INK), circle(0.02, [0.146, 0.314]),
                    rrect([0.11, 0.025], 0.012, [-0.14, 0.41], INK, rot=-18),
                    rrect([0.11, 0.025], 0.012, [0.14, 0.41], INK, rot=18)],
            "wide": eye_pair(lambda x: [circle(0.06, [x, 0.3]), outline(circle(0.06, [x, 0.3]), 0.02, INK),
                                        circle(0.035, [x, 0.3], INK)])},
         "attachment": "open"},
        {"name": "mouth", "bone": "head", "order": 11, "attachments": {
            "smile": [poly(band(0, 0.2, 0.085, 0.055, 210, 330, 11), LIP)],
            "grin": [poly(arc(0, 0.19, 0.09, 180, 360, 15), LIP), poly(arc(0, 0.14, 0.045, 20, 160, 9), "#ff7b8a")],
            "frown": [poly(band(0, 0.1, 0.085, 0.055, 40, 140, 11), LIP)],
            "oh": [rrect([0.07, 0.09], 0.035, [0, 0.15], LIP)]},
         "attachment": "smile"},
        {"name": "patch", "bone": "head", "order": 12, "attachments": {
            "eyepatch": [rrect([0.8, 0.03], 0.015, [0, 0.42], "#1c1c24", rot=-22),
                         rrect([0.13, 0.12], 0.05, [0.13, 0.3], "#1c1c24")]}},
        {"name": "hair", "bone": "head", "order": 13, "attachments": {
            "spiky": outlined(poly(SPIKY)) + outlined(poly([[-0.02, 0.7], [0.06, 0.82], [0.1, 0.7]])),
            "bangs": outlined(poly(BANGS)),
            "short": outlined(poly(SHORT)),
            "flowing": outlined(poly(FLOWING))},
         "attachment": "spiky", "color": "#7a4a2a"},
        {"name": "hat", "bone": "head", "order": 14, "attachments": {
            "bow": [bow_l, bow_r, outline(bow_l, 0.02), outline(bow_r, 0.02), circle(0.04, [0.2, 0.66], "#ff9cc8")],
            "headband": [headband, rrect([0.12, 0.08], 0.02, [0, 0.5], "#c9ced8"), outline(headband, 0.02)],
            "pirate": [pirate, outline(pirate, 0.025), rrect([0.72, 0.05], 0.02, [0, 0.6], "#ffd23f"),
                       circle(0.07, [0, 0.77]), rrect([0.03, 0.03], 0.01, [-0.025, 0.76], "#2b2b3a"),
                       rrect([0.03, 0.03], 0.01, [0.025, 0.76], "#2b2b3a")],
            "antenna": [rrect([0.03, 0.16], 0.015, [0, 0.74], "#8a97ab"), circle(0.06, [0, 0.84], "#ff5a5f"),
                        circle(0.02, [0.015, 0.86]), rrect([0.2, 0.05], 0.02, [0, 0.68], "#8a97ab")],
            "crown": [crown, outline(crown, 0.022), circle(0.035, [0, 0.68], "#ff5fa2"),
                      circle(0.025, [-0.12, 0.67], "#31c6ff"), circle(0.025, [0.12, 0.67], "#31c6ff")]}},
        {"name": "tear", "bone": "tear", "order": 15, "attachments": {
            "drop": [circle(0.06, [0, -0.01], "#6fd0ff"), poly([[-0.054, 0.01], [0.054, 0.01], [0, 0.11]], "#6fd0ff"),
                     circle(0.018, [-0.012, 0.0])]}},
    ]


# --- what the shop's skins added ------------------------------------------------------------------
# New attachments are white where a skin tints them (hats take the skin's "hat" colour) and carry
# their own colours for details.

def new_hats():
    cap_crown = poly(arc(0, 0.56, 0.33, 0, 180, 13))
    cap_brim = rrect([0.5, 0.07], 0.035, [0.22, 0.57])
    beanie = poly(arc(0, 0.55, 0.36, 0, 180, 15) + [[-0.36, 0.5], [0.36, 0.5]])
    top_band = rrect([0.34, 0.06], 0.01, [0, 0.7], "#e8403a")
    top = rrect([0.34, 0.34], 0.03, [0, 0.84])
    top_brim = rrect([0.6, 0.06], 0.03, [0, 0.66])
    cowboy_crown = poly([[-0.22, 0.64], [0.22, 0.64], [0.18, 0.9], [0.06, 0.86], [0, 0.9], [-0.06, 0.86], [-0.18, 0.9]])
    cowboy_brim = poly(arc(0, 0.66, 0.5, 190, 350, 13) + [[0.46, 0.72], [0.3, 0.66], [-0.3, 0.66], [-0.46, 0.72]])
    wizard = poly([[-0.34, 0.6], [0.34, 0.6], [0.06, 1.1], [-0.02, 1.05]])  # the tip under 2 units tall
    wizard_brim = rrect([0.78, 0.08], 0.04, [0, 0.6])
    chef_puff = [circle(0.16, [-0.16, 0.86]), circle(0.18, [0.0, 0.92]), circle(0.16, [0.16, 0.86])]
    chef_band = rrect([0.5, 0.16], 0.04, [0, 0.68])
    dome = circle(0.5, [0, 0.32], "#bfe6ff50")
    hardhat = poly(arc(0, 0.58, 0.34, 0, 180, 15))
    hardhat_brim = rrect([0.84, 0.08], 0.04, [0, 0.58])
    halo = circle(0.2, [0, 0.9], "#ffe14d", fill=False, width=0.05)
    horn = lambda s: poly([[0.16 * s, 0.62], [0.3 * s, 0.64], [0.36 * s, 0.86], [0.24 * s, 0.72]])
    ear = lambda s: poly([[0.14 * s, 0.6], [0.36 * s, 0.56], [0.32 * s, 0.84]])
    bunny = lambda s: rrect([0.12, 0.4], 0.06, [0.12 * s, 0.86], rot=-10 * s)
    party = poly([[-0.16, 0.62], [0.16, 0.62], [0.02, 1.0]])
    viking = poly(arc(0, 0.56, 0.36, 0, 180, 15))
    viking_horn = lambda s: poly([[0.3 * s, 0.62], [0.42 * s, 0.64], [0.56 * s, 0.9], [0.4 * s, 0.74]])
    santa = poly([[-0.38, 0.6], [0.38, 0.6], [0.1, 0.92], [0.42, 0.78]])
    beret = poly(arc(0.04, 0.62, 0.34, -10, 190, 15))
    phones = poly(band(0, 0.32, 0.46, 0.41, 10, 170, 15))
    elf = poly([[-0.34, 0.58], [0.34, 0.58], [0.5, 1.02], [0.14, 0.78]])
    flower = [circle(0.06, [0.22 + 0.07 * math.cos(math.radians(a)), 0.62 + 0.07 * math.sin(math.radians(a))], "#ff7eb6")
              for a in range(0, 360, 72)]
    return {
        "cap": outlined(cap_crown) + outlined(cap_brim) + [circle(0.035, [0, 0.89])],
        "beanie": outlined(beanie) + [rrect([0.74, 0.1], 0.04, [0, 0.52], "#ffffffa0"), circle(0.07, [0, 0.93])],
        "tophat": outlined(top) + outlined(top_brim) + [top_band],
        "cowboy": outlined(cowboy_brim) + outlined(cowboy_crown) + [rrect([0.44, 0.05], 0.01, [0, 0.68], "#6b4a2f")],
        "wizard": outlined(wizard) + outlined(wizard_brim) + [
            poly(star(-0.04, 0.86, 0.07, 0.03), "#ffe14d"), poly(star(0.1, 0.72, 0.045, 0.02), "#ffe14d")],
        "chef": [p for c in chef_puff for p in outlined(c)] + outlined(chef_band),
        "helmet": [dome, outline(dome, 0.03, "#ffffffc0"), circle(0.06, [-0.24, 0.62], "#ffffff90")],
        "hardhat": outlined(hardhat) + outlined(hardhat_brim) + [rrect([0.06, 0.3], 0.02, [0, 0.74], "#00000030")],
        "halo": [halo],
        "horns": outlined(horn(1)) + outlined(horn(-1)),
        "catears": outlined(ear(1)) + outlined(ear(-1)) + [
            poly([[0.18, 0.62], [0.3, 0.6], [0.28, 0.74]], "#ff9cc8"), poly([[-0.18, 0.62], [-0.3, 0.6], [-0.28, 0.74]], "#ff9cc8")],
        "bunnyears": outlined(bunny(1)) + outlined(bunny(-1)) + [
            rrect([0.05, 0.28], 0.025, [0.12, 0.86], "#ffb3cf", rot=-10), rrect([0.05, 0.28], 0.025, [-0.12, 0.86], "#ffb3cf", rot=10)],
        "party": outlined(party) + [circle(0.05, [0.02, 1.0], "#ffe14d"), circle(0.03, [-0.05, 0.72], "#31c6ff"),
                                     circle(0.03, [0.05, 0.82], "#ff5fa2")],
        "viking": outlined(viking_horn(1), 0.02) + outlined(viking_horn(-1), 0.02) + outlined(viking) + [
            rrect([0.74, 0.08], 0.03, [0, 0.58], "#c9a25a")],
        "santa": outlined(santa) + [rrect([0.8, 0.12], 0.06, [0, 0.6], "#f4f4f4"), circle(0.08, [0.42, 0.78], "#f4f4f4")],
        "beret": outlined(beret) + [rrect([0.04, 0.08], 0.02, [0.04, 0.98])],
        "headphones": outlined(phones) + [rrect([0.12, 0.22], 0.05, [-0.43, 0.34], "#2b2b3a"),
                                          rrect([0.12, 0.22], 0.05, [0.43, 0.34], "#2b2b3a")],
        "elf": outlined(elf) + [rrect([0.74, 0.08], 0.04, [0, 0.58], "#e8403a"), circle(0.06, [0.5, 1.02], "#ffe14d")],
        "flower": flower + [circle(0.045, [0.22, 0.62], "#ffe14d")],
    }


def new_hair():
    mohawk = [[-0.08, 0.6], [-0.06, 0.86], [0.0, 0.8], [0.04, 0.92], [0.08, 0.8], [0.12, 0.86], [0.1, 0.6]]
    afro = [circle(r, at) for r, at in ((0.3, [-0.24, 0.52]), (0.3, [0.24, 0.52]), (0.34, [0, 0.66]))]
    return {
        "mohawk": outlined(poly(mohawk)),
        "afro": [p for c in afro for p in outlined(c)],
        "bun": outlined(poly(SHORT)) + outlined(circle(0.14, [0, 0.8])),
        "curly": [p for x in (-0.27, -0.09, 0.09, 0.27) for p in outlined(circle(0.13, [x, 0.62 - abs(x) * 0.3]))],
        "swoop": outlined(poly(hair_cap(0.4, 0, 180, 21, [[-0.38, 0.3], [-0.2, 0.5], [0.36, 0.36]]))),
    }


def new_outfits():
    tie = poly([[0, 0.4], [0.04, 0.34], [0.03, 0.1], [0, 0.05], [-0.03, 0.1], [-0.04, 0.34]], "#e8403a")
    return {
        "overalls": [rrect([0.3, 0.24], 0.04, [0, 0.1], "#3f6fb5"), rrect([0.04, 0.24], 0.02, [-0.11, 0.3], "#3f6fb5"),
                     rrect([0.04, 0.24], 0.02, [0.11, 0.3], "#3f6fb5"), circle(0.025, [-0.11, 0.2], "#ffd23f"),
                     circle(0.025, [0.11, 0.2], "#ffd23f")],
        "tie": [poly([[-0.08, 0.42], [0.08, 0.42], [0, 0.36]]), tie],
        "coat": [poly([[-0.21, 0.42], [-0.04, 0.42], [-0.02, -0.02], [-0.21, -0.02]], "#f4f4f4"),
                 poly([[0.21, 0.42], [0.04, 0.42], [0.02, -0.02], [0.21, -0.02]], "#f4f4f4"),
                 rrect([0.08, 0.05], 0.01, [0.13, 0.26], "#31c6ff")],
        "bowtie": [poly([[0, 0.38], [-0.1, 0.43], [-0.1, 0.33]], "#e8403a"), poly([[0, 0.38], [0.1, 0.43], [0.1, 0.33]], "#e8403a"),
                   circle(0.025, [0, 0.38], "#b02a2a")],
        "scarf": [rrect([0.44, 0.09], 0.04, [0, 0.4], "#e8403a"), rrect([0.08, 0.22], 0.03, [0.12, 0.28], "#e8403a"),
                  rrect([0.08, 0.03], 0.01, [0.12, 0.2], "#ffffff")],
        "vest": [poly([[-0.2, 0.42], [-0.06, 0.42], [-0.02, 0.0], [-0.2, 0.0]], "#6b4a2f"),
                 poly([[0.2, 0.42], [0.06, 0.42], [0.02, 0.0], [0.2, 0.0]], "#6b4a2f")],
        "heart": [poly([[0, 0.12], [-0.09, 0.2], [-0.09, 0.25], [-0.05, 0.28], [0, 0.25], [0.05, 0.28], [0.09, 0.25],
                        [0.09, 0.2]], "#ff5fa2")],
        "stripeshirt": [rrect([0.4, 0.05], 0.02, [0, y], "#00000030") for y in (0.06, 0.16, 0.26, 0.36)],
        "suit": [poly([[-0.21, 0.42], [-0.03, 0.42], [0, 0.16], [-0.21, -0.02]], "#2b2b3a"),
                 poly([[0.21, 0.42], [0.03, 0.42], [0, 0.16], [0.21, -0.02]], "#2b2b3a"),
                 poly([[0, 0.4], [0.03, 0.34], [0, 0.18], [-0.03, 0.34]], "#e8403a")],
        "number": [poly(star(0, 0.2, 0.09, 0.04), "#ffffff")],
    }


def extra_slots():
    """Slots the shop's skins added; none shows anything without a skin asking for it."""
    round_lens = lambda x: [circle(0.075, [x, 0.3], "#ffffff30"), outline(circle(0.075, [x, 0.3]), 0.022, "#2b2b3a")]
    return [
        {"name": "glasses", "bone": "head", "order": 12, "attachments": {
            "round": round_lens(-0.13) + round_lens(0.13) + [rrect([0.11, 0.02], 0.01, [0, 0.31], "#2b2b3a")],
            "shades": [rrect([0.19, 0.12], 0.05, [-0.13, 0.3], "#1c1c24"), rrect([0.19, 0.12], 0.05, [0.13, 0.3], "#1c1c24"),
                       rrect([0.7, 0.03], 0.015, [0, 0.34], "#1c1c24"), rrect([0.06, 0.025], 0.012, [-0.17, 0.33], "#ffffff80"),
                       rrect([0.06, 0.025], 0.012, [0.09, 0.33], "#ffffff80")],
            "goggles": [rrect([0.8, 0.06], 0.03, [0, 0.44], "#6b4a2f"), circle(0.085, [-0.13, 0.44], "#8fd8ff"),
                        outline(circle(0.085, [-0.13, 0.44]), 0.03, "#c9a25a"), circle(0.085, [0.13, 0.44], "#8fd8ff"),
                        outline(circle(0.085, [0.13, 0.44]), 0.03, "#c9a25a")],
            "eyemask": [poly([[-0.36, 0.36], [0.36, 0.36], [0.3, 0.22], [0.05, 0.26], [0, 0.3], [-0.05, 0.26], [-0.3, 0.22]]),
                        circle(0.035, [-0.13, 0.3], "#2b1d2e"), circle(0.035, [0.13, 0.3], "#2b1d2e")]}},
        {"name": "beard", "bone": "head", "order": 11, "attachments": {
            "mustache": [poly(band(-0.06, 0.24, 0.08, 0.03, 200, 340, 7)), poly(band(0.06, 0.24, 0.08, 0.03, 200, 340, 7))],
            "beard": outlined(poly(arc(0, 0.3, 0.36, 190, 350, 15) + [[0.22, 0.2], [0, 0.22], [-0.22, 0.2]]))}},
    ]


def slots():
    out = original_slots()
    by_name = {s["name"]: s for s in out}
    by_name["hat"]["attachments"].update(new_hats())
    by_name["hair"]["attachments"].update(new_hair())
    by_name["outfit"]["attachments"].update(new_outfits())
    return out + extra_slots()


# --- skins ----------------------------------------------------------------------------------------

def look(shirt, pants, shoes, skin, hair=None, outfit=None, shoe=None, hand=None, head=None):
    """A skin's slots, in the order the original skins list them: shirt colour on the body and both
    sleeves, pants on both legs, shoes (with their attachment), skin tone on the head and hands,
    hair (attachment, colour), outfit (attachment[, colour])."""
    s = {"body": {"color": shirt}, "armL": {"color": shirt}, "armR": {"color": shirt},
         "legL": {"color": pants}, "legR": {"color": pants}}
    for side in ("shoeL", "shoeR"):
        s[side] = ({"attachment": shoe, "color": shoes} if shoe else {"color": shoes})
    s["head"] = {"attachment": head, "color": skin} if head else {"color": skin}
    for side in ("handL", "handR"):
        s[side] = {"attachment": hand[0], "color": hand[1]} if hand else {"color": skin}
    if hair:
        s["hair"] = {"attachment": hair[0], "color": hair[1]} if hair[0] else {"color": hair[1]}
    if outfit:
        s["outfit"] = {"attachment": outfit[0], "color": outfit[1]} if len(outfit) > 1 else {"attachment": outfit[0]}
    return s


def with_parts(s, **parts):
    """Adds single-slot parts: hat="crown", hairBack=("long", colour), mouth={"color": …} ..."""
    for slot, v in parts.items():
        if isinstance(v, dict):
            s[slot] = v
        elif isinstance(v, tuple):
            s[slot] = {"attachment": v[0], "color": v[1]}
        else:
            s[slot] = {"attachment": v}
    return s


SKIN_TONES = ["#ffd7b8", "#f2c7a5", "#e0a980", "#c68a5e", "#a0673f", "#7a4a2e", "#ffe0cc"]

# (skin id, shop name, slots). The first six are the original cast.
SKINS = [
    ("boy", "Boy", look("#4f9df7", "#34507e", "#e8493f", "#ffd7b8", ("spiky", "#7a4a2a"), ("tee",))),
    ("girl", "Girl", with_parts(look("#ff7eb6", "#6a4fc9", "#ffd23f", "#ffd9c2", ("bangs", "#b5562b"), ("collar",)),
                                hairBack=("pigtails", "#b5562b"), hat="bow")),
    ("ninja", "Ninja", with_parts(look("#2e3350", "#2e3350", "#1c1f33", "#f2c7a5", ("short", "#2e3350"), ("belt",),
                                       shoe="boot"),
                                  mask="ninja", hat="headband", hairBack=("tails", "#e8403a"),
                                  mouth={"color": CLEAR}, cheeks={"color": CLEAR})),
    ("pirate", "Pirate", with_parts(look("#ffffff", "#6b4a2f", "#2b2b3a", "#f0c09a", ("short", "#3a2a22"), ("stripes",),
                                         shoe="boot"), patch="eyepatch", hat="pirate")),
    ("robot", "Robot", with_parts(look("#c7d3e3", "#8a97ab", "#5b6b84", "#c7d3e3", (None, CLEAR), ("panel",),
                                       hand=("mitt", "#8a97ab"), head="robot"),
                                  hat="antenna", cheeks={"color": "#31c6ff80"})),
    ("princess", "Princess", with_parts(look("#c77dff", "#ffd9c2", "#ff5fa2", "#ffe0cc", ("flowing", "#ffcf4a"),
                                             ("dress", "#e6a8ff")), hairBack=("long", "#ffcf4a"), hat="crown")),
    # --- added with the shop ---
    ("chef", "Chef", with_parts(look("#f4f4f4", "#2b2b3a", "#2b2b3a", "#f2c7a5", ("short", "#3a2a22"), ("scarf",)),
                                hat="chef", beard="mustache")),
    ("astronaut", "Astronaut", with_parts(look("#e9eef5", "#c7d3e3", "#8a97ab", "#ffd7b8", ("short", "#7a4a2a"), ("panel",),
                                               shoe="boot", hand=("mitt", "#c7d3e3")), hat="helmet")),
    ("cowboy", "Cowboy", with_parts(look("#c0583a", "#3f6fb5", "#6b4a2f", "#e0a980", ("short", "#5a3a22"), ("vest",),
                                         shoe="boot"), hat=("cowboy", "#b9824a"))),
    ("wizard", "Wizard", with_parts(look("#5a3fc9", "#3b2a8f", "#2b2b3a", "#ffe0cc", ("flowing", "#e9eef5"), ("belt",)),
                                    hat=("wizard", "#5a3fc9"), beard=("beard", "#e9eef5"))),
    ("firefighter", "Firefighter", with_parts(look("#e8403a", "#2b2b3a", "#1c1c24", "#c68a5e", ("short", "#2b1d2e"),
                                                   ("stripeshirt",), shoe="boot"), hat=("hardhat", "#e8403a"))),
    ("doctor", "Doctor", with_parts(look("#8fd8ff", "#4a6fa5", "#2b2b3a", "#ffd7b8", ("short", "#3a2a22"), ("coat",)),
                                    glasses="round")),
    ("footballer", "Footballer", look("#2fb35a", "#f4f4f4", "#1c1c24", "#a0673f", ("short", "#1c1c24"), ("number",))),
    ("punk", "Punk", with_parts(look("#2b2b3a", "#3b2a3f", "#e8403a", "#ffe0cc", ("mohawk", "#ff3d9a"), ("stripeshirt",),
                                     shoe="boot"), glasses="shades")),
    ("disco", "Disco", with_parts(look("#ffb627", "#c77dff", "#f4f4f4", "#7a4a2e", ("afro", "#2b1d2e"), ("collar",)),
                                  glasses="shades")),
    ("santa", "Santa", with_parts(look("#e8403a", "#e8403a", "#1c1c24", "#ffe0cc", ("short", "#f4f4f4"), ("belt",),
                                       shoe="boot", hand=("mitt", "#f4f4f4")), hat=("santa", "#e8403a"),
                                  beard=("beard", "#f4f4f4"))),
    ("elf", "Elf", with_parts(look("#2fb35a", "#e8403a", "#2fb35a", "#ffd7b8", ("bangs", "#ffcf4a"), ("belt",)),
                              hat=("elf", "#2fb35a"))),
    ("viking", "Viking", with_parts(look("#8a5a2b", "#5a3a22", "#3a2a22", "#f2c7a5", ("flowing", "#e07b2a"), ("belt",),
                                         shoe="boot"), hat=("viking", "#a9b4c2"), beard=("beard", "#e07b2a"))),
    ("vampire", "Vampire", with_parts(look("#2b2b3a", "#2b2b3a", "#1c1c24", "#e9eef5", ("swoop", "#1c1c24"), ("suit",)),
                                      cheeks={"color": CLEAR})),
    ("zombie", "Zombie", with_parts(look("#6b7f5a", "#4a5a6b", "#3a2a22", "#9ccf86", ("short", "#3a4a2a"), ("tee",)),
                                    eyes={"attachment": "wide"}, cheeks={"color": CLEAR})),
    ("alien", "Alien", with_parts(look("#b06bff", "#6a4fc9", "#3b2a8f", "#7fe08a", None, ("panel",)),
                                  hat=("antenna", "#7fe08a"), hair={"color": CLEAR}, cheeks={"color": "#3fa9f580"})),
    ("clown", "Clown", with_parts(look("#ffd23f", "#3fa9f5", "#e8403a", "#ffe0cc", ("afro", "#e8403a"), ("bowtie",),
                                       shoe="boot"), cheeks={"color": "#ff3d3dd0"}, hat=("party", "#3fa9f5"))),
    ("sailor", "Sailor", with_parts(look("#f4f4f4", "#24406e", "#1c1c24", "#f2c7a5", ("short", "#7a4a2a"), ("stripeshirt",)),
                                    hat=("beanie", "#f4f4f4"))),
    ("police", "Police", with_parts(look("#24406e", "#1c2a44", "#1c1c24", "#c68a5e", ("short", "#2b1d2e"), ("tie",)),
                                    hat=("cap", "#24406e"))),
    ("farmer", "Farmer", with_parts(look("#e8493f", "#3f6fb5", "#6b4a2f", "#f0c09a", ("short", "#b5562b"), ("overalls",),
                                         shoe="boot"), hat=("cowboy", "#e8c170"))),
    ("skater", "Skater", with_parts(look("#ff8a3d", "#4a5a6b", "#f4f4f4", "#e0a980", ("swoop", "#3a2a22"), ("number",)),
                                    hat=("beanie", "#2fb35a"))),
    ("rapper", "Rapper", with_parts(look("#1c1c24", "#4a5a6b", "#f4f4f4", "#7a4a2e", ("short", "#1c1c24"), ("tee",)),
                                    hat=("cap", "#e8403a"), glasses="shades")),
    ("rockstar", "Rockstar", with_parts(look("#1c1c24", "#2b2b3a", "#e8403a", "#ffd7b8", ("flowing", "#2b1d2e"),
                                             ("stripeshirt",), shoe="boot"), glasses="shades", hairBack=("long", "#2b1d2e"))),
    ("scientist", "Scientist", with_parts(look("#7fe08a", "#4a5a6b", "#2b2b3a", "#ffe0cc", ("afro", "#e9eef5"), ("coat",)),
                                          glasses="round")),
    ("nurse", "Nurse", with_parts(look("#ff9cc8", "#ff9cc8", "#f4f4f4", "#c68a5e", ("bangs", "#2b1d2e"), ("coat",)),
                                  hairBack=("long", "#2b1d2e"))),
    ("king", "King", with_parts(look("#c0283b", "#ffd23f", "#6b4a2f", "#f2c7a5", ("short", "#7a4a2a"), ("belt",),
                                     shoe="boot"), hat="crown", beard=("beard", "#7a4a2a"))),
    ("queen", "Queen", with_parts(look("#8a2be2", "#ffd9c2", "#ffd23f", "#e0a980", ("flowing", "#3a2a22"),
                                       ("dress", "#b06bff")), hat="crown", hairBack=("long", "#3a2a22"))),
    ("fairy", "Fairy", with_parts(look("#7fe3c4", "#ffd9c2", "#ff9cc8", "#ffe0cc", ("bangs", "#ffcf4a"), ("dress", "#c7fff0")),
                                  hat="flower", hairBack=("long", "#ffcf4a"))),
    ("angel", "Angel", with_parts(look("#f4f4f4", "#e9eef5", "#ffe14d", "#ffe0cc", ("curly", "#ffcf4a"), ("collar",)),
                                  hat="halo")),
    ("devil", "Devil", with_parts(look("#c0283b", "#7a1c2a", "#1c1c24", "#ff8a7a", ("spiky", "#1c1c24"), ("belt",)),
                                  hat=("horns", "#ffd23f"))),
    ("cat", "Cat", with_parts(look("#ff9f43", "#b5562b", "#f4f4f4", "#ffd7b8", ("bangs", "#ff9f43"), ("collar",)),
                              hat=("catears", "#ff9f43"), beard="mustache")),
    ("bunny", "Bunny", with_parts(look("#f4f4f4", "#ffd6ec", "#ff9cc8", "#ffe0cc", ("bangs", "#e9eef5"), ("heart",)),
                                  hat=("bunnyears", "#f4f4f4"))),
    ("panda", "Panda", with_parts(look("#1c1c24", "#1c1c24", "#1c1c24", "#f4f4f4", (None, CLEAR), ("heart",),
                                       hand=("mitt", "#1c1c24")), hat=("catears", "#1c1c24"),
                                  glasses={"attachment": "shades", "color": "#ffffffc0"})),
    ("bee", "Bee", with_parts(look("#ffd23f", "#1c1c24", "#1c1c24", "#ffd7b8", ("short", "#1c1c24"), ("stripeshirt",)),
                              hat=("antenna", "#1c1c24"))),
    ("ladybug", "Ladybug", with_parts(look("#e8403a", "#1c1c24", "#1c1c24", "#f2c7a5", ("bangs", "#1c1c24"), ("panel",)),
                                      hat=("antenna", "#1c1c24"))),
    ("frog", "Frog", with_parts(look("#4cc96a", "#2f9e44", "#ffd23f", "#7fe08a", (None, CLEAR), ("heart",),
                                     hand=("mitt", "#4cc96a")), eyes={"attachment": "wide"})),
    ("detective", "Detective", with_parts(look("#b9824a", "#5a3a22", "#3a2a22", "#ffd7b8", ("short", "#3a2a22"), ("tie",)),
                                          hat=("tophat", "#8a5a2b"), beard="mustache")),
    ("magician", "Magician", with_parts(look("#1c1c24", "#1c1c24", "#1c1c24", "#ffe0cc", ("swoop", "#3a2a22"), ("bowtie",)),
                                        hat=("tophat", "#1c1c24"))),
    ("gentleman", "Gentleman", with_parts(look("#4a5a6b", "#2b2b3a", "#1c1c24", "#f0c09a", ("short", "#a9b4c2"), ("suit",)),
                                          hat=("tophat", "#2b2b3a"), beard=("mustache", "#a9b4c2"), glasses="round")),
    ("grandpa", "Grandpa", with_parts(look("#8fa86b", "#6b4a2f", "#3a2a22", "#f2c7a5", ("curly", "#e9eef5"), ("vest",)),
                                      beard=("mustache", "#e9eef5"), glasses="round")),
    ("surfer", "Surfer", with_parts(look("#31c6ff", "#ff8a3d", "#ffd23f", "#c68a5e", ("flowing", "#ffcf4a"), ("heart",)),
                                    glasses="shades")),
    ("ballerina", "Ballerina", with_parts(look("#ffb3cf", "#ffd6ec", "#ff9cc8", "#ffd9c2", ("bun", "#7a4a2a"),
                                               ("dress", "#ffd6ec")), cheeks={"color": "#ff8fa3ff"})),
    ("karate", "Karate", with_parts(look("#f4f4f4", "#f4f4f4", "#ffd7b8", "#ffd7b8", ("short", "#1c1c24"), ("belt",)),
                                    hat="headband")),
    ("samurai", "Samurai", with_parts(look("#3b2a8f", "#2b2b3a", "#1c1c24", "#f2c7a5", ("bun", "#1c1c24"), ("belt",),
                                           shoe="boot"), hat="headband", beard="mustache")),
    ("explorer", "Explorer", with_parts(look("#c9a25a", "#8a6a3a", "#5a3a22", "#e0a980", ("short", "#7a4a2a"), ("vest",),
                                             shoe="boot"), hat=("cowboy", "#e8c170"), glasses="goggles")),
    ("diver", "Diver", with_parts(look("#ffb627", "#1c2a44", "#1c1c24", "#ffd7b8", ("short", "#3a2a22"), ("panel",),
                                       hand=("mitt", "#1c2a44")), hat="helmet", glasses="goggles")),
    ("pilot", "Pilot", with_parts(look("#8a5a2b", "#4a5a6b", "#3a2a22", "#f2c7a5", ("swoop", "#b5562b"), ("scarf",)),
                                  hat=("cap", "#6b4a2f"), glasses="goggles")),
    ("miner", "Miner", with_parts(look("#4a5a6b", "#2b2b3a", "#3a2a22", "#c68a5e", ("short", "#2b1d2e"), ("overalls",),
                                       shoe="boot"), hat=("hardhat", "#ffd23f"))),
    ("builder", "Builder", with_parts(look("#ff8a3d", "#3f6fb5", "#6b4a2f", "#a0673f", ("short", "#1c1c24"), ("overalls",),
                                           shoe="boot"), hat=("hardhat", "#ffb627"), beard=("beard", "#1c1c24"))),
    ("gamer", "Gamer", with_parts(look("#6a4fc9", "#2b2b3a", "#2fb35a", "#ffd7b8", ("swoop", "#2b1d2e"), ("number",)),
                                  hat=("headphones", "#2fb35a"))),
    ("artist", "Artist", with_parts(look("#f4f4f4", "#2b2b3a", "#e8403a", "#ffe0cc", ("bangs", "#3a2a22"), ("stripeshirt",)),
                                    hat=("beret", "#e8403a"), beard="mustache")),
    ("snowman", "Snowman", with_parts(look("#f4f4f4", "#f4f4f4", "#2b2b3a", "#f4f4f4", (None, CLEAR), ("scarf",),
                                           hand=("mitt", "#6b4a2f")), hat=("tophat", "#1c1c24"), cheeks={"color": "#ffb3b380"})),
    ("pumpkin", "Pumpkin", with_parts(look("#2fb35a", "#2b2b3a", "#1c1c24", "#ff8a3d", (None, CLEAR), ("vest",),
                                           head="robot"), hat=("party", "#2fb35a"), eyes={"attachment": "happy"})),
    ("knight", "Knight", with_parts(look("#a9b4c2", "#8a97ab", "#5b6b84", "#ffd7b8", ("short", "#7a4a2a"), ("belt",),
                                         shoe="boot", hand=("mitt", "#a9b4c2")), hat=("viking", "#a9b4c2"))),
    ("superhero", "Superhero", with_parts(look("#3f6fb5", "#e8403a", "#e8403a", "#f2c7a5", ("swoop", "#1c1c24"), ("number",),
                                               shoe="boot"), glasses={"attachment": "eyemask", "color": "#e8403a"})),
]


# --- animations -----------------------------------------------------------------------------------

def keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def animations():
    return {
        "idle": {"duration": 1.6, "bones": {
            "torso": {"scale": keys((0, [1, 1]), (0.8, [1.02, 1.04]), (1.6, [1, 1]))},
            "head": {"translate": keys((0, [0, 0]), (0.8, [0, 0.018]), (1.6, [0, 0])),
                     "rotate": keys((0, 0), (0.8, 2), (1.6, 0))},
            "armL": {"rotate": keys((0, 0), (0.8, -4), (1.6, 0))},
            "armR": {"rotate": keys((0, 0), (0.8, 4), (1.6, 0))},
            "hip": {"translate": keys((0, [0, 0]), (0.8, [0, 0.006]), (1.6, [0, 0]))}},
            "slots": {"eyes": {"attachment": keys((0, "open"), (1.25, "closed"), (1.37, "open"))},
                      "mouth": {"attachment": keys((0, "smile"))}, "tear": {"attachment": keys((0, None))}}},
        "run": {"duration": 0.5, "bones": {
            "hip": {"translate": keys((0, [0, 0.05]), (0.125, [0, -0.01]), (0.25, [0, 0.05]), (0.375, [0, -0.01]),
                                      (0.5, [0, 0.05]))},
            "torso": {"rotate": keys((0, -3), (0.25, 3), (0.5, -3))},
            "head": {"rotate": keys((0, 3), (0.25, -3), (0.5, 3))},
            "legL": {"translate": keys((0, [0, 0.1]), (0.125, [0, 0]), (0.375, [0, 0]), (0.5, [0, 0.1])),
                     "rotate": keys((0, -12), (0.125, 0), (0.375, 0), (0.5, -12))},
            "legR": {"translate": keys((0, [0, 0]), (0.125, [0, 0]), (0.25, [0, 0.1]), (0.375, [0, 0]), (0.5, [0, 0])),
                     "rotate": keys((0, 0), (0.125, 0), (0.25, 12), (0.375, 0), (0.5, 0))},
            "armL": {"rotate": keys((0, -40), (0.25, 30), (0.5, -40))},
            "armR": {"rotate": keys((0, -30), (0.25, 40), (0.5, -30))}},
            "slots": {"eyes": {"attachment": keys((0, "open"))}, "mouth": {"attachment": keys((0, "grin"))},
                      "tear": {"attachment": keys((0, None))}},
            "events": [{"name": "step", "time": 0.125}, {"name": "step", "time": 0.375}]},
        "win": {"duration": 1.0, "bones": {
            "root": {"translate": keys((0, [0, 0]), (0.12, [0, 0]), (0.42, [0, 0.34]), (0.72, [0, 0]), (1.0, [0, 0]))},
            "hip": {"scale": keys((0, [1.06, 0.92]), (0.12, [1.08, 0.88]), (0.25, [0.95, 1.06]), (0.6, [1, 1]),
                                  (0.74, [1.1, 0.86]), (0.86, [1, 1.02]), (1.0, [1.06, 0.92]))},
            "armL": {"rotate": keys((0, -120), (0.25, -140), (0.5, -112), (0.75, -140), (1.0, -120))},
            "armR": {"rotate": keys((0, 120), (0.25, 140), (0.5, 112), (0.75, 140), (1.0, 120))},
            "legL": {"rotate": keys((0, 0), (0.3, -22), (0.6, 0), (1.0, 0))},
            "legR": {"rotate": keys((0, 0), (0.3, 22), (0.6, 0), (1.0, 0))},
            "head": {"rotate": keys((0, 0), (0.42, 5), (0.72, -3), (1.0, 0))}},
            "slots": {"eyes": {"attachment": keys((0, "happy"))}, "mouth": {"attachment": keys((0, "grin"))},
                      "tear": {"attachment": keys((0, None))}}},
        "lose": {"duration": 2.0, "bones": {
            "hip": {"translate": keys((0, [0, -0.03]), (1.0, [0, -0.04]), (2.0, [0, -0.03])),
                    "scale": keys((0, [1.02, 0.95]), (1.0, [1.03, 0.93]), (2.0, [1.02, 0.95]))},
            "head": {"translate": keys((0, [0, -0.05]), (1.0, [0, -0.065]), (2.0, [0, -0.05])),
                     "rotate": keys((0, -6), (1.0, 6), (2.0, -6))},
            "armL": {"rotate": keys((0, 12), (1.0, 10), (2.0, 12))},
            "armR": {"rotate": keys((0, -12), (1.0, -10), (2.0, -12))},
            "tear": {"translate": keys((0, [0, 0]), (0.2, [0, 0]), (1.3, [-0.02, -0.2]), (1.9, [-0.02, -0.2]), (2.0, [0, 0])),
                     "scale": keys((0, [0.2, 0.2]), (0.25, [1, 1]), (1.3, [1, 1.1]), (1.9, [1, 1.1]), (2.0, [0.2, 0.2]))}},
            "slots": {"eyes": {"attachment": keys((0, "sad"))}, "mouth": {"attachment": keys((0, "frown"))},
                      "tear": {"attachment": keys((0, "drop")),
                               "color": keys((0, "#ffffff00"), (0.2, "#ffffffff"), (1.0, "#ffffffff"), (1.3, "#ffffff00"),
                                             (2.0, "#ffffff00"))}}},
        "jump": {"duration": 0.8, "bones": {
            "root": {"translate": keys((0, [0, 0]), (0.15, [0, 0]), (0.4, [0, 0.6]), (0.62, [0, 0]), (0.8, [0, 0]))},
            "hip": {"scale": keys((0, [1, 1]), (0.15, [1.1, 0.85]), (0.25, [0.93, 1.08]), (0.5, [1, 1]), (0.64, [1.1, 0.86]),
                                  (0.8, [1, 1]))},
            "armL": {"rotate": keys((0, 0), (0.15, 20), (0.35, -130), (0.6, -60), (0.8, 0))},
            "armR": {"rotate": keys((0, 0), (0.15, -20), (0.35, 130), (0.6, 60), (0.8, 0))},
            "legL": {"rotate": keys((0, 0), (0.3, -15), (0.55, 0))},
            "legR": {"rotate": keys((0, 0), (0.3, 15), (0.55, 0))}},
            "slots": {"eyes": {"attachment": keys((0, "open"), (0.2, "wide"), (0.62, "happy"))},
                      "mouth": {"attachment": keys((0, "smile"), (0.2, "oh"), (0.62, "grin"))},
                      "tear": {"attachment": keys((0, None))}}},
        "jumplx": {"duration": 0.45, "bones": {
            "root": {"translate": keys((0, [0, 0]), (0.08, [0, 0]), (0.22, [0, 0.16]), (0.36, [0, 0]), (0.45, [0, 0]))},
            "hip": {"scale": keys((0, [1, 1]), (0.08, [1.06, 0.92]), (0.16, [0.97, 1.04]), (0.36, [1.06, 0.92]),
                                  (0.45, [1, 1]))},
            "armL": {"rotate": keys((0, 0), (0.22, -35), (0.45, 0))},
            "armR": {"rotate": keys((0, 0), (0.22, 35), (0.45, 0))}},
            "slots": {"eyes": {"attachment": keys((0, "open"))}, "mouth": {"attachment": keys((0, "grin"))},
                      "tear": {"attachment": keys((0, None))}}},
    }


def skeleton():
    return {"bones": BONES, "slots": slots(), "skins": {sid: slots_ for sid, _, slots_ in SKINS},
            "animations": animations()}


def main():
    ids = [sid for sid, _, _ in SKINS]
    assert len(ids) == len(set(ids)), "skin ids must be unique"
    with open(OUT, "w") as f:
        f.write(json.dumps(skeleton(), indent=1) + "\n")
    print("wrote", os.path.relpath(OUT, ROOT), "with", len(SKINS), "skins")


if __name__ == "__main__":
    main()
