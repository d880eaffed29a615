#!/usr/bin/env python3
"""Plays the campaign with the armies a player could have; writes the results into docs/balance.md.

    python3 scripts/balance.py                       # every stage, every profile and plan style
    python3 scripts/balance.py --stages 1-1,2-6      # only these stages (the page is not written)
    python3 scripts/balance.py --siege build/siege --jobs 12 --tries 3

A profile is what a player owns at a point of the campaign: the levels of the unit kinds and of the
unit production, bought with the first-clear gold of the stages before it, and the army that fills
the production. A plan style is how that army is launched (walkers, flyers, lobs over the walls,
a mix) and what it is aimed at (the crystal, or the mini crystals first). Each battle is one run of
`siege sim` with its own data directory holding the profile's level record; the player's own data
directory is never touched. Tries differ in small changes of aim and timing, as a player's would.

The table between the markers of docs/balance.md is written by this script only.
Standard library only; the prices, capacities and rewards come from gen_stage_data.py.
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_stage_data as data  # noqa: E402

ROOT = data.ROOT
PAGE = ROOT / "docs" / "balance.md"
BEGIN_MARK = "<!-- balance-harness:begin -->"
END_MARK = "<!-- balance-harness:end -->"

# ---------------------------------------------------------------------------------------------
# The field, as the battle lays it out (battle coordinates: the fortress on the left).
# ---------------------------------------------------------------------------------------------

NOSE = (6.34375, -1.59375)  # the catapult's axle, where carriers leave
LAUNCH_SPEED = 20.0  # every kind's catapult Power / 50
GRAVITY = -9.81
FLOOR_Y = -3.0
CEILING_Y = 6.5
CARRIER_RADIUS = 0.35
AIR_RELEASE = 0.25  # an air launch lets its unit go after this many seconds ...
AIR_HOLD = 0.8  # ... when the press is held this long (0.7 or more)
CRYSTAL_X = -15.0  # the Crystal's centre; its box is 1.2 x 1.8 on the floor
CRYSTAL_HEIGHT = 1.8
# A release point far along the aim, so that a small error in the nose hardly turns the aim.
AIM_REACH = 30.0

# ---------------------------------------------------------------------------------------------
# Profiles
# ---------------------------------------------------------------------------------------------

ROSTER = [1, 2, 3, 4, 9, 11, 5, 6]  # registry order
# The order in which a player unlocks kinds: what helps first, dearest last. The blocker only
# pushes blocks and is left out of the armies below.
UNLOCK_ORDER = [2, 3, 4, 9, 11, 6]
# Share of the production capacity each kind takes in a mixed army, renormalised over the kinds
# owned: a front of giants and knights, barbarians for numbers, cannons, ninjas and bombers for
# reach and walls, a few healers behind.
ARMY_SHARES = {1: 0.28, 2: 0.14, 3: 0.22, 4: 0.08, 9: 0.10, 11: 0.08, 6: 0.10}


@dataclass
class Profile:
    name: str
    unit_levels: dict
    production_level: int
    army: dict  # unit id -> count
    gold: int = 0
    note: str = ""

    def level_record(self):
        return {
            "DefaultLevel": 0,
            "Crystal": 1,
            "BuildingMaterials": 1,
            "UnitProduction": self.production_level,
            "Unit": {str(uid): lvl for uid, lvl in sorted(self.unit_levels.items())},
            "Block": {"3": 1, "4": 1, "1001": 1},
        }

    def production_record(self):
        return {
            str(uid): {"UnitId": uid, "Quantity": n} for uid, n in sorted(self.army.items()) if n
        }

    def describe(self):
        names = {uid: data.UNITS[uid][0] for uid in data.UNITS}
        owned = [uid for uid in ROSTER if self.unit_levels.get(uid, 0) > 0]
        kinds = ", ".join(f"{names[uid]} {self.unit_levels[uid]}" for uid in owned)
        fielded = [uid for uid in ROSTER if self.army.get(uid, 0)]
        army = " + ".join(f"{self.army[uid]} {names[uid]}" for uid in fielded)
        level = self.production_level
        return f"production {level} ({capacity(level)}); {kinds}; army {army}"


def capacity(production_level):
    return data.UNIT_PRODUCTION[production_level - 1]


def unit_price(uid, level):
    """Gold to take the kind from `level` to `level + 1` (level 0: the unlock)."""
    return data.unit_row(uid, level)["UpgradeCost"]


def production_price(level):
    return data.upgrade_price(data.UNIT_PRODUCTION_FIRST_UPGRADE, level)


def spend(gold):
    """Levels bought with `gold`, cheapest purchase first: the next unlock, one level of an owned
    kind or one level of the production, until nothing is affordable. This keeps the owned kinds
    within a level or two of each other, as a player who fields all of them would."""
    levels = {1: 1}
    production = 1
    while True:
        offers = []
        if production < data.MAX_LEVEL:
            offers.append((production_price(production), "production", None))
        for uid, lvl in levels.items():
            if lvl < data.MAX_LEVEL:
                offers.append((unit_price(uid, lvl), "unit", uid))
        locked = [uid for uid in UNLOCK_ORDER if uid not in levels]
        if locked:
            offers.append((unit_price(locked[0], 0), "unit", locked[0]))
        affordable = [o for o in offers if o[0] <= gold]
        if not affordable:
            return levels, production, gold
        price, what, uid = min(affordable, key=lambda o: (o[0], o[1], o[2] or 0))
        gold -= price
        if what == "production":
            production += 1
        else:
            levels[uid] = levels.get(uid, 0) + 1


def mixed_army(levels, production_level):
    """Counts per kind filling the production capacity by ARMY_SHARES; barbarians fill the rest."""
    owned = {uid: share for uid, share in ARMY_SHARES.items() if levels.get(uid, 0) > 0}
    total_share = sum(owned.values())
    budget = capacity(production_level)
    army = {}
    for uid, share in owned.items():
        cost = data.UNITS[uid][4]
        army[uid] = int(budget * share / total_share // cost)
    used = sum(n * data.UNITS[uid][4] for uid, n in army.items())
    army[1] = army.get(1, 0) + (budget - used)  # the barbarian costs 1
    return army


def campaign_gold(index):
    """First-clear gold of the stages before the stage at `index` of the stage list."""
    return sum(data.first_clear_gold(l, w) for l, w in data.stage_list()[:index])


def campaign_profile(index):
    gold = campaign_gold(index)
    levels, production, left = spend(gold)
    return Profile("campaign", levels, production, mixed_army(levels, production), gold,
                   f"{gold} gold of first clears, {left} left over")


def starter_profile():
    return Profile("new player", {1: 1}, 1, {1: data.UNIT_PRODUCTION[0]}, 0,
                   "55 barbarians at level 1")


def top_profile():
    levels = {uid: data.MAX_LEVEL for uid in ROSTER}
    return Profile("top levels", levels, data.MAX_LEVEL, mixed_army(levels, data.MAX_LEVEL), 0,
                   "every kind and the production at the level sheet's top")


# ---------------------------------------------------------------------------------------------
# Stage geometry (from the packaged fortress records)
# ---------------------------------------------------------------------------------------------


@dataclass
class Fortress:
    front_x: float  # the battle x of the fortress's edge nearest the catapult
    top_y: float  # the highest top of its pieces
    minis: list  # (x, y of the base) in battle coordinates, rear first


def load_fortress(level, wave):
    path = data.ASSETS / "Storage" / "Stages" / f"craft_{level}_{wave}.json"
    craft = json.loads(path.read_text(encoding="utf-8-sig"))
    pieces = [(-item["Position"]["x"], item["Position"]["y"]) for item in craft["CraftItems"]]
    minis = sorted((-m["x"], m["y"]) for m in craft["MiniCrystals"])
    front = max(x for x, _ in pieces) + 0.5 if pieces else -13.0
    top = max(y for _, y in pieces) + 0.5 if pieces else FLOOR_Y
    return Fortress(front, top, minis)


# ---------------------------------------------------------------------------------------------
# Aiming
# ---------------------------------------------------------------------------------------------


def aim_point(elevation_deg):
    """The release point for a launch `elevation_deg` above the leftward horizontal."""
    a = math.radians(elevation_deg)
    return (NOSE[0] - math.cos(a) * AIM_REACH, NOSE[1] + math.sin(a) * AIM_REACH)


def flight(elevation_deg, t):
    a = math.radians(elevation_deg)
    x = NOSE[0] - LAUNCH_SPEED * math.cos(a) * t
    y = NOSE[1] + LAUNCH_SPEED * math.sin(a) * t + 0.5 * GRAVITY * t * t
    return x, y


def air_elevation(height):
    """Elevation whose air launch lets the unit go (and fly on) with its feet at `height`."""
    rise = height - NOSE[1] - 0.5 * GRAVITY * AIR_RELEASE * AIR_RELEASE
    s = max(-1.0, min(1.0, rise / (LAUNCH_SPEED * AIR_RELEASE)))
    return math.degrees(math.asin(s))


def elevation_through(x, y):
    """The lower elevation whose flight passes through (x, y), or None when none reaches it."""
    dx = NOSE[0] - x
    dy = y - NOSE[1]
    v2 = LAUNCH_SPEED**2
    g = -GRAVITY
    disc = v2 * v2 - g * (g * dx * dx + 2 * dy * v2)
    if disc < 0 or dx <= 0:
        return None
    return math.degrees(math.atan((v2 - math.sqrt(disc)) / (g * dx)))


def peak(elevation_deg):
    vy = LAUNCH_SPEED * math.sin(math.radians(elevation_deg))
    return NOSE[1] + max(0.0, vy) ** 2 / (2 * -GRAVITY)


# Shot kinds: (name, ground launch?, how the elevation is found for a fortress)
def shot_front(fort):
    """Walkers dropped on the floor just in front of the fortress."""
    return elevation_through(fort.front_x + 1.2, FLOOR_Y + CARRIER_RADIUS), False


def shot_face(fort, height):
    """Straight into the fortress face at `height` (the carrier breaks what it hits)."""
    return elevation_through(fort.front_x, height), False


def shot_over(fort):
    """Over the tops, onto the rear wall, to fall by the crystal; None when the ceiling is in the
    way."""
    clear = fort.top_y + CARRIER_RADIUS + 0.4
    e = elevation_through(fort.front_x, clear)
    if e is None or peak(e) > CEILING_Y - CARRIER_RADIUS:
        return None, False
    return e, False


def shot_air(height):
    return air_elevation(height), True


# ---------------------------------------------------------------------------------------------
# Plans
# ---------------------------------------------------------------------------------------------

# Plan styles: what a player does with the army. Each is a cycle of shots; "minis" styles spend
# their first launches on the mini crystals.
STYLES = {
    "walk": "ground launches landing before the fortress; walkers break their way to the crystal",
    "fly": "air launches at the crystal's height",
    "lob": "ground launches over the tops, falling by the crystal (where the ceiling allows)",
    "mixed": "walkers, flyers and lobs in turn, aimed at the crystal",
    "minis": "flyers and lobs at the two mini crystals first, then the mixed plan",
    "default": "the plan `siege sim` plays when given none",
}


def crystal_height():
    return FLOOR_Y + 0.15


def mini_height(mini):
    return mini[1] + 0.15


def shots_for(style, fort):
    if style == "walk":
        return [shot_front(fort)]
    if style == "fly":
        return [shot_air(crystal_height())]
    if style == "lob":
        e, _ = shot_over(fort)
        return [(e, False)] if e is not None else [shot_front(fort)]
    mixed = [shot_front(fort), shot_air(crystal_height()), shot_over(fort), shot_front(fort),
             shot_face(fort, FLOOR_Y + 1.5)]
    return [s for s in mixed if s[0] is not None]


# Share of the army a "minis" plan sends at the mini crystals before the rest goes for the crystal.
MINIS_SHARE = 0.4
MINI_BREAKERS = (3, 11, 6)  # giant, bomber, knight


def opening_for_minis(fort):
    """Flyers at each mini crystal's height, in turn."""
    return [shot_air(mini_height(mini)) for mini in fort.minis]


# Kinds that lead an attack: the sturdiest walk in front, the ranged and the healers behind.
LEAD_ORDER = [6, 3, 5, 1, 9, 11, 2, 4]


def launch_order(army):
    """Every unit of the army, the kinds spread evenly over the launches (a kind with a third of the
    units takes every third launch), the sturdiest kinds first among equals."""
    total = sum(army.values())
    slots = []
    for uid, n in army.items():
        for k in range(n):
            slots.append((k / n, LEAD_ORDER.index(uid), uid))
    return [uid for _, _, uid in sorted(slots)] if total else []


def make_plan(style, fort, army, try_index):
    """The launches of one try, or None for the sim's own default plan."""
    if style == "default":
        return None
    rng = random.Random(1000 * try_index + 7)
    order = launch_order(army)
    cycle = shots_for("mixed" if style == "minis" else style, fort)
    opening = []
    if style == "minis":
        at_minis = opening_for_minis(fort)
        opening = [at_minis[i % len(at_minis)] for i in range(round(MINIS_SHARE * len(order)))]
        # The hardest hitters on mini crystals go first: giants strike them at five times their
        # attack, bombers blow up on the blocks in the way.
        heavy = [uid for uid in order if uid in MINI_BREAKERS]
        order = heavy + [uid for uid in order if uid not in MINI_BREAKERS]
    gap = max(0.5, min(2.0, 140.0 / max(1, len(order))))
    steps = []
    for i, uid in enumerate(order):
        elevation, air = opening[i] if i < len(opening) else cycle[i % len(cycle)]
        if try_index:
            elevation += rng.gauss(0.0, 0.6)
        x, y = aim_point(elevation)
        t = 1.0 + gap * i + (rng.uniform(-0.2, 0.2) if try_index else 0.0)
        step = {"t": round(max(0.5, t), 3), "unit": uid, "x": round(x, 4), "y": round(y, 4)}
        if air:
            step["hold"] = AIR_HOLD
        steps.append(step)
    steps.sort(key=lambda s: s["t"])
    return steps


# ---------------------------------------------------------------------------------------------
# Running battles
# ---------------------------------------------------------------------------------------------


@dataclass
class Job:
    stage: str
    profile: str
    style: str
    try_index: int
    level_record: dict
    production: dict
    plan: list


@dataclass
class Outcome:
    victory: bool
    stars: int
    seconds: float
    error: str = ""


def run_job(siege, job):
    with tempfile.TemporaryDirectory(prefix="siege-balance-") as tmp:
        tmp = Path(tmp)
        storage = tmp / "data" / "Storage"
        storage.mkdir(parents=True)
        (storage / "level.json").write_text(json.dumps(job.level_record), encoding="utf-8")
        (tmp / "production.json").write_text(json.dumps(job.production), encoding="utf-8")
        cmd = [siege, "sim", "--stage", job.stage, "--data-dir", str(tmp / "data"),
               "--production", str(tmp / "production.json"), "--seed", str(job.try_index + 1)]
        if job.plan is not None:
            (tmp / "plan.json").write_text(json.dumps(job.plan), encoding="utf-8")
            cmd += ["--plan", str(tmp / "plan.json")]
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    if done.returncode != 0:
        lines = (done.stderr or done.stdout or "siege sim failed").strip().splitlines()
        return Outcome(False, 0, 0.0, lines[-1])
    line = json.loads(done.stdout.strip().splitlines()[-1])
    return Outcome(line["result"] == "victory", line["stars"], line["elapsedSeconds"])


@dataclass
class Cell:
    outcomes: list = field(default_factory=list)

    def wins(self):
        return [o for o in self.outcomes if o.victory]

    def text(self):
        if any(o.error for o in self.outcomes):
            return "error"
        wins = self.wins()
        if not wins:
            return f"0/{len(self.outcomes)}"
        stars = "".join(str(o.stars) for o in sorted(wins, key=lambda o: o.stars))
        secs = round(statistics.median(o.seconds for o in wins))
        return f"{len(wins)}/{len(self.outcomes)} ★{stars} {secs}s"


def profiles_for(stage_index):
    return {
        "new player": starter_profile(),
        "campaign": campaign_profile(stage_index),
        "top levels": top_profile(),
    }


def build_jobs(stages, styles, tries):
    jobs = []
    stage_keys = data.stage_list()
    for key in stages:
        index = stage_keys.index(key)
        fort = load_fortress(*key)
        label = f"{key[0]}-{key[1]}"
        for pname, profile in profiles_for(index).items():
            for style in styles:
                for t in range(tries):
                    plan = make_plan(style, fort, profile.army, t)
                    jobs.append(Job(label, pname, style, t, profile.level_record(),
                                    profile.production_record(), plan))
    return jobs


def run_all(siege, jobs, workers):
    results = {}
    started = time.monotonic()
    shown = 0.0
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        futures = {pool.submit(run_job, siege, job): job for job in jobs}
        for done_count, future in enumerate(concurrent.futures.as_completed(futures), 1):
            job = futures[future]
            try:
                outcome = future.result()
            except Exception as e:  # a crashed or stuck battle shows as an error cell
                outcome = Outcome(False, 0, 0.0, str(e))
            results.setdefault((job.stage, job.profile, job.style), Cell()).outcomes.append(outcome)
            elapsed = time.monotonic() - started
            if elapsed - shown >= 2.0 or done_count == len(jobs):
                shown = elapsed
                eta = elapsed / done_count * (len(jobs) - done_count)
                print(f"[{done_count}/{len(jobs)}] {elapsed:4.0f} s, about {eta:4.0f} s left",
                      file=sys.stderr, flush=True)
    print(file=sys.stderr)
    return results


# ---------------------------------------------------------------------------------------------
# The page
# ---------------------------------------------------------------------------------------------


def verdicts(stages, styles, results):
    """The campaign's promises, checked against the results."""
    lost, top_lost, starter_wins, stars = [], [], [], {1: 0, 2: 0, 3: 0}
    for key in stages:
        label = f"{key[0]}-{key[1]}"
        if not any(results[(label, "campaign", s)].wins() for s in styles):
            lost.append(label)
        if not any(results[(label, "top levels", s)].wins() for s in styles):
            top_lost.append(label)
        if key[0] > 1 and any(results[(label, "new player", s)].wins() for s in styles):
            starter_wins.append(label)
        for s in styles:
            for o in results[(label, "campaign", s)].wins():
                stars[o.stars] = stars.get(o.stars, 0) + 1
    return lost, top_lost, starter_wins, stars


def render(stages, styles, tries, results):
    lines = []
    lines.append(f"Each cell: wins out of {tries} tries, the stars of each win, "
                 "the median time of the wins.")
    lines.append("")
    for pname in ["campaign", "new player", "top levels"]:
        lines.append(f"**{pname}**")
        lines.append("")
        header = "| Stage | " + " | ".join(styles) + " |"
        if pname == "campaign":
            header = "| Stage | Gold | " + " | ".join(styles) + " | Profile |"
        lines.append(header)
        lines.append("|" + "---|" * (header.count("|") - 1))
        for key in stages:
            label = f"{key[0]}-{key[1]}"
            cells = [results[(label, pname, s)].text() for s in styles]
            if pname == "campaign":
                p = campaign_profile(data.stage_list().index(key))
                row = " | ".join(cells)
                lines.append(f"| {label} | {p.gold} | {row} | {p.describe()} |")
            else:
                lines.append(f"| {label} | " + " | ".join(cells) + " |")
        lines.append("")
    lines.append("Profiles outside the campaign: **new player** " + starter_profile().describe()
                 + "; **top levels** " + top_profile().describe() + ".")
    lines.append("")
    lost, top_lost, starter_wins, stars = verdicts(stages, styles, results)
    lines.append("Checks:")
    lines.append("")
    lines.append(f"- stages the campaign profile wins with no style: {', '.join(lost) or 'none'}")
    lines.append(f"- stages the top levels win with no style: {', '.join(top_lost) or 'none'}")
    lines.append("- stages past the first level of waves won by the new player: "
                 + (", ".join(starter_wins) or "none"))
    lines.append("- stars of the campaign profile's wins: "
                 + ", ".join(f"{n} × {s} star{'s' if s > 1 else ''}"
                             for s, n in sorted(stars.items())))
    return "\n".join(lines)


def write_page(table):
    text = PAGE.read_text(encoding="utf-8")
    if BEGIN_MARK not in text or END_MARK not in text:
        raise SystemExit(f"{PAGE} lacks the markers {BEGIN_MARK} ... {END_MARK}")
    head, rest = text.split(BEGIN_MARK, 1)
    _, tail = rest.split(END_MARK, 1)
    PAGE.write_text(f"{head}{BEGIN_MARK}\n{table}\n{END_MARK}{tail}", encoding="utf-8")


def parse_stages(text):
    if not text:
        return data.stage_list()
    keys = []
    for label in text.split(","):
        level, wave = (int(p) for p in label.strip().split("-"))
        if (level, wave) not in data.stage_list():
            raise SystemExit(f"unknown stage {label}")
        keys.append((level, wave))
    return keys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--siege", default=str(ROOT / "build" / "siege"), help="the siege binary")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1),
                        help="battles at once")
    parser.add_argument("--tries", type=int, default=3, help="tries per stage, profile and style")
    parser.add_argument("--stages", default="",
                        help="comma-separated stages, e.g. 1-1,2-6 (the page is not written)")
    parser.add_argument("--styles", default=",".join(STYLES), help="comma-separated plan styles")
    parser.add_argument("--no-write", action="store_true",
                        help="print the table instead of writing the page")
    args = parser.parse_args()
    if not Path(args.siege).exists():
        raise SystemExit(f"no siege binary at {args.siege} (build it, or give --siege)")
    stages = parse_stages(args.stages)
    styles = [s for s in args.styles.split(",") if s]
    unknown = [s for s in styles if s not in STYLES]
    if unknown:
        raise SystemExit(f"unknown styles: {', '.join(unknown)}")
    jobs = build_jobs(stages, styles, args.tries)
    print(f"{len(jobs)} battles on {args.jobs} workers", file=sys.stderr)
    results = run_all(args.siege, jobs, args.jobs)
    table = render(stages, styles, args.tries, results)
    partial = bool(args.stages) or set(styles) != set(STYLES)
    if args.no_write or partial:
        print(table)
    else:
        write_page(table)
        print(f"wrote the table into {PAGE.relative_to(ROOT)}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
