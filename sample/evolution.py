"""The evolution screen's part of the sample set: the material columns of "chara_master", its
title text and its pictures."""

import placeholder
import tables

# 117 is the screen's title.
TEXTS = {
    117: "進化",
}

# Material kind of phase 1 and phase 2 by chara_id % 3: kinds the shop sells (3, 5, 10), so a
# missing material can be bought. Kind 3 is its own phase-1 material.
PHASE1_MATERIALS = (3, 5, 10)
PHASE2_MATERIALS = (10, 3, 5)
PHASE1_NEEDED = 2
PHASE2_NEEDED = 3

PICTURES = [
    ("frame_evolutionmain.png", 620, 320), ("frame_evolution.png", 624, 300),
    ("btn_evolutionistart.png", 240, 70),
]


def add_tables(t):
    """Columns 15, 16 (phase 1) and 20, 21 (phase 2): material chara_id and how many."""
    master = t["chara_master"]
    names, types = (line.split(",") for line in master["header"])
    names[15:17] = ["evo1_material", "evo1_material_num"]
    names += ["evo2_material", "evo2_material_num"]
    types += ["int", "int"]
    master["header"] = [",".join(names), ",".join(types)]
    for row in master["rows"]:
        cid = row[0]
        row[15] = PHASE1_MATERIALS[cid % 3]
        row[16] = PHASE1_NEEDED
        row[20:22] = [PHASE2_MATERIALS[cid % 3], PHASE2_NEEDED]
    tables.set_texts(t, TEXTS)


def pictures():
    """{path below the tree: PNG bytes}."""
    return {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
