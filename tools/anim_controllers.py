#!/usr/bin/env python3
"""Writes the animation controllers of the runner hero, the arena fighters and the enemies
(content/anim/controllers/), whose clips tools/rex_clips.py writes.

Any-state moves come first and the first that holds wins, so death outranks a stun, a stun a
move, and a move a hurt; every change blends. Run it after changing a machine:
tools/anim_controllers.py
"""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "anim" / "controllers"
RUN_SPEED = 0.125  # a stride cycle of 0.5 s at the hero's 8 units a second


def c(p, m, th=None):
    d = {"parameter": p, "mode": m}
    if th is not None:
        d["threshold"] = th
    return d


ALIVE = c("isDead", "IfNot")


class Machine:
    def __init__(self, params):
        self.params = [dict(name=n, type=t, **({"defaultBool": True} if n == "onGround" else {})) for n, t in params]
        self.states, self.transitions = [], []

    def state(self, name, clip, **kw):
        self.states.append(dict(name=name, clip=clip, **kw))

    def t(self, fr, to, conds, dur, **kw):
        d = {"from": fr, "to": to, "duration": dur, "conditions": conds}
        d.update(kw)
        self.transitions.append(d)

    def write(self, name, comment, default):
        body = {"parameters": self.params, "defaultState": default, "states": self.states,
                "transitions": self.transitions}
        path = OUT / (name + ".json")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join("// " + l + "\n" for l in comment.strip().split("\n")) + json.dumps(body, indent=1) + "\n")


UNIT = [("isMoving", "Bool"), ("xSpeed", "Float"), ("ySpeed", "Float"), ("onGround", "Bool"), ("isStunned", "Bool")]
TRIGGERS = [("attack%d" % i, "Trigger") for i in range(1, 8)]


def locomotion(m, ground_states, carry=True):
    for s in ground_states:
        m.t(s, "JumpUp", [c("jump", "If"), c("onGround", "IfNot")], 0.06)
        m.t(s, "Fall", [c("onGround", "IfNot"), c("ySpeed", "Less", -2)], 0.15)
        if carry:
            m.t(s, "Carry", [c("grabbedObject", "If")], 0.12)
    m.t("JumpUp", "Fall", [c("ySpeed", "Less", 0)], 0.2)
    m.t("JumpUp", "Land", [c("onGround", "If")], 0.06, hasExitTime=True, exitTime=0.6)
    m.t("Fall", "Dive", [c("ySpeed", "Less", -16)], 0.12)
    m.t("Fall", "Land", [c("onGround", "If")], 0.05)
    m.t("Dive", "Land", [c("onGround", "If")], 0.05)
    m.t("Land", "Run", [c("isMoving", "If")], 0.1, hasExitTime=True, exitTime=0.5)
    m.t("Land", "Idle", [], 0.1, hasExitTime=True, exitTime=1)


def back_from(m, moves, carry=True):
    """From a finished move: carrying, falling, running or standing."""
    for s in moves:
        if carry:
            m.t(s, "Carry", [c("grabbedObject", "If")], 0.12, hasExitTime=True, exitTime=1)
        m.t(s, "Fall", [c("onGround", "IfNot"), c("ySpeed", "Less", -2)], 0.15, hasExitTime=True, exitTime=1)
        m.t(s, "Run", [c("isMoving", "If")], 0.12, hasExitTime=True, exitTime=1)
        m.t(s, "Idle", [], 0.12, hasExitTime=True, exitTime=1)


def common_states(m):
    m.state("Idle", "hero/rex_idle")
    m.state("Run", "hero/rex_run", speed=RUN_SPEED, speedParameter="xSpeed")
    m.state("JumpUp", "hero/rex_jump_up")
    m.state("Fall", "hero/rex_fall")
    m.state("Land", "hero/rex_land")
    m.state("Dive", "hero/rex_dive")


def runner():
    m = Machine(UNIT + [("grabbedObject", "Bool"), ("grabbedWeapon", "Bool"), ("isDead", "Bool"), ("isWin", "Bool"),
                        ("staggerValue", "Float")] + TRIGGERS + [("jump", "Trigger"), ("takeDamage", "Trigger"),
                                                                 ("isRaging", "Bool")])
    common_states(m)
    m.state("RageIdle", "hero/rex_rage_idle")
    m.state("RageRun", "hero/rex_rage_run", speed=RUN_SPEED, speedParameter="xSpeed")
    m.state("Punch", "Attack1")
    m.state("RagePunch", "Attack1", speed=1.3)
    m.state("Grab", "hero/rex_grab")
    m.state("Carry", "hero/rex_carry")
    m.state("CarryRun", "hero/rex_carry_run", speed=RUN_SPEED, speedParameter="xSpeed")
    m.state("Throw", "hero/rex_throw")
    m.state("Swing", "hero/rex_swing")
    m.state("Block", "Attack3")
    m.state("Roar", "Attack4")
    m.state("Smash", "Attack5")
    m.state("InAirSlam", "InAirSlam")
    m.state("Hurt", "hero/rex_hurt")
    m.state("Stagger", "hero/rex_stagger")
    m.state("Death", "hero/rex_death")
    m.t("Any", "Death", [c("isDead", "If")], 0.12)
    m.t("Any", "Stagger", [c("isStunned", "If"), ALIVE], 0.1)
    m.t("Any", "InAirSlam", [c("attack5", "If"), c("onGround", "IfNot"), ALIVE], 0.05)
    m.t("Any", "Smash", [c("attack5", "If"), ALIVE], 0.05)
    m.t("Any", "RagePunch", [c("attack1", "If"), c("isRaging", "If"), ALIVE], 0.04, canTransitionToSelf=True)
    m.t("Any", "Punch", [c("attack1", "If"), ALIVE], 0.04, canTransitionToSelf=True)
    m.t("Any", "Throw", [c("attack2", "If"), c("grabbedObject", "If"), ALIVE], 0.05)
    m.t("Any", "Grab", [c("attack2", "If"), ALIVE], 0.05)
    m.t("Any", "Block", [c("attack3", "If"), ALIVE], 0.06)
    m.t("Any", "Roar", [c("attack4", "If"), ALIVE], 0.06)
    m.t("Any", "Swing", [c("attack6", "If"), ALIVE], 0.05, canTransitionToSelf=True)
    m.t("Any", "Hurt", [c("takeDamage", "If"), ALIVE], 0.04, canTransitionToSelf=True)
    locomotion(m, ["Idle", "Run", "RageIdle", "RageRun", "Land"])
    m.t("Idle", "RageIdle", [c("isRaging", "If")], 0.2)
    m.t("RageIdle", "Idle", [c("isRaging", "IfNot")], 0.25)
    m.t("Run", "RageRun", [c("isRaging", "If")], 0.2)
    m.t("RageRun", "Run", [c("isRaging", "IfNot")], 0.25)
    m.t("Idle", "RageRun", [c("isMoving", "If"), c("isRaging", "If")], 0.12)
    m.t("Idle", "Run", [c("isMoving", "If")], 0.12)
    m.t("RageIdle", "RageRun", [c("isMoving", "If")], 0.12)
    m.t("Run", "Idle", [c("isMoving", "IfNot")], 0.15)
    m.t("RageRun", "RageIdle", [c("isMoving", "IfNot")], 0.15)
    m.t("Carry", "CarryRun", [c("isMoving", "If")], 0.12)
    m.t("CarryRun", "Carry", [c("isMoving", "IfNot")], 0.15)
    for s in ["Carry", "CarryRun"]:
        m.t(s, "Idle", [c("grabbedObject", "IfNot")], 0.15)
    back_from(m, ["Punch", "RagePunch", "Grab", "Throw", "Swing", "Block", "Roar", "Smash", "InAirSlam", "Hurt"])
    m.t("Stagger", "Idle", [c("isStunned", "IfNot")], 0.2)
    m.write("hero/rex", """The run hero's cut-out rig: idle and run (at the hero's speed) with rage variants, jump up, fall,
dive and land, one move per skill slot fired by its "attackN" trigger (punch, grab or throw,
block, roar, smash on the ground or from the air, weapon swing), carrying, hurt, stunned and
death. Any-state moves come first, the first that holds wins; every change blends. The build
swaps the Attack clips for a special's own moves.""", "Idle")


def fighter():
    m = Machine(UNIT + [("isDead", "Bool"), ("isWin", "Bool"), ("staggerValue", "Float")] + TRIGGERS +
                [("jump", "Trigger"), ("takeDamage", "Trigger")])
    common_states(m)
    m.state("Punch", "Attack1")
    m.state("Kick", "Attack2")
    m.state("Block", "Attack3")
    m.state("Special", "Attack4")
    m.state("Ultimate", "Attack5")
    m.state("Hurt", "hero/rex_hurt")
    m.state("Stagger", "hero/rex_stagger")
    m.state("Death", "hero/rex_death")
    m.state("Win", "hero/rex_win")
    # Once the duel is over the winner roars, whatever its brain still tries.
    playing = [ALIVE, c("isWin", "IfNot")]
    m.t("Any", "Death", [c("isDead", "If")], 0.12)
    m.t("Any", "Win", [c("isWin", "If"), ALIVE], 0.2)
    m.t("Any", "Stagger", [c("isStunned", "If")] + playing, 0.1)
    for i, s in enumerate(["Punch", "Kick", "Block", "Special", "Ultimate"]):
        m.t("Any", s, [c("attack%d" % (i + 1), "If")] + playing, 0.04 if i < 2 else 0.06, canTransitionToSelf=i < 2)
    m.t("Any", "Hurt", [c("takeDamage", "If")] + playing, 0.04, canTransitionToSelf=True)
    locomotion(m, ["Idle", "Run", "Land"], carry=False)
    m.t("Idle", "Run", [c("isMoving", "If")], 0.12)
    m.t("Run", "Idle", [c("isMoving", "IfNot")], 0.15)
    back_from(m, ["Punch", "Kick", "Block", "Special", "Ultimate", "Hurt"], carry=False)
    m.t("Stagger", "Idle", [c("isStunned", "IfNot")], 0.2)
    m.write("hero/fighter", """An arena fighter's cut-out rig (the rex rig with the fighter's parts): idle, run, jump, fall,
land; punch, kick, block, special and ultimate on "attack1" to "attack5" (the build swaps their
clips for an equipped part's own moves); hurt, stunned, death, and the winner's roar once the
duel is over.""", "Idle")


def enemy(name, moves, comment):
    m = Machine(UNIT + [("isDead", "Bool")] + TRIGGERS[:3] + [("takeDamage", "Trigger")])
    m.state("Aim", "enemies/%s_aim" % name)
    m.state("Walk", "enemies/%s_walk" % name)
    m.state("Stunned", "enemies/%s_walk" % name, speed=0.35)
    m.t("Any", "Death", [c("isDead", "If")], 0.06)
    seen = []
    for i, (state, clip) in enumerate(moves):
        if state not in seen:
            m.state(state, clip)
            seen.append(state)
        m.t("Any", state, [c("attack%d" % (i + 1), "If"), ALIVE], 0.04, canTransitionToSelf=True)
    m.t("Any", "Hurt", [c("takeDamage", "If"), ALIVE], 0.03, canTransitionToSelf=True)
    m.t("Any", "Stunned", [c("isStunned", "If"), ALIVE], 0.08)
    m.state("Hurt", "enemies/%s_hurt" % name)
    m.state("Death", "enemies/%s_death" % name)
    m.t("Aim", "Walk", [c("isMoving", "If")], 0.1)
    m.t("Walk", "Aim", [c("isMoving", "IfNot")], 0.12)
    m.t("Stunned", "Aim", [c("isStunned", "IfNot")], 0.12)
    for s in sorted(seen) + ["Hurt"]:
        m.t(s, "Walk", [c("isMoving", "If")], 0.1, hasExitTime=True, exitTime=1)
        m.t(s, "Aim", [], 0.1, hasExitTime=True, exitTime=1)
    m.write("enemies/" + name, comment, "Aim")


def enemies():
    enemy("soldier", [("Fire", "enemies/soldier_fire")],
          'The rocket soldier: aiming when it stands, walking, the launcher\'s kick on "attack1", hurt, stunned, death.')
    enemy("guard", [("Fire", "enemies/guard_fire")],
          'The rifle guard: aiming when it stands, walking, the rifle\'s kick on "attack1", hurt, stunned, death.')
    enemy("brute", [("Fire", "enemies/brute_fire")],
          'The shield brute: braced when it stands, walking, the shove on "attack1", hurt, stunned, death.')
    enemy("mech", [("Fire", "enemies/mech_fire")] * 3,
          'The mech: planted when it stands, walking, the kick of its cannon, missiles and stomp ("attack1" to\n'
          '"attack3"), hurt, stunned, death.')
    enemy("rival_rex", [("Bite", "enemies/rival_rex_bite"), ("Tail", "enemies/rival_rex_tail"),
                        ("Hop", "enemies/rival_rex_hop")],
          'The rival rex: standing, stalking, the bite, tail sweep and hop ("attack1" to "attack3"), hurt, stunned,\n'
          'death.')


if __name__ == "__main__":
    runner()
    fighter()
    enemies()
