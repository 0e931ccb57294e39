"""The arena battles' part of the sample set: the ticket icons, the battle buttons and the
PVP board."""

import placeholder

# A held ticket is a bright "ON", a missing one a dark "OFF": the player counts them at a glance.
TICKETS = {"icon_stamina.png": ("ON", (220, 170, 30)), "icon_stamina_off.png": ("OFF", (60, 60, 60))}

PICTURES = [
    ("btn_arenabattle.png", 240, 100), ("btn_arenabattle_vs.png", 240, 100),
    ("btn_arenabattle_auto.png", 240, 100), ("bord_arenabattle_name.png", 300, 110),
]


def pictures():
    """{path below the tree: PNG bytes} of the arena battles' pictures."""
    files = {"ui/" + path: placeholder.render(w, h, path) for path, w, h in PICTURES}
    for path, (word, colour) in TICKETS.items():
        files["ui/" + path] = placeholder.render(28, 28, word, colour)
    return files
