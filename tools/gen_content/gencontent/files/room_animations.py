"""The room search's two .sam animations under ipad/Animations_Export/, with their images beside them: alarm (the
alarm box over an armed room: sections "01", "good" and "bad") and bomb (the bomb of the bomb case: "bomb",
"bomb_good" and "bomb_bad")."""
from writers.sam import Image, looping_sections, sam_bytes

from ..art import roles
from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
# The alarm box is what a tap hits: 84 x 131 around the animation's position.
ANIMATIONS = {
    "alarm": ((84, 131), ["01", "good", "bad"]),
    "bomb": ((120, 120), ["bomb", "bomb_good", "bomb_bad"]),
}


def files(context):
    out = {}
    for name, ((width, height), labels) in ANIMATIONS.items():
        image = f"sam_{name}_1.png"
        out[FOLDER + f"{name}.sam"] = sam_bytes(looping_sections(width, height, [Image(image, width - 8, height - 8)],
                                                                 labels))
        out[FOLDER + image] = png_bytes(roles.picture(f"{name}_badge.png", width - 8, height - 8))
    return out
