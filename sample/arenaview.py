"""The arena header's and line-ups' part of the sample set: the PVP header buttons, the "vs"
mark, and rounds of four and five enemies, some with an HP of their own instead of -1.0.

The rounds the battle's own checks walk (weekly 1, 3, 4 and the last, 10; daily 1, 2 and the
last, 5) keep the tables' figures; the rounds changed here stand between them.
"""

import placeholder
import tables

PICTURES = [
    ("btn_arena_change.png", 130, 70), ("btn_arena_ranker.png", 130, 70),
]

# Round -> (chara_id, level, hp) per enemy, in line-up order; "-1.0" is the character's own HP.
WEEKLY_ROUNDS = {
    5: [(3, 12, "1000.0"), (4, 12, "1000.0"), (5, 14, "1500.0"), (6, 10, "800.0"), (7, 10, "-1.0")],
    9: [(8, 20, "2400.0"), (9, 20, "-1.0"), (10, 22, "2600.0"), (11, 18, "2000.0")],
}
DAILY_ROUNDS = {
    3: [(1, 6, "600.0"), (2, 6, "-1.0"), (3, 7, "700.0"), (4, 5, "500.0")],
    4: [(5, 8, "900.0"), (6, 8, "900.0"), (7, 9, "1000.0"), (8, 7, "-1.0"), (9, 7, "-1.0")],
}


def with_rounds(table, rounds):
    """The table's rows with each round of `rounds` in place of its own, in round order."""
    kept = [row for row in table["rows"] if int(row[0]) not in rounds]
    added = [[rnd, cid, level, hp, "-1.0", "-1.0", "-1.0"]
             for rnd, enemies in rounds.items() for cid, level, hp in enemies]
    table["rows"] = sorted(kept + added, key=lambda row: int(row[0]))


def add_tables(t):
    with_rounds(t["arena"], WEEKLY_ROUNDS)
    for day in range(1, tables.ARENA_DAYS + 1):
        with_rounds(t["arenadaily_%d" % day], DAILY_ROUNDS)


def pictures():
    """{path below the tree: PNG bytes} of the header buttons and the "vs" mark."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    # Bright and wide enough to read between the enemies and the party.
    files["ui/icon_vs.png"] = placeholder.render(110, 60, "VS", (200, 40, 40))
    return files
