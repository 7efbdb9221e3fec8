# Helpers that build Shape JSON (circle, polygon, roundedRect) for the sprite sheets.
import math

def R(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v

def P(pts):
    return [[R(x), R(y)] for x, y in pts]

def circle(r, color, at=(0, 0), fill=True, width=None):
    s = {"type": "circle", "radius": R(r), "color": color}
    if at != (0, 0): s["offset"] = P([at])[0]
    if not fill: s["fill"] = False; s["outlineWidth"] = R(width)
    return s

def ring(r, width, color, at=(0, 0)):
    return circle(r, color, at, fill=False, width=width)

def rrect(w, h, cr, color, at=(0, 0), rot=0, fill=True, width=None):
    s = {"type": "roundedRect", "size": [R(w), R(h)], "cornerRadius": R(cr), "color": color}
    if at != (0, 0): s["offset"] = P([at])[0]
    if rot: s["rotation"] = R(rot)
    if not fill: s["fill"] = False; s["outlineWidth"] = R(width)
    return s

def poly(pts, color, fill=True, width=None):
    s = {"type": "polygon", "points": P(pts), "color": color}
    if not fill: s["fill"] = False; s["outlineWidth"] = R(width)
    return s

def ellipse_pts(cx, cy, rx, ry, rot=0, n=32, a0=0, a1=360):
    pts = []
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    full = abs(a1 - a0) >= 360
    steps = n if full else max(2, int(n * abs(a1 - a0) / 360) + 1)
    for i in range(steps if full else steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts

def ellipse(cx, cy, rx, ry, color, rot=0, n=32):
    return poly(ellipse_pts(cx, cy, rx, ry, rot, n), color)

def arc_band(cx, cy, r, thick, a0, a1, color, caps=True, n=48, ry_scale=1.0):
    """A thick arc from angle a0 to a1 (degrees, ccw), round ends when caps."""
    steps = max(3, int(n * abs(a1 - a0) / 360) + 2)
    outer, inner = [], []
    ro, ri = r + thick / 2, r - thick / 2
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        outer.append((cx + ro * math.cos(a), cy + ro * ry_scale * math.sin(a)))
        inner.append((cx + ri * math.cos(a), cy + ri * ry_scale * math.sin(a)))
    out = [poly(outer + inner[::-1], color)]
    if caps:
        for a in (a0, a1):
            a = math.radians(a)
            out.append(circle(thick / 2, color, (cx + r * math.cos(a), cy + r * ry_scale * math.sin(a))))
    return out

def bar(p0, p1, thick, color, caps=True):
    """A straight stroke with round ends between two points."""
    x0, y0 = p0; x1, y1 = p1
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    ang = math.degrees(math.atan2(dy, dx))
    out = [rrect(L + (thick if caps else 0), thick, thick / 2 if caps else 0.01, color,
                 ((x0 + x1) / 2, (y0 + y1) / 2), ang)]
    return out

def star_pts(cx, cy, ro, ri, n=5, rot=90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180 * i / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def rounded_star_pts(cx, cy, ro, ri, n=5, rot=90, round_r=0.0, seg=4):
    base = star_pts(cx, cy, ro, ri, n, rot)
    return round_poly(base, round_r, seg) if round_r > 0 else base

def round_poly(pts, r, seg=5):
    """Cuts each corner of a polygon with a circular arc of radius r (approximately)."""
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v0 = (p0[0] - p1[0], p0[1] - p1[1]); v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l0, l2 = math.hypot(*v0), math.hypot(*v2)
        u0 = (v0[0] / l0, v0[1] / l0); u2 = (v2[0] / l2, v2[1] / l2)
        cosang = max(-1, min(1, u0[0] * u2[0] + u0[1] * u2[1]))
        ang = math.acos(cosang)
        d = min(r / math.tan(ang / 2), l0 * 0.45, l2 * 0.45)
        a = (p1[0] + u0[0] * d, p1[1] + u0[1] * d)
        b = (p1[0] + u2[0] * d, p1[1] + u2[1] * d)
        # quadratic bezier from a through corner to b
        for k in range(seg + 1):
            t = k / seg
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
            out.append((x, y))
    return out

def heart_pts(cx, cy, size, n=48):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 32, cy + (y + 2) * size / 32))
    return pts

def clip(subject, clipper):
    """Sutherland-Hodgman: subject polygon clipped by a convex polygon (either winding)."""
    def area(p):
        return sum(p[i][0] * p[(i + 1) % len(p)][1] - p[(i + 1) % len(p)][0] * p[i][1] for i in range(len(p)))
    if area(clipper) < 0: clipper = clipper[::-1]
    out = subject
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inside = lambda p: (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0
        def cross(p, q):
            x1, y1 = p; x2, y2 = q; x3, y3 = a; x4, y4 = b
            den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
            t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
            return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))
        inp, out = out, []
        if not inp: break
        for j in range(len(inp)):
            cur, prev = inp[j], inp[j - 1]
            if inside(cur):
                if not inside(prev): out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
    return out

def halfplane_below(y, w=1000):
    return [(-w, -w), (w, -w), (w, y), (-w, y)]

def halfplane_above(y, w=1000):
    return [(-w, y), (w, y), (w, w), (-w, w)]

def rrect_pts(cx, cy, w, h, r, seg=6):
    pts = []
    r = min(r, w / 2, h / 2)
    for (qx, qy, a0) in ((w / 2 - r, h / 2 - r, 0), (-w / 2 + r, h / 2 - r, 90), (-w / 2 + r, -h / 2 + r, 180),
                         (w / 2 - r, -h / 2 + r, 270)):
        for k in range(seg + 1):
            a = math.radians(a0 + 90 * k / seg)
            pts.append((cx + qx + r * math.cos(a), cy + qy + r * math.sin(a)))
    return pts

def shifted(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]

def scaled(pts, sx, sy=None, about=(0, 0)):
    sy = sx if sy is None else sy
    return [(about[0] + (x - about[0]) * sx, about[1] + (y - about[1]) * sy) for x, y in pts]

def drop_pts(cx, cy, r, n=24):
    """A tear drop pointing up, round part of radius r centred at (cx, cy)."""
    pts = []
    for i in range(n + 1):
        a = math.radians(-40 + 260 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    # replace: build properly: tip above centre
    tip = (cx, cy + r * 2.1)
    pts = [tip]
    for i in range(n + 1):
        a = math.radians(150 + 240 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts[:1] + pts[1:][::-1] if False else pts

def placed(shapes, k, at=(0, 0)):
    """Shapes drawn for one sprite, scaled by k about its centre and moved to `at`: a sprite inside another."""
    out = []
    for s in shapes:
        s = dict(s)
        if s["type"] == "polygon":
            s["points"] = P([(at[0] + x * k, at[1] + y * k) for x, y in s["points"]])
        else:
            ox, oy = s.get("offset", [0, 0])
            s["offset"] = P([(at[0] + ox * k, at[1] + oy * k)])[0]
            if s["type"] == "circle": s["radius"] = R(s["radius"] * k)
            else: s["size"] = [R(v * k) for v in s["size"]]; s["cornerRadius"] = R(s["cornerRadius"] * k)
        if "outlineWidth" in s: s["outlineWidth"] = R(s["outlineWidth"] * k)
        out.append(s)
    return out
