#!/usr/bin/env python3
"""Writes Crystal Siege's packaged game data from the tables and fortress maps below.

    python3 scripts/gen_stage_data.py            # write the files under assets/
    python3 scripts/gen_stage_data.py --check    # fail if a committed file differs
    python3 scripts/gen_stage_data.py --summary  # print the per-stage table used in docs/balance.md

Written files (one line of JSON each, UTF-8 without a byte-order mark, no trailing newline):
    assets/Storage/level_sheet.json
    assets/Storage/stage_reward.json
    assets/Storage/Stages/level_{L}_{W}.json
    assets/Storage/Stages/craft_{L}_{W}.json
    assets/Settings/StageSetting.json

Standard library only. The design behind the numbers is in docs/balance.md.
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

MAX_LEVEL = 10

# ---------------------------------------------------------------------------------------------
# Kinds and their level-1 values (level 1 is the kind's construction values).
# ---------------------------------------------------------------------------------------------

# Unit kinds of the registry, in registry order (SortID).
# id: (name, HP, AttackPower, carrier Power, production Cost, unlock price, first upgrade price)
UNITS = {
    1: ("barbarian", 30, 15, 25, 1, 100, 150),
    2: ("cannon", 20, 8, 15, 2, 300, 250),
    3: ("giant", 210, 12, 50, 6, 800, 400),
    4: ("healer", 50, 50, 1, 4, 1000, 450),
    9: ("ninja", 70, 20, 20, 3, 1500, 500),
    11: ("bomber", 25, 180, 0, 5, 2000, 600),
    5: ("blocker", 130, 5, 1, 3, 1200, 400),
    6: ("knight", 430, 5, 1, 8, 3000, 700),
}
UNIT_HP_GROWTH = 0.25  # +25 % of the level-1 value per level
UNIT_ATTACK_GROWTH = 0.20
BULLET_POWER_GROWTH = 0.10

# Block kinds, ordered by id.
# id: (name, HP, editor Cost, unlock price, first upgrade price, weapon AttackPower, range shape)
# A weapon AttackPower of None marks an ordinary block. Range shape 0 = Circle, 1 = Box.
BLOCKS = {
    3: ("sand", 10, 1, 50, 80, None, None),
    4: ("wood", 36, 2, 80, 100, None, None),
    5: ("brick", 70, 3, 200, 150, None, None),
    6: ("copper", 119, 4, 400, 200, None, None),
    7: ("rock", 180, 5, 600, 260, None, None),
    8: ("iron", 253, 6, 900, 320, None, None),
    9: ("sapphire", 351, 8, 1300, 400, None, None),
    10: ("diamond", 465, 10, 1800, 500, None, None),
    11: ("gel", 150, 7, 1000, 350, None, None),
    1001: ("cannon", 200, 8, 300, 300, 20, 0),
    1002: ("bowgun", 180, 8, 600, 350, 10, 0),
    1003: ("hedgehog", 40, 6, 700, 300, 5, 0),
    1004: ("iron trap", 60, 7, 800, 350, 50, 0),
    1005: ("rocket launcher", 130, 12, 1500, 500, 20, 0),
    1006: ("mud", 60, 9, 1000, 400, 4, 0),
    1007: ("poison", 60, 8, 1200, 450, 5, 1),
    1008: ("magnet", 50, 10, 1400, 450, 0, 1),
}
BLOCK_HP_GROWTH = 0.25
WEAPON_ATTACK_GROWTH = 0.25
GEL_ID = 11
GEL_DAMAGE_RATE_LEVEL1 = 0.25  # a carrier deals a quarter of its power to gel ...
GEL_DAMAGE_RATE_STEP = 0.01  # ... and one hundredth less per level

# The Crystal grows much faster than anything else: a giant strikes it at five times its attack
# from the moment its carrier has rolled through the fortress, so the Crystal, not the walls, is
# what holds a rush of giants until the rear turrets have shot them.
CRYSTAL_HP = [800, 1300, 2000, 2900, 4000, 5400, 7200, 9500, 12500, 16000]
MINI_CRYSTAL_HP = 350
MINI_CRYSTAL_HP_GROWTH = 0.15
CRYSTAL_FIRST_UPGRADE = 400
BUILDING_MATERIALS = [80, 100, 120, 145, 170, 200, 235, 270, 310, 350]
BUILDING_MATERIALS_FIRST_UPGRADE = 300
UNIT_PRODUCTION = [55, 65, 75, 88, 100, 115, 130, 150, 170, 190]
UNIT_PRODUCTION_FIRST_UPGRADE = 250

PRICE_GROWTH = 1.4  # each level costs 40 % more than the one before


def round_half_up(x):
    return int(math.floor(x + 0.5))


def round10(x):
    return 10 * round_half_up(x / 10.0)


def grow(base, rate, level):
    return round_half_up(base * (1.0 + rate * (level - 1)))


def upgrade_price(first, level):
    """Gold to go from `level` to `level + 1`; 0 at the highest level."""
    if level >= MAX_LEVEL:
        return 0
    return round10(first * PRICE_GROWTH ** (level - 1))


# ---------------------------------------------------------------------------------------------
# The level sheet
# ---------------------------------------------------------------------------------------------


def unit_row(uid, level):
    _, hp, attack, power, cost, unlock, first = UNITS[uid]
    stat_level = max(level, 1)  # the level-0 row shows the level-1 values and prices the unlock
    return {
        "Level": level,
        "Cost": cost,
        "UpgradeCost": unlock if level == 0 else upgrade_price(first, level),
        "HP": grow(hp, UNIT_HP_GROWTH, stat_level),
        "AttackPower": grow(attack, UNIT_ATTACK_GROWTH, stat_level),
        "BulletMeta": {"Power": grow(power, BULLET_POWER_GROWTH, stat_level)},
    }


def block_row(bid, level):
    _, hp, cost, unlock, first, weapon_attack, shape = BLOCKS[bid]
    stat_level = max(level, 1)
    if bid == GEL_ID:
        damage_rate = round(GEL_DAMAGE_RATE_LEVEL1 - GEL_DAMAGE_RATE_STEP * (stat_level - 1), 2)
    else:
        damage_rate = 1.0
    row = {
        "Level": level,
        "HP": grow(hp, BLOCK_HP_GROWTH, stat_level),
        "Cost": cost,
        "UpgradeCost": unlock if level == 0 else upgrade_price(first, level),
        "DamageRate": float(damage_rate),
    }
    if weapon_attack is not None:
        row["WeaponBlockMeta"] = {
            "AttackPower": grow(weapon_attack, WEAPON_ATTACK_GROWTH, stat_level),
            "WeaponRangeShape": shape,
        }
    return row


def level_sheet():
    levels = range(1, MAX_LEVEL + 1)
    return {
        "Crystal": {
            str(l): {
                "Level": l,
                "HP": CRYSTAL_HP[l - 1],
                "HPForMiniCrystal": grow(MINI_CRYSTAL_HP, MINI_CRYSTAL_HP_GROWTH, l),
                "UpgradeCost": upgrade_price(CRYSTAL_FIRST_UPGRADE, l),
            }
            for l in levels
        },
        "BuildingMaterials": {
            str(l): {
                "Level": l,
                "Quantity": BUILDING_MATERIALS[l - 1],
                "UpgradeCost": upgrade_price(BUILDING_MATERIALS_FIRST_UPGRADE, l),
            }
            for l in levels
        },
        "UnitProduction": {
            str(l): {
                "Level": l,
                "Quantity": UNIT_PRODUCTION[l - 1],
                "UpgradeCost": upgrade_price(UNIT_PRODUCTION_FIRST_UPGRADE, l),
            }
            for l in levels
        },
        "Unit": {
            str(uid): {str(l): unit_row(uid, l) for l in range(0, MAX_LEVEL + 1)}
            for uid in UNITS
        },
        "Block": {
            str(bid): {str(l): block_row(bid, l) for l in range(0, MAX_LEVEL + 1)}
            for bid in sorted(BLOCKS)
        },
    }


# ---------------------------------------------------------------------------------------------
# Fortresses
#
# Each map is drawn as the battle shows it: the Crystal is beyond the left edge, the catapult
# beyond the right. Rows from top to bottom; one character per 1 x 1 cell.
#   column 0 (left, rear) is stored x = 13.5, column c is x = 13.5 - c (the front may reach 1.5);
#   the bottom row's cells are centred at y = -2.5 (the floor is y = -3), the row above at -1.5 ...
# Stored x is the editor's orientation (fortress on the right); the battle mirrors it.
# ---------------------------------------------------------------------------------------------

LEGEND = {
    "s": 3, "w": 4, "b": 5, "c": 6, "r": 7, "i": 8, "p": 9, "d": 10, "g": 11,
    "C": 1001, "B": 1002, "H": 1003, "T": 1004, "R": 1005, "M": 1006, "P": 1007, "G": 1008,
}
MINI_CRYSTAL = "m"
EMPTY = "."
# Nothing may stand on these: turrets need their line of fire, the hedgehog's spikes face up,
# and a mini crystal is not a building block.
NOTHING_ON_TOP = set("CBRMHm")

REAR_X = 13.5
FLOOR_Y = -3.0
CELL = 1.0

# The boxes the battle gives the pieces: a block's box is centred on its position, a mini
# crystal's stands on its position (its base).
PIECE_BOX = (1.0, 1.0)
PIECE_BOXES = {1003: (0.7, 1.0)}  # the hedgehog's spikes reach past its box
MINI_CRYSTAL_BOX = (0.6, 0.9)

# Blocks are dynamic bodies and come to rest a little above their cells: the physics keeps a thin
# skin between touching boxes, about 0.015 per piece in a column. A mini crystal is fixed, so one
# put flush on a block would press that block into the floor; the block never settles and keeps
# its whole pile awake. A mini crystal that stands on a piece hovers this much above it instead.
MINI_CRYSTAL_LIFT = 0.1
SETTLE_PER_PIECE = 0.015
CONTACT_SKIN = 0.02
# Boxes may touch but not overlap by more than this in the layout check.
OVERLAP_TOLERANCE = 1e-6
# Where a piece's centre may lie: the craft area runs from x = 1 to the Crystal (15.5 minus the
# Crystal's width, taken as at most 2) and from the floor up; we keep every cell whole inside.
AREA_MIN = (1.5, -2.5)
AREA_MAX = (13.5, 3.5)

STAGES = {
    # ---- Level 1: sand, wood and the cannon; brick (1-3), bowgun (1-4), copper (1-6),
    #      hedgehog (1-7).
    (1, 1): [
        "m.C.m.",
        "wwwsws",
    ],
    (1, 2): [
        ".C.....",
        "mww.ms.",
        "wwwswss",
    ],
    (1, 3): [
        ".C....C.",
        "mbw.msb.",
        "bbwwbssb",
    ],
    (1, 4): [
        "..B.....",
        ".wbw..C.",
        "mwbwmsbs",
        "wwbwwsbs",
    ],
    (1, 5): [
        ".BC..C...",
        ".bb.wbw..",
        "mwbmwbws.",
        "wwbwwbwss",
    ],
    (1, 6): [
        "..C..B....",
        ".ccb.cb...",
        "mcwbmcbw.s",
        "ccwbccbwss",
    ],
    (1, 7): [
        "..B.......",
        ".cbc..C...",
        ".cbc.cbcH.",
        "mcwcmcbcw.",
        "ccwcccbcws",
    ],
    (1, 8): [
        ".C....B....",
        ".bb..cccH..",
        ".bc.Hcbcsw.",
        "mccmwcbcsw.",
        "ccbcwcbcsws",
    ],
    (1, 9): [
        "..C..B...C..",
        ".cbc.bcb.bH.",
        ".cbc.bcb.bc.",
        "mcwcmbcbwbcs",
        "ccwccbcbwbcs",
    ],
    (1, 10): [
        "..B....C.....",
        ".ccc..cbc....",
        ".cbc.HcbcC.H.",
        ".cbc.ccbcb.c.",
        "mcwcmbcbcbwcs",
        "ccwcbbcbcbwcs",
    ],
    # ---- Level 2: rock (2-1), iron trap (2-2), mud (2-4), iron (2-6), rocket launcher (2-7).
    (2, 1): [
        "..C....B...",
        ".Bbr..rcr..",
        "mrbrHmrcr.C",
        "rrcrsrrcrbc",
        "rrcrsrrcrbc",
    ],
    (2, 2): [
        ".......C...",
        ".Br..rcr.H.",
        "mrbCmrcr.cC",
        "rrbcrrcrTcc",
        "rrbcrrcrTcc",
    ],
    (2, 3): [
        "..C...B..CB.",
        ".Bbr.rcr.rb.",
        "mrbrmrcrHrbT",
        "rrcrrrcrcrcT",
        "rrcrrrcrcrcc",
    ],
    (2, 4): [
        "...M........",
        "..rr..B..C..",
        ".Bbr.rcr.rM.",
        "mrbrmrcrHrcT",
        "rrcrrrcrcrcT",
        "rrcrrrcrcrcc",
    ],
    (2, 5): [
        "..C...M..B..",
        "..rr.rrr.rr.",
        ".Bbr.rcr.rcC",
        "mrbrHrcrmrcT",
        "rrcrcrcrcrcT",
        "rrcrcrcrcrcc",
    ],
    (2, 6): [
        "..B...C..CM..",
        "..ri.iri.ir..",
        ".Bbi.ici.icC.",
        "mibiHicimiciC",
        "iibiciciiiciT",
        "iibicicicicii",
    ],
    (2, 7): [
        "......B..HC..",
        "..ii.iri.ir..",
        ".Rbi.ici.icM.",
        "mibiHicimici.",
        "iibiciciiiciT",
        "iibicicicicii",
    ],
    (2, 8): [
        "..C....B..C..",
        "..ii.rir.ir..",
        ".RbiHici.icM.",
        "mibicicimiciT",
        "iibiciciiiciT",
        "iibicicicicii",
    ],
    (2, 9): [
        ".......M.....",
        "..i..C.i..B..",
        "..bi.iri.ir..",
        ".RbiHici.icC.",
        "mibicicimiciT",
        "iibiciciiiciT",
        "iibicicicicii",
    ],
    (2, 10): [
        ".....R...M...",
        "..H..i...iH..",
        "..biBiri.irC.",
        ".Rbicici.ici.",
        "mibicicimiciT",
        "iibiciciiiciT",
        "iibicicicicii",
    ],
    # ---- Level 3: sapphire (3-1), poison (3-2), gel (3-4), magnet (3-5), diamond (3-7).
    (3, 1): [
        "...B..C..HM..",
        "..pp.ipi.ip..",
        ".Rip.ici.icB.",
        "mpipHicimici.",
        "ipipiciciiciT",
        "ipipicicicicp",
    ],
    (3, 2): [
        ".....B....C..",
        "..pp.pip.pp..",
        ".RPp.iPi.ipM.",
        "mpipHicimipi.",
        "ipipiPiciiciT",
        "ipipicicicicp",
    ],
    (3, 3): [
        "..C....B...R.",
        "..pp.ppp.ppp.",
        ".RPp.iPi.ipi.",
        "mpipMicimipiH",
        "ppipiPicpipiT",
        "ppipicicicipp",
    ],
    (3, 4): [
        "..H...C...M..",
        "..gg.ggg.gg..",
        ".RPp.iPi.ipB.",
        "mpipHicimipi.",
        "ipipiPiciipiT",
        "ipipicicicipg",
    ],
    (3, 5): [
        "......C..BM..",
        "..gg.ggg.ggi.",
        ".RPp.iPi.ipi.",
        "mpipHicimipiR",
        "ipipiPiciipiT",
        "ipipicicicipG",
    ],
    (3, 6): [
        ".....R.......",
        "..g..g.C...M.",
        "..gg.ggg.ggg.",
        ".RPp.iPi.ipi.",
        "mpipHicimipiB",
        "ipipiPiciipiT",
        "ipipicicicipG",
    ],
    (3, 7): [
        ".....R...M...",
        "..g..g.C.g...",
        "..gg.ggg.ggg.",
        ".RPp.dPd.ipi.",
        "mpipHdcdmipiB",
        "gpipiPdcgdpiT",
        "gpipidcdcdipG",
    ],
    (3, 8): [
        "....R....M...",
        "..H.g..C.gB..",
        "..gggggg.ggg.",
        ".RPpddPd.dpi.",
        "mpipidcdmdpiR",
        "gpipiPdcgdpiT",
        "gpipidcdcdipG",
    ],
    (3, 9): [
        "....R....M.R.",
        "..H.g..C.gBg.",
        "..gggggg.ggg.",
        ".RPpddPd.dpdM",
        "mpipidcdmdpdi",
        "dpipiPdcddPdT",
        "dpipidcdcdidG",
    ],
    (3, 10): [
        "...R...R.M...",
        "..Hgg..g.gBC.",
        "..gggg.g.ggg.",
        ".RPdddPd.dpdM",
        "mdipidcdmdpdi",
        "dpipiPdcddPdT",
        "dpipidcdcdidG",
    ],
}

MAX_WAVES = {1: 10, 2: 10, 3: 10}


def stage_list():
    return [(level, wave) for level in sorted(MAX_WAVES) for wave in range(1, MAX_WAVES[level] + 1)]


class MapError(Exception):
    pass


def parse_map(key, rows):
    """(pieces, mini crystals) of a map; pieces as (id, x, y) bottom row first, rear to front."""
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise MapError(f"{key}: rows of different widths")
    grid = list(reversed(rows))  # grid[0] is the bottom row
    pieces, minis = [], []
    for row_index, row in enumerate(grid):
        for col, ch in enumerate(row):
            if ch == EMPTY:
                continue
            if ch != MINI_CRYSTAL and ch not in LEGEND:
                raise MapError(f"{key}: unknown cell {ch!r}")
            x = REAR_X - col * CELL
            y_centre = FLOOR_Y + CELL / 2 + row_index * CELL
            if not (AREA_MIN[0] <= x <= AREA_MAX[0] and AREA_MIN[1] <= y_centre <= AREA_MAX[1]):
                raise MapError(f"{key}: cell {ch!r} at ({x}, {y_centre}) is outside the craft area")
            if row_index > 0:
                below = grid[row_index - 1][col]
                if below == EMPTY:
                    raise MapError(f"{key}: {ch!r} at column {col}, row {row_index} floats")
                if below in NOTHING_ON_TOP:
                    raise MapError(f"{key}: {ch!r} stands on {below!r} at column {col}")
            if ch == MINI_CRYSTAL:
                base = y_centre - CELL / 2  # a mini crystal's position is its base
                lift = MINI_CRYSTAL_LIFT if row_index > 0 else 0.0
                minis.append((x, round(base + lift, 6)))
            else:
                pieces.append((LEGEND[ch], x, y_centre))
    if len(minis) != 2:
        raise MapError(f"{key}: {len(minis)} mini crystals, two wanted")
    # Walkers must pass beneath the mini crystals, and one line of flyers must meet both: the
    # stars are earned by aiming (docs/balance.md, Stars).
    if any(y <= FLOOR_Y for _, y in minis):
        raise MapError(f"{key}: a mini crystal stands on the floor, in the walkers' way")
    if minis[0][1] != minis[1][1]:
        raise MapError(f"{key}: the mini crystals stand at different heights")
    check_layout(key, pieces, minis)
    return pieces, minis


# ---------------------------------------------------------------------------------------------
# Layout check: the placed boxes, as the battle builds them
# ---------------------------------------------------------------------------------------------


class Box:
    def __init__(self, name, left, bottom, size, fixed):
        self.name = name
        self.left, self.bottom = left, bottom
        self.right, self.top = left + size[0], bottom + size[1]
        self.fixed = fixed  # a mini crystal does not move; blocks fall and settle

    def overlap(self, other):
        dx = min(self.right, other.right) - max(self.left, other.left)
        dy = min(self.top, other.top) - max(self.bottom, other.bottom)
        return min(dx, dy)

    def spans_over(self, other):
        return min(self.right, other.right) - max(self.left, other.left) > OVERLAP_TOLERANCE


def placed_boxes(pieces, minis):
    boxes = []
    for pid, x, y in pieces:
        w, h = PIECE_BOXES.get(pid, PIECE_BOX)
        boxes.append(Box(f"piece {pid} at ({x}, {y})", x - w / 2, y - h / 2, (w, h), False))
    for x, y in minis:
        w, _ = MINI_CRYSTAL_BOX
        boxes.append(Box(f"mini crystal at ({x}, {y})", x - w / 2, y, MINI_CRYSTAL_BOX, True))
    return boxes


def settled_top(box):
    """Where a piece's top comes to rest: a skin higher for every piece of its column, itself
    included (nothing floats, so the column under it is full)."""
    column = round((box.top - FLOOR_Y) / CELL)
    return box.top + SETTLE_PER_PIECE * column


def check_layout(key, pieces, minis):
    """No two boxes overlap, every box rests on the floor or on a box under it, and a mini
    crystal standing on a piece clears that piece's settled top."""
    boxes = placed_boxes(pieces, minis)
    for i, a in enumerate(boxes):
        for b in boxes[i + 1 :]:
            if a.overlap(b) > OVERLAP_TOLERANCE:
                raise MapError(f"{key}: {a.name} overlaps {b.name}")
        if abs(a.bottom - FLOOR_Y) <= OVERLAP_TOLERANCE:
            continue
        hover = MINI_CRYSTAL_LIFT if a.fixed else 0.0
        supports = [
            b
            for b in boxes
            if b is not a
            and b.spans_over(a)
            and -OVERLAP_TOLERANCE <= a.bottom - b.top <= hover + OVERLAP_TOLERANCE
        ]
        if not supports:
            raise MapError(f"{key}: {a.name} rests on nothing")
        if a.fixed:
            for b in supports:
                if a.bottom - settled_top(b) < CONTACT_SKIN:
                    raise MapError(f"{key}: {a.name} would press on {b.name} once it settles")


def vec(x, y):
    return {"x": float(x), "y": float(y), "z": 0.0}


def craft_entity(pieces, minis):
    return {
        "CraftItems": [{"Id": pid, "Position": vec(x, y)} for pid, x, y in pieces],
        "MiniCrystals": [vec(x, y) for x, y in minis],
    }


# ---------------------------------------------------------------------------------------------
# Stage levels and rewards
# ---------------------------------------------------------------------------------------------


def stage_index(level, wave):
    return stage_list().index((level, wave))


# The level the stage's enemy kinds and Crystal fight at, for waves 1 to 5 and 6 to 10 of each
# level of waves. The step into level 2 is the steepest: a player who has bought nothing must not
# get past the first level of waves.
ENEMY_TIERS = {1: (1, 2), 2: (5, 6), 3: (8, 9)}


# The mid-boss (wave 5) and the boss (the last wave) fight one level higher still.
BOSS_WAVES = (5, 10)


def enemy_tier(level, wave):
    first_half, second_half = ENEMY_TIERS[level]
    tier = first_half if wave <= 5 else second_half
    return min(MAX_LEVEL, tier + (1 if wave in BOSS_WAVES else 0))


def first_appearance():
    """Stage where each block kind first appears in a fortress."""
    seen = {}
    for key in stage_list():
        pieces, _ = parse_map(key, STAGES[key])
        for pid, _, _ in pieces:
            seen.setdefault(pid, key)
    return seen


def stage_level_entity(key, pieces, debut):
    tier = enemy_tier(*key)
    blocks = {}
    for pid in sorted({pid for pid, _, _ in pieces}):
        # A kind fights one level below the stage on the stage where it is introduced.
        blocks[str(pid)] = max(1, tier - 1) if debut[pid] == key else tier
    return {
        "DefaultLevel": 1,
        "Crystal": tier,
        "BuildingMaterials": tier,
        "UnitProduction": tier,
        "Unit": {},
        "Block": blocks,
    }


def first_clear_gold(level, wave):
    gold = 100 * 1.12 ** stage_index(level, wave)
    if wave == 5:
        gold *= 1.5
    elif wave == MAX_WAVES[level]:
        gold *= 2.0
    return round10(gold)


def stage_reward():
    return {"Reward": {f"{l}_{w}": {"Gold": first_clear_gold(l, w)} for l, w in stage_list()}}


def stage_setting():
    return {"MaxStageSettingList": [{"Level": l, "MaxWave": MAX_WAVES[l]} for l in sorted(MAX_WAVES)]}


# ---------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------


def dump(doc):
    return json.dumps(doc, ensure_ascii=False, separators=(",", ":"), allow_nan=False)


def documents():
    docs = {
        "Storage/level_sheet.json": level_sheet(),
        "Storage/stage_reward.json": stage_reward(),
        "Settings/StageSetting.json": stage_setting(),
    }
    debut = first_appearance()
    for key in stage_list():
        if key not in STAGES:
            raise MapError(f"no map for stage {key}")
        pieces, minis = parse_map(key, STAGES[key])
        level, wave = key
        docs[f"Storage/Stages/craft_{level}_{wave}.json"] = craft_entity(pieces, minis)
        docs[f"Storage/Stages/level_{level}_{wave}.json"] = stage_level_entity(key, pieces, debut)
    extra = set(STAGES) - set(stage_list())
    if extra:
        raise MapError(f"maps for stages outside the stage list: {sorted(extra)}")
    return {path: dump(doc) for path, doc in docs.items()}


def summary():
    sheet = level_sheet()
    debut = first_appearance()
    names = {bid: v[0] for bid, v in BLOCKS.items()}
    lines = [
        "| Stage | Enemy level | Pieces | Weapons | Piece HP | Piece HP vs carriers | Crystal HP | Mini crystal HP | New | Gold |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    total = 0
    for key in stage_list():
        pieces, _ = parse_map(key, STAGES[key])
        level_doc = stage_level_entity(key, pieces, debut)
        rows = [sheet["Block"][str(pid)][str(level_doc["Block"][str(pid)])] for pid, _, _ in pieces]
        hp = sum(row["HP"] for row in rows)
        carrier_hp = round_half_up(sum(row["HP"] / row["DamageRate"] for row in rows))
        weapons = sum(1 for pid, _, _ in pieces if pid > 1000)
        new = ", ".join(names[pid] for pid in sorted(debut) if debut[pid] == key) or "-"
        tier = level_doc["Crystal"]
        mini_hp = sheet["Crystal"][str(tier)]["HPForMiniCrystal"]
        crystal_hp = sheet["Crystal"][str(tier)]["HP"]
        gold = first_clear_gold(*key)
        total += gold
        lines.append(
            f"| {key[0]}-{key[1]} | {tier} | {len(pieces)} | {weapons} | {hp} | {carrier_hp} | {crystal_hp} "
            f"| {mini_hp} | {new} | {gold} |"
        )
    lines.append(f"\nTotal first-clear gold: {total}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--summary", action="store_true", help="print the per-stage table")
    args = parser.parse_args()
    try:
        docs = documents()
    except MapError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    if args.summary:
        print(summary())
        return 0
    stale = []
    for relative, text in docs.items():
        path = ASSETS / relative
        if args.check:
            if not path.exists() or path.read_bytes() != text.encode("utf-8"):
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.encode("utf-8"))
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    if not args.check:
        print(f"wrote {len(docs)} files under {ASSETS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
