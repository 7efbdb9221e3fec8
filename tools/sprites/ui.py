# The UI sheet: panels, buttons, icons, frames, bars, the bubble and the tutorial hand.
from shapes import *
import math

WHITE = "#ffffff"
DIM = "#ffffff80"
SHADOW = "#0000002e"

BUTTONS = {  # face, bottom edge, highlight
    "green": ("#5ad35f", "#2f9e44"),
    "blue": ("#3fa9f5", "#1f73c4"),
    "orange": ("#ffa12e", "#d9680f"),
    "red": ("#ff5a5f", "#c9303a"),
    "grey": ("#b4bfcc", "#7f8b99"),
}

def pill_button(face, edge, w=360, h=130):
    r = h / 2
    return [rrect(w, h, r, edge, (0, 0)),
            rrect(w, h - 12, r - 6, face, (0, 6)),
            rrect(w - 44, (h - 12) * 0.3, (h - 12) * 0.15, "#ffffff38", (0, 6 + (h - 12) * 0.22))]

def round_button():
    return [circle(70, "#1f73c4", (0, 0)), circle(66, "#3fa9f5", (0, 4)),
            ellipse(0, 34, 42, 16, "#ffffff38")]

def panel():
    return [rrect(800, 1000, 70, "#00000030", (0, -5)),
            rrect(800, 990, 70, "#d8c3a0", (0, 0)),
            rrect(800, 976, 70, "#fff7ea", (0, 12)),
            rrect(740, 900, 46, "#fdf0da", (0, -5))]

def panel_header():
    w, h = 700, 140
    return [rrect(w, h, 44, "#c45a0c", (0, 0)),
            rrect(w, h - 14, 42, "#ff9a2e", (0, 7)),
            rrect(w - 60, 30, 15, "#ffffff40", (0, 38))]

# ---- white glyph icons (100 x 100), drawn over buttons; a faint shadow keeps them readable ----
def with_shadow(glyph, dy=-4, col=SHADOW):
    out = []
    for g in glyph:
        s = dict(g)
        if s["type"] == "polygon":
            s["points"] = [[R(x), R(y + dy)] for x, y in s["points"]]
        else:
            ox, oy = s.get("offset", [0, 0])
            s["offset"] = [R(ox), R(oy + dy)]
        s["color"] = col
        out.append(s)
    return out + glyph

def icon_home():
    roof = round_poly([(-44, 6), (0, 44), (44, 6)], 5)
    g = [poly(roof, WHITE),
         poly(round_poly([(-30, 8), (30, 8), (30, -40), (8, -40), (8, -16), (-8, -16), (-8, -40), (-30, -40)], 3),
              WHITE),
         rrect(10, 22, 2, WHITE, (24, 30))]
    return with_shadow(g)

def icon_replay():
    g = arc_band(0, 0, 30, 13, 60, 330, WHITE)[:2]
    g = [arc_band(0, 0, 30, 13, 70, 340, WHITE, caps=False)[0], circle(6.5, WHITE, (30 * math.cos(math.radians(340)), 30 * math.sin(math.radians(340))))]
    a = math.radians(70)
    tip = (30 * math.cos(a), 30 * math.sin(a))
    # arrow head at the start of the arc pointing along the turning direction (clockwise)
    g.append(poly(round_poly([(tip[0] - 4, tip[1] + 20), (tip[0] - 4, tip[1] - 20), (tip[0] + 22, tip[1])], 3),
                  WHITE))
    return with_shadow(g)

def icon_skip():
    t1 = round_poly([(-40, 28), (-40, -28), (-4, 0)], 4)
    t2 = round_poly([(-8, 28), (-8, -28), (28, 0)], 4)
    return with_shadow([poly(t1, WHITE), poly(t2, WHITE), rrect(12, 56, 4, WHITE, (36, 0))])

def gear(teeth=8, r_out=44, r_body=35, hole=13, col=WHITE):
    g = []
    for i in range(teeth):
        a = 360 * i / teeth
        g.append(rrect(20, 22, 4, col, (math.cos(math.radians(a)) * (r_out - 9), math.sin(math.radians(a)) * (r_out - 9)),
                       a + 90))
    # the body as a thick ring leaves a real hole in the middle
    g.append(ring((r_body + hole) / 2, r_body - hole, col))
    return g

def icon_settings():
    return with_shadow(gear())

def music_note(col):
    g = [ellipse(-22, -25, 14, 10.5, col, 20), ellipse(24, -17, 14, 10.5, col, 20),
         rrect(8, 58, 2, col, (-12, 8)), rrect(8, 58, 2, col, (34, 16)),
         poly([(-16, 40), (38, 48), (38, 32), (-16, 24)], col)]
    return g

def slash(col=WHITE):
    return bar((-36, 40), (36, -40), 11, col)

def icon_music():
    return with_shadow(music_note(WHITE))

def icon_music_off():
    return with_shadow(music_note(DIM) + slash())

def speaker(col):
    return [rrect(22, 34, 4, col, (-30, 0)),
            poly(round_poly([(-24, 17), (6, 40), (6, -40), (-24, -17)], 3), col)]

def icon_sound():
    g = speaker(WHITE)
    g += arc_band(8, 0, 16, 8, -45, 45, WHITE)
    g += arc_band(8, 0, 32, 8, -50, 50, WHITE)
    return with_shadow(g)

def icon_sound_off():
    g = speaker(WHITE)
    g += bar((18, 14), (42, -14), 9, WHITE)
    g += bar((18, -14), (42, 14), 9, WHITE)
    return with_shadow(g)

def icon_close():
    return with_shadow(bar((-28, 28), (28, -28), 17, WHITE) + bar((-28, -28), (28, 28), 17, WHITE))

def icon_shop():
    g = arc_band(0, 14, 17, 8, 0, 180, WHITE, caps=False)
    g.append(rrect(8, 10, 1, WHITE, (17, 10))); g.append(rrect(8, 10, 1, WHITE, (-17, 10)))
    g.append(poly(round_poly([(-38, 10), (38, 10), (33, -42), (-33, -42)], 6), WHITE))
    return with_shadow(g)

def icon_play():
    return with_shadow([poly(round_poly([(-26, 38), (-26, -38), (38, 0)], 8), WHITE)])

# ---- frames and notices ----
def confetti(spots):
    cols = ["#ff5470", "#3fa9f5", "#5ad35f", "#ffc43a", "#b06bff"]
    out = []
    for i, (x, y, kind, rot) in enumerate(spots):
        c = cols[i % len(cols)]
        out.append(rrect(34, 15, 4, c, (x, y), rot) if kind == "r" else circle(10, c, (x, y)))
    return out

def ribbon(half, y, h, face, dark, fold, bow):
    """A banner across the top of a frame: the band bowed by `bow` at its middle (up when positive),
    tails tucked behind each end and dropped a little, with a dark fold where they meet."""
    out = []
    drop, tail_len, notch = 34, 130, 36
    for sgn in (-1, 1):
        x_in, x_out = sgn * (half - 40), sgn * (half - 40 + tail_len)
        yt, yb = y + h / 2 - drop, y - h / 2 - drop
        out.append(poly([(x_in, yt), (x_out, yt), (x_out - sgn * notch, (yt + yb) / 2), (x_out, yb), (x_in, yb)], dark))
        out.append(poly([(sgn * half, y - h / 2), (x_in, yb), (x_in, y - h / 2)], fold))
    top, bot = [], []
    n = 20
    for i in range(n + 1):
        t = i / n
        x = -half + t * 2 * half
        lift = bow * (1 - (2 * t - 1) ** 2)
        top.append((x, y + h / 2 + lift))
        bot.append((x, y - h / 2 + lift))
    out.append(poly(top + bot[::-1], face))
    out.append(poly([(x, yy - 12) for x, yy in top] + [(x, yy - 26) for x, yy in top][::-1], "#ffffff38"))
    out.append(poly([(x, yy + 14) for x, yy in bot] + [(x, yy) for x, yy in bot][::-1], "#00000020"))
    return out

def frame(border_dark, border, highlight, inner, ribbon_face, ribbon_dark, fold, bow, extras_before=(), extras_after=()):
    s = list(extras_before)
    s.append(rrect(820, 560, 64, "#00000030", (0, -52)))
    s.append(rrect(820, 560, 64, border_dark, (0, -46)))
    s.append(rrect(820, 550, 64, border, (0, -40)))
    s.append(rrect(770, 500, 42, inner, (0, -40)))
    s.append(rrect(770, 500, 42, highlight, (0, -40), fill=False, width=8))
    s += ribbon(380, 232, 112, ribbon_face, ribbon_dark, fold, bow)
    s += list(extras_after)
    return s

def frame_win():
    conf = confetti([(-400, 300, "r", 30), (-330, 330, "c", 0), (380, 320, "r", -20), (310, 335, "c", 0),
                     (-430, 120, "c", 0), (430, 140, "r", 60), (-420, -300, "r", -30), (420, -290, "c", 0)])
    stars = []
    for (x, y, r, rot) in ((-150, 318, 38, 80), (0, 330, 50, 90), (150, 318, 38, 100)):
        p = round_poly(star_pts(x, y, r, r * 0.45, rot=rot), 3)
        stars += [poly(shifted(p, 0, -4), "#c7700c"), poly(p, "#ffc43a"),
                  poly(round_poly(star_pts(x, y, r * 0.7, r * 0.32, rot=rot), 2), "#ffdc6e")]
    return frame("#c7700c", "#ffc43a", "#ffe08a", "#fff7ea", "#ff4d6d", "#d93a5a", "#8c1f36", 22,
                 extras_before=conf, extras_after=stars)

def frame_lose():
    drops = []
    for (x, y, r) in ((-440, 330, 14), (-380, 150, 11), (440, 320, 13), (390, 130, 10), (450, -60, 11),
                      (-450, -120, 11)):
        drops.append(poly(drop_pts(x, y, r), "#8fb3d9c0"))
    return frame("#54657d", "#8393aa", "#a3b1c4", "#eef2f7", "#6a7fa0", "#4a5b78", "#2b374b", -20,
                 extras_before=drops)

def progress_bg():
    return [rrect(600, 60, 30, "#0f1828", (0, 0)), rrect(588, 48, 24, "#1d2a40", (0, -1)),
            rrect(588, 14, 7, "#00000040", (0, 14))]

def progress_fill():
    return [rrect(588, 48, 24, "#2f9e44", (0, 0)), rrect(588, 42, 21, "#5ad35f", (0, 3)),
            rrect(560, 12, 6, "#ffffff50", (0, 12))]

def bubble():
    body_y, bw, bh = 22, 236, 172
    tail = [(-34, body_y - bh / 2 + 14), (16, body_y - bh / 2 + 14), (-30, -108)]
    edge = "#c5d2e3"
    out = [rrect(bw + 4, bh + 4, 64, edge, (0, body_y)),
           poly(round_poly(scaled(tail, 1.08, 1.03, (-10, -20)), 3), edge),
           rrect(bw - 2, bh - 2, 62, WHITE, (0, body_y)),
           poly(round_poly(tail, 2), WHITE),
           rrect(bw - 40, 14, 7, "#eef3fa", (0, body_y - bh / 2 + 16))]
    return out

def hand():
    """A pointing hand, index finger up; the fingertip touches the box's top centre (0, 100)."""
    skin, edge, shade = "#ffd9b8", "#a65f3a", "#efb48c"
    w = 4  # outline thickness
    parts = [(34, 92, 17, (0, 50), 0),         # index finger
             (28, 38, 14, (27, 4), 0),         # curled middle finger
             (26, 34, 13, (47, -2), 0),        # ring finger
             (22, 30, 11, (64, -8), 0),        # little finger
             (96, 82, 30, (16, -30), 0),       # palm
             (28, 60, 14, (-30, -18), 35)]     # thumb, leaning out to the left
    out = [rrect(pw + 2 * w, ph + 2 * w, pr + w, edge, at, rot) for pw, ph, pr, at, rot in parts]
    out += [rrect(pw, ph, pr, skin, at, rot) for pw, ph, pr, at, rot in parts]
    out += [rrect(14, 4, 2, shade, (27, 13)), rrect(12, 4, 2, shade, (47, 5)), rrect(10, 4, 2, shade, (64, -2))]
    out.append(rrect(16, 22, 8, "#fff0e2", (-5, 80)))  # nail shine
    out.append(rrect(96, 32, 8, edge, (16, -80)))
    out.append(rrect(88, 24, 5, "#3fa9f5", (16, -80)))
    out.append(rrect(80, 6, 3, "#ffffff50", (16, -74)))
    return out

def shift_all(shapes, dx, dy):
    out = []
    for s in shapes:
        s = dict(s)
        if s["type"] == "polygon":
            s["points"] = [[R(x + dx), R(y + dy)] for x, y in s["points"]]
        else:
            ox, oy = s.get("offset", [0, 0])
            s["offset"] = [R(ox + dx), R(oy + dy)]
        out.append(s)
    return out

def timer_ring():
    return [ring(86, 24, "#ffffff")]

def clock():
    return [rrect(16, 14, 4, "#c9303a", (0, 39)), rrect(24, 8, 4, "#ff5a5f", (0, 45)),
            rrect(12, 10, 3, "#c9303a", (29, 31), -45),
            circle(42, "#c9303a", (0, -6)), circle(41, "#ff5a5f", (0, -4)), circle(33, WHITE, (0, -4)),
            rrect(6, 24, 3, "#2b374b", (0, 6)), rrect(6, 20, 3, "#2b374b", (8, -8), -60),
            circle(5, "#2b374b", (0, -4))] + \
           [circle(2.5, "#9aa8ba", (26 * math.cos(math.radians(a)), -4 + 26 * math.sin(math.radians(a))))
            for a in (0, 90, 180, 270)]

def dark_pill(w, h):
    """A dark rounded plate for a HUD readout, drawn at the proportions of the rect it fills so its
    ends stay round."""
    return [rrect(w, h - 4, (h - 4) / 2, "#0b1322a0", (0, -2)), rrect(w - 4, h - 8, (h - 8) / 2, "#1a2740d8", (0, 0)),
            rrect(w - 20, 16, 8, "#ffffff18", (0, h / 2 - 22))]

def coin_counter_bg():
    return dark_pill(380, 100)

def timer_bg():
    return dark_pill(300, 100)

def level_badge():
    return [rrect(260, 96, 48, "#1f73c4", (0, -2)), rrect(260, 90, 45, "#3fa9f5", (0, 3)),
            rrect(230, 24, 12, "#ffffff38", (0, 24))]

def burst(n, ro, ri, col, rot=90):
    return poly(star_pts(0, 0, ro, ri, n, rot), col)

def notice_win():
    s = [burst(16, 296, 232, "#ff9a2e"), burst(16, 272, 214, "#ffc43a", 90 + 180 / 16),
         circle(200, "#ffdc6e"), circle(178, "#fff1b8")]
    for i in range(12):
        a = math.radians(360 * i / 12 + 15)
        s.append(circle(10 if i % 2 else 7, "#ffffffd0", (250 * math.cos(a), 250 * math.sin(a))))
    return s

def notice_lose():
    """A grey rain cloud behind a LOSE text."""
    col, dark, light = "#8393aa", "#54657d", "#9fadc1"
    blobs = [(0, 40, 150), (-150, 0, 110), (150, 0, 110), (-80, 110, 100), (95, 115, 95), (0, -60, 120),
             (-200, -70, 75), (200, -70, 75)]
    s = [circle(r + 10, dark, (x, y - 12)) for x, y, r in blobs]
    s += [circle(r, col, (x, y)) for x, y, r in blobs]
    s += [circle(r * 0.6, "#ffffff1c", (x - r * 0.15, y + r * 0.25)) for x, y, r in blobs[3:5]]
    for (x, y, r) in ((-170, -215, 16), (-60, -250, 13), (60, -228, 16), (170, -255, 13)):
        s.append(poly(drop_pts(x, y, r), "#7fb0e6"))
        s.append(circle(r * 0.3, "#d5e8ff", (x - r * 0.35, y + r * 0.1)))
    return s

SPRITES = [
    ("panel", [800, 1010], panel),
    ("panelHeader", [700, 140], panel_header),
] + [("button_" + k, [360, 130], (lambda f=v: pill_button(*f))) for k, v in BUTTONS.items()] + [
    ("round_button", [140, 140], round_button),
    ("icon_home", [100, 100], icon_home),
    ("icon_replay", [100, 100], icon_replay),
    ("icon_skip", [100, 100], icon_skip),
    ("icon_settings", [100, 100], icon_settings),
    ("icon_music", [100, 100], icon_music),
    ("icon_music_off", [100, 100], icon_music_off),
    ("icon_sound", [100, 100], icon_sound),
    ("icon_sound_off", [100, 100], icon_sound_off),
    ("icon_close", [100, 100], icon_close),
    ("icon_shop", [100, 100], icon_shop),
    ("icon_play", [100, 100], icon_play),
    ("frame_win", [1000, 760], frame_win),
    ("frame_lose", [1000, 760], frame_lose),
    ("progress_bg", [600, 60], progress_bg),
    ("progress_fill", [600, 60], progress_fill),
    ("bubble", [240, 220], bubble),
    ("hand", [160, 200], hand),
    ("timer_ring", [200, 200], timer_ring),
    ("clock", [100, 100], clock),
    ("coin_counter_bg", [380, 100], coin_counter_bg),
    ("timer_bg", [300, 100], timer_bg),
    ("level_badge", [260, 100], level_badge),
    ("notice_win", [600, 600], notice_win),
    ("notice_lose", [600, 600], notice_lose),
]

def sheet():
    return {"sprites": [{"name": n, "size": size, "shapes": f()} for n, size, f in SPRITES]}
