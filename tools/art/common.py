"""Shared drawing helpers for the art generators (PyQt6, rendered off screen)."""
import os
import random
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from PyQt6.QtCore import QPointF, QRectF, Qt  # noqa: E402
from PyQt6.QtGui import (QBrush, QColor, QFont, QFontDatabase, QFontMetricsF, QGuiApplication, QImage,  # noqa: E402
                         QLinearGradient, QPainter, QPainterPath, QPen, QRadialGradient)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
MODS = os.path.join(ROOT, "data", "mods")

_app = None


def app():
    """The GUI application that text rendering needs; made once."""
    global _app
    if _app is None:
        _app = QGuiApplication.instance() or QGuiApplication(sys.argv[:1])
    return _app


def font(size, weight=700):
    """Zen Maru Gothic when scripts/setup has fetched it, else the default sans-serif."""
    app()
    names = {400: "ZenMaruGothic_400Regular.ttf", 500: "ZenMaruGothic_500Medium.ttf",
             700: "ZenMaruGothic_700Bold.ttf"}
    path = os.path.join(ASSETS, "fonts", names.get(weight, names[700]))
    family = "Sans Serif"
    if os.path.isfile(path):
        fid = QFontDatabase.addApplicationFont(path)
        families = QFontDatabase.applicationFontFamilies(fid)
        if families:
            family = families[0]
    f = QFont(family)
    f.setPixelSize(int(size))
    f.setWeight(QFont.Weight(weight))
    return f


def color(text, alpha=None):
    c = QColor(text)
    if alpha is not None:
        c.setAlpha(int(alpha))
    return c


def mix(a, b, t):
    """Blends two colour texts; t = 0 gives a, t = 1 gives b."""
    ca, cb = QColor(a), QColor(b)
    return QColor(int(ca.red() + (cb.red() - ca.red()) * t), int(ca.green() + (cb.green() - ca.green()) * t),
                  int(ca.blue() + (cb.blue() - ca.blue()) * t), int(ca.alpha() + (cb.alpha() - ca.alpha()) * t))


def image(w, h, fill=None):
    app()
    img = QImage(w, h, QImage.Format.Format_ARGB32_Premultiplied)
    img.fill(QColor(fill) if fill else Qt.GlobalColor.transparent)
    return img


def painter(img):
    p = QPainter(img)
    p.setRenderHint(QPainter.RenderHint.Antialiasing)
    p.setRenderHint(QPainter.RenderHint.SmoothPixmapTransform)
    p.setRenderHint(QPainter.RenderHint.TextAntialiasing)
    return p


def vgrad(y0, y1, stops):
    g = QLinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.setColorAt(t, QColor(c) if isinstance(c, str) else c)
    return QBrush(g)


def lgrad(x0, y0, x1, y1, stops):
    g = QLinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.setColorAt(t, QColor(c) if isinstance(c, str) else c)
    return QBrush(g)


def rgrad(cx, cy, r, stops):
    g = QRadialGradient(cx, cy, r)
    for t, c in stops:
        g.setColorAt(t, QColor(c) if isinstance(c, str) else c)
    return QBrush(g)


def pen(c, w=2.0, cap=Qt.PenCapStyle.RoundCap):
    p = QPen(QColor(c) if isinstance(c, str) else c)
    p.setWidthF(w)
    p.setCapStyle(cap)
    p.setJoinStyle(Qt.PenJoinStyle.RoundJoin)
    return p


NO_PEN = QPen(Qt.PenStyle.NoPen)


def fill(p, path, brush, outline=None, width=2.0):
    p.setPen(pen(outline, width) if outline else NO_PEN)
    p.setBrush(brush if isinstance(brush, QBrush) else QBrush(QColor(brush) if isinstance(brush, str) else brush))
    p.drawPath(path)


def rect_path(x, y, w, h, r=0):
    path = QPainterPath()
    if r:
        path.addRoundedRect(QRectF(x, y, w, h), r, r)
    else:
        path.addRect(QRectF(x, y, w, h))
    return path


def ellipse_path(cx, cy, rx, ry):
    path = QPainterPath()
    path.addEllipse(QPointF(cx, cy), rx, ry)
    return path


def poly(points, closed=True):
    path = QPainterPath(QPointF(*points[0]))
    for pt in points[1:]:
        path.lineTo(QPointF(*pt))
    if closed:
        path.closeSubpath()
    return path


def smooth(points, closed=True):
    """A smooth closed curve through the points (Catmull-Rom turned into cubic Béziers)."""
    n = len(points)
    path = QPainterPath(QPointF(*points[0]))
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        path.cubicTo(QPointF(*c1), QPointF(*c2), QPointF(*p2))
    if closed:
        path.closeSubpath()
    return path


def soft_glow(p, cx, cy, r, c, alpha=120):
    p.setPen(NO_PEN)
    p.setBrush(rgrad(cx, cy, r, [(0, color(c, alpha)), (1, color(c, 0))]))
    p.drawEllipse(QPointF(cx, cy), r, r)


def text(p, x, y, w, h, s, f, c, outline=None, outline_w=6):
    """Draws one line of text centred in a box, with an optional soft outline."""
    fm = QFontMetricsF(f)
    tw = fm.horizontalAdvance(s)
    bx = x + (w - tw) / 2
    by = y + (h - fm.height()) / 2 + fm.ascent()
    path = QPainterPath()
    path.addText(QPointF(bx, by), f, s)
    if outline:
        p.setPen(pen(outline, outline_w))
        p.setBrush(Qt.BrushStyle.NoBrush)
        p.drawPath(path)
    p.setPen(NO_PEN)
    p.setBrush(c if isinstance(c, QBrush) else QBrush(QColor(c) if isinstance(c, str) else c))
    p.drawPath(path)


def save(img, path, quality=88):
    """PNG keeps transparency; JPEG for opaque backgrounds."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".jpg"):
        opaque = img.convertToFormat(QImage.Format.Format_RGB32)
        ok = opaque.save(path, "JPG", quality)
    else:
        ok = img.save(path, "PNG")
    if not ok:
        raise RuntimeError(f"cannot write {path}")
    return path


def rng(seed):
    return random.Random(seed)
