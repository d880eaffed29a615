#!/usr/bin/env python3
"""The balance harness: its profiles, its plans, its call of siege sim and the page it writes."""

import stat
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import balance  # noqa: E402
import gen_stage_data as data  # noqa: E402


def army_cost(army):
    return sum(n * data.UNITS[uid][4] for uid, n in army.items())


class ProfileTest(unittest.TestCase):
    def test_the_campaign_army_is_bought_with_the_gold_paid_so_far_and_fills_the_production(self):
        previous = None
        for index in range(len(data.stage_list())):
            profile = balance.campaign_profile(index)
            levels, production, left = balance.spend(profile.gold)
            spent = sum(balance.production_price(l) for l in range(1, production))
            for uid, level in levels.items():
                owned_from = 1 if uid == 1 else 0  # the barbarian is owned from the start
                spent += sum(balance.unit_price(uid, l) for l in range(owned_from, level))
            self.assertEqual(spent + left, profile.gold, f"stage index {index}")
            self.assertGreaterEqual(left, 0)
            self.assertLessEqual(army_cost(profile.army), balance.capacity(production))
            self.assertGreater(army_cost(profile.army), balance.capacity(production) - 8)
            for uid, n in profile.army.items():
                owned = profile.unit_levels.get(uid, 0) > 0
                self.assertTrue(n == 0 or owned, f"unit {uid} fielded but not owned")
            if previous:
                self.assertGreaterEqual(profile.production_level, previous.production_level)
                for uid, level in previous.unit_levels.items():
                    self.assertGreaterEqual(profile.unit_levels[uid], level)
            previous = profile

    def test_the_new_player_and_the_top_levels(self):
        self.assertEqual(balance.starter_profile().army, {1: 55})
        self.assertEqual(balance.starter_profile().level_record()["Unit"], {"1": 1})
        top = balance.top_profile()
        self.assertEqual(top.level_record()["UnitProduction"], data.MAX_LEVEL)
        self.assertEqual(army_cost(top.army), balance.capacity(data.MAX_LEVEL))


class PlanTest(unittest.TestCase):
    def test_every_style_launches_the_whole_army_in_time_and_under_the_ceiling(self):
        army = {1: 40, 2: 8, 3: 4, 4: 2}
        for key in data.stage_list():
            fort = balance.load_fortress(*key)
            for style in balance.STYLES:
                plan = balance.make_plan(style, fort, army, try_index=1)
                if style == "default":
                    self.assertIsNone(plan)
                    continue
                label = f"{key} {style}"
                counts = {}
                for step in plan:
                    counts[step["unit"]] = counts.get(step["unit"], 0) + 1
                    self.assertLess(step["t"], 170.0, label)
                    aim = (step["x"] - balance.NOSE[0], step["y"] - balance.NOSE[1])
                    self.assertLess(aim[0], 0.0, f"{label}: aimed at the fortress")
                    elevation = balance.math.degrees(balance.math.atan2(aim[1], -aim[0]))
                    if step.get("hold", 0.0) >= 0.7:
                        continue  # a flyer is let go after a quarter of a second, well below
                    self.assertLess(balance.peak(elevation),
                                    balance.CEILING_Y - balance.CARRIER_RADIUS,
                                    f"{label}: into the ceiling")
                self.assertEqual(counts, army, label)
                self.assertEqual([s["t"] for s in plan], sorted(s["t"] for s in plan), label)

    def test_a_minis_plan_opens_with_flyers_at_the_mini_crystals_height(self):
        fort = balance.load_fortress(2, 6)
        plan = balance.make_plan("minis", fort, {1: 50}, try_index=0)
        opening = plan[: round(balance.MINIS_SHARE * 50)]
        self.assertTrue(all(s.get("hold", 0) >= 0.7 for s in opening))
        wanted = balance.air_elevation(balance.mini_height(fort.minis[0]))
        x, y = balance.aim_point(wanted)
        self.assertAlmostEqual(opening[0]["x"], round(x, 4))
        self.assertAlmostEqual(opening[0]["y"], round(y, 4))


FAKE_SIEGE = """#!/usr/bin/env python3
import json, sys
args = sys.argv[1:]
opt = {args[i]: args[i + 1] for i in range(1, len(args) - 1, 2)}
with open(opt["--data-dir"] + "/Storage/level.json") as f:
    level = json.load(f)
with open(opt["--production"]) as f:
    production = json.load(f)
if "--plan" in opt:
    json.load(open(opt["--plan"]))
if opt["--stage"] == "9-9":
    print("siege sim: unknown stage 9-9", file=sys.stderr)
    sys.exit(2)
won = level["Unit"].get("3", 0) > 0
print(json.dumps({"stage": opt["--stage"], "result": "victory" if won else "defeat",
                  "stars": 2 if won else 0, "elapsedSeconds": 42.5,
                  "production": sorted(production)}))
"""


class RunTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.siege = Path(self.tmp.name) / "siege"
        self.siege.write_text(FAKE_SIEGE)
        self.siege.chmod(self.siege.stat().st_mode | stat.S_IXUSR)

    def tearDown(self):
        self.tmp.cleanup()

    def job(self, stage, levels, plan):
        profile = balance.Profile("p", levels, 2, {1: 10, 3: 2})
        return balance.Job(stage, "p", "walk", 0, profile.level_record(),
                           profile.production_record(), plan)

    def test_each_battle_reads_the_profile_from_a_data_directory_of_its_own(self):
        won = balance.run_job(str(self.siege), self.job("1-1", {1: 3, 3: 1}, []))
        self.assertEqual((won.victory, won.stars, won.seconds, won.error), (True, 2, 42.5, ""))
        lost = balance.run_job(str(self.siege), self.job("1-1", {1: 3}, None))
        self.assertFalse(lost.victory)

    def test_a_refused_battle_keeps_the_sims_message(self):
        refused = balance.run_job(str(self.siege), self.job("9-9", {1: 1}, []))
        self.assertFalse(refused.victory)
        self.assertEqual(refused.error, "siege sim: unknown stage 9-9")
        self.assertEqual(balance.Cell([refused]).text(), "error")


class PageTest(unittest.TestCase):
    def test_only_the_text_between_the_markers_is_replaced(self):
        with tempfile.TemporaryDirectory() as tmp:
            page = Path(tmp) / "balance.md"
            marked = f"{balance.BEGIN_MARK}\nold\n{balance.END_MARK}"
            page.write_text(f"# Title\n\nprose\n{marked}\n\nmore\n")
            saved, balance.PAGE = balance.PAGE, page
            try:
                balance.write_page("| new | table |")
                self.assertEqual(page.read_text(), f"# Title\n\nprose\n{balance.BEGIN_MARK}\n"
                                 f"| new | table |\n{balance.END_MARK}\n\nmore\n")
                page.write_text("no markers")
                with self.assertRaises(SystemExit):
                    balance.write_page("x")
                self.assertEqual(page.read_text(), "no markers")
            finally:
                balance.PAGE = saved


if __name__ == "__main__":
    unittest.main()
