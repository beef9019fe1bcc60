#!/usr/bin/env python3
"""Writes the cut-out clips of the rex rig (content/templates/run/rex_art.json) and of the enemies.

The rex's pieces turn about their joints; angles are degrees, counter-clockwise, so a positive angle
swings a hanging limb forward, lifts the tail's tip and tips the neck back. Only transforms are
keyed, never sprites, so every equipped part and skin plays the same clips. Each clip's comment is
written into its file. Run it after changing a pose:  tools/rex_clips.py
"""
import json
import math
import pathlib

CLIPS = pathlib.Path(__file__).resolve().parent.parent / "content" / "anim" / "clips"
BODY_Y = 1.66  # the Body's resting height in rex_art
TAIL_REST = {"tail1": 10, "tail2": 8, "tail3": 6}
PATHS = {
    "body": "Body", "neck": "Body/neck", "head": "Body/neck/head", "jaw": "Body/neck/head/jaw",
    "eye": "Body/neck/head/eye", "torso": "Body/torso", "tail1": "Body/tail1", "tail2": "Body/tail1/tail2",
    "tail3": "Body/tail1/tail2/tail3", "arm": "Body/arm_upper", "forearm": "Body/arm_upper/arm_lower",
    "claw": "Body/arm_upper/arm_lower/claw", "thigh": "Body/thigh", "shin": "Body/thigh/shin",
    "foot": "Body/thigh/shin/foot", "thigh_b": "Body/thigh_back", "shin_b": "Body/thigh_back/shin_back",
    "foot_b": "Body/thigh_back/shin_back/foot_back",
}


def r(x):
    return [round(c, 3) for c in x] if isinstance(x, list) else round(x, 3)


def track(path, prop, keys, interp="Smooth"):
    return {"path": path, "property": prop, "interpolation": interp, "keys": [[r(t), r(v)] for t, v in keys]}


def rot(piece, keys, interp="Smooth"):
    return track(PATHS[piece], "Rotation", keys, interp)


def write(name, comment, length, loop, tracks, events=()):
    clip = {"length": length, "loop": loop, "tracks": tracks}
    if events:
        clip["events"] = [dict(e) for e in events]
    path = CLIPS / (name + ".json")
    path.parent.mkdir(parents=True, exist_ok=True)
    lines = ["// " + line for line in comment.strip().split("\n")]
    body = json.dumps(clip, indent=1)
    path.write_text("\n".join(lines) + "\n" + body + "\n")


def next_step(skill, t):
    return {"time": t, "function": "AnimationNextAbility", "stringParameter": skill}


def sfx(name, t):
    return {"time": t, "function": "PlaySfx", "stringParameter": name}


def cycle(length, samples, fn):
    """Keys of one loop: fn(phase 0..1) at `samples` points, the last equal to the first."""
    return [(length * i / samples, fn(i / samples)) for i in range(samples + 1)]


def legs(length, lean=-4.0, bob=0.09, stride=32.0, lift=48.0, samples=8):
    """A stride: the legs half a cycle apart, knees bending as each passes under the hip, the
    feet kept level, the body dipping at each footfall."""
    def thigh(p):
        return stride * math.cos(2 * math.pi * p)

    def shin(p):
        # Bent most while the leg swings forward (second half of the cycle).
        return -8 - lift * max(0.0, math.sin(2 * math.pi * (p - 0.5))) ** 1.5

    def foot(p):
        return -0.6 * (thigh(p) + shin(p))

    out = []
    for name, off in (("", 0.0), ("_b", 0.5)):
        out.append(rot("thigh" + name, cycle(length, samples, lambda p, o=off: thigh((p + o) % 1))))
        out.append(rot("shin" + name, cycle(length, samples, lambda p, o=off: shin((p + o) % 1))))
        out.append(rot("foot" + name, cycle(length, samples, lambda p, o=off: foot((p + o) % 1))))
    out.append(track(PATHS["body"], "PositionY",
                     cycle(length, samples, lambda p: BODY_Y - bob * abs(math.cos(2 * math.pi * p)))))
    out.append(rot("body", cycle(length, samples, lambda p: lean + 1.5 * math.sin(4 * math.pi * p))))
    return out


def tail_sway(length, amp=5.0, lift=0.0, samples=4, cycles=1):
    out = []
    for i, piece in enumerate(("tail1", "tail2", "tail3")):
        base = TAIL_REST[piece] + lift * (1 if i == 0 else 0.4)
        out.append(rot(piece, cycle(length, samples * cycles,
                                    lambda p, i=i, b=base: b + amp * math.sin(2 * math.pi * (cycles * p - 0.12 * i)))))
    return out


def tail_pose(keys1, keys2=None, keys3=None):
    """Tail angles given as offsets from rest."""
    out = [rot("tail1", [(t, TAIL_REST["tail1"] + v) for t, v in keys1])]
    out.append(rot("tail2", [(t, TAIL_REST["tail2"] + v) for t, v in (keys2 or [(t, v * 0.5) for t, v in keys1])]))
    out.append(rot("tail3", [(t, TAIL_REST["tail3"] + v) for t, v in (keys3 or [(t, v * 0.4) for t, v in keys1])]))
    return out


def blink(length, at):
    return track(PATHS["eye"], "ScaleY", [(0, 1), (at, 1), (at + 0.06, 0.1), (at + 0.12, 1), (length, 1)], "Linear")


def hero():
    # Locomotion.
    write("hero/rex_idle", "The rex breathing: body bob, chest swell, head and tail sway, a blink.", 1.6, True,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y), (0.8, BODY_Y - 0.06), (1.6, BODY_Y)]),
           track(PATHS["torso"], "ScaleY", [(0, 1), (0.8, 1.035), (1.6, 1)]),
           rot("neck", [(0, 0), (0.8, 3), (1.6, 0)]), rot("head", [(0, 0), (0.8, -5), (1.6, 0)]),
           rot("jaw", [(0, 0), (0.8, -3), (1.6, 0)]), rot("arm", [(0, 0), (0.8, 8), (1.6, 0)]),
           blink(1.6, 1.35)] + tail_sway(1.6, 4))
    run_arms = [rot("arm", cycle(0.5, 4, lambda p: 10 - 12 * math.cos(2 * math.pi * p))),
                rot("forearm", cycle(0.5, 4, lambda p: 15 - 8 * math.cos(2 * math.pi * p)))]
    write("hero/rex_run", "The run: a stride cycle of the two legs, body dip at each footfall, head steady,\n"
          "tail swinging for balance. Played at the hero's speed (8 units a second: one cycle in 0.5 s).",
          0.5, True, legs(0.5) + run_arms + [rot("neck", cycle(0.5, 4, lambda p: -6 + 2 * math.sin(4 * math.pi * p)))]
          + tail_sway(0.5, 4, -4, cycles=2))
    write("hero/rex_rage_idle", "Rage, standing: hunched and heaving, jaw working, claws up.", 0.8, True,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y - 0.06), (0.4, BODY_Y - 0.14), (0.8, BODY_Y - 0.06)]),
           rot("body", [(0, -7), (0.4, -9), (0.8, -7)]), rot("neck", [(0, -12), (0.4, -8), (0.8, -12)]),
           rot("jaw", [(0, -8), (0.2, -18), (0.4, -6), (0.6, -16), (0.8, -8)]),
           rot("arm", [(0, 35), (0.4, 45), (0.8, 35)]), rot("forearm", [(0, -20), (0.4, -30), (0.8, -20)]),
           rot("thigh", [(0, 18), (0.8, 18)]), rot("shin", [(0, -30), (0.8, -30)]), rot("foot", [(0, 10), (0.8, 10)]),
           rot("thigh_b", [(0, 12), (0.8, 12)]), rot("shin_b", [(0, -26), (0.8, -26)])]
          + tail_sway(0.8, 7, -6, cycles=2))
    write("hero/rex_rage_run", "Rage, running: longer, lower strides, head down, jaw open.", 0.44, True,
          legs(0.44, lean=-10, bob=0.13, stride=38, lift=55) +
          [rot("neck", cycle(0.44, 4, lambda p: -14 + 3 * math.sin(4 * math.pi * p))),
           rot("jaw", cycle(0.44, 4, lambda p: -14 + 5 * math.sin(4 * math.pi * p))),
           rot("arm", cycle(0.44, 4, lambda p: 40 - 15 * math.cos(2 * math.pi * p))),
           rot("forearm", [(0, -25), (0.44, -25)])] + tail_sway(0.44, 5, -8, cycles=2))
    write("hero/rex_jump_up", "Take-off: a spring from bent legs, nose up, legs tucking under.", 0.35, False,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y - 0.15), (0.1, BODY_Y + 0.05), (0.35, BODY_Y)]),
           rot("body", [(0, -6), (0.12, 10), (0.35, 8)]), rot("neck", [(0, -8), (0.15, 6), (0.35, 4)]),
           rot("thigh", [(0, 25), (0.12, -15), (0.35, 40)]), rot("shin", [(0, -45), (0.12, -5), (0.35, -70)]),
           rot("foot", [(0, 15), (0.12, 25), (0.35, 30)]),
           rot("thigh_b", [(0, 20), (0.12, -25), (0.35, 30)]), rot("shin_b", [(0, -40), (0.12, 0), (0.35, -60)]),
           rot("foot_b", [(0, 15), (0.35, 30)]),
           rot("arm", [(0, 0), (0.15, -25), (0.35, -15)])] + tail_pose([(0, 0), (0.12, 10), (0.35, 6)]))
    write("hero/rex_fall", "Falling: legs reaching for the ground, arms out, tail up for balance.", 0.6, True,
          [rot("body", [(0, 2), (0.3, 0), (0.6, 2)]), rot("neck", [(0, 4), (0.3, 8), (0.6, 4)]),
           rot("thigh", [(0, 22), (0.3, 28), (0.6, 22)]), rot("shin", [(0, -25), (0.3, -32), (0.6, -25)]),
           rot("foot", [(0, 5), (0.6, 5)]), rot("thigh_b", [(0, 8), (0.3, 4), (0.6, 8)]),
           rot("shin_b", [(0, -18), (0.3, -12), (0.6, -18)]),
           rot("arm", [(0, -30), (0.3, -40), (0.6, -30)]), rot("forearm", [(0, -15), (0.3, -25), (0.6, -15)]),
           rot("jaw", [(0, -6), (0.6, -6)])] + tail_pose([(0, -12), (0.3, -18), (0.6, -12)]))
    write("hero/rex_land", "Landing: the knees give with a thud, the body drops and comes back up.", 0.3, False,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y - 0.05), (0.08, BODY_Y - 0.32), (0.3, BODY_Y)]),
           rot("body", [(0, 2), (0.08, -8), (0.3, 0)]), rot("neck", [(0, 6), (0.08, -10), (0.3, 0)]),
           rot("thigh", [(0, 22), (0.08, 40), (0.3, 0)]), rot("shin", [(0, -25), (0.08, -70), (0.3, 0)]),
           rot("foot", [(0, 5), (0.08, 28), (0.3, 0)]), rot("thigh_b", [(0, 8), (0.08, 35), (0.3, 0)]),
           rot("shin_b", [(0, -18), (0.08, -62), (0.3, 0)]), rot("foot_b", [(0, 0), (0.08, 24), (0.3, 0)])]
          + tail_pose([(0, -12), (0.08, 8), (0.3, 0)]), [sfx("thud", 0.02)])
    write("hero/rex_dive", "The dive: nose down, legs trailing, tail high.", 0.4, True,
          [rot("body", [(0, -32), (0.2, -36), (0.4, -32)]), rot("neck", [(0, -15), (0.4, -15)]),
           rot("thigh", [(0, -30), (0.2, -36), (0.4, -30)]), rot("shin", [(0, -10), (0.4, -10)]),
           rot("thigh_b", [(0, -40), (0.2, -34), (0.4, -40)]),
           rot("arm", [(0, 60), (0.2, 70), (0.4, 60)]), rot("jaw", [(0, -14), (0.4, -14)])]
          + tail_pose([(0, -25), (0.2, -30), (0.4, -25)]))

    # Skills. The punch's events release its actions in order: the jab, the hook, and the rage's
    # wave when the rage adds it (a step with no action left waiting is ignored).
    write("Attack1", "The punch combo: wind-up, jab, hook and back to guard. Releases the punch's\n"
          "jab at once, the hook at 0.16 s and the rage's punch wave just after it.", 0.45, False,
          [rot("arm", [(0, 0), (0.04, -35), (0.1, 85), (0.16, 30), (0.24, 115), (0.32, 95), (0.45, 0)]),
           rot("forearm", [(0, 0), (0.04, -20), (0.1, 15), (0.16, -10), (0.24, -35), (0.45, 0)]),
           rot("claw", [(0, 0), (0.1, 20), (0.24, 30), (0.45, 0)]),
           rot("body", [(0, 0), (0.04, 4), (0.1, -8), (0.16, -4), (0.24, -13), (0.45, 0)]),
           track(PATHS["body"], "PositionX", [(0, 0), (0.1, 0.08), (0.24, 0.16), (0.45, 0)]),
           rot("neck", [(0, 0), (0.1, -8), (0.24, -12), (0.45, 0)]),
           rot("jaw", [(0, 0), (0.1, -10), (0.24, -14), (0.45, 0)]),
           rot("thigh", [(0, 0), (0.1, 14), (0.24, 18), (0.45, 0)]),
           rot("thigh_b", [(0, 0), (0.1, -10), (0.24, -14), (0.45, 0)])]
          + tail_pose([(0, 0), (0.1, -6), (0.24, -10), (0.45, 0)]),
          [next_step("Punch", 0), next_step("Punch", 0.16), next_step("Punch", 0.2)])
    write("Attack3", "The block: a braced crouch, the arms up before the chest, the head pulled back.", 0.9, False,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y), (0.08, BODY_Y - 0.12), (0.8, BODY_Y - 0.12), (0.9, BODY_Y)]),
           rot("body", [(0, 0), (0.08, 8), (0.8, 8), (0.9, 0)]),
           rot("arm", [(0, 0), (0.08, 60), (0.8, 60), (0.9, 0)]),
           rot("forearm", [(0, 0), (0.08, 45), (0.8, 45), (0.9, 0)]),
           rot("neck", [(0, 0), (0.08, 12), (0.8, 12), (0.9, 0)]), rot("head", [(0, 0), (0.08, 6), (0.8, 6), (0.9, 0)]),
           rot("thigh", [(0, 0), (0.08, 22), (0.8, 22), (0.9, 0)]), rot("shin", [(0, 0), (0.08, -35), (0.8, -35), (0.9, 0)]),
           rot("foot", [(0, 0), (0.08, 12), (0.8, 12), (0.9, 0)]),
           rot("thigh_b", [(0, 0), (0.08, -10), (0.8, -10), (0.9, 0)])]
          + tail_pose([(0, 0), (0.08, 6), (0.8, 6), (0.9, 0)]))
    write("Attack4", "The roar: head thrown back, then forward with the jaw wide; releases the roar's\n"
          "wave at 0.12 s, when the mouth opens.", 0.8, False,
          [rot("neck", [(0, 0), (0.1, 18), (0.2, -10), (0.6, -12), (0.8, 0)]),
           rot("head", [(0, 0), (0.1, 10), (0.2, -4), (0.6, -4), (0.8, 0)]),
           rot("jaw", [(0, 0), (0.1, -8), (0.2, -38), (0.6, -34), (0.8, 0)]),
           rot("body", [(0, 0), (0.1, 6), (0.2, -6), (0.6, -6), (0.8, 0)]),
           track(PATHS["torso"], "ScaleY", [(0, 1), (0.1, 1.06), (0.3, 0.97), (0.8, 1)]),
           rot("arm", [(0, 0), (0.1, -20), (0.25, 40), (0.6, 35), (0.8, 0)]),
           rot("forearm", [(0, 0), (0.25, -30), (0.6, -30), (0.8, 0)]),
           rot("thigh", [(0, 0), (0.2, 12), (0.6, 12), (0.8, 0)]), rot("thigh_b", [(0, 0), (0.2, -8), (0.6, -8), (0.8, 0)])]
          + tail_pose([(0, 0), (0.1, 8), (0.2, -14), (0.6, -12), (0.8, 0)]),
          [next_step("Roar", 0.12)])
    write("Attack5", "The smash on the ground: crouch, leap with the arms overhead, slam down with the\n"
          "whole body at 0.45 s (when the slam's blow lands), recover.", 1.0, False,
          [track(PATHS["body"], "PositionY", [(0, BODY_Y), (0.05, BODY_Y - 0.3), (0.15, BODY_Y + 0.05), (0.45, BODY_Y),
                                              (0.52, BODY_Y - 0.3), (1.0, BODY_Y)]),
           rot("body", [(0, 0), (0.05, 6), (0.2, 12), (0.45, -22), (0.6, -18), (1.0, 0)]),
           rot("arm", [(0, 0), (0.05, -20), (0.25, 150), (0.45, 60), (0.6, 50), (1.0, 0)]),
           rot("forearm", [(0, 0), (0.25, 30), (0.45, -10), (1.0, 0)]),
           rot("neck", [(0, 0), (0.2, 14), (0.45, -18), (1.0, 0)]), rot("jaw", [(0, 0), (0.2, -10), (0.45, -30), (1.0, 0)]),
           rot("thigh", [(0, 0), (0.05, 35), (0.2, 40), (0.45, 10), (0.52, 35), (1.0, 0)]),
           rot("shin", [(0, 0), (0.05, -60), (0.2, -70), (0.45, -15), (0.52, -55), (1.0, 0)]),
           rot("foot", [(0, 0), (0.05, 25), (0.45, 5), (0.52, 22), (1.0, 0)]),
           rot("thigh_b", [(0, 0), (0.05, 30), (0.2, 35), (0.45, -10), (0.52, 28), (1.0, 0)]),
           rot("shin_b", [(0, 0), (0.05, -55), (0.2, -60), (0.45, -10), (0.52, -50), (1.0, 0)])]
          + tail_pose([(0, 0), (0.2, -15), (0.45, 15), (1.0, 0)]))
    write("InAirSlam", "The smash from the air: nose and claws down into the ground.", 0.6, False,
          [rot("body", [(0, 0), (0.12, -28), (0.45, -24), (0.6, 0)]),
           rot("arm", [(0, 0), (0.1, 140), (0.3, 70), (0.6, 0)]), rot("forearm", [(0, 0), (0.3, -20), (0.6, 0)]),
           rot("neck", [(0, 0), (0.12, -14), (0.6, 0)]), rot("jaw", [(0, 0), (0.15, -30), (0.6, 0)]),
           rot("thigh", [(0, 0), (0.12, -25), (0.6, 0)]), rot("thigh_b", [(0, 0), (0.12, -35), (0.6, 0)])]
          + tail_pose([(0, 0), (0.12, -25), (0.6, 0)]))
    write("Attack2", "The kick: weight back on the rear leg, the front leg snaps forward and up, back down.", 0.45, False,
          [rot("thigh", [(0, 0), (0.06, -20), (0.14, 95), (0.24, 80), (0.45, 0)]),
           rot("shin", [(0, 0), (0.06, -50), (0.14, 10), (0.24, -10), (0.45, 0)]),
           rot("foot", [(0, 0), (0.14, -30), (0.45, 0)]),
           rot("body", [(0, 0), (0.06, 6), (0.14, 16), (0.24, 12), (0.45, 0)]),
           rot("thigh_b", [(0, 0), (0.14, -14), (0.45, 0)]), rot("shin_b", [(0, 0), (0.14, -20), (0.45, 0)]),
           rot("neck", [(0, 0), (0.14, -10), (0.45, 0)]), rot("arm", [(0, 0), (0.14, -30), (0.45, 0)])]
          + tail_pose([(0, 0), (0.14, 14), (0.45, 0)]))
    write("hero/rex_win", "The winner's roar: chest out, head thrown back, jaw open, arms up; held.", 1.2, True,
          [rot("neck", [(0, 20), (0.6, 26), (1.2, 20)]), rot("head", [(0, 14), (0.6, 18), (1.2, 14)]),
           rot("jaw", [(0, -30), (0.3, -38), (0.6, -30), (0.9, -38), (1.2, -30)]),
           rot("body", [(0, 8), (0.6, 10), (1.2, 8)]), track(PATHS["torso"], "ScaleY", [(0, 1.04), (0.6, 1.07), (1.2, 1.04)]),
           rot("arm", [(0, -40), (0.6, -50), (1.2, -40)]), rot("forearm", [(0, -30), (1.2, -30)])]
          + tail_sway(1.2, 6, -10))
    write("hero/rex_grab", "The grab: lunge with both arms and the jaw, then pull in.", 0.4, False,
          [rot("body", [(0, 0), (0.1, -14), (0.25, -6), (0.4, 0)]),
           track(PATHS["body"], "PositionX", [(0, 0), (0.1, 0.2), (0.4, 0)]),
           rot("arm", [(0, 0), (0.1, 95), (0.25, 60), (0.4, 55)]), rot("forearm", [(0, 0), (0.1, 10), (0.25, -35), (0.4, -40)]),
           rot("claw", [(0, 0), (0.1, 25), (0.25, -20), (0.4, -20)]),
           rot("neck", [(0, 0), (0.1, -16), (0.4, 0)]), rot("jaw", [(0, 0), (0.08, -28), (0.2, 0), (0.4, 0)]),
           rot("thigh", [(0, 0), (0.1, 25), (0.4, 0)]), rot("thigh_b", [(0, 0), (0.1, -15), (0.4, 0)])]
          + tail_pose([(0, 0), (0.1, -10), (0.4, 0)]))
    hold = [rot("arm", [(0, 55), (0.5, 62), (1.0, 55)]), rot("forearm", [(0, -40), (0.5, -45), (1.0, -40)]),
            rot("claw", [(0, -20), (1.0, -20)])]
    write("hero/rex_carry", "Carrying, standing: the catch held before the chest, a heavier breath.", 1.0, True,
          hold + [track(PATHS["body"], "PositionY", [(0, BODY_Y - 0.04), (0.5, BODY_Y - 0.1), (1.0, BODY_Y - 0.04)]),
                  rot("body", [(0, 4), (0.5, 6), (1.0, 4)]), rot("neck", [(0, 6), (0.5, 9), (1.0, 6)])]
          + tail_sway(1.0, 3, -4))
    write("hero/rex_carry_run", "Carrying, running: the stride with the catch held up.", 0.5, True,
          legs(0.5, lean=2, bob=0.1) + [rot("arm", cycle(0.5, 4, lambda p: 58 + 4 * math.cos(4 * math.pi * p))),
                                        rot("forearm", [(0, -42), (0.5, -42)]), rot("claw", [(0, -20), (0.5, -20)]),
                                        rot("neck", [(0, 6), (0.5, 6)])] + tail_sway(0.5, 4, -6, cycles=2))
    write("hero/rex_throw", "The throw: the catch swung back over the shoulder and hurled forward.", 0.4, False,
          [rot("arm", [(0, 55), (0.08, -30), (0.16, 130), (0.4, 0)]), rot("forearm", [(0, -40), (0.08, -60), (0.16, 20), (0.4, 0)]),
           rot("body", [(0, 4), (0.08, 12), (0.16, -16), (0.4, 0)]), rot("neck", [(0, 6), (0.08, 14), (0.16, -14), (0.4, 0)]),
           rot("jaw", [(0, 0), (0.16, -24), (0.4, 0)]),
           rot("thigh", [(0, 0), (0.08, -10), (0.16, 28), (0.4, 0)]), rot("thigh_b", [(0, 0), (0.16, -18), (0.4, 0)])]
          + tail_pose([(0, 0), (0.08, 10), (0.16, -16), (0.4, 0)]))
    write("hero/rex_swing", "The weapon swing: the held unit raised high and brought down in an arc.", 0.5, False,
          [rot("arm", [(0, 55), (0.1, 165), (0.22, 40), (0.5, 55)]), rot("forearm", [(0, -40), (0.1, 10), (0.22, -20), (0.5, -40)]),
           rot("body", [(0, 4), (0.1, 10), (0.22, -18), (0.5, 4)]), rot("neck", [(0, 6), (0.1, 12), (0.22, -16), (0.5, 6)]),
           rot("thigh", [(0, 0), (0.22, 24), (0.5, 0)]), rot("thigh_b", [(0, 0), (0.22, -14), (0.5, 0)])]
          + tail_pose([(0, 0), (0.1, 8), (0.22, -14), (0.5, 0)]))
    write("hero/rex_hurt", "Hit: the head snaps back, the body recoils, the eyes squeeze.", 0.35, False,
          [rot("body", [(0, 0), (0.06, 12), (0.35, 0)]), track(PATHS["body"], "PositionX", [(0, 0), (0.06, -0.15), (0.35, 0)]),
           rot("neck", [(0, 0), (0.06, 16), (0.35, 0)]), rot("head", [(0, 0), (0.06, 12), (0.35, 0)]),
           rot("jaw", [(0, 0), (0.06, -18), (0.35, 0)]),
           track(PATHS["eye"], "ScaleY", [(0, 1), (0.05, 0.25), (0.25, 0.25), (0.35, 1)], "Linear"),
           rot("arm", [(0, 0), (0.06, -30), (0.35, 0)])] + tail_pose([(0, 0), (0.06, 12), (0.35, 0)]),
)
    write("hero/rex_stagger", "Stunned: swaying on the spot, head lolling, eyes half shut, arms limp.", 0.9, True,
          [rot("body", [(0, -4), (0.45, 6), (0.9, -4)]), rot("neck", [(0, -18), (0.225, -10), (0.45, -20), (0.675, -12), (0.9, -18)]),
           rot("head", [(0, -8), (0.45, 6), (0.9, -8)]), rot("jaw", [(0, -12), (0.9, -12)]),
           track(PATHS["eye"], "ScaleY", [(0, 0.45), (0.9, 0.45)], "Linear"),
           rot("arm", [(0, -10), (0.45, 8), (0.9, -10)]), rot("forearm", [(0, 10), (0.9, 10)]),
           track(PATHS["body"], "PositionY", [(0, BODY_Y - 0.08), (0.45, BODY_Y - 0.14), (0.9, BODY_Y - 0.08)]),
           rot("thigh", [(0, 14), (0.9, 14)]), rot("shin", [(0, -22), (0.9, -22)]), rot("thigh_b", [(0, 10), (0.9, 10)])]
          + tail_pose([(0, 4), (0.45, 10), (0.9, 4)]))
    write("hero/rex_death", "Death: a stagger back, then the legs give and the rex slumps to the ground, head\n"
          "and tail down, eyes shut.", 1.2, False,
          [rot("body", [(0, 0), (0.2, 10), (0.55, -6), (0.8, -10), (1.2, -9)]),
           track(PATHS["body"], "PositionY", [(0, BODY_Y), (0.2, BODY_Y + 0.05), (0.6, 0.95), (0.8, 0.72), (1.2, 0.75)]),
           track(PATHS["body"], "PositionX", [(0, 0), (0.2, -0.15), (0.8, 0.1), (1.2, 0.1)]),
           rot("neck", [(0, 0), (0.2, 18), (0.6, -20), (0.85, -38), (1.2, -36)]),
           rot("head", [(0, 0), (0.2, 10), (0.85, -14), (1.2, -12)]),
           rot("jaw", [(0, 0), (0.2, -25), (0.85, -8), (1.2, -10)]),
           track(PATHS["eye"], "ScaleY", [(0, 1), (0.5, 1), (0.7, 0.1), (1.2, 0.1)], "Linear"),
           rot("arm", [(0, 0), (0.2, -30), (0.8, 35), (1.2, 30)]), rot("forearm", [(0, 0), (0.8, 20), (1.2, 20)]),
           rot("thigh", [(0, 0), (0.3, 20), (0.8, 75), (1.2, 72)]), rot("shin", [(0, 0), (0.3, -35), (0.8, -110), (1.2, -108)]),
           rot("foot", [(0, 0), (0.8, 35), (1.2, 34)]),
           rot("thigh_b", [(0, 0), (0.3, 15), (0.8, 65), (1.2, 62)]), rot("shin_b", [(0, 0), (0.3, -30), (0.8, -100), (1.2, -98)]),
           rot("foot_b", [(0, 0), (0.8, 30), (1.2, 30)])]
          + tail_pose([(0, 0), (0.2, -8), (0.8, 14), (1.2, 12)]))


def enemy(name, comment, fire_recoil=0.12, tilt=6.0, walk=0.5, body="body"):
    """A one-piece enemy: its body sprite (pivot at the feet) bobs and rocks to walk, leans back
    to aim, kicks back to fire, flinches when hit and topples when it dies."""
    def bt(prop, keys, interp="Smooth"):
        return track(body, prop, keys, interp)
    base = "enemies/" + name
    # The loops most enemies play key two properties each: hundreds of them walk at once.
    write(base + "_aim", comment + " Aiming: planted, a slow breath, leaning into the shot.", 1.2, True,
          [bt("Rotation", [(0, -2), (0.6, -3.5), (1.2, -2)]), bt("ScaleY", [(0, 1), (0.6, 1.025), (1.2, 1)])])
    write(base + "_walk", comment + " Walking: a bob and rock at each step.", walk, True,
          [bt("Rotation", cycle(walk, 4, lambda p: tilt * math.sin(2 * math.pi * p))),
           bt("PositionY", cycle(walk, 4, lambda p: 0.08 * abs(math.sin(2 * math.pi * p))))])
    write(base + "_fire", comment + " Firing: the kick of the shot, then back to aim.", 0.3, False,
          [bt("Rotation", [(0, -2), (0.04, 9), (0.3, -2)]), bt("PositionX", [(0, 0), (0.04, -fire_recoil), (0.3, 0)]),
           bt("ScaleY", [(0, 1), (0.04, 0.94), (0.15, 1.03), (0.3, 1)])])
    # No colour keys: the effects flash the sprites, and a keyed colour would hold them.
    write(base + "_hurt", comment + " Hit: a flinch back and a squash.", 0.3, False,
          [bt("Rotation", [(0, 0), (0.05, 14), (0.3, 0)]), bt("PositionX", [(0, 0), (0.05, -0.12), (0.3, 0)]),
           bt("ScaleY", [(0, 1), (0.05, 0.9), (0.3, 1)])])
    write(base + "_death", comment + " Death: thrown up and back, toppling over flat.", 0.4, False,
          [bt("Rotation", [(0, 0), (0.1, 25), (0.3, 85), (0.4, 90)]),
           bt("PositionY", [(0, 0), (0.1, 0.25), (0.4, 0)]),
           bt("ScaleY", [(0, 1), (0.1, 1.08), (0.3, 0.95), (0.4, 0.9)])])


def boss():
    """The rival rex: one big body sprite, so its moves are whole-body lunges, sweeps and hops.
    Enemy clips never key the body's width: the flipper turns the art through it."""
    def bt(prop, keys, interp="Smooth"):
        return track("body", prop, keys, interp)
    c = "The rival rex."
    write("enemies/rival_rex_aim", c + " Standing: a heavy breath, head low.", 1.4, True,
          [bt("Rotation", [(0, -2), (0.7, -4), (1.4, -2)]), bt("ScaleY", [(0, 1), (0.7, 1.03), (1.4, 1)])])
    write("enemies/rival_rex_walk", c + " Stalking: a slow rolling gait.", 0.7, True,
          [bt("Rotation", cycle(0.7, 4, lambda p: 3.5 * math.sin(2 * math.pi * p))),
           bt("PositionY", cycle(0.7, 4, lambda p: 0.12 * abs(math.sin(2 * math.pi * p)))),
           bt("ScaleY", cycle(0.7, 4, lambda p: 1 - 0.03 * abs(math.cos(2 * math.pi * p))))])
    write("enemies/rival_rex_bite", c + " The bite: reared back, then a lunge with the jaws.", 0.5, False,
          [bt("Rotation", [(0, 0), (0.1, 8), (0.2, -14), (0.35, -10), (0.5, 0)]),
           bt("PositionX", [(0, 0), (0.1, -0.2), (0.2, 0.45), (0.5, 0)]),
           bt("ScaleY", [(0, 1), (0.1, 1.04), (0.2, 0.95), (0.5, 1)])])
    write("enemies/rival_rex_tail", c + " The tail sweep: the body wheels about its feet and back.", 0.6, False,
          [bt("Rotation", [(0, 0), (0.12, -10), (0.3, 12), (0.6, 0)]),
           bt("PositionX", [(0, 0), (0.3, -0.25), (0.6, 0)])])
    write("enemies/rival_rex_hop", c + " The hop: a crouch, a stretched leap, a squash on landing.", 0.7, False,
          [bt("ScaleY", [(0, 1), (0.08, 0.85), (0.2, 1.12), (0.55, 1), (0.62, 0.88), (0.7, 1)]),
           bt("Rotation", [(0, 0), (0.2, 8), (0.55, -4), (0.7, 0)])])
    write("enemies/rival_rex_hurt", c + " Hit: a jolt back.", 0.3, False,
          [bt("Rotation", [(0, 0), (0.05, 9), (0.3, 0)]), bt("PositionX", [(0, 0), (0.05, -0.15), (0.3, 0)])])
    write("enemies/rival_rex_death", c + " Death: it rears up, sways and crashes over.", 0.8, False,
          [bt("Rotation", [(0, 0), (0.2, -8), (0.35, 10), (0.7, 88), (0.8, 90)]),
           bt("PositionY", [(0, 0), (0.2, 0.3), (0.8, 0)])])


def enemies():
    enemy("soldier", "The rocket soldier.", fire_recoil=0.16, tilt=7, walk=0.45)
    enemy("guard", "The rifle guard.", fire_recoil=0.08, tilt=6, walk=0.42)
    enemy("brute", "The shield brute.", fire_recoil=0.0, tilt=4, walk=0.6)
    enemy("mech", "The mech.", fire_recoil=0.2, tilt=2.5, walk=0.8)


if __name__ == "__main__":
    hero()
    enemies()
    boss()
