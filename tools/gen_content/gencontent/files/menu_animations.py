"""The main menu's two .sam animations under ipad/Animations_Export_Menu/, with their images beside them:
mainmenu_bg (the looping backdrop: an office wall with the title plate, and a swinging lamp) and mainmenu (the
two transparent plates that carry the menu items, rising into place in 2 s), and the story introduction intro.sam."""
import math

from PIL import Image as PilImage

from writers.sam import Animation, Frame, Image, Move, sam_bytes

from ..art import scenes
from ..images import png_bytes

FOLDER = "ipad/Animations_Export_Menu/"
WIDTH, HEIGHT = 1024, 768
FPS = 12
PLATE = "mainmenu_280x120.png"
PLATE_SIZE = (280, 120)
# Where the items the plates carry rest, centred, y up from the bottom of the 768-point window: object 1
# (instance 0, options) and object 2 (instance 1, start). The menu reads a plate's box from the animation's
# top (y down) and puts its item 60 points left of the plate's centre, so the plates end 60 points right of
# these points, their centres as many rows down from the top as the items stand up from the bottom: the
# items slide down out of the top edges of their clipping bands as the plates rise.
PLATE_TARGETS = {1: (512, 180), 2: (512, 300)}
ITEM_SHIFT = 60
RISE = 240  # pixels each plate travels up
MENU_TEXT_COLOUR = scenes.MENU_TEXT  # the items' text, kept legible over the backdrop


def backdrop():
    """12 frames: a still 1024x768 backdrop and a lamp swinging over it."""
    images = [Image("sam_mainmenu_bg_1.png", WIDTH, HEIGHT), Image("sam_mainmenu_bg_2.png", 120, 120)]
    animation = Animation(frame_rate=FPS, width=WIDTH, height=HEIGHT, images=images)
    steps = 12
    for step in range(steps):
        frame = Frame(label="01" if step == 0 else None)
        if step == 0:
            frame.add = [(1, 0), (2, 1)]
        swing = 40 * math.sin(2 * math.pi * step / steps)
        frame.move = [Move(1, 0, 0), Move(2, x=WIDTH - 200 + swing, y=40)]
        animation.frames.append(frame)
    return animation


def menu():
    """2 s: both plates rise from RISE px below their places and settle there."""
    w, h = PLATE_SIZE
    animation = Animation(frame_rate=FPS, width=WIDTH, height=HEIGHT, images=[Image(PLATE, w, h)])
    steps = 2 * FPS
    for step in range(steps):
        frame = Frame(label="01" if step == 0 else None)
        if step == 0:
            frame.add = [(1, 0), (2, 0)]
        t = step / (steps - 1)
        lift = RISE * (1 - t) ** 2
        frame.move = [Move(object_id, x=cx + ITEM_SHIFT - w / 2, y=cy - h / 2 + lift)
                      for object_id, (cx, cy) in sorted(PLATE_TARGETS.items())]
        animation.frames.append(frame)
    return animation


INTRO_SIZE = (1024, 1230)  # the bars open to a band of 2/5 of the height less 92 points: about 400
INTRO_PICTURE = (1024, 400)
INTRO_FPS = 2
INTRO_SECONDS = 30


def intro():
    """The story introduction, section "intro": the street, then the agency's room, then the street again,
    each drifting slowly sideways in the band the letterbox bars leave open."""
    width, height = INTRO_SIZE
    pw, ph = INTRO_PICTURE
    animation = Animation(frame_rate=INTRO_FPS, width=width, height=height,
                          images=[Image("sam_intro_1.png", pw, ph), Image("sam_intro_2.png", pw, ph)])
    top = (height - ph) / 2
    scenes_at = [(0, 1, 0), (18, 2, 1), (37, 3, 0)]  # frame, object, image
    steps = INTRO_SECONDS * INTRO_FPS
    current = None
    for step in range(steps):
        frame = Frame(label="intro" if step == 0 else None)
        for at, object_id, image in scenes_at:
            if step == at:
                if current is not None:
                    frame.remove = [current[0]]
                frame.add = [(object_id, image)]
                current = (object_id, at)
        drift = 4 * (step - current[1])
        frame.move = [Move(current[0], x=-drift / 2, y=top)]
        animation.frames.append(frame)
    return animation


def files(context):
    return {
        FOLDER + "intro.sam": sam_bytes(intro()),
        FOLDER + "sam_intro_1.png": png_bytes(scenes.street_scene(*INTRO_PICTURE)),
        FOLDER + "sam_intro_2.png": png_bytes(scenes.room_scene(*INTRO_PICTURE)),
        FOLDER + "mainmenu_bg.sam": sam_bytes(backdrop()),
        FOLDER + "sam_mainmenu_bg_1.png": png_bytes(scenes.menu_picture()),
        FOLDER + "sam_mainmenu_bg_2.png": png_bytes(scenes.lamp(120, 120)),
        FOLDER + "mainmenu.sam": sam_bytes(menu()),
        # The plates only carry the menu items: they draw nothing.
        FOLDER + PLATE: png_bytes(PilImage.new("RGBA", PLATE_SIZE, (0, 0, 0, 0))),
    }
