"""One painting per location and time variant, 1280 x 720."""
import math

from PyQt6.QtCore import QPointF, Qt
from PyQt6.QtGui import QPainterPath

from common import (color, ellipse_path, fill, font, pen, poly, rect_path, rng, smooth, soft_glow, text,
                    vgrad)
from scenery import (H, SKY, W, bush, clouds, hills, lamp_glow, lamp_post, lantern_string,
                     light_rays, picture_frame, plant, shelf_with_books, sky, time_wash, tone, town, tree,
                     vignette, wall_and_floor, window)


def home(p, v):
    wall_and_floor(p, v, "#F6E7D4", "#D8B48E")
    window(p, 90, 110, 380, 300, v, seed=11, curtains="#F7D9C4", view="trees")
    picture_frame(p, 560, 120, 150, 110, v)
    picture_frame(p, 730, 150, 90, 70, v, art="#F7C6D0")
    # sofa
    fill(p, smooth([(620, 440), (1140, 440), (1160, 470), (1150, 600), (610, 600), (600, 470)]),
         tone("#9CCFB5", v))
    fill(p, rect_path(600, 520, 560, 90, 24), tone("#86C0A4", v))
    for x in (700, 860, 1020):
        fill(p, rect_path(x, 470, 120, 70, 18), tone("#B4DEC8", v))
    fill(p, rect_path(640, 600, 14, 30), tone("#8A6A50", v))
    fill(p, rect_path(1110, 600, 14, 30), tone("#8A6A50", v))
    # low table with a teapot
    fill(p, ellipse_path(560, 640, 210, 36), tone("#C49A72", v))
    fill(p, rect_path(380, 640, 360, 22), tone("#B08660", v))
    fill(p, ellipse_path(520, 612, 34, 26), tone("#F5F2EA", v))
    fill(p, ellipse_path(600, 622, 16, 10), tone("#F5F2EA", v))
    # floor lamp and plant
    fill(p, rect_path(1206, 200, 8, 400), tone("#6E6258", v))
    fill(p, poly([(1170, 150), (1250, 150), (1270, 220), (1150, 220)]), tone("#FFF0D0", v))
    lamp_glow(p, 1210, 230, v, 300)
    plant(p, 520, 500, 1.2, v)
    time_wash(p, v, 0.5)
    vignette(p, 40)


def my_room(p, v, female):
    wall = "#FBE4EA" if female else "#E0E8F2"
    wall_and_floor(p, v, wall, "#D9B894" if female else "#C8A888", floor_y=520)
    window(p, 470, 90, 340, 280, v, seed=21 if female else 23,
           curtains="#FFFFFF" if female else "#A9C2E0", view="town")
    if female:
        # bed with a pink quilt and a rabbit
        fill(p, rect_path(880, 360, 360, 60, 16), tone("#F6F0F0", v))
        fill(p, rect_path(860, 410, 420, 200, 24), tone("#F5A9BE", v))
        fill(p, rect_path(860, 410, 420, 40, 20), tone("#FFD3DF", v))
        fill(p, rect_path(880, 330, 60, 290, 10), tone("#E9C9A8", v))
        fill(p, ellipse_path(1040, 392, 26, 30), tone("#FFFFFF", v))
        for dx in (-12, 12):
            fill(p, ellipse_path(1040 + dx, 350, 8, 24), tone("#FFFFFF", v))
        fill(p, ellipse_path(1040, 430, 32, 26), tone("#FFFFFF", v))
        # star garland
        for i in range(9):
            x = 90 + i * 44
            y = 70 + math.sin(i / 8 * math.pi) * 40
            fill(p, ellipse_path(x, y, 8, 8), color("#FFE28A") if v != "day" else tone("#FFD36A", v))
            if v != "day":
                soft_glow(p, x, y, 24, "#FFE28A", 140)
    else:
        fill(p, rect_path(880, 370, 360, 50, 14), tone("#F2F4F8", v))
        fill(p, rect_path(860, 410, 420, 200, 20), tone("#7FA6D6", v))
        fill(p, rect_path(860, 410, 420, 40, 18), tone("#A9C6EA", v))
        fill(p, rect_path(880, 340, 50, 280, 8), tone("#B58E6E", v))
        # poster of a star chart
        fill(p, rect_path(900, 110, 150, 200, 4), tone("#2E3A66", v))
        r = rng(5)
        for _ in range(24):
            fill(p, ellipse_path(900 + r.uniform(12, 138), 110 + r.uniform(12, 188), 2, 2), color("#FFFFFF", 220))
    # desk with a lamp and books
    fill(p, rect_path(60, 430, 360, 26, 6), tone("#C79C74", v))
    fill(p, rect_path(80, 456, 20, 180), tone("#A98260", v))
    fill(p, rect_path(380, 456, 20, 180), tone("#A98260", v))
    fill(p, rect_path(110, 380, 60, 50, 4), tone("#8AB6E8", v))
    fill(p, rect_path(120, 360, 56, 20, 4), tone("#F2C879", v))
    p.setPen(pen(tone("#6E6258", v), 6))
    p.drawLine(QPointF(330, 430), QPointF(310, 340))
    p.drawLine(QPointF(310, 340), QPointF(360, 320))
    fill(p, poly([(340, 310), (390, 300), (400, 336), (350, 340)]), tone("#FFE7B0", v))
    lamp_glow(p, 370, 340, v, 240)
    shelf_with_books(p, 120, 150, 240, 200, v, seed=31 if female else 33, rows=2)
    if female:
        plant(p, 300, 430, 0.7, v)
    time_wash(p, v, 0.5)
    vignette(p, 40)


def school(p, v):
    sky(p, v, 460, seed=41)
    clouds(p, v, 42, 3, 40, 180)
    hills(p, v, 430, "#A8CFA0", 43, 30)
    # main building
    bx, by, bw, bh = 240, 170, 800, 290
    fill(p, rect_path(bx, by, bw, bh), vgrad(by, by + bh, [(0, tone("#FBF3E4", v)), (1, tone("#EBDCC4", v))]))
    fill(p, rect_path(bx - 10, by - 12, bw + 20, 16), tone("#D9C7AD", v))
    # clock tower
    fill(p, rect_path(580, 80, 120, 110), tone("#FBF3E4", v))
    fill(p, poly([(570, 84), (640, 36), (710, 84)]), tone("#C97B6B", v))
    fill(p, ellipse_path(640, 128, 34, 34), tone("#FFFFFF", v))
    p.setPen(pen(tone("#5A4A44", v), 3))
    p.drawLine(QPointF(640, 128), QPointF(640, 106))
    p.drawLine(QPointF(640, 128), QPointF(656, 134))
    lit = v != "day"
    r = rng(44)
    for row in range(3):
        for col in range(12):
            x = bx + 30 + col * 63
            y = by + 30 + row * 82
            if 560 < x < 700 and row == 2:
                continue
            glow = lit and r.random() < (0.5 if v == "night" else 0.3)
            fill(p, rect_path(x, y, 44, 52, 3), color("#FFE6A6") if glow else
                 vgrad(y, y + 52, [(0, tone("#BFE0F6", v)), (1, tone("#8FC1E6", v))]))
            p.setPen(pen(tone("#FFFFFF", v), 2))
            p.drawLine(QPointF(x + 22, y), QPointF(x + 22, y + 52))
    # entrance
    fill(p, rect_path(590, 350, 100, 110, 6), tone("#9DB7D2", v))
    fill(p, rect_path(570, 330, 140, 22, 4), tone("#D9C7AD", v))
    # courtyard tree and gate
    tree(p, 150, 560, 330, v, "#88C98C", seed=45)
    tree(p, 1150, 580, 300, v, "#7EC392", seed=46)
    fill(p, rect_path(0, 460, W, H - 460), vgrad(460, H, [(0, tone("#E6DCCB", v)), (1, tone("#D2C4AC", v))]))
    fill(p, poly([(520, 460), (760, 460), (980, H), (300, H)]), tone("#EDE4D4", v))
    fill(p, rect_path(0, 590, 330, 70, 6), tone("#A79C8E", v))
    fill(p, rect_path(950, 590, 330, 70, 6), tone("#A79C8E", v))
    for x in (250, 970):
        fill(p, rect_path(x, 470, 64, 250, 4), tone("#988C7E", v))
        fill(p, rect_path(x - 6, 460, 76, 18, 4), tone("#857A6E", v))
    fill(p, rect_path(256, 520, 52, 120, 4), tone("#F4EEE2", v))
    for i, ch in enumerate("月見坂高校"):
        text(p, 256, 524 + i * 22, 52, 24, ch, font(18, 700), tone("#5A4A44", v))
    light_rays(p, 1100, -40, v, 30)
    vignette(p, 35)


def classroom(p, v):
    # back wall with blackboard, windows on the left, desks in perspective
    fill(p, rect_path(0, 0, W, H), vgrad(0, H, [(0, tone("#F7EEDD", v)), (1, tone("#EADCC3", v))]))
    window(p, -60, 60, 330, 360, v, seed=51, curtains="#EFE8DA", view="trees")
    fill(p, rect_path(380, 110, 620, 250, 6), tone("#3F6B5A", v))
    fill(p, rect_path(370, 100, 640, 14, 4), tone("#B58D6A", v))
    fill(p, rect_path(380, 360, 620, 14, 4), tone("#B58D6A", v))
    p.setPen(pen(color("#FFFFFF", 200), 3))
    f = font(30, 700)
    text(p, 420, 150, 300, 60, "星灯り祭まで", f, color("#FFFFFF", 220))
    text(p, 420, 210, 300, 60, "あと少し！", f, color("#FFE9A8", 230))
    for i, c in enumerate(("#FFB3C1", "#BDE0FE", "#FFE8A3")):
        fill(p, ellipse_path(820 + i * 50, 200, 18, 18), color(c, 220))
    fill(p, rect_path(1050, 140, 130, 170, 4), tone("#F3E2C7", v))
    for k in range(4):
        fill(p, rect_path(1062, 152 + k * 38, 106, 28, 3), tone("#FFFFFF", v))
    # floor
    fill(p, poly([(0, 440), (W, 440), (W, H), (0, H)]), vgrad(440, H, [(0, tone("#D7B58E", v)),
                                                                     (1, tone("#C29D76", v))]))
    # teacher's desk
    fill(p, rect_path(560, 380, 220, 70, 6), tone("#B58D6A", v))
    # student desks, back rows first
    for row, (y, s) in enumerate(((470, 0.7), (540, 0.85), (630, 1.05))):
        n = 5
        for i in range(n):
            x = W / 2 + (i - (n - 1) / 2) * 250 * s
            fill(p, rect_path(x - 70 * s, y, 140 * s, 18 * s, 4), tone("#D9B88F", v))
            fill(p, rect_path(x - 62 * s, y + 18 * s, 124 * s, 46 * s, 3), tone("#A7B3C2", v))
            fill(p, rect_path(x - 40 * s, y + 64 * s, 8 * s, 50 * s), tone("#8A94A3", v))
            fill(p, rect_path(x + 32 * s, y + 64 * s, 8 * s, 50 * s), tone("#8A94A3", v))
    light_rays(p, 120, -60, v, 45)
    time_wash(p, v, 0.8)
    vignette(p, 40)


def library(p, v):
    fill(p, rect_path(0, 0, W, H), tone("#EFE3CF", v))
    shelf_with_books(p, 20, 60, 380, 520, v, seed=61, rows=6)
    shelf_with_books(p, 880, 60, 380, 520, v, seed=62, rows=6)
    window(p, 470, 70, 340, 360, v, seed=63, curtains="#E8D9C0", view="trees")
    fill(p, rect_path(0, 560, W, H - 560), vgrad(560, H, [(0, tone("#C9A57F", v)), (1, tone("#B08C68", v))]))
    # reading table with books and a lamp
    fill(p, poly([(260, 560), (1020, 560), (1120, 700), (160, 700)]), tone("#B58460", v))
    fill(p, rect_path(160, 700, 960, 20), tone("#946A4A", v))
    fill(p, rect_path(420, 520, 110, 40, 3), tone("#8AB6E8", v))
    fill(p, rect_path(430, 500, 90, 22, 3), tone("#F4A6C0", v))
    fill(p, poly([(640, 560), (760, 550), (770, 580), (640, 590)]), tone("#FFFFFF", v))
    p.setPen(pen(tone("#6E6258", v), 5))
    p.drawLine(QPointF(900, 560), QPointF(900, 460))
    fill(p, poly([(860, 420), (940, 420), (960, 470), (840, 470)]), tone("#9BD3A6", v))
    lamp_glow(p, 900, 470, v, 240)
    light_rays(p, 560, -40, v, 35)
    time_wash(p, v, 0.7)
    vignette(p, 45)


def rooftop(p, v):
    sky(p, v, 520, seed=71)
    clouds(p, v, 72, 5, 40, 300)
    town(p, v, 470, 73, "#A6B6D6", height=(30, 110))
    hills(p, v, 430, "#9EC4B0", 74, 20)
    town(p, v, 500, 75, "#94A6C8", height=(20, 80))
    fill(p, rect_path(0, 500, W, H - 500), vgrad(500, H, [(0, tone("#C9CCD2", v)), (1, tone("#AEB2BA", v))]))
    # fence
    p.setPen(pen(tone("#6FA58A", v), 3))
    for x in range(0, W + 40, 36):
        p.drawLine(QPointF(x, 330), QPointF(x + 20, 520))
        p.drawLine(QPointF(x + 20, 330), QPointF(x, 520))
    p.setPen(pen(tone("#5E9077", v), 8))
    p.drawLine(QPointF(0, 330), QPointF(W, 330))
    p.drawLine(QPointF(0, 520), QPointF(W, 520))
    for x in range(0, W + 1, 180):
        p.drawLine(QPointF(x, 330), QPointF(x, 520))
    # stairwell with a door and a water tank
    fill(p, rect_path(1010, 250, 270, 300), tone("#E6E1D8", v))
    fill(p, rect_path(1070, 380, 90, 170, 4), tone("#8FA3B8", v))
    fill(p, ellipse_path(1160, 230, 70, 30), tone("#CBD6E0", v))
    fill(p, rect_path(1090, 150, 140, 80, 8), tone("#D8E2EA", v))
    fill(p, rect_path(0, 560, W, 12), tone("#B9BDC4", v))
    light_rays(p, 1000, -40, v, 35)
    vignette(p, 35)


def park(p, v):
    sky(p, v, 440, seed=81)
    clouds(p, v, 82, 4, 40, 220)
    hills(p, v, 420, "#A9D6A2", 83, 40)
    for i, x in enumerate((80, 260, 1020, 1200)):
        tree(p, x, 470 + (i % 2) * 20, 260 + (i % 2) * 40, v, "#86C98E" if i % 2 else "#9ED39A", seed=84 + i)
    fill(p, rect_path(0, 430, W, H - 430), vgrad(430, H, [(0, tone("#A5D99C", v)), (1, tone("#86C47E", v))]))
    fill(p, poly([(560, 430), (720, 430), (1000, H), (280, H)]), tone("#EDDDBF", v))
    # fountain
    fill(p, ellipse_path(640, 560, 220, 48), tone("#BFC6CF", v))
    fill(p, ellipse_path(640, 552, 196, 36), vgrad(520, 590, [(0, tone("#9FD3F0", v)), (1, tone("#76B8E0", v))]))
    fill(p, rect_path(624, 440, 32, 110, 6), tone("#CDD3DA", v))
    fill(p, ellipse_path(640, 440, 60, 14), tone("#CDD3DA", v))
    for dx in (-30, 0, 30):
        path = QPainterPath(QPointF(640, 430))
        path.quadTo(QPointF(640 + dx * 2, 380), QPointF(640 + dx * 4, 520))
        p.setPen(pen(color("#FFFFFF", 170), 4))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(path)
    # benches and lamps
    for x in (230, 1050):
        fill(p, rect_path(x - 90, 560, 180, 16, 4), tone("#B0815C", v))
        fill(p, rect_path(x - 90, 520, 180, 14, 4), tone("#B0815C", v))
        fill(p, rect_path(x - 80, 576, 10, 40), tone("#5E5A56", v))
        fill(p, rect_path(x + 70, 576, 10, 40), tone("#5E5A56", v))
    lamp_post(p, 430, 560, 220, v)
    lamp_post(p, 860, 560, 220, v)
    bush(p, 130, 640, 260, v)
    bush(p, 1160, 650, 280, v)
    light_rays(p, 1050, -40, v, 35)
    vignette(p, 35)


def shopping_street(p, v):
    sky(p, v, 300, seed=91, sun=v == "night")
    fill(p, rect_path(0, 300, W, H - 300), vgrad(300, H, [(0, tone("#D9CFC0", v)), (1, tone("#C4B7A4", v))]))
    vx, vy = W / 2, 330
    # shops on both sides in perspective
    colors = ["#F6C9A8", "#CDE3C8", "#F3D7E6", "#D3DDF2", "#F7E4B0", "#E9CFC0"]
    awnings = ["#E86F6F", "#6FB3E8", "#F2B84B", "#8ACB88", "#D98CC8", "#F08A5D"]
    for side in (-1, 1):
        for i in range(5):
            t0, t1 = i / 5, (i + 1) / 5
            x0 = vx + side * (80 + (1 - t0) ** 1.6 * 560)
            x1 = vx + side * (80 + (1 - t1) ** 1.6 * 560)
            top0, top1 = vy - 60 - (1 - t0) * 260, vy - 60 - (1 - t1) * 260
            bot0, bot1 = vy + 20 + (1 - t0) * 380, vy + 20 + (1 - t1) * 380
            face = poly([(x0, top0), (x1, top1), (x1, bot1), (x0, bot0)])
            fill(p, face, tone(colors[(i + (side > 0)) % 6], v))
            aw = poly([(x0, top0 + (bot0 - top0) * 0.42), (x1, top1 + (bot1 - top1) * 0.42),
                       (x1 - side * 30 * (1 - t1), top1 + (bot1 - top1) * 0.52),
                       (x0 - side * 50 * (1 - t0), top0 + (bot0 - top0) * 0.55)])
            fill(p, aw, tone(awnings[(i * 2 + (side > 0)) % 6], v))
            win = poly([(x0 + (x1 - x0) * 0.15, top0 + (bot0 - top0) * 0.6), (x0 + (x1 - x0) * 0.85,
                        top1 + (bot1 - top1) * 0.6), (x0 + (x1 - x0) * 0.85, bot1 - 6),
                        (x0 + (x1 - x0) * 0.15, bot0 - 6)])
            fill(p, win, color("#FFE4A8") if v != "day" else tone("#CFE6F4", v))
            if v != "day":
                soft_glow(p, (x0 + x1) / 2, (bot0 + bot1) / 2 - 40, 80, "#FFD48A", 90)
    # bakery sign
    fill(p, rect_path(120, 150, 220, 56, 10), tone("#FFF6E8", v))
    text(p, 120, 150, 220, 56, "パン ことりや", font(28, 700), tone("#C0603A", v))
    # festival lanterns strung across the street
    lantern_string(p, 0, 120, W, 100, 60, 12, v)
    lantern_string(p, 0, 220, W, 210, 40, 10, v)
    fill(p, poly([(vx - 60, vy + 20), (vx + 60, vy + 20), (vx + 420, H), (vx - 420, H)]), tone("#E5DCCD", v))
    light_rays(p, 700, -60, v, 25)
    vignette(p, 40)


def cafe(p, v):
    wall_and_floor(p, v, "#EAD7BF", "#B98B62", floor_y=540)
    window(p, 80, 100, 360, 300, v, seed=101, curtains="#F2E6D0", view="town")
    shelf_with_books(p, 520, 90, 300, 150, v, seed=102, rows=2, wood="#9C6E4C")
    for i in range(6):
        x = 860 + i * 60
        fill(p, ellipse_path(x, 160, 20, 16), tone(["#FFFFFF", "#F4C7C7", "#C7DEF4"][i % 3], v))
    fill(p, rect_path(840, 190, 380, 12, 3), tone("#9C6E4C", v))
    # counter with a coffee machine
    fill(p, rect_path(600, 380, 680, 190, 10), tone("#8E5F40", v))
    fill(p, rect_path(590, 370, 700, 22, 6), tone("#C99B72", v))
    fill(p, rect_path(980, 260, 140, 110, 10), tone("#C8CDD4", v))
    fill(p, rect_path(1000, 280, 100, 40, 6), tone("#6E767F", v))
    # pendant lamps
    for x in (300, 700, 1000):
        p.setPen(pen(tone("#5A4A44", v), 2))
        p.drawLine(QPointF(x, 0), QPointF(x, 60))
        fill(p, poly([(x - 40, 90), (x - 18, 60), (x + 18, 60), (x + 40, 90)]), tone("#E9B86A", v))
        soft_glow(p, x, 100, 200, "#FFD99A", 110)
    # round table with two cups
    fill(p, ellipse_path(330, 600, 190, 40), tone("#C99B72", v))
    fill(p, rect_path(318, 610, 24, 110), tone("#7E5A40", v))
    for x in (270, 390):
        fill(p, ellipse_path(x, 584, 26, 12), tone("#FFFFFF", v))
        fill(p, ellipse_path(x, 582, 18, 7), tone("#C8A07A", v))
    plant(p, 540, 540, 1.0, v)
    time_wash(p, v, 0.4)
    vignette(p, 45)


def riverbank(p, v):
    sky(p, v, 400, seed=111)
    clouds(p, v, 112, 4, 40, 220)
    town(p, v, 380, 113, "#A9B7D4", height=(20, 90))
    # bridge
    p.setPen(pen(tone("#8D9AB0", v), 8))
    p.setBrush(Qt.BrushStyle.NoBrush)
    bridge = QPainterPath(QPointF(700, 360))
    bridge.quadTo(QPointF(900, 300), QPointF(1120, 360))
    p.drawPath(bridge)
    fill(p, rect_path(660, 340, 520, 14), tone("#9AA6BA", v))
    for x in (760, 900, 1040):
        fill(p, rect_path(x, 354, 16, 50), tone("#8D9AB0", v))
    # river
    fill(p, poly([(0, 400), (W, 390), (W, H), (0, H)]),
         vgrad(390, 560, [(0, tone(SKY[v]["low"], v)), (1, tone(SKY[v]["mid"], v, 0.1))]))
    r = rng(114)
    for _ in range(40):
        x, y = r.uniform(0, W), r.uniform(410, 540)
        p.setPen(pen(color("#FFFFFF", 110 if v != "night" else 60), 2))
        p.drawLine(QPointF(x, y), QPointF(x + r.uniform(20, 60), y))
    if v == "night":
        for k in range(6):
            fill(p, rect_path(W * 0.8 - 20 + k * 3, 420 + k * 20, 40 - k * 6, 6), color("#FFF6D8", 120))
    elif v == "evening":
        for k in range(6):
            fill(p, rect_path(W * 0.7 - 60 + k * 8, 420 + k * 20, 120 - k * 16, 6), color("#FFE1A8", 150))
    # grassy embankment in front
    fill(p, smooth([(0, 560), (400, 540), (900, 570), (W, 540), (W, H), (0, H)]), tone("#8ECB86", v))
    fill(p, poly([(0, 630), (W, 610), (W, 650), (0, 670)]), tone("#E3D3B3", v))
    for _ in range(80):
        x = r.uniform(0, W)
        y = r.uniform(570, 720)
        p.setPen(pen(tone("#6FB76A", v), 2))
        p.drawLine(QPointF(x, y), QPointF(x + r.uniform(-4, 4), y - r.uniform(8, 18)))
    vignette(p, 35)


def shrine(p, v):
    sky(p, v, 420, seed=121)
    clouds(p, v, 122, 3, 40, 200)
    for i, x in enumerate((60, 200, 1080, 1230)):
        tree(p, x, 460, 330, v, "#5FA97A" if i % 2 else "#6DB585", seed=123 + i)
    fill(p, rect_path(0, 430, W, H - 430), vgrad(430, H, [(0, tone("#DCD2C0", v)), (1, tone("#C6BAA4", v))]))
    # stone path toward the shrine
    fill(p, poly([(590, 430), (690, 430), (900, H), (380, H)]), tone("#CFC7BA", v))
    p.setPen(pen(tone("#B3AA9C", v), 2))
    for k in range(10):
        y = 440 + (H - 440) * (k / 10) ** 1.4
        half = 50 + (y - 430) * 0.9
        p.drawLine(QPointF(640 - half, y), QPointF(640 + half, y))
    # small hall
    fill(p, rect_path(520, 290, 240, 140), tone("#E9DDC8", v))
    fill(p, poly([(480, 300), (640, 220), (800, 300)]), tone("#6E7F8A", v))
    fill(p, rect_path(600, 340, 80, 90), tone("#B05A48", v))
    # torii gate
    red = tone("#E0523F", v)
    fill(p, rect_path(420, 250, 36, 470), red)
    fill(p, rect_path(824, 250, 36, 470), red)
    fill(p, smooth([(360, 220), (640, 200), (920, 220), (930, 248), (640, 232), (350, 248)]), tone("#3A2E2E", v))
    fill(p, rect_path(370, 240, 540, 24), red)
    fill(p, rect_path(396, 300, 488, 22), red)
    fill(p, rect_path(620, 262, 40, 40), tone("#3A2E2E", v))
    # stone lanterns
    for x in (300, 980):
        fill(p, rect_path(x - 16, 520, 32, 140), tone("#B9B3A8", v))
        fill(p, rect_path(x - 34, 490, 68, 40, 6), tone("#C9C3B8", v))
        fill(p, poly([(x - 44, 494), (x, 456), (x + 44, 494)]), tone("#A9A398", v))
        if v != "day":
            soft_glow(p, x, 510, 70, "#FFD28A", 160)
    # festival lantern strings
    lantern_string(p, 0, 150, 420, 260, 30, 6, v)
    lantern_string(p, 860, 260, W, 150, 30, 6, v)
    if v != "day":
        for x, c in ((180, "#F0645A"), (1100, "#FFB347")):
            fill(p, rect_path(x - 70, 520, 140, 90, 6), tone("#F3E7D3", v))
            fill(p, poly([(x - 84, 530), (x + 84, 530), (x + 70, 500), (x - 70, 500)]), tone(c, v))
            soft_glow(p, x, 560, 110, "#FFCF8A", 110)
    vignette(p, 40)


def station(p, v):
    sky(p, v, 400, seed=131)
    clouds(p, v, 132, 3, 40, 180)
    town(p, v, 390, 133, "#9EAECC", height=(60, 180))
    # station building
    fill(p, rect_path(340, 160, 600, 250), tone("#EFE6D8", v))
    fill(p, poly([(320, 170), (640, 90), (960, 170)]), tone("#7E8EA8", v))
    fill(p, ellipse_path(640, 140, 30, 30), tone("#FFFFFF", v))
    fill(p, rect_path(480, 230, 320, 50, 6), tone("#3E4A68", v))
    text(p, 480, 230, 320, 50, "月見坂駅", font(30, 700), color("#FFF4D8"))
    for i in range(4):
        x = 380 + i * 140
        fill(p, rect_path(x, 300, 100, 110, 4), color("#FFE6A8") if v != "day" else tone("#BFD9EE", v))
        if v != "day":
            soft_glow(p, x + 50, 360, 90, "#FFD48A", 80)
    fill(p, rect_path(0, 410, W, H - 410), vgrad(410, H, [(0, tone("#D3CCC2", v)), (1, tone("#BDB4A8", v))]))
    p.setPen(pen(tone("#C2B9AC", v), 2))
    for k in range(8):
        y = 420 + (H - 420) * (k / 8) ** 1.3
        p.drawLine(QPointF(0, y), QPointF(W, y))
    for x in range(-200, W + 200, 120):
        p.drawLine(QPointF(640 + (x - 640) * 0.3, 420), QPointF(x, H))
    lamp_post(p, 180, 640, 300, v)
    lamp_post(p, 1100, 640, 300, v)
    tree(p, 60, 560, 220, v, "#7EBE8A", seed=134)
    # bench
    fill(p, rect_path(820, 560, 200, 16, 4), tone("#8A6A50", v))
    fill(p, rect_path(820, 520, 200, 14, 4), tone("#8A6A50", v))
    vignette(p, 40)


LOCATIONS = {
    "home": (home, "png", ("evening", "night")),
    "my_room_male": (lambda p, v: my_room(p, v, False), "png", ("night",)),
    "my_room_female": (lambda p, v: my_room(p, v, True), "png", ("night",)),
    "school": (school, "png", ("evening",)),
    "school_classroom": (classroom, "png", ("evening",)),
    "library": (library, "jpg", ("evening",)),
    "rooftop": (rooftop, "jpg", ("evening",)),
    "park": (park, "png", ("evening",)),
    "shopping_street": (shopping_street, "jpg", ("evening",)),
    "cafe": (cafe, "jpg", ()),
    "riverbank": (riverbank, "jpg", ("evening", "night")),
    "shrine": (shrine, "jpg", ("evening", "night")),
    "station": (station, None, ("evening", "night")),
}
