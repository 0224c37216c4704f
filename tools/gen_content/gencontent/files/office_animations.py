"""The office's .sam animations under ipad/Animations_Export/, with their images beside them. Office art is drawn
full screen, so every animation covers the whole 1136 x 768 office and places its piece in the box of its slot
(the box of the piece's trimmed frame); the office sets it where the piece's sprite lies. Each section moves the
piece a little so that sections differ; "ray" (the window's light) is one wide beam over the window."""
import math

from writers.sam import Animation, Frame, Image, Move, sam_bytes

from ..art import roles
from ..frames import OFFICE_SIZE, office_box
from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
FRAMES_PER_SECTION = 6

# file: (slot, office item its picture shows, sections)
ANIMATIONS = {
    "ray": (11, 16, ["lataja"]),
    "wiatrak": (18, 70, ["001"]),
    "wiatrak_02": (18, 71, ["001"]),
    "wentylacja": (19, 68, ["on", "off"]),
    "szuflada_01": (15, 57, ["open", "close"]),
    "szuflada_02": (15, 58, ["open", "close"]),
    "szuflada_03": (15, 59, ["open", "close"]),
    "globus": (5, 85, ["kreci", "nie kreci"]),
    "ryba": (6, 109, ["spiewa", "nie spiewa"]),
    "papuga": (7, 110, ["gada", "nie_gada"]),
    "pinata": (9, 106, ["start", "stop"]),
    "airship": (9, 108, ["start", "stop"]),
    "telefon_01": (17, 65, ["telefon1_stop", "telefon1_start"]),
    "telefon_02": (17, 66, ["telefon2_stop", "telefon2_start"]),
    "telefon_03": (17, 67, ["telefon3_stop", "telefon3_start"]),
    "onfloor_secretdoor": (12, 153, ["on", "off"]),
}


def _animation(name, slot, labels):
    x, y, width, height = office_box(slot)
    if name == "ray":
        width, height = width + 120, height * 3
    image = Image(f"sam_{name}_1.png", width, height)
    animation = Animation(frame_rate=12, width=OFFICE_SIZE[0], height=OFFICE_SIZE[1], images=[image])
    for section, label in enumerate(labels):
        for step in range(FRAMES_PER_SECTION):
            frame = Frame(label=label if step == 0 else None)
            if section == 0 and step == 0:
                frame.add = [(1, 0)]
            # Moving sections swing the piece; resting sections ("stop", "off", "nie ...") keep it still.
            swing = 0.0 if section > 0 and len(labels) > 1 else 3.0 * math.sin(math.pi * step / (FRAMES_PER_SECTION - 1))
            frame.move.append(Move(1, x=x + swing, y=y - swing))
            animation.frames.append(frame)
    return animation


def files(context):
    out = {}
    for name, (slot, item, labels) in ANIMATIONS.items():
        animation = _animation(name, slot, labels)
        image = animation.images[0]
        out[FOLDER + f"{name}.sam"] = sam_bytes(animation)
        picture = "ray_light.png" if name == "ray" else f"office_{item}.png"
        out[FOLDER + image.name] = png_bytes(roles.picture(picture, image.width, image.height, "gfx_office_1"))
    return out
