"""What the older battle screen shows beyond the other screens' pictures: its HP bar fill, the
auto button on and off, the retreat button and the two frames of the skill window.

The HP fill is red beside the gauges' green. The buttons' words (auto on and off, the retreat)
come from the words table, which redraws these pictures.
"""

import battle
import placeholder

BAR = (140, 20)


def pictures():
    """{path below the tree: PNG bytes}."""
    return {
        "ui/bar_color1.png": battle.bar(BAR[0], BAR[1], (210, 60, 60)),
        "ui/btn_auto.png": placeholder.render(80, 80, "AUTO", (40, 120, 200)),
        "ui/btn_auto_no.png": placeholder.render(80, 80, "AUTO", (60, 60, 60)),
        "ui/btn_escape.png": placeholder.render(90, 60, "ESCAPE", (150, 60, 40)),
        "ui/frame_skill.png": placeholder.render(600, 150, "SKILLS", (50, 40, 70)),
        "ui/frame_skill_chara.png": placeholder.render(640, 110, "", (70, 50, 40)),
    }
