"""Screen backgrounds, seasonal backgrounds, the title logo and the maker logo."""
import math

from PyQt6.QtCore import QPointF, QRectF, Qt
from PyQt6.QtGui import QPainterPath, QTransform

from common import (color, ellipse_path, fill, font, image, lgrad, mix, painter, pen, poly, rect_path, rng,
                    smooth, soft_glow, text)
from characters import star_path
from scenery import H, W, clouds, hills, light_rays, sky, town, tree, vignette


def bokeh(p, seed, colors, count=26, rmin=20, rmax=90, alpha=(30, 70)):
    r = rng(seed)
    for _ in range(count):
        c = r.choice(colors)
        rad = r.uniform(rmin, rmax)
        soft_glow(p, r.uniform(0, W), r.uniform(0, H), rad, c, r.randint(*alpha))


def sparkles(p, seed, count, c="#FFFFFF", area=(0, 0, W, H)):
    r = rng(seed)
    for _ in range(count):
        x, y = r.uniform(area[0], area[2]), r.uniform(area[1], area[3])
        s = r.uniform(4, 10)
        fill(p, star_path(x, y, s, s * 0.35), color(c, r.randint(120, 230)))


def title_background():
    img = image(W, H)
    p = painter(img)
    sky(p, "day", 520, seed=201)
    clouds(p, "day", 202, 5, 60, 260)
    light_rays(p, 1080, -80, "day", 45)
    hills(p, "day", 520, "#B9DDB2", 203, 50)
    town(p, "day", 600, 204, "#C7D3EA", lights=False, height=(40, 120))
    # the school on the hill
    fill(p, smooth([(700, 560), (900, 470), (1180, 480), (1280, 540), (1280, 720), (600, 720)]), "#A8D4A0")
    fill(p, rect_path(930, 400, 230, 90), "#FBF3E4")
    fill(p, rect_path(1020, 360, 50, 44), "#FBF3E4")
    fill(p, poly([(1014, 362), (1045, 338), (1076, 362)]), "#D98C7A")
    for col in range(8):
        fill(p, rect_path(942 + col * 27, 420, 16, 20, 2), "#BFE0F6")
        fill(p, rect_path(942 + col * 27, 452, 16, 20, 2), "#BFE0F6")
    fill(p, smooth([(0, 620), (300, 580), (700, 640), (1280, 600), (1280, 720), (0, 720)]), "#96CB8E")
    for i, x in enumerate((60, 180, 1210)):
        tree(p, x, 700, 200 + i * 20, "day", "#8FD094", seed=205 + i)
    r = rng(206)
    for _ in range(40):
        x, y = r.uniform(0, W), r.uniform(0, H)
        petal = smooth([(x, y), (x + 8, y - 5), (x + 14, y + 2), (x + 6, y + 7)])
        fill(p, petal, color("#FFD1DC", r.randint(150, 230)))
    sparkles(p, 207, 30, "#FFFFFF", (0, 0, W, 400))
    # a calm, bright area for the logo and the menu
    p.setPen(Qt.PenStyle.NoPen)
    fill(p, ellipse_path(640, 330, 640, 330), rgrad_soft(640, 330, 560))
    vignette(p, 35)
    p.end()
    return img


def rgrad_soft(cx, cy, r):
    from common import rgrad
    return rgrad(cx, cy, r, [(0, color("#FFFFFF", 70)), (1, color("#FFFFFF", 0))])


def menu_background():
    img = image(W, H)
    p = painter(img)
    p.fillRect(QRectF(0, 0, W, H), lgrad(0, 0, W, H, [(0, "#FFE3EC"), (0.5, "#FFF6E6"), (1, "#E2EEFF")]))
    bokeh(p, 211, ["#FFFFFF", "#FFC2D6", "#BBD7FF", "#FFE7A8"], 34, alpha=(50, 100))
    r = rng(212)
    p.setPen(pen(color("#FFFFFF", 90), 2))
    for i in range(12):
        y = i * 70 + 20
        path = QPainterPath(QPointF(-20, y))
        path.cubicTo(QPointF(400, y - 40), QPointF(880, y + 40), QPointF(1300, y - 10))
        p.drawPath(path)
    sparkles(p, 213, 45, "#FFFFFF")
    for _ in range(14):
        x, y = r.uniform(0, W), r.uniform(0, H)
        fill(p, star_path(x, y, 14, 5), color("#FFE8A3", 120))
    p.end()
    return img


def season_background(season):
    img = image(W, H)
    p = painter(img)
    palettes = {
        "spring": ("#FFE4EC", "#FFF4F0", "#E8F6E6"),
        "summer": ("#BFE6FF", "#E8F7FF", "#FFF6D6"),
        "autumn": ("#FFE0C2", "#FFF1E0", "#F6E0D0"),
        "winter": ("#DDEBFA", "#F4F8FF", "#FFFFFF"),
    }
    a, b, c = palettes[season]
    p.fillRect(QRectF(0, 0, W, H), lgrad(0, 0, W * 0.4, H, [(0, a), (0.6, b), (1, c)]))
    bokeh(p, 220, ["#FFFFFF"], 18, 30, 110, (40, 80))
    r = rng(hash(season) % 1000)
    if season == "spring":
        branch = QPainterPath(QPointF(-10, 40))
        branch.cubicTo(QPointF(200, 60), QPointF(300, 20), QPointF(460, 110))
        p.setPen(pen("#8A6A5A", 10))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(branch)
        for i in range(16):
            pt = branch.pointAtPercent(i / 16)
            blossom(p, pt.x() + r.uniform(-20, 20), pt.y() + r.uniform(-10, 30), r.uniform(12, 20))
        for _ in range(60):
            x, y = r.uniform(0, W), r.uniform(0, H)
            fill(p, smooth([(x, y), (x + 10, y - 6), (x + 16, y + 2), (x + 7, y + 8)]),
                 color("#FFB7C8", r.randint(120, 220)))
    elif season == "summer":
        soft_glow(p, 1120, 90, 260, "#FFF6C8", 200)
        fill(p, smooth([(0, 600), (400, 570), (900, 610), (1280, 580), (1280, 720), (0, 720)]), "#9FD6F2")
        fill(p, smooth([(0, 650), (500, 630), (1280, 660), (1280, 720), (0, 720)]), "#F7E7C2")
        for x in (80, 200, 1180):
            sunflower(p, x, 560 + (x % 3) * 20, 40)
        sparkles(p, 221, 40, "#FFFFFF")
    elif season == "autumn":
        for _ in range(45):
            leaf(p, r.uniform(0, W), r.uniform(0, H), r.uniform(14, 30), r.uniform(0, 360),
                 r.choice(["#F08A4B", "#E85D4A", "#F2B84B", "#D9793A"]))
        fill(p, smooth([(0, 640), (600, 620), (1280, 650), (1280, 720), (0, 720)]), "#E9C9A3")
    else:
        fill(p, smooth([(0, 600), (300, 560), (800, 610), (1280, 570), (1280, 720), (0, 720)]), "#FFFFFF")
        fill(p, smooth([(0, 650), (600, 620), (1280, 660), (1280, 720), (0, 720)]), "#EEF4FB")
        for _ in range(90):
            x, y, s = r.uniform(0, W), r.uniform(0, H), r.uniform(2, 7)
            fill(p, ellipse_path(x, y, s, s), color("#FFFFFF", r.randint(150, 240)))
        for _ in range(10):
            snowflake(p, r.uniform(0, W), r.uniform(0, H * 0.8), r.uniform(12, 24))
    p.end()
    return img


def blossom(p, x, y, s):
    for k in range(5):
        a = math.radians(k * 72 - 90)
        fill(p, ellipse_path(x + math.cos(a) * s * 0.55, y + math.sin(a) * s * 0.55, s * 0.5, s * 0.5),
             color("#FFC4D3", 230))
    fill(p, ellipse_path(x, y, s * 0.25, s * 0.25), "#F58FA8")


def sunflower(p, x, y, s):
    p.setPen(pen("#6FAE5A", 6))
    p.drawLine(QPointF(x, y), QPointF(x, y + 200))
    for k in range(12):
        a = math.radians(k * 30)
        fill(p, ellipse_path(x + math.cos(a) * s * 0.8, y + math.sin(a) * s * 0.8, s * 0.45, s * 0.45), "#FFD23F")
    fill(p, ellipse_path(x, y, s * 0.6, s * 0.6), "#8A5A2B")


def leaf(p, x, y, s, angle, c):
    p.save()
    p.translate(x, y)
    p.rotate(angle)
    shape = smooth([(0, -s), (s * 0.45, -s * 0.2), (s * 0.3, s * 0.5), (0, s * 0.8), (-s * 0.3, s * 0.5),
                    (-s * 0.45, -s * 0.2)])
    fill(p, shape, color(c, 215))
    p.setPen(pen(color(mix(c, "#6A3A20", 0.4).name(), 200), 1.6))
    p.drawLine(QPointF(0, -s * 0.8), QPointF(0, s * 1.1))
    p.restore()


def snowflake(p, x, y, s):
    p.setPen(pen(color("#A9C8EA", 220), 2.5))
    for k in range(6):
        a = math.radians(k * 60)
        p.drawLine(QPointF(x, y), QPointF(x + math.cos(a) * s, y + math.sin(a) * s))


def title_logo():
    img = image(1100, 420)
    p = painter(img)
    # No glow of its own: the title's background has a bright area for it, and on the staff roll's
    # black a white glow shows as a grey box.
    # sun motif behind the title
    for k in range(12):
        a = math.radians(k * 30)
        ray = poly([(550 + math.cos(a) * 60, 100 + math.sin(a) * 60),
                    (550 + math.cos(a + 0.13) * 96, 100 + math.sin(a + 0.13) * 96),
                    (550 + math.cos(a - 0.13) * 96, 100 + math.sin(a - 0.13) * 96)])
        fill(p, ray, color("#FFD27A", 170))
    fill(p, ellipse_path(550, 100, 50, 50), lgrad(500, 50, 600, 150, [(0, "#FFE9A8"), (1, "#FFB36B")]))
    big = font(150, 700)
    text(p, 0, 70, 1100, 200, "ヴェルモリア", big, color("#5A3E5E", 90), outline=color("#5A3E5E", 60),
         outline_w=26)
    text(p, 0, 62, 1100, 200, "ヴェルモリア", big, lgrad(0, 110, 0, 250, [(0, "#FF9E7A"), (0.5, "#FF7FA6"),
                                                                     (1, "#B88AE0")]),
         outline="#FFFFFF", outline_w=16)
    text(p, 0, 262, 1100, 70, "ひだまりの七日間", font(52, 700), "#6E5A86", outline="#FFFFFF", outline_w=10)
    text(p, 0, 330, 1100, 60, "Seven Sunlit Days", font(36, 500), "#8A7AA8", outline="#FFFFFF", outline_w=8)
    sparkles_logo(p)
    p.end()
    return img


def sparkles_logo(p):
    for x, y, s in ((140, 110, 22), (980, 130, 26), (900, 300, 16), (190, 300, 14), (1040, 250, 12)):
        fill(p, star_path(x, y, s, s * 0.35), color("#FFE08A", 240))


def maker_logo():
    img = image(900, 300)
    p = painter(img)
    fill(p, star_path(150, 150, 90, 36), lgrad(60, 60, 240, 240, [(0, "#FFC36B"), (1, "#FF7FA6")]))
    fill(p, ellipse_path(150, 150, 30, 30), "#FFFFFF")
    text(p, 260, 70, 620, 110, "Velmoria", font(96, 700), "#4A3F66")
    text(p, 260, 170, 620, 70, "P R O J E C T", font(44, 500), "#8A7AA8")
    p.end()
    return img


def preview(char_draw, accent):
    """A 320 x 320 face badge for a MOD's preview image."""
    img = image(320, 320)
    p = painter(img)
    circle = ellipse_path(160, 160, 150, 150)
    fill(p, circle, lgrad(0, 0, 320, 320, [(0, mix(accent, "#FFFFFF", 0.6)), (1, mix(accent, "#FFFFFF", 0.2))]),
         "#FFFFFF", 8)
    p.save()
    p.setClipPath(circle)
    t = QTransform()
    t.translate(-130, -10)
    t.scale(0.95, 0.95)
    p.setTransform(t, True)
    char_draw(p)
    p.restore()
    p.setPen(pen("#FFFFFF", 8))
    p.setBrush(Qt.BrushStyle.NoBrush)
    p.drawEllipse(QPointF(160, 160), 150, 150)
    p.end()
    return img
