"""The transition's two .sam animations under ipad/Animations_Export/, with their images beside them:
detective_trans (walk, sad_walk, taxi, late, taxi_wsiada) and taxicab (taxi_full_drive, taxi_empty_drive).

The player centres an animation's rectangle on its node, and the transition puts the node on the strip's
bottom edge, so each figure stands on the rectangle's middle line (the lower half stays empty)."""
import math

from writers.sam import Animation, Frame, Image, Move, sam_bytes
from writers.sheet import Frame as Picture, draw_frame

from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
FPS = 12
DETECTIVE = ("detective_trans_body.png", 56, 120)
DETECTIVE_RECT = (80, 240)
TAXI_FULL = ("taxicab_full.png", 200, 88)
TAXI_EMPTY = ("taxicab_empty.png", 200, 88)
TAXI_RECT = (220, 176)


def picture(name, width, height, colour, label):
    return png_bytes(draw_frame(Picture(name, width, height, colour, label=label)))


def _sections(rect, images, sections):
    """One object (id 1) whose image and placement each section's steps give: (label, [(image, dx, lift)])."""
    width, height = rect
    animation = Animation(frame_rate=FPS, width=width, height=height, images=list(images))
    current = None
    for label, steps in sections:
        for step, (image, dx, lift) in enumerate(steps):
            frame = Frame(label=label if step == 0 else None)
            if current != image:
                if current is not None:
                    frame.remove = [1]
                frame.add = [(1, image)]
                current = image
            picture_w, picture_h = images[image].width, images[image].height
            frame.move = [Move(1, x=(width - picture_w) / 2 + dx, y=height / 2 - picture_h - lift)]
            animation.frames.append(frame)
    return animation


def detective():
    bob = [abs(math.sin(math.pi * step / 4)) * 4 for step in range(8)]
    sections = [
        ("walk", [(0, 0, lift) for lift in bob]),
        ("sad_walk", [(0, 0, lift / 2) for lift in bob]),
        ("taxi", [(0, step * 2, lift) for step, lift in enumerate(bob)]),
        ("late", [(0, 0, 6 if step % 4 < 2 else 0) for step in range(8)]),
        ("taxi_wsiada", [(0, step * 3, -step * 6) for step in range(6)]),
    ]
    return _sections(DETECTIVE_RECT, [Image(*DETECTIVE)], sections)


def taxicab():
    shake = [(step % 2) * 2 for step in range(6)]
    sections = [
        ("taxi_full_drive", [(0, 0, lift) for lift in shake]),
        ("taxi_empty_drive", [(1, 0, lift) for lift in shake]),
    ]
    return _sections(TAXI_RECT, [Image(*TAXI_FULL), Image(*TAXI_EMPTY)], sections)


def files(context):
    yellow = (230, 190, 40)
    return {
        FOLDER + "detective_trans.sam": sam_bytes(detective()),
        FOLDER + DETECTIVE[0]: picture(DETECTIVE[0], DETECTIVE[1], DETECTIVE[2], (43, 58, 103), "det"),
        FOLDER + "taxicab.sam": sam_bytes(taxicab()),
        FOLDER + TAXI_FULL[0]: picture(TAXI_FULL[0], TAXI_FULL[1], TAXI_FULL[2], yellow, "TAXI (full)"),
        FOLDER + TAXI_EMPTY[0]: picture(TAXI_EMPTY[0], TAXI_EMPTY[1], TAXI_EMPTY[2], yellow, "TAXI"),
    }
