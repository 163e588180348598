"""Event CGs: a location painting, a character drawn large, and the moment's own light."""
import math

from PyQt6.QtCore import QPointF, QRectF

from characters import at, draw_character, star_path
from common import (color, ellipse_path, fill, font, image, lgrad, mix, painter, pen, poly, rect_path, rgrad,
                    rng, smooth, soft_glow, text, vgrad)
from locations import LOCATIONS
from scenery import H, W, sky, vignette
from screens import snowflake


def base(location, variant):
    img = image(W, H)
    p = painter(img)
    LOCATIONS[location][0](p, variant)
    return img, p


def character(p, char, clothing, emotion, season, x, y, scale):
    p.save()
    at(p, x, y, scale)
    draw_character(p, char, clothing, emotion, season)
    p.restore()


def firework(p, x, y, r, c, seed):
    rg = rng(seed)
    soft_glow(p, x, y, r * 1.2, c, 110)
    for k in range(40):
        a = math.radians(k * 9 + rg.uniform(-3, 3))
        reach = r * rg.uniform(0.8, 1.05)
        p.setPen(pen(color(c, 150), 2.2))
        p.drawLine(QPointF(x + math.cos(a) * reach * 0.25, y + math.sin(a) * reach * 0.25),
                   QPointF(x + math.cos(a) * reach * 0.85, y + math.sin(a) * reach * 0.85))
        fill(p, ellipse_path(x + math.cos(a) * reach, y + math.sin(a) * reach, 4, 4),
             color(mix(c, "#FFFFFF", 0.45).name(), 250))


def bread(p, x, y, s):
    fill(p, ellipse_path(x, y, 70 * s, 52 * s), vgrad(y - 52 * s, y + 52 * s, [(0, "#F6D27A"), (1, "#D99A4A")]),
         "#A86A2A", 2.5)
    p.setPen(pen(color("#B87A3A", 200), 2))
    for k in (-2, -1, 0, 1, 2):
        p.drawLine(QPointF(x + k * 22 * s - 30 * s, y - 40 * s), QPointF(x + k * 22 * s + 30 * s, y + 40 * s))
        p.drawLine(QPointF(x + k * 22 * s + 30 * s, y - 40 * s), QPointF(x + k * 22 * s - 30 * s, y + 40 * s))


def guitar(p, x, y, s, body="#D9984E"):
    p.save()
    p.translate(x, y)
    p.rotate(-28)
    fill(p, rect_path(-12 * s, -330 * s, 24 * s, 260 * s, 4), "#6A4A32", "#3A2A1A", 2)
    fill(p, rect_path(-18 * s, -370 * s, 36 * s, 50 * s, 6), "#4A3426", "#2A1A10", 2)
    shape = smooth([(0, -90 * s), (70 * s, -70 * s), (62 * s, 0), (100 * s, 80 * s), (60 * s, 150 * s),
                    (0, 160 * s), (-60 * s, 150 * s), (-100 * s, 80 * s), (-62 * s, 0), (-70 * s, -70 * s)])
    fill(p, shape, vgrad(-90 * s, 160 * s, [(0, mix(body, "#FFFFFF", 0.25)), (1, body)]), "#6A3A1A", 3)
    fill(p, ellipse_path(0, 20 * s, 26 * s, 26 * s), "#3A2414")
    fill(p, rect_path(-40 * s, 90 * s, 80 * s, 14 * s, 4), "#4A3426")
    p.setPen(pen(color("#FFFFFF", 180), 1.2))
    for k in (-6, -2, 2, 6):
        p.drawLine(QPointF(k * s, -360 * s), QPointF(k * s, 96 * s))
    p.restore()


def notes(p, seed, area, c="#FFFFFF"):
    r = rng(seed)
    for _ in range(8):
        x, y = r.uniform(area[0], area[2]), r.uniform(area[1], area[3])
        fill(p, ellipse_path(x, y, 10, 8), color(c, 220))
        p.setPen(pen(color(c, 220), 3))
        p.drawLine(QPointF(x + 9, y), QPointF(x + 9, y - 34))
        p.drawLine(QPointF(x + 9, y - 34), QPointF(x + 22, y - 26))


def kotori_fireworks():
    img, p = base("shrine", "night")
    fill(p, rect_path(0, 0, W, H), color("#0A0F30", 90))
    for x, y, r, c, s in ((260, 170, 170, "#FF7FA6", 1), (960, 150, 200, "#FFD27A", 2),
                          (620, 90, 110, "#7FD4FF", 3), (1160, 330, 110, "#B88AE0", 4)):
        firework(p, x, y, r, c, s)
    soft_glow(p, 640, 420, 500, "#FFB38A", 60)
    character(p, "kotori", "casual", "shy", "spring", 380, 180, 0.95)
    soft_glow(p, 640, 300, 260, "#FFD27A", 40)
    vignette(p, 80)
    p.end()
    return img


def kotori_bakery():
    img, p = base("shopping_street", "day")
    fill(p, rect_path(0, 0, W, H), color("#FFF4DC", 70))
    character(p, "kotori", "casual", "smile", "spring", 340, 120, 1.0)
    bread(p, 560, 560, 1.2)
    bread(p, 740, 580, 1.0)
    for x, y in ((220, 120), (1060, 160), (980, 420)):
        fill(p, star_path(x, y, 18, 6), color("#FFFFFF", 220))
    vignette(p, 45)
    p.end()
    return img


def shiori_rooftop():
    img, p = base("rooftop", "evening")
    fill(p, star_path(860, 110, 16, 5), color("#FFFBE0"))
    soft_glow(p, 860, 110, 60, "#FFFBE0", 180)
    character(p, "shiori", "uniform", "shy", "spring", 300, 150, 1.0)
    # the star chart in her hands
    chart = poly([(440, 600), (760, 580), (780, 720), (430, 720)])
    fill(p, chart, vgrad(580, 720, [(0, "#2E3A66"), (1, "#1E2A50")]), "#C9D6F0", 3)
    r = rng(303)
    pts = [(r.uniform(470, 740), r.uniform(605, 700)) for _ in range(14)]
    p.setPen(pen(color("#BFD3FF", 180), 1.5))
    for a, b in zip(pts, pts[1:6]):
        p.drawLine(QPointF(*a), QPointF(*b))
    for x, y in pts:
        fill(p, ellipse_path(x, y, 2.5, 2.5), "#FFFFFF")
    soft_glow(p, 900, 500, 500, "#FFB070", 70)
    vignette(p, 60)
    p.end()
    return img


def shiori_planetarium():
    img = image(W, H)
    p = painter(img)
    p.fillRect(QRectF(0, 0, W, H), rgrad(640, 720, 900, [(0, "#26305E"), (0.6, "#121A3C"), (1, "#070B20")]))
    r = rng(311)
    for _ in range(260):
        s = r.choice((1.0, 1.3, 1.8, 2.4))
        fill(p, ellipse_path(r.uniform(0, W), r.uniform(0, H * 0.85), s, s), color("#FFFFFF", r.randint(110, 255)))
    for cx, cy in ((300, 160), (900, 200)):
        pts = [(cx + r.uniform(-120, 120), cy + r.uniform(-80, 80)) for _ in range(6)]
        p.setPen(pen(color("#9FC4FF", 150), 2))
        for a, b in zip(pts, pts[1:]):
            p.drawLine(QPointF(*a), QPointF(*b))
        for x, y in pts:
            soft_glow(p, x, y, 14, "#CFE2FF", 200)
    soft_glow(p, 640, 100, 300, "#8FB4FF", 50)
    character(p, "shiori", "casual", "smile", "spring", 620, 170, 0.95)
    fill(p, rect_path(0, 0, W, H), color("#1A2A6A", 50))
    # projector
    fill(p, ellipse_path(330, 640, 60, 60), "#2A2A3A", "#5A5A7A", 3)
    for k in range(8):
        a = math.radians(k * 45)
        fill(p, ellipse_path(330 + math.cos(a) * 40, 640 + math.sin(a) * 40, 6, 6), "#FFFBE0")
    vignette(p, 90)
    p.end()
    return img


def poster_art(p, x, y, w, h, winter):
    p.save()
    p.setClipRect(QRectF(x, y, w, h))
    p.translate(x, y)
    p.scale(w / W, h / H)
    sky(p, "night", int(H * 0.7), seed=321)
    if winter:
        r = rng(322)
        for _ in range(120):
            s = r.uniform(3, 8)
            fill(p, ellipse_path(r.uniform(0, W), r.uniform(0, H), s, s), color("#FFFFFF", 220))
    fill(p, rect_path(0, int(H * 0.7), W, H), "#F2F4FA" if winter else "#3A4A7A")
    red = "#E0523F"
    fill(p, rect_path(460, 300, 50, 420), red)
    fill(p, rect_path(770, 300, 50, 420), red)
    fill(p, rect_path(400, 270, 480, 40), "#3A2E2E")
    fill(p, rect_path(420, 340, 440, 30), red)
    for k in range(14):
        lx = 60 + k * 90
        soft_glow(p, lx, 560 + (k % 3) * 30, 40, "#FFC170", 200)
        fill(p, ellipse_path(lx, 560 + (k % 3) * 30, 14, 18), "#FFE0A0")
    p.restore()
    text(p, x, y + h * 0.06, w, h * 0.18, "星灯り祭", font(h * 0.13, 700), "#FFF4D8", outline="#C0504A",
         outline_w=6)


def tsumugi_poster(winter=False):
    img, p = base("school_classroom", "evening")
    fill(p, rect_path(0, 0, W, H), color("#FFE6C8", 50))
    # easel and poster
    p.setPen(pen("#8A6A50", 14))
    p.drawLine(QPointF(760, 680), QPointF(820, 80))
    p.drawLine(QPointF(1180, 680), QPointF(1120, 80))
    fill(p, rect_path(700, 110, 520, 560, 6), "#FFFFFF", "#C9B8A0", 4)
    poster_art(p, 720, 130, 480, 520, winter)
    character(p, "tsumugi", "uniform", "smile", "winter" if winter else "spring", 60, 170, 1.0)
    if winter:
        for k in range(12):
            snowflake(p, 100 + k * 100, 60 + (k % 3) * 40, 14)
    vignette(p, 50)
    p.end()
    return img


def tsumugi_lanterns():
    img, p = base("riverbank", "night")
    fill(p, rect_path(0, 0, W, H), color("#0A1030", 60))
    r = rng(331)
    for k in range(16):
        x, y = r.uniform(40, W - 40), r.uniform(420, 560)
        soft_glow(p, x, y, 50, "#FFB45A", 170)
        fill(p, rect_path(x - 14, y - 14, 28, 24, 3), vgrad(y - 14, y + 10, [(0, "#FFF1C4"), (1, "#FFB45A")]))
        fill(p, rect_path(x - 18, y + 10, 36, 6, 2), "#6A4A32")
        fill(p, rect_path(x - 10, y + 18, 20, 10), color("#FFB45A", 70))
    character(p, "tsumugi", "casual", "shy", "spring", 400, 190, 0.95)
    fill(p, rect_path(520, 600, 70, 60, 4), vgrad(600, 660, [(0, "#FFF6D8"), (1, "#FFC170")]), "#8A5A30", 2)
    soft_glow(p, 555, 630, 90, "#FFC170", 160)
    vignette(p, 80)
    p.end()
    return img


def sota_stage():
    img, p = base("shrine", "night")
    fill(p, rect_path(0, 0, W, H), color("#050818", 110))
    for x0, c in ((200, "#BFD9FF"), (1080, "#FFD9BF")):
        cone = poly([(x0 - 20, -10), (x0 + 20, -10), (760, 720), (520, 720)])
        fill(p, cone, lgrad(x0, 0, 640, 720, [(0, color(c, 120)), (1, color(c, 10))]))
    fill(p, rect_path(200, 600, 880, 120), "#3A2A30")
    fill(p, rect_path(200, 596, 880, 10), "#8A6A50")
    character(p, "sota", "casual", "smile", "spring", 350, 120, 0.95)
    guitar(p, 660, 600, 1.05)
    notes(p, 341, (100, 60, 1180, 300))
    r = rng(342)
    for k in range(22):
        x = k * 62 + r.uniform(-10, 10)
        fill(p, ellipse_path(x, 700, 34, 40), "#0E0E1A")
        fill(p, ellipse_path(x, 650, 18, 20), "#0E0E1A")
        if r.random() < 0.3:
            p.setPen(pen("#0E0E1A", 10))
            p.drawLine(QPointF(x + 20, 660), QPointF(x + 40, 600))
            soft_glow(p, x + 42, 596, 18, "#FFE28A", 220)
    vignette(p, 70)
    p.end()
    return img


def sota_station():
    img, p = base("station", "night")
    character(p, "sota", "casual", "normal", "spring", 360, 150, 0.95)
    guitar(p, 660, 630, 1.0)
    notes(p, 351, (80, 80, 1200, 320), "#FFF1C4")
    soft_glow(p, 640, 420, 420, "#FFD48A", 50)
    vignette(p, 70)
    p.end()
    return img


CGS = {
    "heroine_kotori": {"cg/fireworks.jpg": kotori_fireworks, "cg/bakery.jpg": kotori_bakery},
    "heroine_shiori": {"cg/rooftop.jpg": shiori_rooftop, "cg/planetarium.jpg": shiori_planetarium},
    "heroine_tsumugi": {"cg/poster.jpg": lambda: tsumugi_poster(False),
                        "cg/poster_winter.jpg": lambda: tsumugi_poster(True),
                        "cg/lanterns.jpg": tsumugi_lanterns},
    "hero_sota": {"cg/stage.jpg": sota_stage, "cg/station.jpg": sota_station},
}
