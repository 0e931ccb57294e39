"""What the older battle screen's skill window and statuses show beyond the other screens:
the page arrows of the skill window (L and R) and the poison effect "31" that every status-1 tick plays,
with its sound.
"""

import media
import placeholder

EFFECT = "31"


def files():
    """{path below the tree: bytes}."""
    out = {
        # Narrow enough to stand beside the page view, clear of its first and last cells.
        "ui/btn_left.png": placeholder.render(40, 110, "L", (90, 70, 40)),
        "ui/btn_right.png": placeholder.render(40, 110, "R", (90, 70, 40)),
        "sound/se/effect/effect%s.mp3" % EFFECT: media.tone_wav("se/effect/effect%s.mp3" % EFFECT),
    }
    folder = "ss/skill/effect%s" % EFFECT
    pictures = ["%s/effect_%d.png" % (folder, i) for i in range(3)]
    out["%s/effect%s.ssbp" % (folder, EFFECT)] = media.ssbp({"effect%s/effect" % EFFECT: (15, pictures)})
    for pic in pictures:
        out[pic] = placeholder.render(200, 200, "POISON", (120, 40, 160))
    return out
