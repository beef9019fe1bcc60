#!/usr/bin/env python3
"""Measures how long the autopilot lives in the endless run (thunderclaw --headless --autopilot).

Runs each seed for 300 s of play (several processes at once), reads the summary's run.gameTime and
run.endCause, and prints one line per seed, then the survival's min / median / max, the falls and
the ends by cause. The autopilot figures in docs/decisions.md come from it. Run from the repository
after a build:
    tools/autopilot_survival.py [--binary build/app/thunderclaw] [--seeds 1-20] [--jobs 4]
                                [--seconds 300] [--quiet] [-- extra thunderclaw arguments]
A run still going when the time is up ends by "alive"; one whose summary cannot be read, by "error".
"""
import argparse
import collections
import json
import os
import pathlib
import statistics
import subprocess
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent


def seed_list(text):
    seeds = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        seeds.extend(range(int(lo), int(hi or lo) + 1))
    return seeds


def run(binary, seed, seconds, scene, extra):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [binary, "--headless", "--scene", scene, "--autopilot", "--seed", str(seed),
           "--seconds", str(seconds), *extra]
    out = subprocess.run(cmd, capture_output=True, text=True, env=env).stdout
    try:
        section = json.loads(out[out.index("{"):])["run"]
        return float(section["gameTime"]), section["endCause"] or "alive"
    except (ValueError, KeyError, TypeError):
        return 0.0, "error"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default=str(ROOT / "build" / "app" / "thunderclaw"))
    p.add_argument("--seeds", default="1-20", help="seeds as ranges, e.g. 1-60 or 1-5,9")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seconds", type=float, default=300)
    p.add_argument("--scene", default="Endless")
    p.add_argument("--quiet", action="store_true", help="print only the totals")
    p.add_argument("extra", nargs=argparse.REMAINDER, help="after --: passed to thunderclaw")
    a = p.parse_args()
    extra = a.extra[1:] if a.extra[:1] == ["--"] else a.extra
    seeds = seed_list(a.seeds)
    with ThreadPoolExecutor(a.jobs) as ex:
        results = list(ex.map(lambda s: run(a.binary, s, a.seconds, a.scene, extra), seeds))
    if not a.quiet:
        for seed, (t, cause) in zip(seeds, results):
            print(f"seed {seed:>3}: {t:7.1f} s  {cause}")
    times = [t for t, _ in results]
    ends = collections.Counter(cause for _, cause in results)
    print(f"{len(seeds)} seeds: min {min(times):.1f} s, median {statistics.median(times):.1f} s, "
          f"max {max(times):.1f} s; falls {ends.get('fell', 0)}")
    print("ends: " + ", ".join(f"{cause} {n}" for cause, n in ends.most_common()))
    falls = [s for s, (_, cause) in zip(seeds, results) if cause == "fell"]
    if falls:
        print("fell on seeds: " + " ".join(map(str, falls)))


if __name__ == "__main__":
    main()
