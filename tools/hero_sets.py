#!/usr/bin/env python3
"""Adds the dilo, archaeo and arena fighter sprite sets to content/art/skin_green.json.

The dilo and archaeo sets are the rex pieces reshaped (a longer, narrower dilophosaur with twin
crests and stripes; a feathered archaeopteryx with wing and tail feathers and big talons). The two
arena fighters are drawn anew about the rex rig's joints, so they wear the same rig: "raptor" (lean
and fast: a narrow toothy snout, tiger stripes, long arms and a sickle toe claw) and "spino" (heavy:
a crocodile snout, a tall sail, a paddle tail, thick limbs and hooked thumb claws). Each fighter has
a second look per piece for its unlockable parts, "raptor_alpha" (bone plates, war paint, a bigger
sickle) and "spino_titan" (armour scutes, horns, a spiked sail). Everything is drawn in the green
skin's colours so that tools/skins.py repaints it into every skin. Run it after editing a rex piece,
then run tools/skins.py:  tools/hero_sets.py && tools/skins.py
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



BODY = "#58c43a"        # the green skin's main colour (repainted by skins.py)
BODY_BACK = "#3f9a2c"   # limbs on the far side
DARKER = "#2d7a20"
BELLY = "#d9f27c"
BELLY_LINE = "#b5d35a"
TOOTH = "#fffbe8"
MOUTH = "#b8283e"
INK = "#1c1a24"
BONE = "#efe6cf"        # the alpha's bone plates (not repainted: bone stays bone)
BONE_DARK = "#b9ab8a"
IRIS = "#ffc93a"


def smooth(ctrl, samples=5):
    """A closed Catmull-Rom curve through the control points, as polygon corners."""
    out = []
    n = len(ctrl)
    for i in range(n):
        p0, p1, p2, p3 = ctrl[i - 1], ctrl[i], ctrl[(i + 1) % n], ctrl[(i + 2) % n]
        for k in range(samples):
            t = k / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    return out


def blob(ctrl, fill, outline=None, samples=5):
    return poly(smooth(ctrl, samples), fill, outline)


def ellipse(center, radii, rotation, fill, outline=None):
    s = {"type": "Ellipse", "center": list(center), "radii": list(radii), "rotation": rotation, "fill": fill}
    if outline is not None:
        s["outlineWidth"] = outline
    return s


def circle(center, radius, fill, outline=None):
    s = {"type": "Circle", "center": list(center), "radius": radius, "fill": fill}
    if outline is not None:
        s["outlineWidth"] = outline
    return s


def band(points, width, fill):
    return stroke([[round(x, 3), round(y, 3)] for x, y in points], width, fill)


def teeth(xs, y, height, width, up=False):
    sign = 1 if up else -1
    return [poly([(x - width / 2, y), (x, y + sign * height), (x + width / 2, y)], TOOTH, 0.015) for x in xs]


def hook(x, y, length, width, angle, bend, fill=CLAW, outline=0.02):
    """A curved claw from (x, y) pointing at `angle` degrees (0 = forward, -90 = down), bent by `bend`."""
    import math
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    tip = (x + dx * length + nx * bend, y + dy * length + ny * bend)
    mid = (x + dx * length * 0.55 + nx * bend * 0.55, y + dy * length * 0.55 + ny * bend * 0.55)
    return poly([(x + nx * width, y + ny * width), (mid[0] + nx * width * 0.5, mid[1] + ny * width * 0.5), tip,
                 (mid[0] - nx * width * 0.2, mid[1] - ny * width * 0.2), (x - nx * width, y - ny * width)], fill, outline)


def far_side(shapes):
    """The far-side limb: the same drawing in the shaded body colour."""
    out = copy.deepcopy(shapes)
    for sh in out:
        if sh.get("fill") == BODY:
            sh["fill"] = BODY_BACK
    return out


def raptor():
    d = {}
    # A long, low, narrow skull with a row of small teeth and a quill tuft at the back.
    d["head"] = [
        feather(-0.22, 0.3, 0.42, 0.07, 125, CREST), feather(-0.14, 0.36, 0.48, 0.07, 110, CREST_DARK),
        feather(-0.05, 0.4, 0.4, 0.06, 100, CREST),
        ellipse((0.55, -0.09), (0.52, 0.09), -2, MOUTH, 0),
        *teeth([0.3 + 0.12 * i for i in range(7)], -0.08, 0.09, 0.06),
        blob([(-0.3, 0.0), (-0.26, 0.26), (-0.05, 0.42), (0.3, 0.45), (0.62, 0.36), (0.98, 0.2), (1.17, 0.07),
              (1.14, -0.05), (0.85, -0.1), (0.3, -0.1), (-0.15, -0.12)], BODY),
        band([(0.02, 0.4), (0.12, 0.2)], 0.05, DARK), band([(0.5, 0.37), (0.56, 0.2)], 0.045, DARK),
        band([(0.75, 0.3), (0.8, 0.16)], 0.04, DARK),
        band([(0.16, 0.44), (0.32, 0.47), (0.46, 0.42)], 0.05, DARKER),
        ellipse((1.06, 0.11), (0.045, 0.025), 15, INK, 0),
    ]
    d["jaw"] = [
        *teeth([0.35 + 0.13 * i for i in range(5)], 0.02, 0.08, 0.055, up=True),
        blob([(-0.05, 0.05), (0.45, 0.04), (0.95, 0.02), (1.02, -0.03), (0.85, -0.09), (0.4, -0.15), (0.02, -0.12)],
             BODY),
        ellipse((0.42, -0.08), (0.3, 0.04), -5, BELLY, 0),
    ]
    d["eye"] = [circle((0, 0), 0.12, "#ffffff"), circle((0.03, 0.0), 0.085, IRIS, 0),
                ellipse((0.04, 0.0), (0.025, 0.07), 0, INK, 0), circle((0.06, 0.035), 0.018, "#ffffff", 0)]
    d["eye_shut"] = [band([(-0.12, 0.01), (0.0, -0.035), (0.12, 0.01)], 0.04, INK)]
    # A slender S of a neck reaching the head joint at (0.47, 0.72).
    d["neck"] = [
        blob([(-0.2, -0.22), (-0.1, 0.25), (0.15, 0.62), (0.4, 0.86), (0.62, 0.8), (0.6, 0.6), (0.38, 0.32),
              (0.27, -0.05), (0.25, -0.25)], BODY),
        band([(-0.08, 0.1), (0.2, 0.05)], 0.05, DARK), band([(0.05, 0.42), (0.33, 0.32)], 0.05, DARK),
        band([(0.28, 0.7), (0.48, 0.56)], 0.045, DARK),
    ]
    d["torso"] = [
        ellipse((0, 0), (0.96, 0.5), 10, BODY),
        *[band([(x, 0.48 - 0.12 * abs(x)), (x + 0.08, 0.22 - 0.1 * abs(x)), (x + 0.02, 0.02)], 0.07, DARK)
          for x in (-0.72, -0.42, -0.12, 0.18, 0.46)],
    ]
    d["belly"] = [ellipse((0, 0), (0.58, 0.25), 16, BELLY),
                  *[band([(x, -0.04 + 0.06 * (x + 0.3)), (x + 0.12, 0.01 + 0.06 * (x + 0.3))], 0.03, BELLY_LINE)
                    for x in (-0.3, 0.0, 0.28)]]
    # A long stiff tail, tapering to a point, banded.
    d["tail1"] = [blob([(0.2, 0.28), (-0.4, 0.22), (-0.88, 0.16), (-0.9, -0.12), (-0.4, -0.2), (0.2, -0.26)], BODY),
                  band([(-0.3, 0.22), (-0.38, -0.18)], 0.07, DARK), band([(-0.68, 0.17), (-0.74, -0.13)], 0.06, DARK)]
    d["tail2"] = [blob([(0.12, 0.17), (-0.4, 0.13), (-0.8, 0.09), (-0.82, -0.06), (-0.4, -0.1), (0.12, -0.13)], BODY),
                  band([(-0.25, 0.14), (-0.3, -0.1)], 0.055, DARK), band([(-0.6, 0.1), (-0.64, -0.07)], 0.05, DARK)]
    d["tail3"] = [feather(-0.7, 0.02, 0.35, 0.07, 260, CREST), feather(-0.72, 0.0, 0.35, 0.07, 285, CREST_DARK),
                  poly([(0.12, 0.1), (-0.4, 0.07), (-0.95, 0.015), (-0.4, -0.05), (0.12, -0.08)], BODY),
                  band([(-0.3, 0.07), (-0.32, -0.04)], 0.045, DARK)]
    # Long arms with three long, curved claws and a little quill flap.
    d["arm_upper"] = [feather(-0.02, -0.05, 0.3, 0.06, 20, CREST),
                      poly([(-0.07, 0.06), (0.09, 0.05), (0.21, -0.32), (0.09, -0.36)], BODY)]
    d["arm_lower"] = [feather(0.05, -0.02, 0.28, 0.05, 15, CREST_DARK),
                      poly([(-0.04, 0.05), (0.07, 0.05), (0.33, -0.12), (0.25, -0.21)], BODY)]
    d["claw"] = [hook(0.0, 0.0, 0.24, 0.03, -20, -0.06), hook(-0.02, -0.03, 0.22, 0.03, -50, -0.05),
                 hook(-0.04, -0.05, 0.18, 0.028, -80, -0.04)]
    thigh = [ellipse((0.02, -0.3), (0.32, 0.5), -14, BODY), band([(-0.12, -0.05), (0.08, -0.3)], 0.05, DARK),
             band([(-0.05, -0.45), (0.14, -0.62)], 0.05, DARK)]
    shin = [blob([(-0.12, 0.1), (0.13, 0.09), (0.1, -0.3), (0.07, -0.6), (-0.08, -0.6), (-0.13, -0.3)], BODY)]
    # The foot carries the raptor's mark: a big sickle claw held up off the ground.
    foot = [poly([(0.42, -0.17), (0.66, -0.28), (0.4, -0.28)], CLAW, 0.022),
            poly([(0.2, -0.17), (0.44, -0.28), (0.18, -0.28)], CLAW, 0.022),
            blob([(-0.22, 0.08), (0.05, 0.1), (0.42, -0.08), (0.48, -0.2), (0.3, -0.26), (-0.18, -0.26),
                  (-0.26, -0.12)], BODY),
            hook(0.08, -0.02, 0.3, 0.05, 70, 0.14)]
    for side, tone in (("", lambda x: x), ("_back", far_side)):
        d["thigh" + side] = tone(thigh)
        d["shin" + side] = tone(shin)
        d["foot" + side] = tone(foot)
    return d


def raptor_alpha(base):
    """The raptor's unlockable look: bone plates, red war paint, a bigger sickle and longer claws."""
    d = copy.deepcopy(base)
    paint = CREST_DARK
    d["head"] += [blob([(-0.12, 0.38), (0.2, 0.5), (0.55, 0.44), (0.5, 0.34), (0.2, 0.36), (-0.1, 0.3)], BONE, 0.025),
                  poly([(0.05, 0.45), (0.0, 0.68), (0.18, 0.48)], BONE, 0.02),
                  band([(0.6, 0.27), (0.95, 0.12)], 0.05, paint)]
    d["jaw"] += [band([(0.1, -0.06), (0.7, -0.08)], 0.04, paint)]
    d["neck"] += [blob([(-0.18, 0.0), (-0.05, 0.32), (0.1, 0.3), (0.0, -0.02)], BONE, 0.025),
                  blob([(0.1, 0.5), (0.3, 0.74), (0.42, 0.66), (0.22, 0.46)], BONE, 0.025)]
    d["torso"] += [blob([(x - 0.16, 0.42 - 0.1 * abs(x)), (x, 0.58 - 0.1 * abs(x)), (x + 0.16, 0.42 - 0.1 * abs(x)),
                         (x, 0.34 - 0.1 * abs(x))], BONE, 0.025) for x in (-0.55, -0.2, 0.15)]
    d["torso"] += [band([(-0.9, -0.05), (0.7, 0.05)], 0.05, paint)]
    d["tail1"] += [poly([(x, 0.2), (x - 0.12, 0.34), (x - 0.18, 0.18)], BONE, 0.02) for x in (-0.15, -0.5)]
    d["tail2"] += [poly([(x, 0.12), (x - 0.1, 0.23), (x - 0.15, 0.1)], BONE, 0.02) for x in (-0.2, -0.55)]
    d["arm_upper"] += [blob([(-0.06, 0.05), (0.1, 0.04), (0.14, -0.12), (-0.01, -0.12)], BONE, 0.02)]
    d["arm_lower"] += [band([(0.06, 0.0), (0.24, -0.14)], 0.04, paint)]
    d["claw"] = [hook(0.0, 0.0, 0.32, 0.035, -20, -0.08), hook(-0.02, -0.03, 0.3, 0.035, -50, -0.07),
                 hook(-0.04, -0.05, 0.24, 0.03, -80, -0.05)]
    for side in ("", "_back"):
        d["thigh" + side] += [blob([(-0.2, -0.1), (0.15, -0.02), (0.22, -0.2), (-0.12, -0.28)], BONE, 0.025)]
        d["shin" + side] += [band([(-0.06, -0.05), (0.04, -0.45)], 0.05, paint)]
        foot = [sh for sh in d["foot" + side] if not (sh["type"] == "Polygon" and sh["fill"] == CLAW and len(sh["points"]) == 5)]
        d["foot" + side] = foot + [hook(0.08, -0.02, 0.42, 0.065, 72, 0.2)]
    return d


def spino():
    d = {}
    # A long crocodile snout with a rosette of teeth at the tip and a small crest over the nose.
    d["head"] = [
        ellipse((0.75, -0.1), (0.75, 0.08), -1, MOUTH, 0),
        *teeth([0.25 + 0.14 * i for i in range(9)], -0.09, 0.12, 0.07),
        blob([(-0.36, 0.0), (-0.3, 0.36), (0.0, 0.55), (0.38, 0.52), (0.62, 0.32), (1.1, 0.2), (1.42, 0.18),
              (1.56, 0.1), (1.54, -0.06), (1.3, -0.1), (0.6, -0.12), (-0.2, -0.12)], BODY),
        blob([(0.55, 0.3), (0.7, 0.46), (0.88, 0.42), (0.95, 0.24)], CREST),
        band([(0.62, 0.33), (0.86, 0.3)], 0.035, CREST_DARK),
        band([(0.12, 0.5), (0.3, 0.5), (0.46, 0.42)], 0.07, DARKER),
        circle((-0.1, 0.22), 0.07, DARK, 0), circle((0.1, 0.12), 0.05, DARK, 0), circle((1.2, 0.1), 0.04, DARK, 0),
        ellipse((1.02, 0.22), (0.05, 0.025), 10, INK, 0),
    ]
    d["jaw"] = [
        *teeth([0.3 + 0.15 * i for i in range(8)], 0.02, 0.1, 0.065, up=True),
        blob([(-0.05, 0.06), (0.6, 0.04), (1.3, 0.04), (1.52, 0.0), (1.46, -0.1), (1.1, -0.13), (0.4, -0.22),
              (0.0, -0.18)], BODY),
        ellipse((0.55, -0.1), (0.45, 0.05), -4, BELLY, 0),
    ]
    d["eye"] = [circle((0, 0), 0.11, "#ffffff"), circle((0.03, -0.01), 0.065, INK, 0),
                circle((0.055, 0.02), 0.02, "#ffffff", 0), band([(-0.13, 0.1), (0.13, 0.06)], 0.05, DARKER)]
    d["eye_shut"] = [band([(-0.11, 0.0), (0.0, -0.035), (0.11, 0.0)], 0.045, INK)]
    # A thick neck with the front end of the sail along its back.
    d["neck"] = [
        *[poly([(x, y), (x - 0.1, y + 0.28), (x + 0.12, y + 0.08)], CREST, 0.025)
          for x, y in ((-0.26, 0.0), (-0.16, 0.3), (0.04, 0.56))],
        blob([(-0.36, -0.3), (-0.3, 0.25), (0.05, 0.7), (0.38, 0.96), (0.76, 0.78), (0.64, 0.4), (0.48, 0.0),
              (0.4, -0.32)], BODY),
        circle((0.0, 0.1), 0.08, DARK, 0), circle((0.25, 0.45), 0.07, DARK, 0),
    ]
    # The tall sail rises behind the heavy trunk; its ribs run up to a scalloped edge.
    sail_top = [(-1.05, 0.2), (-0.95, 0.9), (-0.7, 1.45), (-0.35, 1.78), (0.0, 1.85), (0.3, 1.68), (0.55, 1.3),
                (0.72, 0.75), (0.8, 0.3)]
    d["torso"] = [
        blob(sail_top + [(0.4, 0.3), (-0.6, 0.2)], CREST),
        *[band([(x, 0.3), (tx, ty - 0.05)], 0.05, CREST_DARK) for (x, (tx, ty)) in
          zip((-0.85, -0.6, -0.3, 0.0, 0.28, 0.52), sail_top[1:7])],
        blob([(-0.75, 1.1), (-0.3, 1.45), (0.2, 1.4), (0.45, 1.05), (0.1, 1.2), (-0.35, 1.22)], CREST_DARK, 0),
        ellipse((0, 0), (1.18, 0.78), 8, BODY),
        circle((-0.55, 0.35), 0.13, DARK, 0), circle((-0.15, 0.5), 0.11, DARK, 0), circle((0.3, 0.45), 0.09, DARK, 0),
        circle((-0.85, 0.05), 0.1, DARK, 0), circle((0.05, 0.2), 0.07, DARK, 0),
    ]
    d["belly"] = [ellipse((0, -0.02), (0.82, 0.4), 14, BELLY),
                  *[band([(x, -0.1 + 0.1 * x), (x + 0.16, -0.04 + 0.1 * x)], 0.035, BELLY_LINE)
                    for x in (-0.45, -0.1, 0.25)]]
    # A deep paddle of a tail: fins above and below that grow toward the tip.
    d["tail1"] = [blob([(-0.05, 0.3), (-0.3, 0.5), (-0.6, 0.52), (-0.85, 0.3), (-0.45, 0.2)], CREST),
                  blob([(0.22, 0.42), (-0.4, 0.32), (-0.88, 0.24), (-0.9, -0.18), (-0.4, -0.28), (0.22, -0.38)], BODY),
                  circle((-0.4, 0.1), 0.09, DARK, 0)]
    d["tail2"] = [blob([(0.05, 0.18), (-0.2, 0.5), (-0.55, 0.6), (-0.82, 0.2), (-0.4, 0.1)], CREST),
                  blob([(-0.15, -0.12), (-0.4, -0.4), (-0.7, -0.36), (-0.78, -0.06), (-0.45, -0.1)], CREST_DARK),
                  blob([(0.12, 0.26), (-0.4, 0.2), (-0.8, 0.14), (-0.82, -0.1), (-0.4, -0.16), (0.12, -0.22)], BODY),
                  circle((-0.35, 0.04), 0.06, DARK, 0)]
    d["tail3"] = [blob([(0.05, 0.1), (-0.3, 0.6), (-0.85, 0.62), (-1.05, 0.05), (-0.8, -0.45), (-0.3, -0.42),
                        (0.05, -0.06)], CREST),
                  *[band([(-0.1 - 0.15 * i, 0.02), (-0.3 - 0.18 * i, 0.5 - 0.03 * i)], 0.035, CREST_DARK) for i in range(4)],
                  poly([(0.12, 0.16), (-0.4, 0.1), (-0.95, 0.03), (-0.4, -0.06), (0.12, -0.1)], BODY)]
    # Thick arms with big hooked thumb claws.
    d["arm_upper"] = [blob([(-0.13, 0.1), (0.15, 0.08), (0.24, -0.3), (0.1, -0.4), (-0.02, -0.36)], BODY),
                      circle((0.04, -0.12), 0.05, DARK, 0)]
    d["arm_lower"] = [blob([(-0.08, 0.1), (0.12, 0.09), (0.36, -0.1), (0.3, -0.25), (0.18, -0.24)], BODY)]
    d["claw"] = [hook(0.0, 0.02, 0.3, 0.05, 10, -0.14), hook(-0.02, -0.04, 0.22, 0.04, -45, -0.07),
                 hook(-0.05, -0.06, 0.17, 0.035, -80, -0.05)]
    thigh = [ellipse((0.02, -0.28), (0.5, 0.56), -10, BODY), circle((-0.15, -0.15), 0.09, DARK, 0),
             circle((0.15, -0.42), 0.07, DARK, 0)]
    shin = [blob([(-0.25, 0.12), (0.26, 0.11), (0.22, -0.3), (0.16, -0.6), (-0.18, -0.6), (-0.26, -0.3)], BODY)]
    foot = [poly([(0.45, -0.14), (0.72, -0.28), (0.44, -0.28)], CLAW, 0.022),
            poly([(0.22, -0.14), (0.5, -0.28), (0.2, -0.28)], CLAW, 0.022),
            poly([(0.0, -0.14), (0.26, -0.28), (-0.02, -0.28)], CLAW, 0.022),
            blob([(-0.32, 0.1), (0.1, 0.13), (0.48, -0.02), (0.56, -0.2), (0.4, -0.27), (-0.28, -0.27),
                  (-0.36, -0.1)], BODY)]
    for side, tone in (("", lambda x: x), ("_back", far_side)):
        d["thigh" + side] = tone(thigh)
        d["shin" + side] = tone(shin)
        d["foot" + side] = tone(foot)
    return d


def spino_titan(base):
    """The spinosaur's unlockable look: armour scutes, brow horns, a spiked sail and heavier claws."""
    d = copy.deepcopy(base)
    d["head"] += [poly([(0.1, 0.5), (0.02, 0.85), (0.3, 0.52)], CLAW, 0.025),
                  poly([(-0.18, 0.42), (-0.38, 0.7), (-0.02, 0.5)], CLAW, 0.025),
                  *[circle((0.9 + 0.16 * i, 0.16), 0.045, DARKER, 0) for i in range(4)]]
    d["jaw"] += [band([(0.2, -0.1), (1.2, -0.05)], 0.04, DARKER)]
    d["neck"] += [blob([(x - 0.1, y), (x, y + 0.12), (x + 0.1, y), (x, y - 0.1)], FEATHER_DARK, 0.025)
                  for x, y in ((0.1, 0.2), (0.32, 0.55), (0.0, -0.15))]
    # Spikes stand out of the sail's edge, drawn under it; scutes run along the back.
    spikes = [poly([(tx - 0.08, ty - 0.1), (tx + 0.05 * (tx / max(abs(tx), 0.1)), ty + 0.3), (tx + 0.08, ty - 0.1)],
                   CLAW, 0.025) for tx, ty in ((-0.7, 1.45), (-0.35, 1.78), (0.0, 1.85), (0.3, 1.68), (0.55, 1.3))]
    d["torso"] = spikes + d["torso"] + [
        blob([(x - 0.17, 0.55 - 0.1 * abs(x)), (x, 0.7 - 0.1 * abs(x)), (x + 0.17, 0.55 - 0.1 * abs(x)),
              (x, 0.44 - 0.1 * abs(x))], FEATHER_DARK, 0.025) for x in (-0.7, -0.3, 0.1, 0.5)]
    d["tail1"] += [blob([(x - 0.12, 0.2), (x, 0.3), (x + 0.12, 0.2), (x, 0.1)], FEATHER_DARK, 0.02) for x in (-0.15, -0.6)]
    d["tail2"] += [blob([(x - 0.1, 0.12), (x, 0.2), (x + 0.1, 0.12), (x, 0.04)], FEATHER_DARK, 0.02) for x in (-0.2, -0.55)]
    d["tail3"] += [poly([(-0.85, 0.55), (-0.95, 0.85), (-0.7, 0.6)], CLAW, 0.02)]
    d["arm_upper"] += [blob([(-0.12, 0.08), (0.14, 0.06), (0.16, -0.12), (-0.08, -0.14)], FEATHER_DARK, 0.025)]
    d["arm_lower"] += [blob([(-0.04, 0.08), (0.12, 0.07), (0.24, -0.05), (0.08, -0.06)], FEATHER_DARK, 0.02)]
    d["claw"] = [hook(0.0, 0.02, 0.4, 0.065, 10, -0.2), hook(-0.02, -0.04, 0.28, 0.05, -45, -0.09),
                 hook(-0.05, -0.06, 0.22, 0.045, -80, -0.06)]
    for side in ("", "_back"):
        d["thigh" + side] += [blob([(-0.3, -0.05), (0.2, 0.05), (0.32, -0.18), (-0.2, -0.3)], FEATHER_DARK, 0.025)]
        d["shin" + side] += [blob([(-0.2, 0.0), (0.2, 0.0), (0.18, -0.2), (-0.2, -0.22)], FEATHER_DARK, 0.025)]
    return d


FIGHTER_SETS = (("raptor", lambda: raptor()), ("raptor_alpha", lambda: raptor_alpha(raptor())),
                ("spino", lambda: spino()), ("spino_titan", lambda: spino_titan(spino())))



# The shop icon (and name-plate portrait) of each fighter part: the slot's pieces, put together as
# the rig joins them, fitted into the catalogue's one-unit tile.
ICON_LAYOUT = {
    "head": [("head", (0, 0)), ("jaw", (-0.1, -0.12)), ("eye", (0.3, 0.32))],
    "body": [("tail1", (-0.9, 0.1)), ("torso", (0, 0)), ("belly", (0.25, -0.25))],
    "arms": [("arm_upper", (0, 0)), ("arm_lower", (0.14, -0.3)), ("claw", (0.42, -0.45))],
    "legs": [("thigh", (0, 0)), ("shin", (0.1, -0.65)), ("foot", (0.1, -1.2))],
}
ICON_TILES = {"raptor": "#1f2f3f", "raptor_alpha": "#3a1f24", "spino": "#2a2f1a", "spino_titan": "#1f2a3a"}
PIECE_OUTLINE = 0.035


def shape_points(sh):
    if "points" in sh:
        return sh["points"]
    c = sh.get("center", [0, 0])
    r = sh.get("radii") or ([sh["radius"]] * 2 if "radius" in sh else [s / 2 for s in sh.get("size", [1, 1])])
    big = max(r)
    return [[c[0] - big, c[1] - big], [c[0] + big, c[1] + big]]


def placed(shapes, dx, dy, k, ox, oy):
    """Shapes moved by (dx, dy) in piece units, then scaled by k about the origin and moved to (ox, oy)."""
    out = copy.deepcopy(shapes)
    for sh in out:
        if "points" in sh:
            sh["points"] = [[round((x + dx) * k + ox, 4), round((y + dy) * k + oy, 4)] for x, y in sh["points"]]
        if "center" in sh:
            sh["center"] = [round((sh["center"][0] + dx) * k + ox, 4), round((sh["center"][1] + dy) * k + oy, 4)]
        for key in ("radii", "size"):
            if key in sh:
                sh[key] = [round(v * k, 4) for v in sh[key]]
        if "radius" in sh:
            sh["radius"] = round(sh["radius"] * k, 4)
        if "width" in sh:
            sh["width"] = round(sh["width"] * k, 4)
        sh["outlineWidth"] = round(sh.get("outlineWidth", PIECE_OUTLINE) * k * 1.3, 4)
    return out


def part_icon(pieces, slot, tile):
    parts = [(pieces[name], off) for name, off in ICON_LAYOUT[slot]]
    xs, ys = [], []
    for shapes, (dx, dy) in parts:
        for sh in shapes:
            for x, y in shape_points(sh):
                xs.append(x + dx)
                ys.append(y + dy)
    k = 0.78 / max(max(xs) - min(xs), max(ys) - min(ys))
    ox = -(min(xs) + max(xs)) / 2 * k
    oy = -(min(ys) + max(ys)) / 2 * k
    shapes = [{"type": "Rect", "center": [0, 0], "size": [1, 1], "corner": 0.16, "rotation": 0, "fill": tile},
              {"type": "Rect", "center": [0, 0], "size": [0.86, 0.86], "corner": 0.12, "rotation": 0,
               "fill": [1, 1, 1, 0.06], "outlineWidth": 0}]
    for piece, (dx, dy) in parts:
        shapes += placed(piece, dx, dy, k, ox, oy)
    return {"shapes": shapes}


def write_icons(fighters):
    path = ART / "catalog_icons.json"
    text = path.read_text()
    header = "\n".join(line for line in text.split("\n") if line.strip().startswith("//"))
    atlas = json.loads(strip_comments(text))
    for name, pieces in fighters.items():
        for slot in ICON_LAYOUT:
            atlas["sprites"][f"{name}_{slot}"] = part_icon(pieces, slot, ICON_TILES[name])
    path.write_text(header + "\n" + json.dumps(atlas, indent=1) + "\n")


def strip_comments(text):
    return "\n".join(line for line in text.split("\n") if not line.strip().startswith("//"))


def main():
    path = ART / "skin_green.json"
    text = path.read_text()
    header = "\n".join(line for line in text.split("\n") if line.strip().startswith("//"))
    atlas = json.loads(strip_comments(text))
    sprites = atlas["sprites"]
    rex = {p: sprites["rex_" + p]["shapes"] for p in PIECES}
    generated = ("dilo", "archaeo") + tuple(name for name, _ in FIGHTER_SETS)
    for name in [k for k in sprites if k.startswith(tuple(g + "_" for g in generated))]:
        del sprites[name]
    builders = [("dilo", lambda: dilo(rex)), ("archaeo", lambda: archaeo(rex))] + list(FIGHTER_SETS)
    fighters = {}
    for prefix, build in builders:
        pieces = build()
        if prefix not in ("dilo", "archaeo"):
            fighters[prefix] = pieces
        missing = [p for p in PIECES if p not in pieces]
        assert not missing, f"{prefix} lacks {missing}"
        for piece, shapes in pieces.items():
            entry = {"shapes": shapes}
            for key in ("boundsMin", "boundsMax"):
                if key in sprites["rex_" + piece]:
                    entry[key] = sprites["rex_" + piece][key]
            sprites[f"{prefix}_{piece}"] = entry
    path.write_text(header + "\n" + json.dumps(atlas, indent=1) + "\n")
    write_icons(fighters)


if __name__ == "__main__":
    main()
