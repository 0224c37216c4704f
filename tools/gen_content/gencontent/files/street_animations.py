"""The street detective under ipad/Animations_Export/: detective.sam with its ten sections (new_task, bonus, walk,
photo_stand, task_done, stand, good, sad, photo, task_done_walk) and its picture beside it. The player centres
the rectangle on the node and the street puts the node a quarter step up, so the figure stands on the
rectangle's middle line."""
import math

from writers.sam import Animation, Frame, Image, Move, sam_bytes
from writers.sheet import Frame as Picture, draw_frame

from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
FPS = 12
BODY = ("detective_street_body.png", 40, 88)
RECT = (60, 176)


def _lifts(kind, count=6):
    if kind == "walk":
        return [abs(math.sin(math.pi * step / 3)) * 4 for step in range(count)]
    if kind == "jump":
        return [math.sin(math.pi * step / (count - 1)) * 12 for step in range(count)]
    if kind == "slump":
        return [-step for step in range(count)]
    return [0.0] * count


SECTIONS = [("new_task", "still"), ("bonus", "jump"), ("walk", "walk"), ("photo_stand", "still"),
            ("task_done", "jump"), ("stand", "still"), ("good", "jump"), ("sad", "slump"), ("photo", "walk"),
            ("task_done_walk", "walk")]


def detective():
    width, height = RECT
    animation = Animation(frame_rate=FPS, width=width, height=height, images=[Image(*BODY)])
    first = True
    for label, kind in SECTIONS:
        for step, lift in enumerate(_lifts(kind)):
            frame = Frame(label=label if step == 0 else None)
            if first:
                frame.add = [(1, 0)]
                first = False
            frame.move = [Move(1, x=(width - BODY[1]) / 2, y=height / 2 - BODY[2] - lift)]
            animation.frames.append(frame)
    return animation


def files(context):
    return {
        FOLDER + "detective.sam": sam_bytes(detective()),
        FOLDER + BODY[0]: png_bytes(draw_frame(Picture(BODY[0], BODY[1], BODY[2], (43, 58, 103), label="det"))),
    }
