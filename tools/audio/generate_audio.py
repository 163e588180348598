#!/usr/bin/env python3
"""Writes every shipped sound: the music loops (assets/bgm and each character MOD's bgm/) and the sound
effects (assets/se). Needs numpy and lame (see tools/README.md); it overwrites the files."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from effects import EFFECTS  # noqa: E402
from music import SONGS  # noqa: E402
from synth import write_mp3  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MOD_OF = {"kotori": "heroine_kotori", "shiori": "heroine_shiori", "tsumugi": "heroine_tsumugi",
          "sota": "hero_sota"}


def music_path(name):
    if "/" in name:
        char, track = name.split("/")
        return os.path.join(ROOT, "data", "mods", MOD_OF[char], "bgm", track + ".mp3")
    return os.path.join(ROOT, "assets", "bgm", name + ".mp3")


def main(only):
    for name, make in SONGS.items():
        if only and name not in only:
            continue
        print("music", name)
        write_mp3(make(), music_path(name), bitrate=96)
    for name, make in EFFECTS.items():
        if only and name not in only:
            continue
        print("effect", name)
        write_mp3(make(), os.path.join(ROOT, "assets", "se", name + ".mp3"), bitrate=96)


if __name__ == "__main__":
    main(set(sys.argv[1:]))
