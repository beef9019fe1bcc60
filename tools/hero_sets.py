#!/usr/bin/env python3
"""Adds the dilo and archaeo sprite sets to content/art/skin_green.json.

Each set is the rex pieces reshaped (a longer, narrower dilophosaur with twin crests and stripes; a
feathered archaeopteryx with wing and tail feathers and big talons), in the same green so that
tools/skins.py repaints them into every skin with the rest. Run it after editing a rex piece, then
run tools/skins.py:  tools/hero_sets.py && tools/skins.py
"""
import copy
import json
import pathlib

ART = pathlib.Path(__file__).resolve().parent.parent / "content" / "art"
PIECES = ["head", "jaw", "eye", "eye_shut", "neck", "torso", "belly", "tail1", "tail2", "tail3", "arm_upper",
          "arm_lower", "claw", "thigh", "shin", "foot", "thigh_back", "shin_back", "foot_back"]

DARK = "#3a9a2a"      # the green skin's dark markings (repainted by skins.py)
CREST = "#f2a93b"     # dilo crest (repainted by skins.py)
CREST_DARK = "#c9772a"
FEATHER = "#3fb6c9"   # archaeo feathers (repainted by skins.py)
FEATHER_DARK = "#2e7d8f"
CLAW = "#fff0bd"


def scaled(shapes, sx, sy):
    out = copy.deepcopy(shapes)
    for s in out:
        if "points" in s:
            s["points"] = [[round(x * sx, 3), round(y * sy, 3)] for x, y in s["points"]]
        if "center" in s:
            s["center"] = [round(s["center"][0] * sx, 3), round(s["center"][1] * sy, 3)]
        if "radii" in s:
            s["radii"] = [round(s["radii"][0] * sx, 3), round(s["radii"][1] * sy, 3)]
        if "radius" in s and s.get("type") == "Circle":
            s["radius"] = round(s["radius"] * min(sx, sy), 3)
        if "size" in s:
            s["size"] = [round(s["size"][0] * sx, 3), round(s["size"][1] * sy, 3)]
    return out


def poly(points, fill, outline=None):
    s = {"type": "Polygon", "points": [[round(x, 3), round(y, 3)] for x, y in points], "fill": fill}
    if outline is not None:
        s["outlineWidth"] = outline
    return s


def stroke(points, width, fill):
    return {"type": "Stroke", "points": points, "width": width, "fill": fill, "closed": False, "outlineWidth": 0}


def feather(x, y, length, width, angle_down, fill):
    """A leaf-shaped feather from (x, y), pointing down-back by `angle_down` (0 = straight down)."""
    import math
    a = math.radians(angle_down)
    dx, dy = -math.sin(a), -math.cos(a)
    nx, ny = -dy, dx
    tip = (x + dx * length, y + dy * length)
    mid = (x + dx * length * 0.45, y + dy * length * 0.45)
    return poly([(x + nx * width * 0.3, y + ny * width * 0.3), (mid[0] + nx * width, mid[1] + ny * width), tip,
                 (mid[0] - nx * width, mid[1] - ny * width), (x - nx * width * 0.3, y - ny * width * 0.3)], fill)


def no_spots(shapes):
    return [s for s in shapes if not (s.get("type") == "Circle" and s.get("fill") == DARK)]


def dilo(rex):
    d = {}
    d["head"] = scaled(rex["head"], 1.12, 0.8) + [
        poly([(-0.2, 0.42), (-0.05, 0.78), (0.18, 0.92), (0.42, 0.82), (0.6, 0.5), (0.35, 0.62), (0.1, 0.6)], CREST),
        poly([(-0.05, 0.44), (0.12, 0.7), (0.3, 0.76), (0.45, 0.66), (0.52, 0.5)], CREST_DARK, 0),
        poly([(0.05, 0.44), (0.25, 0.72), (0.48, 0.8), (0.68, 0.66), (0.82, 0.44), (0.55, 0.52), (0.3, 0.5)], CREST),
        stroke([[0.2, 0.5], [0.45, 0.7], [0.65, 0.6]], 0.04, CREST_DARK),
    ]
    d["jaw"] = scaled(rex["jaw"], 1.12, 0.8)
    d["eye"] = scaled(rex["eye"], 0.9, 0.9)
    d["eye_shut"] = scaled(rex["eye_shut"], 0.9, 0.9)
    d["neck"] = scaled(rex["neck"], 0.85, 1.15) + [stroke([[0.2, 0.1], [0.45, 0.55]], 0.05, DARK)]
    torso = no_spots(scaled(rex["torso"], 0.92, 0.84))
    d["torso"] = torso + [stroke([[x, 0.2], [x + 0.15, 0.55]], 0.07, DARK) for x in (-0.7, -0.4, -0.1, 0.2)]
    d["belly"] = scaled(rex["belly"], 0.92, 0.84)
    for i, piece in enumerate(["tail1", "tail2", "tail3"]):
        base = no_spots(scaled(rex[piece], 1.15, 0.78))
        length = [0.85, 0.74, 0.75][i]
        d[piece] = base + [stroke([[-length * f, 0.12 - 0.02 * i], [-length * f - 0.08, -0.08 + 0.02 * i]], 0.05, DARK)
                           for f in (0.3, 0.65)]
    d["arm_upper"] = scaled(rex["arm_upper"], 1.1, 1.25)
    d["arm_lower"] = scaled(rex["arm_lower"], 1.15, 1.2)
    d["claw"] = rex["claw"] + [poly([(0.0, 0.0), (0.2, -0.12), (0.05, -0.1)], CLAW, 0.02)]
    for side in ("", "_back"):
        d["thigh" + side] = scaled(rex["thigh" + side], 0.85, 1.0) + [
            stroke([[-0.15, -0.05], [0.1, -0.35]], 0.05, DARK), stroke([[-0.05, -0.45], [0.15, -0.65]], 0.05, DARK)]
        d["shin" + side] = scaled(rex["shin" + side], 0.8, 1.1)
        d["foot" + side] = scaled(rex["foot" + side], 0.92, 1.0)
    return d


def archaeo(rex):
    d = {}
    d["head"] = scaled(rex["head"], 0.92, 0.92) + [
        feather(-0.2, 0.45, 0.55, 0.1, 120, FEATHER), feather(-0.1, 0.55, 0.6, 0.1, 105, FEATHER_DARK),
        feather(0.02, 0.58, 0.5, 0.09, 95, FEATHER)]
    d["jaw"] = scaled(rex["jaw"], 0.92, 0.92)
    d["eye"] = rex["eye"]
    d["eye_shut"] = rex["eye_shut"]
    d["neck"] = scaled(rex["neck"], 0.95, 1.05) + [
        feather(-0.05, 0.0, 0.45, 0.11, 30, FEATHER), feather(0.15, 0.35, 0.45, 0.11, 35, FEATHER_DARK),
        feather(0.35, 0.65, 0.4, 0.1, 40, FEATHER)]
    back = [feather(x, 0.55 - 0.1 * abs(x), 0.5, 0.12, 150, FEATHER if i % 2 else FEATHER_DARK)
            for i, x in enumerate((-0.8, -0.5, -0.2, 0.1))]
    d["torso"] = back + no_spots(scaled(rex["torso"], 0.95, 0.92))
    d["belly"] = scaled(rex["belly"], 0.95, 0.92)
    d["tail1"] = no_spots(scaled(rex["tail1"], 1.0, 0.85)) + [
        feather(-0.3, 0.15, 0.45, 0.1, 200, FEATHER), feather(-0.6, 0.12, 0.45, 0.1, 205, FEATHER_DARK)]
    d["tail2"] = no_spots(scaled(rex["tail2"], 1.0, 0.85)) + [
        feather(-0.3, 0.1, 0.5, 0.1, 200, FEATHER_DARK), feather(-0.55, 0.08, 0.5, 0.1, 160, FEATHER)]
    d["tail3"] = [feather(-0.2, 0.03, 0.9, 0.14, a, FEATHER if i % 2 else FEATHER_DARK)
                  for i, a in enumerate((55, 75, 95, 115, 135))] + scaled(rex["tail3"], 1.0, 0.85)
    # The wing: long feathers hanging back from the arm.
    d["arm_upper"] = [feather(x, y, 0.75, 0.12, 25, FEATHER if i % 2 else FEATHER_DARK)
                      for i, (x, y) in enumerate(((-0.05, 0.0), (0.05, -0.12), (0.12, -0.24)))] + rex["arm_upper"]
    d["arm_lower"] = [feather(x, y, 0.8, 0.12, 20, FEATHER if i % 2 else FEATHER_DARK)
                      for i, (x, y) in enumerate(((0.02, 0.02), (0.12, -0.05), (0.22, -0.12)))] + rex["arm_lower"]
    d["claw"] = scaled(rex["claw"], 1.3, 1.3)
    for side in ("", "_back"):
        d["thigh" + side] = scaled(rex["thigh" + side], 0.9, 0.95) + [
            feather(-0.3, -0.2, 0.45, 0.12, 10, FEATHER), feather(0.0, -0.35, 0.45, 0.12, 0, FEATHER_DARK),
            feather(0.25, -0.3, 0.4, 0.11, -10, FEATHER)]
        d["shin" + side] = scaled(rex["shin" + side], 0.75, 1.1)
        foot = scaled(rex["foot" + side], 0.95, 1.0)
        d["foot" + side] = foot + [poly([(-0.2, -0.2), (-0.45, -0.36), (-0.15, -0.28)], CLAW, 0.022),
                                   poly([(0.55, -0.18), (0.88, -0.36), (0.5, -0.3)], CLAW, 0.022)]
    return d


def strip_comments(text):
    return "\n".join(line for line in text.split("\n") if not line.strip().startswith("//"))


def main():
    path = ART / "skin_green.json"
    text = path.read_text()
    header = "\n".join(line for line in text.split("\n") if line.strip().startswith("//"))
    atlas = json.loads(strip_comments(text))
    sprites = atlas["sprites"]
    rex = {p: sprites["rex_" + p]["shapes"] for p in PIECES}
    for name in [k for k in sprites if k.startswith(("dilo_", "archaeo_"))]:
        del sprites[name]
    for prefix, build in (("dilo", dilo), ("archaeo", archaeo)):
        for piece, shapes in build(rex).items():
            entry = {"shapes": shapes}
            for key in ("boundsMin", "boundsMax"):
                if key in sprites["rex_" + piece]:
                    entry[key] = sprites["rex_" + piece][key]
            sprites[f"{prefix}_{piece}"] = entry
    path.write_text(header + "\n" + json.dumps(atlas, indent=1) + "\n")


if __name__ == "__main__":
    main()
