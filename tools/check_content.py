#!/usr/bin/env python3
"""Checks the shipped configuration and system MODs before they are committed.

It applies the rules the game's MOD validator applies (ids, versions, portraits, scripts, enumeration
values, locations, CGs, scene ids) to every MOD, the protagonist MODs included (the validator does not
open their scripts), and adds what only a content author cares about: both languages present in every
text, every referenced asset on disk, every jump target known, and the usage of each scene kind and
condition kind. Usage: tools/check_content.py [--coverage]. Exit status 1 when it finds an error.
"""
import json
import os
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
MODS = os.path.join(ROOT, "data", "mods")

TIMES = ["earlyMorning", "morning", "afternoon", "evening", "night", "dayEnd", "beforeDayChange",
         "afterDayChange"]
SEASONS = ["spring", "summer", "autumn", "winter"]
WEEKDAYS = ["monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"]
RELATIONSHIPS = ["dislike", "acquaintance", "friend", "bestFriend", "dating"]
GENDERS = ["male", "female", "other", "unspecified"]
EVENT_TYPES = ["story", "date", "random", "batting", "special"]
ENDING_TYPES = ["bad", "normal", "good", "best", "trueEnd", "friendship"]
SCENE_TYPES = ["image", "dialogue", "choice", "conditional", "random", "characterShow", "characterHide",
               "endingTitle", "timeAdvance", "locationChange", "unlockCharacter", "end"]
CONDITION_KEYS = ["day", "time", "locations", "seasons", "stats", "required_flags", "forbidden_flags",
                  "other_characters_enabled", "player_gender", "language", "day_of_week", "required_mods",
                  "required_relationship", "day_equals_variable", "variables"]
AUDIO_ACTIONS = ["play", "stop", "pause", "resume"]
INT_OPERATORS = ["==", "!=", ">", "<", ">=", "<="]
VAR_OPERATORS = ["exists", "not_exists"] + INT_OPERATORS

errors, warnings = [], []
scene_usage = defaultdict(set)
condition_usage = defaultdict(set)
event_types = defaultdict(set)
ending_types = defaultdict(set)


def error(where, text):
    errors.append(f"{where}: {text}")


def warn(where, text):
    warnings.append(f"{where}: {text}")


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            value = json.load(f)
    except (OSError, ValueError) as e:
        error(os.path.relpath(path, ROOT), f"cannot be read as JSON ({e})")
        return None
    if not isinstance(value, dict):
        error(os.path.relpath(path, ROOT), "top level is not an object")
        return None
    return value


def snake_to_camel(text):
    parts = text.split("_")
    return parts[0] + "".join(p[:1].upper() + p[1:] for p in parts[1:])


def asset_exists(path):
    return path.startswith("assets/") and os.path.isfile(os.path.join(ROOT, path))


def version_tuple(text):
    parts = text.split(".")
    if len(parts) != 3 or not all(p.strip().isdigit() for p in parts):
        return None
    return tuple(int(p) for p in parts)


class Context:
    """What a MOD's scripts may refer to."""

    def __init__(self, mod_dir, character, location_ids, game_version):
        self.mod_dir = mod_dir
        self.character = character
        self.location_ids = location_ids
        self.game_version = game_version

    def mod_file(self, rel):
        return os.path.isfile(os.path.join(self.mod_dir, rel))

    def gallery(self, key):
        return (self.character or {}).get(key) or {}


def check_bgm(ctx, where, ref):
    if not isinstance(ref, str) or ref in ("", "stop"):
        return
    if ref.startswith("assets/"):
        if not asset_exists(ref):
            error(where, f"music {ref} is missing")
        return
    parts = ref.split(".")
    if "/" not in ref and len(parts) == 2:
        owner, key = parts
        if owner != "character":
            error(where, f"music {ref} names another character's gallery")
            return
        entry = ctx.gallery("bgm_gallery").get(key)
        if entry is None:
            error(where, f"music gallery has no entry {key}")
        elif isinstance(entry.get("path"), str) and not ctx.mod_file(entry["path"]):
            error(where, f"music gallery file {entry['path']} is missing")
        return
    entry = ctx.gallery("bgm_gallery").get(ref)
    path = entry["path"] if entry and isinstance(entry.get("path"), str) else ref
    if not ctx.mod_file(path):
        error(where, f"music {ref} resolves to no file in the MOD")


def check_se(where, ref):
    if not isinstance(ref, str) or ref in ("", "stop"):
        return
    if "/" in ref or "." in ref:
        error(where, f"sound effect {ref} is not a built-in id (only plain ids play)")
    elif not asset_exists(f"assets/se/{ref}.mp3"):
        error(where, f"sound effect assets/se/{ref}.mp3 is missing")


def check_conditions(ctx, where, conds, mod_id):
    if not isinstance(conds, dict):
        error(where, "conditions are not an object")
        return
    for key, value in conds.items():
        if key not in CONDITION_KEYS:
            error(where, f"unknown condition {key}")
            continue
        condition_usage[key].add(where.split(":")[0])
        if key in ("day",):
            for c in value:
                if c.get("operator") not in INT_OPERATORS or not isinstance(c.get("value"), int):
                    error(where, f"bad day condition {c}")
        elif key == "stats":
            for stat, c in value.items():
                if c.get("operator") not in INT_OPERATORS or not isinstance(c.get("value"), int):
                    error(where, f"bad stat condition {stat}")
        elif key == "variables":
            for name, c in value.items():
                if c.get("operator") not in VAR_OPERATORS:
                    error(where, f"bad variable condition {name}")
        elif key == "time":
            bad = [t for t in value if t not in TIMES]
            if bad:
                error(where, f"unknown times {bad}")
        elif key == "seasons":
            if any(s not in SEASONS for s in value):
                error(where, f"unknown seasons {value}")
        elif key == "day_of_week":
            if any(d not in WEEKDAYS for d in value):
                error(where, f"unknown weekdays {value}")
        elif key == "player_gender":
            if any(g not in GENDERS for g in value):
                error(where, f"unknown genders {value}")
        elif key == "required_relationship":
            values = value if isinstance(value, list) else [value]
            if any(r not in RELATIONSHIPS for r in values):
                error(where, f"unknown relationships {value}")
        elif key == "locations":
            bad = [l for l in value if l not in ctx.location_ids and l != "my_room"]
            if bad:
                error(where, f"unknown locations {bad}")
        elif key in ("required_flags", "forbidden_flags", "other_characters_enabled", "language",
                     "required_mods"):
            if not isinstance(value, list) or not value or not all(isinstance(v, str) for v in value):
                error(where, f"{key} must be a non-empty list of texts")
        elif key == "day_equals_variable":
            if not isinstance(value, str):
                error(where, "day_equals_variable must be a text")


def check_texts(where, obj):
    if not isinstance(obj.get("text_ja"), str) or not isinstance(obj.get("text_en"), str):
        error(where, "needs both text_ja and text_en")


def check_portrait(ctx, where, portrait):
    if portrait is None or ctx.character is None:
        return
    texts = portrait.values() if isinstance(portrait, dict) else [portrait]
    table = ctx.character.get("portraits", {})
    for text in texts:
        if not isinstance(text, str):
            continue
        parts = text.split(".")
        if "." in text and len(parts) != 2:
            error(where, f"portrait {text} has more than one dot")
            continue
        clothing, emotion = (parts if len(parts) == 2 else (None, text))
        for season in SEASONS:
            found = table.get(season, {}).get(clothing or "casual", {}).get(emotion) or \
                table.get("spring", {}).get(clothing or "casual", {}).get(emotion)
            if not found:
                warn(where, f"portrait {text} shows another emotion in {season}")
                break


def check_script(ctx, mod_id, definition, is_ending):
    rel = definition["script_file"]
    where = f"{mod_id}/{rel}"
    path = os.path.join(ctx.mod_dir, rel)
    if not os.path.isfile(path):
        error(where, "script file is missing")
        return
    script = load(path)
    if script is None:
        return
    if script.get("event_id") != definition["id"]:
        error(where, f"event_id {script.get('event_id')} differs from {definition['id']}")
    scenes = script.get("scenes")
    if not isinstance(scenes, list) or not scenes:
        error(where, "scenes must be a non-empty list")
        return
    ids = [s.get("scene_id") for s in scenes]
    seen = set()
    for sid in ids:
        if not isinstance(sid, str):
            error(where, "every scene needs a scene_id")
        elif sid in seen:
            error(where, f"duplicate scene id {sid}")
        seen.add(sid)
    has_end = False
    for i, scene in enumerate(scenes):
        sw = f"{where}:{scene.get('scene_id', i)}"
        kind = snake_to_camel(scene.get("type", ""))
        if kind not in SCENE_TYPES:
            error(sw, f"unknown scene type {scene.get('type')}")
            continue
        scene_usage[kind].add(where)
        has_end |= kind == "end"
        for target in [scene.get("next_scene"), scene.get("default_next_scene")] + \
                [b.get("next_scene") for b in scene.get("branches", [])] + \
                [c.get("next_scene") for c in scene.get("choices", [])] + list(scene.get("next_scenes", [])):
            if target is not None and target not in seen:
                error(sw, f"jump target {target} names no scene")
        for key in ("bgm_action", "se_action", "voice_action"):
            if key in scene and scene[key] not in AUDIO_ACTIONS:
                error(sw, f"{key} {scene[key]} is not an audio action")
        check_bgm(ctx, sw, scene.get("bgm"))
        check_se(sw, scene.get("se"))
        if "relationship" in scene and scene["relationship"] not in RELATIONSHIPS:
            error(sw, f"unknown relationship {scene['relationship']}")
        if kind in ("dialogue", "choice"):
            check_texts(sw, scene)
        if kind == "dialogue":
            check_portrait(ctx, sw, scene.get("portrait"))
            speaker = scene.get("character")
            if speaker not in (None, "player") and ctx.character and speaker != ctx.character["id"]:
                warn(sw, f"speaker {speaker} is not this MOD's character")
        if kind == "characterShow":
            check_portrait(ctx, sw, scene.get("portrait"))
        if kind == "choice":
            for c in scene.get("choices", []):
                check_texts(f"{sw}/{c.get('choice_id')}", c)
                if "relationship" in c and c["relationship"] not in RELATIONSHIPS:
                    error(sw, f"unknown relationship {c['relationship']}")
        if kind == "conditional":
            for b in scene.get("branches", []):
                check_conditions(ctx, sw, b.get("conditions"), mod_id)
        if kind == "timeAdvance" and scene.get("advance_to_time") not in TIMES:
            error(sw, f"unknown time {scene.get('advance_to_time')}")
        if kind == "endingTitle" and scene.get("ending_type") not in ENDING_TYPES:
            error(sw, f"unknown ending type {scene.get('ending_type')}")
        if kind == "locationChange" and scene.get("location") not in ctx.location_ids:
            error(sw, f"unknown location {scene.get('location')}")
        bg = scene.get("background")
        if isinstance(bg, str) and bg not in ctx.location_ids and bg != "my_room" and \
                not bg.startswith(("custom_", "cg:")):
            warn(sw, f"background {bg} is not a location id")
        cg = scene.get("cg")
        if isinstance(cg, str):
            entry = ctx.gallery("cg_gallery").get(cg)
            if entry is None:
                error(sw, f"CG {cg} is not in the gallery")
            else:
                paths = entry["path"].values() if isinstance(entry["path"], dict) else [entry["path"]]
                for p in paths:
                    if not ctx.mod_file(p):
                        error(sw, f"CG file {p} is missing")
    if not has_end:
        warn(where, "no end scene: the event completes without end-scene changes")


def check_mod(mod_dir, location_ids, game_version):
    mod_id = os.path.basename(mod_dir)
    meta = load(os.path.join(mod_dir, "mod.json"))
    if meta is None:
        return
    if meta.get("mod_id") != mod_id:
        warn(mod_id, "mod_id differs from the folder name")
    for key in ("mod_id", "mod_name", "author"):
        if not meta.get(key):
            error(mod_id, f"{key} is empty")
    low, high = version_tuple(meta.get("min_game_version", "")), version_tuple(meta.get("max_game_version", ""))
    current = version_tuple(game_version)
    if low is None or high is None:
        error(mod_id, "game version range is not major.minor.patch")
    elif current < low:
        error(mod_id, "game version is below min_game_version")
    elif current > high:
        warn(mod_id, "game version is above max_game_version (VERSION_UNTESTED)")
    if meta.get("preview_image") and not os.path.isfile(os.path.join(mod_dir, meta["preview_image"])):
        error(mod_id, "preview image is missing")
    character = None
    if meta.get("character_file"):
        character = load(os.path.join(mod_dir, meta["character_file"]))
    ctx = Context(mod_dir, character, location_ids, game_version)
    events_file = meta.get("events_metadata_file") or "events.json"
    metadata = load(os.path.join(mod_dir, events_file)) or {}
    events, endings = metadata.get("events", []), metadata.get("endings", [])
    if meta.get("is_player_mod") and events_file != "events.json":
        error(mod_id, "a protagonist MOD keeps its events in events.json")
    if character is not None:
        if not character.get("id"):
            error(mod_id, "character id is empty")
        for gender in ("male", "female"):
            if "affection" not in character.get("initial_stats", {}).get(gender, {"affection": 0}):
                warn(mod_id, f"initial_stats.{gender} lacks affection")
        portraits = character.get("portraits", {})
        if not portraits.get("spring", {}).get("casual", {}).get("normal"):
            error(mod_id, "no spring casual normal portrait")
        for season, clothes in portraits.items():
            for clothing, emotions in clothes.items():
                for emotion, path in emotions.items():
                    if not os.path.isfile(os.path.join(mod_dir, path)):
                        error(mod_id, f"portrait {path} is missing")
        for key, entry in (character.get("bgm_gallery") or {}).items():
            if isinstance(entry.get("path"), str) and not ctx.mod_file(entry["path"]):
                error(mod_id, f"music gallery file {entry['path']} is missing")
        if character.get("theme_bgm"):
            check_bgm(ctx, f"{mod_id}/theme_bgm", character["theme_bgm"])
        if not endings:
            warn(mod_id, "no endings (NO_ENDINGS_DEFINED)")
    seen_ids = set()
    for e in events:
        where = f"{mod_id}/{e['id']}"
        if e["id"] in seen_ids:
            error(where, "duplicate event id")
        seen_ids.add(e["id"])
        if e.get("type") not in EVENT_TYPES:
            error(where, f"unknown event type {e.get('type')}")
        event_types[e.get("type")].add(where)
        check_conditions(ctx, f"{mod_id}/{e['script_file']}", e.get("required_conditions", {}), mod_id)
        if e.get("default_bgm"):
            check_bgm(ctx, where, e["default_bgm"])
        check_script(ctx, mod_id, e, False)
    for e in endings:
        where = f"{mod_id}/{e['id']}"
        if e.get("type", "normal") not in ENDING_TYPES:
            error(where, f"unknown ending type {e.get('type')}")
        ending_types[e.get("type", "normal")].add(where)
        check_conditions(ctx, f"{mod_id}/{e['script_file']}", e.get("required_conditions", {}), mod_id)
        if e.get("default_bgm"):
            check_bgm(ctx, where, e["default_bgm"])
        if e.get("thumbnail_image") and not ctx.mod_file(e["thumbnail_image"]):
            error(where, "thumbnail image is missing")
        check_script(ctx, mod_id, e, True)


def check_configs():
    configs = {name: load(os.path.join(ASSETS, "configs", name + ".json"))
               for name in ("game_config", "ui_config", "player_config", "locations", "staff_roll")}
    text = json.dumps(configs, ensure_ascii=False)
    for ref in sorted(set(part.split('"')[0] for part in text.split('"assets/')[1:])):
        if not asset_exists("assets/" + ref):
            error("configs", f"assets/{ref} is missing")
    game = configs["game_config"] or {}
    cycle = {c["time_of_day"]: c["next_time_of_day"] for c in game.get("time_of_day_configs", [])}
    t, visited = "earlyMorning", []
    while t in cycle and t not in visited:
        visited.append(t)
        t = cycle[t]
    if len(visited) != 8 or t != "earlyMorning":
        error("game_config", "times of day do not form one cycle of eight")
    locations = (configs["locations"] or {}).get("locations", [])
    return game.get("game_version", "0.0.0"), {l["id"] for l in locations}


def main():
    game_version, location_ids = check_configs()
    for name in sorted(os.listdir(MODS)):
        if os.path.isdir(os.path.join(MODS, name)):
            check_mod(os.path.join(MODS, name), location_ids, game_version)
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    if "--coverage" in sys.argv:
        print("\nscene kinds:")
        for kind in SCENE_TYPES:
            print(f"  {kind}: {len(scene_usage[kind])} scripts, e.g. {sorted(scene_usage[kind])[:1]}")
        print("condition kinds:")
        for key in CONDITION_KEYS:
            print(f"  {key}: {len(condition_usage[key])} places, e.g. {sorted(condition_usage[key])[:1]}")
        print("event types:", {k: len(v) for k, v in event_types.items()})
        print("ending types:", {k: len(v) for k, v in ending_types.items()})
    print(f"{len(errors)} errors, {len(warnings)} warnings")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
