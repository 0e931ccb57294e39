"""Pictures of the enemy line-up that a player reads by eye.

The stage card's banner is plain so that its text stands out, the attribute icons on the
enemies' HP bars are small squares in the attribute's colour with its number, and the target
marker is a red ring.
"""

import battle
import placeholder


def target_ring():
    c = battle.Canvas(100, 100)
    c.shade(battle.in_ring(50, 50, 46, 10), (255, 60, 60, 255))
    c.shade(battle.in_circle(50, 50, 6), (255, 60, 60, 255))
    return c.png()


def pictures():
    files = {"ui/header.png": battle.board_picture(640, 100, (40, 30, 60), (240, 220, 170)),
             "ui/target.png": target_ring()}
    for attribute, colour in battle.COLOURS.items():
        files["ui/icon_zokusei%d_mini.png" % attribute] = placeholder.render(30, 30, str(attribute),
                                                                            colour)
    return files
