"""The delivery package's two .sam animations under ipad/Animations_Export/: "package" (the van) and "package_02"
(its open back door, drawn over the package card). Both drive in from the left edge to the bottom centre in
"wjezdza" and back out in "wyjezdza"; the office puts them at half the window width, half their height up."""
from writers.sam import Animation, Frame, Image, Move, sam_bytes

from ..art import roles
from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
FPS = 12
WIDTH, HEIGHT = 420, 200
PARTS = {"package": (360, 160), "package_02": (140, 120)}


def _animation(name, size):
    w, h = size
    image = Image(f"sam_{name}_1.png", w, h)
    animation = Animation(frame_rate=FPS, width=WIDTH, height=HEIGHT, images=[image])
    steps = 8
    rest_x, rest_y = (WIDTH - w) / 2, HEIGHT - h
    for section, label in enumerate(("wjezdza", "wyjezdza")):
        for step in range(steps):
            frame = Frame(label=label if step == 0 else None)
            if section == 0 and step == 0:
                frame.add = [(1, 0)]
            t = step / (steps - 1)
            # In from the left, out to the right.
            offset = -WIDTH * (1 - t) ** 2 if section == 0 else WIDTH * t * t
            frame.move.append(Move(1, x=rest_x + offset, y=rest_y))
            animation.frames.append(frame)
    return animation


def files(context):
    out = {}
    for name, size in PARTS.items():
        animation = _animation(name, size)
        out[FOLDER + f"{name}.sam"] = sam_bytes(animation)
        out[FOLDER + f"sam_{name}_1.png"] = png_bytes(roles.picture(f"{name}.png", size[0], size[1], "gfx_office_1"))
    return out
