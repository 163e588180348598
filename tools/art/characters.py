"""Character portraits in one soft anime-pastel style, drawn from shapes.

Every character is a set of parameters (hair, eyes, outfits by season and clothing); `draw_character`
paints one portrait of 600 x 900 pixels on a transparent canvas for a clothing, an emotion and a season.
The same routine paints the characters inside the CGs, at any scale.
"""
from PyQt6.QtCore import QPointF, QRectF, Qt
from PyQt6.QtGui import QPainterPath, QTransform

from common import (NO_PEN, color, ellipse_path, fill, lgrad, mix, pen, poly, rect_path, rgrad, smooth,
                    vgrad)

SKIN = {"base": "#FFE9DC", "shade": "#F7CDBB", "line": "#C78D7C", "blush": "#FF8FA3"}

CHARACTERS = {
    "kotori": {
        "gender": "female",
        "hair": {"base": "#EE9A62", "light": "#FBC89A", "dark": "#BF6A3C", "line": "#9A5230"},
        "eyes": {"base": "#5FAE5C", "dark": "#2F6B36"},
        "style": "side_pony",
        "accent": "#FFD34E",
        "outfits": {
            ("uniform", "spring"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#E5506A", "skirt": "#3F4D74"},
            ("uniform", "summer"): {"top": "#FFFFFF", "sleeves": "short", "neck": "shirt", "ribbon": "#E5506A",
                                    "skirt": "#3F4D74"},
            ("uniform", "winter"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#E5506A", "scarf": "#F28B5B", "skirt": "#3F4D74"},
            ("casual", "spring"): {"top": "#FFE08A", "sleeves": "long", "neck": "cardigan", "inner": "#FFFFFF",
                                   "skirt": "#7FB6E6"},
            ("casual", "summer"): {"top": "#FFB27A", "sleeves": "short", "neck": "round", "straps": "#6E9BD8"},
            ("casual", "winter"): {"top": "#E76F51", "sleeves": "long", "neck": "coat", "inner": "#FFF3E0",
                                   "scarf": "#FFF3E0"},
        },
    },
    "shiori": {
        "gender": "female",
        "hair": {"base": "#45527F", "light": "#7282B6", "dark": "#2C355C", "line": "#1F2645"},
        "eyes": {"base": "#8B76C9", "dark": "#4B3C85"},
        "style": "long",
        "glasses": "#8C6A5C",
        "accent": "#BFD3FF",
        "outfits": {
            ("uniform", "spring"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#5B7BD5", "skirt": "#3F4D74"},
            ("uniform", "summer"): {"top": "#FFFFFF", "sleeves": "short", "neck": "shirt", "ribbon": "#5B7BD5",
                                    "skirt": "#3F4D74"},
            ("uniform", "winter"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#5B7BD5", "scarf": "#C9C3E6", "skirt": "#3F4D74"},
            ("casual", "spring"): {"top": "#C8BCE8", "sleeves": "long", "neck": "collar_dress", "inner": "#FFFFFF"},
            ("casual", "summer"): {"top": "#FDFDFD", "sleeves": "short", "neck": "round", "ribbon": "#7DA2E8",
                                   "skirt": "#FDFDFD"},
            ("casual", "winter"): {"top": "#6B5E8E", "sleeves": "long", "neck": "coat", "inner": "#EDE7F6",
                                   "scarf": "#EDE7F6"},
        },
    },
    "tsumugi": {
        "gender": "female",
        "hair": {"base": "#BBA5DC", "light": "#E0D4F4", "dark": "#8C77B5", "line": "#6B5792"},
        "eyes": {"base": "#48A6A2", "dark": "#22615E"},
        "style": "bob",
        "accent": "#FF9BB5",
        "outfits": {
            ("uniform", "spring"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#FF9BB5", "skirt": "#3F4D74"},
            ("uniform", "summer"): {"top": "#FFFFFF", "sleeves": "short", "neck": "shirt", "ribbon": "#FF9BB5",
                                    "skirt": "#3F4D74"},
            ("uniform", "winter"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "ribbon": "#FF9BB5", "scarf": "#BFE6D8", "skirt": "#3F4D74"},
            ("casual", "spring"): {"top": "#BFE6D8", "sleeves": "long", "neck": "hood", "beret": "#F2A7B9"},
            ("casual", "summer"): {"top": "#FFD1DC", "sleeves": "short", "neck": "round", "straps": "#8FB6E0"},
            ("casual", "winter"): {"top": "#F2A7B9", "sleeves": "long", "neck": "coat", "inner": "#FFF5F8",
                                   "scarf": "#BFE6D8", "beret": "#FFF5F8"},
        },
    },
    "sota": {
        "gender": "male",
        "hair": {"base": "#4D3E3A", "light": "#85706A", "dark": "#2D2320", "line": "#1E1715"},
        "eyes": {"base": "#B07A3E", "dark": "#6A4420"},
        "style": "short",
        "accent": "#5CC8D8",
        "outfits": {
            ("uniform", "spring"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "tie": "#5B6FA8"},
            ("uniform", "summer"): {"top": "#FFFFFF", "sleeves": "short", "neck": "shirt", "tie": "#5B6FA8"},
            ("uniform", "winter"): {"top": "#3F4D74", "sleeves": "long", "neck": "blazer", "inner": "#FFFFFF",
                                    "tie": "#5B6FA8", "scarf": "#5A6474"},
            ("casual", "spring"): {"top": "#6E7F5E", "sleeves": "long", "neck": "open_shirt", "inner": "#F4F4F4",
                                   "headphones": "#2E3440"},
            ("casual", "summer"): {"top": "#F4F4F4", "sleeves": "short", "neck": "round",
                                   "headphones": "#2E3440"},
            ("casual", "winter"): {"top": "#3E4A5C", "sleeves": "long", "neck": "coat", "inner": "#D9D4CC",
                                   "scarf": "#C9503C", "headphones": "#2E3440"},
        },
    },
}

EMOTIONS = ["normal", "smile", "shy", "sad", "surprised", "angry"]


def outfit_for(char, clothing, season):
    outfits = CHARACTERS[char]["outfits"]
    key = (clothing, "spring" if season == "autumn" else season)
    return outfits[key]


def darker(c, t=0.22):
    return mix(c, "#2A2440", t)


def lighter(c, t=0.35):
    return mix(c, "#FFFFFF", t)


# --- body -------------------------------------------------------------------------------------------

def torso_path(male):
    if male:
        return smooth([(300, 380), (356, 394), (430, 424), (446, 480), (420, 560), (424, 700), (440, 900),
                       (160, 900), (176, 700), (180, 560), (154, 480), (170, 424), (244, 394)])
    return smooth([(300, 384), (344, 396), (408, 424), (420, 476), (392, 560), (384, 690), (404, 900),
                   (196, 900), (216, 690), (208, 560), (180, 476), (192, 424), (256, 396)])


def arm_paths(male):
    if male:
        left = smooth([(170, 424), (140, 470), (128, 620), (130, 790), (178, 796), (182, 640), (190, 500)])
    else:
        left = smooth([(192, 424), (166, 470), (154, 620), (156, 786), (198, 792), (204, 640), (212, 500)])
    right = QTransform(-1, 0, 0, 1, 600, 0).map(left)
    return left, right


def hand_paths(male):
    x = 154 if male else 177
    left = smooth([(x - 20, 790), (x + 22, 792), (x + 20, 842), (x, 856), (x - 20, 840)])
    right = QTransform(-1, 0, 0, 1, 600, 0).map(left)
    return left, right


def draw_body(p, char, outfit):
    male = CHARACTERS[char]["gender"] == "male"
    top = outfit["top"]
    line = darker(top, 0.45)
    neck = poly([(276, 318), (324, 318), (330, 400), (270, 400)])
    fill(p, neck, SKIN["base"], SKIN["line"], 2)
    fill(p, smooth([(276, 334), (324, 334), (322, 370), (300, 378), (278, 370)]), color(SKIN["shade"], 230))
    body = torso_path(male)
    fill(p, body, vgrad(380, 900, [(0, lighter(top, 0.08)), (0.7, top), (1, darker(top, 0.1))]), line, 2.4)
    p.save()
    p.setClipPath(body)
    p.setPen(NO_PEN)
    p.setBrush(lgrad(180, 0, 420, 0, [(0, color("#000000", 30)), (0.3, color("#000000", 0)),
                                      (0.7, color("#000000", 0)), (1, color("#000000", 38))]))
    p.drawRect(QRectF(100, 360, 400, 560))
    p.restore()
    draw_neckline(p, char, outfit, male, top, line)
    if outfit.get("straps"):
        for side in (-1, 1):
            strap = poly([(300 + side * 62, 424), (300 + side * 84, 424), (300 + side * 64, 560),
                          (300 + side * 44, 560)])
            fill(p, strap, outfit["straps"], darker(outfit["straps"], 0.4), 1.5)
        fill(p, poly([(240, 548), (360, 548), (366, 640), (392, 900), (208, 900), (234, 640)]),
             vgrad(548, 900, [(0, outfit["straps"]), (1, darker(outfit["straps"], 0.12))]),
             darker(outfit["straps"], 0.4), 1.5)
        fill(p, rect_path(262, 590, 76, 50, 8), darker(outfit["straps"], 0.08), darker(outfit["straps"], 0.4), 1.2)
        for side in (-1, 1):
            fill(p, ellipse_path(300 + side * 52, 560, 6, 6), "#F4D27A", "#A8923E", 1.2)
    if outfit.get("skirt") and not male:
        skirt = smooth([(214, 740), (386, 740), (420, 900), (180, 900)])
        fill(p, skirt, vgrad(740, 900, [(0, outfit["skirt"]), (1, darker(outfit["skirt"], 0.15))]),
             darker(outfit["skirt"], 0.4), 2)
        p.setPen(pen(darker(outfit["skirt"], 0.3), 1.4))
        for x in (250, 280, 320, 350):
            p.drawLine(QPointF(x, 752), QPointF(x + (x - 300) * 0.4, 900))
    left, right = arm_paths(male)
    short = outfit["sleeves"] == "short"
    hands = hand_paths(male)
    for hand in hands:
        fill(p, hand, SKIN["base"], SKIN["line"], 2)
    for arm in (left, right):
        if short:
            fill(p, arm, vgrad(420, 800, [(0, SKIN["base"]), (1, mix(SKIN["base"], SKIN["shade"], 0.5))]),
                 SKIN["line"], 2.2)
        else:
            fill(p, arm, vgrad(420, 800, [(0, lighter(top, 0.05)), (1, darker(top, 0.12))]), line, 2.2)
    if short:
        sl = smooth([(192, 422), (164, 466), (154, 548), (212, 556), (214, 470)])
        for sleeve in (sl, QTransform(-1, 0, 0, 1, 600, 0).map(sl)):
            fill(p, sleeve, vgrad(420, 560, [(0, top), (1, darker(top, 0.1))]), line, 2)
    else:
        cuff = smooth([(156, 760), (198, 762), (198, 786), (156, 784)])
        for c in (cuff, QTransform(-1, 0, 0, 1, 600, 0).map(cuff)):
            fill(p, c, darker(top, 0.12), line, 1.6)
    draw_accessories(p, char, outfit)


def draw_neckline(p, char, outfit, male, top, line):
    neck_style = outfit["neck"]
    inner = outfit.get("inner", "#FFFFFF")
    if neck_style in ("blazer", "cardigan", "coat", "open_shirt"):
        depth = {"blazer": 600, "cardigan": 650, "coat": 560, "open_shirt": 620}[neck_style]
        v = smooth([(266, 388), (334, 388), (312, depth - 60), (300, depth), (288, depth - 60)])
        fill(p, v, vgrad(380, depth, [(0, inner), (1, darker(inner, 0.08))]), darker(inner, 0.3), 1.6)
        if neck_style in ("blazer", "coat"):
            for side in (-1, 1):
                lapel = smooth([(300 + side * 36, 388), (300 + side * 74, 410), (300 + side * 54, 470),
                                (300 + side * 14, depth - 30), (300 + side * 22, 470)])
                fill(p, lapel, darker(top, 0.08), line, 1.8)
            if neck_style == "blazer":
                for side in (-1, 1):
                    collar = poly([(300, 394), (300 + side * 34, 386), (300 + side * 26, 422)])
                    fill(p, collar, "#FFFFFF", "#B9BCD0", 1.5)
                for y in (640, 710):
                    fill(p, ellipse_path(300 + 30, y, 6, 6), "#E8D48A", "#A8923E", 1.2)
            else:
                for y in (600, 680):
                    for side in (-1, 1):
                        fill(p, ellipse_path(300 + side * 34, y, 7, 7), darker(top, 0.3), line, 1.2)
        if neck_style == "cardigan":
            for y in (580, 630, 680):
                fill(p, ellipse_path(300 + 16, y, 5, 5), "#FFFFFF", darker(top, 0.4), 1)
        if neck_style == "open_shirt":
            for side in (-1, 1):
                collar = smooth([(300 + side * 30, 386), (300 + side * 64, 396), (300 + side * 40, 446)])
                fill(p, collar, lighter(top, 0.1), line, 1.6)
    elif neck_style == "shirt":
        for side in (-1, 1):
            collar = smooth([(300, 398), (300 + side * 40, 382), (300 + side * 58, 400), (300 + side * 30, 430)])
            fill(p, collar, "#FFFFFF", "#AEB4CC", 1.6)
        p.setPen(pen("#C9CEDF", 1.6))
        p.drawLine(QPointF(300, 432), QPointF(300, 740))
        for y in (480, 560, 640):
            fill(p, ellipse_path(306, y, 4, 4), "#FFFFFF", "#AEB4CC", 1)
    elif neck_style == "round":
        fill(p, smooth([(264, 386), (336, 386), (320, 414), (300, 418), (280, 414)]), SKIN["base"],
             SKIN["line"], 1.2)
    elif neck_style == "hood":
        for side in (-1, 1):
            hood = smooth([(300 + side * 30, 384), (300 + side * 92, 398), (300 + side * 96, 442),
                           (300 + side * 40, 432)])
            fill(p, hood, darker(top, 0.1), line, 1.8)
        p.setPen(pen("#FFFFFF", 3))
        p.drawLine(QPointF(288, 432), QPointF(284, 520))
        p.drawLine(QPointF(312, 432), QPointF(316, 520))
        fill(p, smooth([(246, 640), (354, 640), (360, 720), (240, 720)]), darker(top, 0.06), line, 1.4)
    elif neck_style == "collar_dress":
        for side in (-1, 1):
            collar = smooth([(300, 396), (300 + side * 56, 386), (300 + side * 66, 416), (300 + side * 18, 432)])
            fill(p, collar, inner, darker(inner, 0.3), 1.6)
        p.setPen(pen(darker(top, 0.25), 1.5))
        p.drawLine(QPointF(300, 434), QPointF(300, 760))
        p.setPen(pen(darker(top, 0.2), 5))
        p.drawLine(QPointF(214, 640), QPointF(386, 640))


def draw_accessories(p, char, outfit):
    if outfit.get("ribbon"):
        r = outfit["ribbon"]
        for side in (-1, 1):
            loop = smooth([(300, 406), (300 + side * 30, 392), (300 + side * 36, 416), (300 + side * 28, 432)])
            fill(p, loop, r, darker(r, 0.4), 1.6)
        for side in (-1, 1):
            tail = poly([(300, 412), (300 + side * 10, 454), (300 + side * 22, 448)])
            fill(p, tail, darker(r, 0.08), darker(r, 0.4), 1.4)
        fill(p, ellipse_path(300, 412, 8, 8), darker(r, 0.1), darker(r, 0.45), 1.4)
    if outfit.get("tie"):
        t = outfit["tie"]
        fill(p, poly([(290, 398), (310, 398), (304, 414), (296, 414)]), t, darker(t, 0.4), 1.4)
        fill(p, poly([(296, 414), (304, 414), (316, 560), (300, 584), (284, 560)]), t, darker(t, 0.4), 1.4)
        p.setPen(pen(lighter(t, 0.3), 3))
        for y in (450, 500, 550):
            p.drawLine(QPointF(292, y), QPointF(308, y - 14))
    if outfit.get("scarf"):
        s = outfit["scarf"]
        wrap = smooth([(240, 370), (300, 390), (360, 370), (374, 404), (300, 434), (226, 404)])
        fill(p, wrap, vgrad(370, 434, [(0, lighter(s, 0.1)), (1, s)]), darker(s, 0.4), 2)
        tail = smooth([(324, 414), (354, 418), (358, 530), (332, 536)])
        fill(p, tail, s, darker(s, 0.4), 2)
        p.setPen(pen(darker(s, 0.2), 2))
        for y in (460, 490, 520):
            p.drawLine(QPointF(332, y), QPointF(356, y))
    if outfit.get("headphones"):
        h = outfit["headphones"]
        band = QPainterPath(QPointF(236, 396))
        band.cubicTo(QPointF(250, 444), QPointF(350, 444), QPointF(364, 396))
        p.setPen(pen(h, 9))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(band)
        for side in (-1, 1):
            fill(p, ellipse_path(300 + side * 66, 398, 24, 28), h, "#111111", 2)
            fill(p, ellipse_path(300 + side * 66, 398, 12, 14), CHARACTERS[char]["accent"])


# --- hair ---------------------------------------------------------------------------------------------

def hair_brush(h, y0=90, y1=820):
    return vgrad(y0, y1, [(0, h["light"]), (0.25, h["base"]), (1, h["dark"])])


def back_hair(style):
    if style == "long":
        return smooth([(300, 92), (392, 130), (426, 260), (432, 480), (446, 700), (420, 790), (380, 740),
                       (360, 800), (318, 700), (300, 420), (282, 700), (240, 800), (220, 740), (180, 790),
                       (154, 700), (168, 480), (174, 260), (208, 130)])
    if style == "side_pony":
        return smooth([(300, 96), (390, 128), (418, 250), (414, 372), (380, 420), (300, 400), (220, 420),
                       (186, 372), (182, 250), (210, 128)])
    if style == "bob":
        return smooth([(300, 94), (392, 126), (424, 240), (428, 350), (404, 392), (300, 370), (196, 392),
                       (172, 350), (176, 240), (208, 126)])
    return smooth([(300, 74), (392, 100), (426, 200), (414, 290), (396, 262), (300, 250), (204, 262),
                   (186, 290), (174, 200), (208, 100)])


def ponytail():
    return smooth([(392, 170), (440, 150), (478, 210), (486, 320), (468, 430), (440, 500), (448, 420),
                   (430, 320), (408, 240)])


def cap_path():
    return smooth([(300, 72), (384, 94), (424, 168), (428, 250), (404, 230), (300, 166), (196, 230),
                   (172, 250), (176, 168), (216, 94)])


BANG_TIPS = {
    "long": [(184, 252), (194, 176), (230, 224), (250, 168), (266, 230), (292, 170), (302, 228),
             (322, 168), (340, 230), (352, 168), (372, 224), (406, 176), (416, 252)],
    "side_pony": [(186, 258), (196, 174), (224, 232), (256, 168), (274, 236), (300, 176), (320, 228),
                  (342, 170), (374, 222), (398, 168), (414, 250)],
    "bob": [(176, 300), (190, 182), (226, 228), (252, 172), (270, 230), (294, 176), (308, 232),
            (328, 176), (346, 230), (362, 170), (384, 226), (410, 182), (424, 300)],
    "short": [(188, 252), (188, 176), (222, 214), (244, 150), (266, 216), (288, 150), (306, 212),
              (326, 146), (346, 210), (362, 144), (382, 202), (404, 160), (412, 252)],
}


def bang_edge(style):
    """The lower edge of the bangs: curved strands from the left temple to the right one."""
    pts = BANG_TIPS[style]
    path = QPainterPath(QPointF(*pts[0]))
    for a, b in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        bend = -8 if b[1] > a[1] else 8
        path.quadTo(QPointF(mx + bend, my), QPointF(*b))
    return path


def bangs_path(style):
    path = bang_edge(style)
    end = BANG_TIPS[style][-1]
    path.cubicTo(QPointF(end[0] + 10, 130), QPointF(360, 80), QPointF(300, 78))
    start = BANG_TIPS[style][0]
    path.cubicTo(QPointF(240, 80), QPointF(start[0] - 10, 130), QPointF(*start))
    path.closeSubpath()
    return path


def side_locks(style):
    if style == "long":
        return [smooth([(196, 200), (214, 260), (208, 420), (190, 520), (176, 420), (180, 260)]),
                smooth([(404, 200), (420, 260), (424, 420), (410, 520), (392, 420), (386, 260)])]
    if style == "side_pony":
        return [smooth([(194, 200), (212, 270), (206, 360), (188, 400), (180, 300)]),
                smooth([(406, 200), (418, 280), (412, 350), (396, 380), (390, 270)])]
    if style == "bob":
        return [smooth([(188, 210), (214, 290), (212, 370), (194, 396), (176, 330)]),
                smooth([(412, 210), (424, 330), (406, 396), (388, 370), (386, 290)])]
    return [smooth([(196, 200), (206, 260), (200, 300), (190, 270)]),
            smooth([(404, 200), (410, 270), (400, 300), (394, 260)])]


def draw_back_hair(p, char):
    c = CHARACTERS[char]
    h = c["hair"]
    fill(p, back_hair(c["style"]), hair_brush(h), h["line"], 2.4)
    if c["style"] == "side_pony":
        fill(p, ponytail(), hair_brush(h, 150, 500), h["line"], 2.4)


def draw_front_hair(p, char, face):
    c = CHARACTERS[char]
    h = c["hair"]
    style = c["style"]
    bangs = bangs_path(style)
    # shadow that the bangs cast on the forehead
    p.save()
    p.setClipPath(face)
    p.setPen(NO_PEN)
    p.setBrush(color(SKIN["shade"], 210))
    p.drawPath(bangs.translated(0, 12))
    p.restore()
    fill(p, cap_path(), hair_brush(h, 70, 260), h["line"], 2.4)
    fill(p, bangs, hair_brush(h, 70, 250))
    p.setPen(pen(h["line"], 2.4))
    p.setBrush(Qt.BrushStyle.NoBrush)
    p.drawPath(bang_edge(style))
    p.setPen(pen(color(h["dark"], 160), 2))
    tips = BANG_TIPS[style]
    for a, b in zip(tips[1:-1:2], tips[2:-1:2]):
        p.drawLine(QPointF(a[0] + 2, a[1] - 30), QPointF((a[0] + b[0]) / 2, 120))
    for lock in side_locks(style):
        fill(p, lock, hair_brush(h, 180, 520), h["line"], 2.2)
    # angel ring highlight
    ring = QPainterPath(QPointF(214, 132))
    ring.cubicTo(QPointF(256, 104), QPointF(344, 104), QPointF(386, 132))
    ring.cubicTo(QPointF(344, 118), QPointF(256, 118), QPointF(214, 132))
    fill(p, ring, color(h["light"], 200))
    p.setPen(pen(color("#FFFFFF", 150), 3))
    for x0 in (244, 322):
        p.drawLine(QPointF(x0, 116), QPointF(x0 + 16, 112))
    if style == "side_pony":
        star = star_path(404, 168, 16, 7)
        fill(p, star, c["accent"], darker(c["accent"], 0.45), 1.8)
    if style == "bob":
        for i, col in enumerate(("#FF9BB5", "#8FD3C1")):
            clip = QPainterPath()
            clip.addRoundedRect(QRectF(212 + i * 14, 170 + i * 6, 30, 8), 4, 4)
            fill(p, clip, col, darker(col, 0.4), 1.2)


def star_path(cx, cy, r, r2):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rad = r if i % 2 == 0 else r2
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return poly(pts)


def draw_beret(p, col):
    beret = smooth([(196, 150), (250, 96), (336, 86), (408, 118), (420, 152), (380, 150), (300, 132),
                    (222, 158)])
    fill(p, beret, vgrad(80, 160, [(0, lighter(col, 0.2)), (1, col)]), darker(col, 0.45), 2.2)
    fill(p, ellipse_path(318, 84, 8, 6), darker(col, 0.1), darker(col, 0.45), 1.5)


# --- face ---------------------------------------------------------------------------------------------

def face_path(male):
    w = 96 if male else 92
    path = QPainterPath(QPointF(300 - w, 212))
    path.cubicTo(QPointF(300 - w, 120), QPointF(300 + w, 120), QPointF(300 + w, 212))
    path.cubicTo(QPointF(300 + w, 272), QPointF(300 + w * 0.5, 336 + (6 if male else 0)), QPointF(300, 346))
    path.cubicTo(QPointF(300 - w * 0.5, 336 + (6 if male else 0)), QPointF(300 - w, 272), QPointF(300 - w, 212))
    return path


def draw_eye(p, cx, cy, eyes, emotion, side, male):
    """One eye; side is -1 for the character's right (viewer's left) eye."""
    line = "#3A2A30"
    if emotion == "smile":
        arc = QPainterPath(QPointF(cx - 20, cy + 4))
        arc.cubicTo(QPointF(cx - 12, cy - 14), QPointF(cx + 12, cy - 14), QPointF(cx + 20, cy + 4))
        p.setPen(pen(line, 4.5))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(arc)
        return
    ry = {"surprised": 26, "sad": 20, "angry": 18, "shy": 21}.get(emotion, 23)
    if male:
        ry -= 3
    rx = 18 if emotion != "surprised" else 19
    white = ellipse_path(cx, cy + 2, rx + 5, ry + 2)
    fill(p, white, "#FFFFFF")
    p.save()
    p.setClipPath(white)
    dx = {"shy": -side * 5 + 4, "sad": 0}.get(emotion, 0)
    iris_cy = cy + (4 if emotion == "sad" else 3)
    iris = ellipse_path(cx + dx, iris_cy, rx - 2, ry)
    fill(p, iris, vgrad(iris_cy - ry, iris_cy + ry, [(0, eyes["dark"]), (0.55, eyes["base"]),
                                                      (1, lighter(eyes["base"], 0.45))]), eyes["dark"], 1.5)
    pr = 4 if emotion == "surprised" else 7
    fill(p, ellipse_path(cx + dx, iris_cy + 1, pr, pr + 3), darker(eyes["dark"], 0.35))
    fill(p, ellipse_path(cx + dx - 6, iris_cy - 8, 5.5, 5.5), "#FFFFFF")
    fill(p, ellipse_path(cx + dx + 6, iris_cy + 9, 2.8, 2.8), color("#FFFFFF", 220))
    # upper lid shadow
    p.setPen(NO_PEN)
    p.setBrush(color("#5A4050", 40))
    p.drawRect(QRectF(cx - 30, cy - ry - 4, 60, 8))
    p.restore()
    # lids
    top_y = cy - ry + {"sad": 5, "angry": 4, "shy": 3}.get(emotion, 0)
    lid = QPainterPath(QPointF(cx - rx - 6, cy + 2))
    if emotion == "angry":
        lid.cubicTo(QPointF(cx - rx, top_y - 2 + side * 5), QPointF(cx + rx, top_y - 2 - side * 5),
                    QPointF(cx + rx + 6, cy))
    else:
        lid.cubicTo(QPointF(cx - rx, top_y - 6), QPointF(cx + rx, top_y - 6), QPointF(cx + rx + 6, cy))
    p.setPen(pen(line, 5 if not male else 4))
    p.setBrush(Qt.BrushStyle.NoBrush)
    p.drawPath(lid)
    # outer flick (lashes)
    if not male:
        outer_x = cx + rx + 6 if side > 0 else cx - rx - 6
        p.setPen(pen(line, 3.5))
        p.drawLine(QPointF(outer_x, cy), QPointF(outer_x + side * 8, cy - 6))
    p.setPen(pen(color(line, 170), 2))
    low = QPainterPath(QPointF(cx - rx + 2, cy + ry + 2))
    low.cubicTo(QPointF(cx - 6, cy + ry + 6), QPointF(cx + 6, cy + ry + 6), QPointF(cx + rx - 2, cy + ry + 2))
    p.drawPath(low)
    if emotion == "sad":
        fill(p, ellipse_path(cx + side * (rx + 2), cy + ry + 6, 3, 5), color("#9FD4FF", 210))


def draw_brows(p, emotion, hair, male):
    c = color(darker(hair["base"], 0.35).name(), 215)
    width = 5.5 if male else 4
    shapes = {
        "normal": (0, 0), "smile": (-4, 0), "shy": (-2, 7), "sad": (0, 10), "surprised": (-10, 0),
        "angry": (4, -9),
    }
    lift, tilt = shapes[emotion]
    for side in (-1, 1):
        inner_x, outer_x = 300 + side * 20, 300 + side * 62
        y = 210 + lift
        path = QPainterPath(QPointF(inner_x, y - tilt))
        path.quadTo(QPointF((inner_x + outer_x) / 2, y - 6 - tilt / 2), QPointF(outer_x, y + 2))
        p.setPen(pen(c, width))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(path)


def draw_mouth(p, emotion, male):
    line = "#A0525A"
    cx, cy = 300, 316
    p.setBrush(Qt.BrushStyle.NoBrush)
    if emotion == "normal":
        path = QPainterPath(QPointF(cx - 12, cy))
        path.quadTo(QPointF(cx, cy + 7), QPointF(cx + 12, cy))
        p.setPen(pen(line, 3))
        p.drawPath(path)
    elif emotion == "smile":
        path = QPainterPath(QPointF(cx - 18, cy - 3))
        path.quadTo(QPointF(cx, cy - 1), QPointF(cx + 18, cy - 3))
        path.cubicTo(QPointF(cx + 14, cy + 18), QPointF(cx - 14, cy + 18), QPointF(cx - 18, cy - 3))
        fill(p, path, "#C0505E", line, 2.2)
        tongue = ellipse_path(cx, cy + 9, 8, 4)
        p.save()
        p.setClipPath(path)
        fill(p, tongue, "#FF9AA6")
        p.restore()
    elif emotion == "shy":
        path = QPainterPath(QPointF(cx - 10, cy + 2))
        path.cubicTo(QPointF(cx - 5, cy - 3), QPointF(cx - 2, cy + 5), QPointF(cx + 2, cy + 1))
        path.cubicTo(QPointF(cx + 5, cy - 2), QPointF(cx + 8, cy + 4), QPointF(cx + 11, cy + 1))
        p.setPen(pen(line, 2.6))
        p.drawPath(path)
    elif emotion == "sad":
        path = QPainterPath(QPointF(cx - 11, cy + 5))
        path.quadTo(QPointF(cx, cy - 3), QPointF(cx + 11, cy + 5))
        p.setPen(pen(line, 3))
        p.drawPath(path)
    elif emotion == "surprised":
        fill(p, ellipse_path(cx, cy + 4, 8, 10), "#B04856", line, 2)
    elif emotion == "angry":
        path = QPainterPath(QPointF(cx - 12, cy + 4))
        path.quadTo(QPointF(cx, cy - 5), QPointF(cx + 12, cy + 4))
        p.setPen(pen(line, 3))
        p.drawPath(path)
        p.setPen(pen(line, 2))
        p.drawLine(QPointF(cx + 14, cy + 5), QPointF(cx + 18, cy + 1))


def draw_face(p, char, emotion):
    c = CHARACTERS[char]
    male = c["gender"] == "male"
    face = face_path(male)
    for side in (-1, 1):
        fill(p, ellipse_path(300 + side * 92, 240, 12, 20), SKIN["base"], SKIN["line"], 2)
    fill(p, face, vgrad(140, 350, [(0, SKIN["base"]), (1, mix(SKIN["base"], SKIN["shade"], 0.35))]),
         SKIN["line"], 2.4)
    blush_alpha = {"shy": 150, "smile": 90, "angry": 110, "surprised": 70}.get(emotion, 55)
    if male:
        blush_alpha = blush_alpha // 2 if emotion != "shy" else 110
    for side in (-1, 1):
        soft = rgrad(300 + side * 52, 290, 30, [(0, color(SKIN["blush"], blush_alpha)),
                                                (1, color(SKIN["blush"], 0))])
        fill(p, ellipse_path(300 + side * 52, 290, 32, 18), soft)
        if emotion == "shy":
            p.setPen(pen(color("#E0607A", 170), 2))
            for k in range(3):
                x = 300 + side * 40 + k * 9 - 8
                p.drawLine(QPointF(x, 294), QPointF(x + 5, 284))
    for side in (-1, 1):
        draw_eye(p, 300 + side * 40, 254, c["eyes"], emotion, side, male)
    p.setPen(pen(color(SKIN["line"], 200), 2.2))
    p.drawLine(QPointF(302, 284), QPointF(299, 290))
    draw_mouth(p, emotion, male)
    if c.get("glasses"):
        g = c["glasses"]
        for side in (-1, 1):
            lens = QPainterPath()
            lens.addRoundedRect(QRectF(300 + side * 40 - 31, 228, 62, 54), 22, 22)
            fill(p, lens, color("#FFFFFF", 28), g, 3)
        p.setPen(pen(g, 3))
        p.drawLine(QPointF(291, 248), QPointF(309, 248))
    return face


def draw_character(p, char, clothing, emotion, season):
    """Paints one character on a 600 x 900 frame (the painter may be transformed)."""
    outfit = outfit_for(char, clothing, season)
    draw_back_hair(p, char)
    draw_body(p, char, outfit)
    face = draw_face(p, char, emotion)
    draw_front_hair(p, char, face)
    if outfit.get("beret"):
        draw_beret(p, outfit["beret"])
    # brows show through the bangs, as is usual in this style
    draw_brows(p, emotion, CHARACTERS[char]["hair"], CHARACTERS[char]["gender"] == "male")


def at(p, x, y, scale):
    """Places the 600 x 900 frame with its top-left corner at (x, y), scaled."""
    t = QTransform()
    t.translate(x, y)
    t.scale(scale, scale)
    p.setTransform(t, True)
