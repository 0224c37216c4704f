"""The case selector's files: the seven chapter covers (layered picture layouts under ipad/Chapters_Covers/: a
photo with the chapter's title on a plate and a note pinned over it) and the chapter unlock's sparks
(ipad/Animations_Export/unlock_cases_particl.sam, section "01", with its image beside it)."""
import math

from writers.sam import Animation, Frame, Image, Move, sam_bytes

from ..art import roles
from ..frames import CHAPTER_COVERS
from ..images import png_bytes
from .layouts import layer, layout

COVERS = "ipad/Chapters_Covers/"
ANIMATIONS = "ipad/Animations_Export/"
SPARK = "sam_unlock_spark.png"
SPARK_SIZE = 32
SPARKS = 8
FPS = 12


def cover(name):
    """A photo tilted a little, a note over its corner; the note of every other cover leans the other way."""
    lean = -1 if name in ("2", "4", "secrets") else 1
    return layout([
        layer(f"cover_photo_chapter_{name}.png", 0, 0, 1, rotation=3 * lean),
        layer(f"cover_note_chapter_{name}.png", 90 * lean, 110, 2, rotation=-6 * lean, alpha=240),
    ])


def sparks():
    """1 s: sparks fly out from the middle and fade."""
    animation = Animation(frame_rate=FPS, width=240, height=240, images=[Image(SPARK, SPARK_SIZE, SPARK_SIZE)])
    steps = FPS
    for step in range(steps):
        frame = Frame(label="01" if step == 0 else None)
        if step == 0:
            frame.add = [(i + 1, 0) for i in range(SPARKS)]
        t = step / (steps - 1)
        reach = 100 * math.sqrt(t)
        alpha = int(255 * (1 - t))
        frame.move = [Move(i + 1, x=120 + reach * math.cos(2 * math.pi * i / SPARKS) - SPARK_SIZE / 2,
                           y=120 + reach * math.sin(2 * math.pi * i / SPARKS) - SPARK_SIZE / 2,
                           colour=(255, 255, 255, alpha)) for i in range(SPARKS)]
        animation.frames.append(frame)
    return animation


def files(context):
    out = {f"{COVERS}case_chapter_{name}.xml": cover(name) for name in CHAPTER_COVERS}
    out[ANIMATIONS + "unlock_cases_particl.sam"] = sam_bytes(sparks())
    out[ANIMATIONS + SPARK] = png_bytes(roles.picture("glow_spark.png", SPARK_SIZE, SPARK_SIZE))
    return out
