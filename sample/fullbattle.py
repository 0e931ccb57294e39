"""The boss alert's frames: a warning band a player reads as the boss coming, flashing red."""

import battle

ALERT = (640, 300)
SHADES = [(190, 30, 30), (120, 20, 20), (190, 30, 30), (120, 20, 20)]


def alert_frame(shade):
    w, h = ALERT
    c = battle.Canvas(w, h)
    c.shade(((lambda x, y: True), (0, 40, w, h - 40)), shade + (230,))
    c.text("WARNING", w / 2, h / 2 - 40, 10, (255, 230, 60, 255))
    c.text("BOSS", w / 2, h / 2 + 60, 8, (255, 255, 255, 255))
    return c.png()


def pictures():
    """{tree path: bytes}: the four frames of "Animation/anime_1" of the boss alert."""
    return {"ss/boss_alert/anime_1_%d.png" % i: alert_frame(shade) for i, shade in enumerate(SHADES)}
