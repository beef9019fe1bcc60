#!/usr/bin/env python3
"""Measures the arena's balance with duels between two brains (thunderclaw --headless --arena-ai).

Prints, for each player fighter, a table of difficulty against difficulty (a duel outside the
ladder: the fighter against its own starting build; cells are player wins / opponent wins / undecided
over the seeds) and the starting fighter at Medium against each ladder stage. The tables in
docs/decisions.md (Arena duels) come from it. Run from the repository after a build:
    tools/arena_balance.py [--binary build/app/thunderclaw] [--seeds 20] [--jobs 5]
"""
import argparse
import json
import os
import pathlib
import subprocess
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ["Easy", "Medium", "Hard", "Ultra"]


def duel(binary, seed, args):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([binary, "--headless", "--scene", "Arena", "--seed", str(seed), "--seconds", "150",
                          "--arena-ai", *args], capture_output=True, text=True, env=env).stdout
    return json.loads(out[out.index("{"):])["duel"]["winner"]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default=str(ROOT / "build" / "app" / "thunderclaw"))
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--jobs", type=int, default=5)
    a = p.parse_args()
    seeds = range(1, a.seeds + 1)
    with ThreadPoolExecutor(a.jobs) as ex:
        def cell(args):
            return [ex.submit(duel, a.binary, s, args) for s in seeds]
        jobs = {}
        for f in ("1", "2"):
            for mine in LEVELS:
                for theirs in LEVELS:
                    jobs[(f, mine, theirs)] = cell(["--fighter", f, "--level", mine, "--opponent-level", theirs])
            for stage in range(10):
                jobs[(f, stage)] = cell(["--fighter", f, "--level", "Medium", "--stage", str(stage)])
        results = {k: [j.result() for j in v] for k, v in jobs.items()}
    for f in ("1", "2"):
        print(f"fighter {f}: player \\ opponent (player / opponent / undecided of {a.seeds})")
        print(" " * 8 + "".join(f"{t:>12}" for t in LEVELS))
        for mine in LEVELS:
            row = [results[(f, mine, t)] for t in LEVELS]
            print(f"{mine:>8}" + "".join(f"{r.count('player'):>6}/{r.count('opponent')}/{r.count('none')}" for r in row))
        wins = [results[(f, s)].count("player") for s in range(10)]
        print(f"fighter {f} at Medium against stages 0-9, player wins: {wins}")


if __name__ == "__main__":
    main()
