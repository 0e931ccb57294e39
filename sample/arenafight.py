"""The arena battles' part of the sample set: the ticket icons, the battle buttons and the
PVP board."""

import placeholder

PICTURES = [
    ("icon_stamina.png", 28, 28), ("icon_stamina_off.png", 28, 28),
    ("btn_arenabattle.png", 240, 100), ("btn_arenabattle_vs.png", 240, 100),
    ("btn_arenabattle_auto.png", 240, 100), ("bord_arenabattle_name.png", 300, 110),
]


def pictures():
    """{path below the tree: PNG bytes} of the arena battles' pictures."""
    return {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
