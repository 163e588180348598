"""Building blocks of the background paintings: skies, light, trees, buildings, rooms.

All scenes share one palette per time of day (`SKY`) and the same soft, flat-pastel treatment, so
locations, screens and CGs look like one world.
"""
import math

from PyQt6.QtCore import QPointF, QRectF, Qt
from PyQt6.QtGui import QPainterPath

from common import (NO_PEN, color, ellipse_path, fill, lgrad, mix, pen, poly, rect_path, rgrad, rng,
                    smooth, soft_glow, vgrad)

W, H = 1280, 720

SKY = {
    "day": {"top": "#7FBFF0", "mid": "#B5DCF7", "low": "#E9F5FF", "light": "#FFF8E6", "shade": 0.0,
            "cloud": "#FFFFFF", "tint": None},
    "evening": {"top": "#8C7CC4", "mid": "#F29E84", "low": "#FFD6A0", "light": "#FFC78A", "shade": 0.12,
                "cloud": "#FFD9C2", "tint": ("#FF9A5A", 0.16)},
    "night": {"top": "#141B3F", "mid": "#27346B", "low": "#46508F", "light": "#FFE7A8", "shade": 0.45,
              "cloud": "#5B6494", "tint": ("#1E2A66", 0.38)},
}


def tone(c, variant, extra=0.0):
    """A surface colour as seen at the given time of day."""
    s = SKY[variant]
    base = color(c) if isinstance(c, str) else c
    if s["tint"]:
        tc, amount = s["tint"]
        base = mix(base.name(), tc, min(1.0, amount + extra))
    return base


def sky(p, variant, horizon=H, seed=1, stars=True, sun=True):
    s = SKY[variant]
    # painted a little past the horizon so that no seam shows under the ground line
    p.fillRect(QRectF(0, 0, W, horizon + 60), vgrad(0, horizon, [(0, s["top"]), (0.55, s["mid"]), (1, s["low"])]))
    r = rng(seed)
    if variant == "night" and stars:
        for _ in range(140):
            x, y = r.uniform(0, W), r.uniform(0, horizon * 0.8)
            a = r.randint(90, 230)
            rad = r.choice((1.0, 1.2, 1.6, 2.2))
            fill(p, ellipse_path(x, y, rad, rad), color("#FFFFFF", a))
        for _ in range(6):
            x, y = r.uniform(60, W - 60), r.uniform(20, horizon * 0.5)
            soft_glow(p, x, y, 10, "#FFFFFF", 120)
    if sun:
        if variant == "day":
            soft_glow(p, W * 0.82, horizon * 0.18, 220, "#FFFBE6", 150)
        elif variant == "evening":
            soft_glow(p, W * 0.7, horizon * 0.82, 320, "#FFE1A8", 170)
            fill(p, ellipse_path(W * 0.7, horizon * 0.86, 46, 46), color("#FFF1D0", 230))
        else:
            soft_glow(p, W * 0.8, horizon * 0.2, 120, "#FFF6D8", 90)
            moon = ellipse_path(W * 0.8, horizon * 0.2, 30, 30)
            fill(p, moon, "#FFF6D8")
            fill(p, ellipse_path(W * 0.8 + 12, horizon * 0.2 - 8, 26, 26), color(s["top"], 235))


def cloud(p, x, y, scale, variant, alpha=235):
    c = SKY[variant]["cloud"]
    blobs = [(-60, 10, 46), (-20, -14, 56), (30, -6, 50), (70, 12, 40), (0, 18, 52)]
    path = QPainterPath()
    for dx, dy, r in blobs:
        path.addEllipse(QPointF(x + dx * scale, y + dy * scale), r * scale, r * 0.8 * scale)
    path.setFillRule(Qt.FillRule.WindingFill)
    path = path.simplified()
    fill(p, path, vgrad(y - 60 * scale, y + 50 * scale, [(0, color(c, alpha)), (1, color(mix(c, "#C9D6F0", 0.3).name(), alpha))]))


def clouds(p, variant, seed, count=4, top=40, bottom=260):
    r = rng(seed)
    for i in range(count):
        cloud(p, r.uniform(80, W - 80), r.uniform(top, bottom), r.uniform(0.7, 1.3), variant,
              200 if variant != "night" else 120)


def hills(p, variant, y, c, seed, amp=40):
    r = rng(seed)
    pts = [(0, H), (0, y)]
    x = 0
    while x < W:
        x += r.uniform(120, 260)
        pts.append((min(x, W), y - r.uniform(0, amp)))
    pts += [(W, H)]
    fill(p, smooth(pts[1:-1] + [(W, H), (0, H)], closed=True), tone(c, variant))


def town(p, variant, base_y, seed, c="#A9B8D8", lights=True, height=(40, 140)):
    """A row of building silhouettes along a horizon."""
    r = rng(seed)
    x = -20
    col = tone(c, variant)
    while x < W + 20:
        w = r.uniform(50, 120)
        h = r.uniform(*height)
        fill(p, rect_path(x, base_y - h, w, h + 4), col)
        if r.random() < 0.3:
            fill(p, poly([(x - 4, base_y - h), (x + w / 2, base_y - h - 26), (x + w + 4, base_y - h)]), col)
        if lights and variant != "day":
            for wy in range(int(base_y - h + 12), int(base_y - 10), 18):
                for wx in range(int(x + 8), int(x + w - 10), 16):
                    if r.random() < (0.35 if variant == "night" else 0.15):
                        fill(p, rect_path(wx, wy, 7, 9), color("#FFE6A0", 220))
        x += w + r.uniform(-6, 10)


def tree(p, x, y, size, variant, c="#8CCB8C", trunk="#9C7A5E", seed=0):
    r = rng(seed)
    fill(p, poly([(x - size * 0.08, y), (x + size * 0.08, y), (x + size * 0.05, y - size * 0.9),
                  (x - size * 0.05, y - size * 0.9)]), tone(trunk, variant))
    leaves = QPainterPath()
    for _ in range(7):
        leaves.addEllipse(QPointF(x + r.uniform(-0.45, 0.45) * size, y - size * r.uniform(0.8, 1.35)),
                          size * r.uniform(0.3, 0.42), size * r.uniform(0.26, 0.36))
    leaves.setFillRule(Qt.FillRule.WindingFill)
    leaves = leaves.simplified()
    base = tone(c, variant)
    fill(p, leaves, vgrad(y - size * 1.8, y - size * 0.5, [(0, mix(base.name(), "#FFFFFF", 0.18)), (1, base)]))
    p.save()
    p.setClipPath(leaves)
    fill(p, ellipse_path(x + size * 0.2, y - size * 0.7, size * 0.6, size * 0.4), color(mix(base.name(), "#1A3A2A", 0.25).name(), 120))
    p.restore()


def bush(p, x, y, w, variant, c="#7DBE84"):
    path = QPainterPath()
    for i in range(5):
        path.addEllipse(QPointF(x + (i - 2) * w * 0.18, y - w * 0.12 - (i % 2) * w * 0.05), w * 0.16, w * 0.13)
    path.setFillRule(Qt.FillRule.WindingFill)
    fill(p, path.simplified(), tone(c, variant))


def lamp_post(p, x, y, h, variant, lit=None):
    lit = variant != "day" if lit is None else lit
    fill(p, rect_path(x - 4, y - h, 8, h), tone("#4E5A6E", variant))
    fill(p, rect_path(x - 14, y - h - 26, 28, 30, 6), tone("#5E6A80", variant))
    if lit:
        soft_glow(p, x, y - h - 10, 90, "#FFE2A0", 150)
        fill(p, rect_path(x - 10, y - h - 22, 20, 20, 4), color("#FFF1C4"))


def lantern(p, x, y, s, variant, c="#F0645A", lit=None):
    lit = variant != "day" if lit is None else lit
    if lit:
        soft_glow(p, x, y, 40 * s, "#FFC170", 140)
    body = ellipse_path(x, y, 13 * s, 17 * s)
    fill(p, body, vgrad(y - 17 * s, y + 17 * s, [(0, mix(c, "#FFF3C0", 0.45 if lit else 0.1)), (1, c)]))
    fill(p, rect_path(x - 7 * s, y - 20 * s, 14 * s, 5 * s), "#3A2A2A")
    fill(p, rect_path(x - 7 * s, y + 15 * s, 14 * s, 5 * s), "#3A2A2A")


def lantern_string(p, x0, y0, x1, y1, sag, n, variant, colors=("#F0645A", "#FFB347", "#F5F0E0")):
    path = QPainterPath(QPointF(x0, y0))
    path.quadTo(QPointF((x0 + x1) / 2, (y0 + y1) / 2 + sag), QPointF(x1, y1))
    p.setPen(pen(tone("#5A4A44", variant), 2))
    p.setBrush(Qt.BrushStyle.NoBrush)
    p.drawPath(path)
    for i in range(1, n):
        t = i / n
        pt = path.pointAtPercent(t)
        lantern(p, pt.x(), pt.y() + 16, 0.8, variant, colors[i % len(colors)])


def light_rays(p, x, y, variant, alpha=40):
    if variant == "night":
        return
    c = "#FFF4D6" if variant == "day" else "#FFC58A"
    for i in range(5):
        a0 = math.radians(100 + i * 14)
        a1 = a0 + math.radians(5)
        far = 1600
        ray = poly([(x, y), (x + far * math.cos(a0), y + far * math.sin(a0)),
                    (x + far * math.cos(a1), y + far * math.sin(a1))])
        fill(p, ray, lgrad(x, y, x - 300, y + 700, [(0, color(c, alpha)), (1, color(c, 0))]))


def vignette(p, strength=70):
    p.setPen(NO_PEN)
    p.setBrush(rgrad(W / 2, H / 2, W * 0.75, [(0.6, color("#000000", 0)), (1, color("#1A1030", strength))]))
    p.drawRect(QRectF(0, 0, W, H))


def time_wash(p, variant, strength=1.0):
    """Lays the time of day's tint over an indoor painting."""
    s = SKY[variant]
    if s["tint"]:
        c, a = s["tint"]
        fill(p, rect_path(0, 0, W, H), color(c, int(255 * a * 0.6 * strength)))


# --- rooms ---------------------------------------------------------------------------------------------

def wall_and_floor(p, variant, wall, floor, floor_y=500, plank="#C9A27E"):
    fill(p, rect_path(0, 0, W, floor_y), vgrad(0, floor_y, [(0, tone(mix(wall, "#FFFFFF", 0.2).name(), variant)),
                                                          (1, tone(wall, variant))]))
    fill(p, rect_path(0, floor_y - 14, W, 16), tone(mix(wall, "#7A6050", 0.35).name(), variant))
    fill(p, rect_path(0, floor_y, W, H - floor_y), vgrad(floor_y, H, [(0, tone(floor, variant)),
                                                                     (1, tone(mix(floor, "#5A4030", 0.25).name(), variant))]))
    p.setPen(pen(tone(mix(floor, "#5A4030", 0.3).name(), variant), 1.4))
    vx = W / 2
    for i in range(-12, 13):
        p.drawLine(QPointF(vx + i * 40, floor_y), QPointF(vx + i * 150, H))
    for k in range(1, 5):
        y = floor_y + (H - floor_y) * (k / 5) ** 1.6
        p.drawLine(QPointF(0, y), QPointF(W, y))


def window(p, x, y, w, h, variant, seed=3, curtains="#F4E1D2", frame="#FFFFFF", view="sky"):
    p.save()
    clip = rect_path(x, y, w, h)
    p.setClipPath(clip)
    p.translate(x, y)
    p.scale(w / W, h / (H * 0.7))
    sky(p, variant, int(H * 0.7), seed)
    if view == "town":
        town(p, variant, int(H * 0.7) + 6, seed + 5, "#9FB0D0", height=(60, 200))
    elif view == "trees":
        for i in range(5):
            tree(p, 120 + i * 260, int(H * 0.7) + 40, 260, variant, seed=seed + i)
    p.restore()
    if variant == "day":
        fill(p, poly([(x + w * 0.1, y), (x + w * 0.35, y), (x + w * 0.15, y + h), (x - w * 0.1, y + h)]),
             color("#FFFFFF", 40))
    p.setPen(pen(tone(frame, variant), 10))
    p.setBrush(Qt.BrushStyle.NoBrush)
    p.drawRect(QRectF(x, y, w, h))
    p.setPen(pen(tone(frame, variant), 6))
    p.drawLine(QPointF(x + w / 2, y), QPointF(x + w / 2, y + h))
    p.drawLine(QPointF(x, y + h * 0.45), QPointF(x + w, y + h * 0.45))
    if curtains:
        for side in (-1, 1):
            cx = x if side < 0 else x + w
            cur = smooth([(cx - side * -10, y - 20), (cx + side * 60, y - 20), (cx + side * 30, y + h * 0.5),
                          (cx + side * 56, y + h + 30), (cx - side * 30, y + h + 30)])
            fill(p, cur, vgrad(y, y + h, [(0, tone(curtains, variant)), (1, tone(mix(curtains, "#8A6A6A", 0.2).name(), variant))]))
        fill(p, rect_path(x - 50, y - 30, w + 100, 14, 6), tone("#B89A7E", variant))


def lamp_glow(p, x, y, variant, r=260):
    if variant != "day":
        soft_glow(p, x, y, r, "#FFD99A", 120 if variant == "night" else 70)


def picture_frame(p, x, y, w, h, variant, art="#A8D8EA"):
    fill(p, rect_path(x, y, w, h, 4), tone("#C8A888", variant))
    fill(p, rect_path(x + 8, y + 8, w - 16, h - 16), tone(art, variant))
    fill(p, poly([(x + 8, y + h - 8), (x + w * 0.4, y + h * 0.45), (x + w * 0.6, y + h * 0.65),
                  (x + w * 0.75, y + h * 0.5), (x + w - 8, y + h - 8)]), tone("#8CC9A0", variant))


def shelf_with_books(p, x, y, w, h, variant, seed, rows=4, wood="#B58D6A"):
    r = rng(seed)
    fill(p, rect_path(x, y, w, h, 4), tone(wood, variant))
    row_h = (h - 16) / rows
    palette = ["#E88A8A", "#8AB6E8", "#F2C879", "#9BD3A6", "#C6A4E0", "#F4A6C0", "#7FC8C8", "#E8B48A"]
    for i in range(rows):
        ry = y + 8 + i * row_h
        fill(p, rect_path(x + 8, ry, w - 16, row_h - 8), tone(mix(wood, "#3A2A20", 0.45).name(), variant))
        bx = x + 12
        while bx < x + w - 24:
            bw = r.uniform(10, 22)
            bh = r.uniform(row_h * 0.6, row_h - 12)
            if r.random() < 0.1:
                bx += bw
                continue
            fill(p, rect_path(bx, ry + row_h - 8 - bh, bw, bh, 2), tone(r.choice(palette), variant))
            bx += bw + 1.5
        fill(p, rect_path(x + 4, ry + row_h - 10, w - 8, 8), tone(mix(wood, "#FFFFFF", 0.1).name(), variant))


def plant(p, x, y, s, variant):
    fill(p, poly([(x - 24 * s, y - 50 * s), (x + 24 * s, y - 50 * s), (x + 18 * s, y), (x - 18 * s, y)]),
         tone("#E9A47A", variant))
    for i in range(7):
        a = math.radians(-150 + i * 20)
        leaf = smooth([(x, y - 50 * s), (x + math.cos(a) * 50 * s - 12 * s, y - 50 * s + math.sin(a) * 60 * s),
                       (x + math.cos(a) * 80 * s, y - 50 * s + math.sin(a) * 90 * s),
                       (x + math.cos(a) * 50 * s + 12 * s, y - 50 * s + math.sin(a) * 60 * s)])
        fill(p, leaf, tone("#74B98A" if i % 2 else "#8FCB9B", variant))
