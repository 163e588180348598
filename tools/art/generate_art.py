#!/usr/bin/env python3
"""Paints every shipped picture: location backgrounds, screen backgrounds, logos, portraits, CGs and MOD
previews. Run it with the system Python that has PyQt6 (see tools/README.md); it overwrites the files."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from characters import CHARACTERS, draw_character  # noqa: E402
from cgs import CGS  # noqa: E402
from common import ASSETS, MODS, color, ellipse_path, fill, font, image, lgrad, painter, save, text  # noqa: E402
from locations import LOCATIONS  # noqa: E402
import screens  # noqa: E402

MOD_OF = {"kotori": "heroine_kotori", "shiori": "heroine_shiori", "tsumugi": "heroine_tsumugi",
          "sota": "hero_sota"}


def quantize(paths):
    """Shrinks PNGs with pngquant when it is installed; the pictures stay lossless enough for flat art."""
    if not paths or not shutil.which("pngquant"):
        return
    subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality=80-98", "--speed=1",
                    "--ext", ".png", *paths], check=False)


def paint(width, height, draw):
    img = image(width, height)
    p = painter(img)
    draw(p)
    p.end()
    return img


def backgrounds():
    out = os.path.join(ASSETS, "backgrounds")
    pngs = []
    for name, (draw, ext, variants) in LOCATIONS.items():
        if ext:
            path = save(paint(1280, 720, lambda p: draw(p, "day")), os.path.join(out, f"{name}.{ext}"))
            if ext == "png":
                pngs.append(path)
        for v in variants:
            save(paint(1280, 720, lambda p: draw(p, v)), os.path.join(out, f"{name}_{v}.jpg"))
    screens_dir = os.path.join(out, "screens")
    save(screens.title_background(), os.path.join(screens_dir, "title.jpg"))
    save(screens.menu_background(), os.path.join(screens_dir, "menu.jpg"))
    for season in ("spring", "summer", "autumn", "winter"):
        save(screens.season_background(season), os.path.join(screens_dir, f"season_{season}.jpg"))
    quantize(pngs)


def logos():
    images = os.path.join(ASSETS, "images")
    quantize([save(screens.title_logo(), os.path.join(images, "title_logo.png")),
              save(screens.maker_logo(), os.path.join(images, "maker_logo.png"))])


def portraits():
    for char, mod in MOD_OF.items():
        with open(os.path.join(MODS, mod, "character.json"), encoding="utf-8") as f:
            table = json.load(f)["portraits"]
        written = []
        for season, clothes in table.items():
            for clothing, emotions in clothes.items():
                for emotion, rel in emotions.items():
                    img = paint(600, 900, lambda p: draw_character(p, char, clothing, emotion, season))
                    written.append(save(img, os.path.join(MODS, mod, rel)))
        accent = CHARACTERS[char]["accent"]
        written.append(save(screens.preview(lambda p: draw_character(p, char, "casual", "smile", "spring"),
                                            accent), os.path.join(MODS, mod, "preview.png")))
        quantize(written)


def player_previews():
    for mod, label, tint in (("player_male", "主人公", "#8AB6E8"), ("player_female", "主人公", "#F4A6C0")):
        def draw(p, label=label, tint=tint):
            fill(p, ellipse_path(160, 160, 150, 150), lgrad(0, 0, 320, 320, [(0, "#FFFFFF"), (1, tint)]),
                 "#FFFFFF", 8)
            fill(p, ellipse_path(160, 120, 52, 52), color("#FFFFFF", 230))
            fill(p, ellipse_path(160, 250, 90, 70), color("#FFFFFF", 230))
            text(p, 0, 180, 320, 60, label, font(34, 700), "#5A4A6A")
        quantize([save(paint(320, 320, draw), os.path.join(MODS, mod, "preview.png"))])


def cgs():
    for mod, pictures in CGS.items():
        for rel, draw in pictures.items():
            save(draw(), os.path.join(MODS, mod, rel), quality=90)


if __name__ == "__main__":
    steps = {"backgrounds": backgrounds, "logos": logos, "portraits": portraits, "previews": player_previews,
             "cgs": cgs}
    for name in sys.argv[1:] or steps:
        print("painting", name)
        steps[name]()
