# The icon sheet (coin, video, gem, trash, ...): the order of the list is each icon's <sprite=N> index.
from shapes import *

# palette
GOLD_DARK, GOLD_RIM, GOLD, GOLD_LIGHT, GOLD_PALE = "#b8650a", "#e8931a", "#ffc43a", "#ffdc6e", "#fff3b8"
SHADOW = "#00000030"
WHITE = "#ffffff"

def shine(cx, cy, rx, ry, rot=-35, a="90"):
    return ellipse(cx, cy, rx, ry, "#ffffff" + a, rot)

def coin():
    s = [circle(47, GOLD_DARK, (0, -2)), circle(46, GOLD_RIM), circle(40, GOLD, (0, 1)),
         ring(33, 3, GOLD_RIM + "c0")]
    s.append(poly(round_poly(star_pts(1, -1.5, 24, 10.5), 2.2), GOLD_RIM))
    s.append(poly(round_poly(star_pts(0, 0, 24, 10.5), 2.2), GOLD_LIGHT))
    s.append(shine(-20, 22, 10, 5, 40, "b0"))
    s.append(circle(3, "#ffffffc0", (-30, 8)))
    return s

def video():
    s = [rrect(90, 70, 18, "#b8324f", (0, -4)), rrect(90, 68, 18, "#ff5470", (0, 0)),
         rrect(76, 52, 11, "#ff8197", (0, 1))]
    tri = round_poly([(-11, 16), (-11, -14), (16, 1)], 3)
    s.append(poly(shifted(tri, 0, -2), "#c63a57"))
    s.append(poly(tri, WHITE))
    s.append(rrect(30, 6, 3, "#ffffff70", (-16, 20)))
    return s

def gem():
    # a brilliant-cut gem: table on top, crown facets, pavilion to a point
    top_l, top_r = (-26, 30), (26, 30)
    gl, gr = (-44, 10), (44, 10)
    tip = (0, -42)
    ml, mr = (-15, 10), (15, 10)
    s = [poly(shifted([top_l, top_r, gr, tip, gl], 0, -3), "#0c6f8a")]
    s.append(poly([top_l, top_r, gr, tip, gl], "#27c6f0"))
    s.append(poly([top_l, (-15, 10), gl], "#7fe6ff"))               # crown left
    s.append(poly([top_l, top_r, mr, ml], "#b5f3ff"))                # table
    s.append(poly([top_r, gr, mr], "#4fd4f5"))                       # crown right
    s.append(poly([gl, ml, tip], "#3fd0f5"))                         # pavilion left
    s.append(poly([ml, mr, tip], "#1eaee0"))                         # pavilion middle
    s.append(poly([mr, gr, tip], "#1190c4"))                         # pavilion right
    s.append(poly([(-20, 26), (-8, 26), (-14, 14)], "#ffffffc0"))
    s.append(circle(3, "#ffffffd0", (22, 20)))
    return s

def trash():
    s = [poly(round_poly([(-33, 20), (33, 20), (26, -42), (-26, -42)], 5), "#56606e")]
    s.append(poly(round_poly([(-31, 20), (31, 20), (25, -39), (-25, -39)], 5), "#8a97a8"))
    for x in (-13, 0, 13):
        s.append(rrect(7, 44, 3.5, "#616d7d", (x * 1.0, -11)))
    s.append(rrect(80, 14, 6, "#56606e", (0, 24)))
    s.append(rrect(80, 12, 6, "#a3afbe", (0, 26)))
    s.append(rrect(26, 12, 5, "#56606e", (0, 35), fill=False, width=5))
    s.append(rrect(58, 3, 1.5, "#ffffff60", (-4, 28)))
    return s

def star():
    p = round_poly(star_pts(0, -2, 48, 21), 4)
    s = [poly(shifted(p, 0, -3), "#c7700c"), poly(p, "#ffb51f"),
         poly(round_poly(star_pts(0, -2, 36, 15.5), 3), "#ffd44a"),
         shine(-12, 16, 7, 4, 35, "b0")]
    return s

def heart():
    p = heart_pts(0, -4, 88)
    s = [poly(shifted(p, 0, -3), "#b81d3c"), poly(p, "#ff3b5c"),
         poly(scaled(p, 0.78, 0.78, (0, 2)), "#ff5f7b"),
         shine(-20, 18, 9, 5, 40, "c0")]
    return s

def lock():
    s = []
    s += arc_band(0, 12, 21, 11, 0, 180, "#8e9aab", caps=False)
    s.append(rrect(11, 14, 0.5, "#8e9aab", (21, 6)))
    s.append(rrect(11, 14, 0.5, "#8e9aab", (-21, 6)))
    s.append(rrect(78, 58, 13, "#b8650a", (0, -20)))
    s.append(rrect(78, 55, 13, "#ffb627", (0, -18)))
    s.append(rrect(66, 8, 4, "#ffd46b", (0, -1)))
    s.append(circle(7.5, "#7a3f05", (0, -16)))
    s.append(poly([(-4, -18), (4, -18), (5.5, -33), (-5.5, -33)], "#7a3f05"))
    return s

def check():
    s = [circle(46, "#2f9e44", (0, -2)), circle(45, "#45c35a"), circle(37, "#5ad36e", (0, 2))]
    mark = [(-24, 2), (-9, -14), (25, 20)]
    for dy, col in ((-3, "#2f9e44"), (0, WHITE)):
        s += bar((mark[0][0], mark[0][1] + dy), (mark[1][0], mark[1][1] + dy), 14, col)
        s += bar((mark[1][0], mark[1][1] + dy), (mark[2][0], mark[2][1] + dy), 14, col)
    return s

def cross():
    s = [circle(46, "#c0283b", (0, -2)), circle(45, "#ff4757"), circle(37, "#ff6473", (0, 2))]
    for dy, col in ((-3, "#c0283b"), (0, WHITE)):
        s += bar((-17, 17 + dy), (17, -17 + dy), 14, col)
        s += bar((-17, -17 + dy), (17, 17 + dy), 14, col)
    return s

SPRITES = [("coin", coin), ("video", video), ("gem", gem), ("trash", trash), ("star", star),
           ("heart", heart), ("lock", lock), ("check", check), ("cross", cross)]

def sheet():
    return {"sprites": [{"name": n, "size": [100, 100], "shapes": f()} for n, f in SPRITES]}
