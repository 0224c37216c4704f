"""The puzzle board's .sam animations under ipad/Animations_Export/, with their images beside them:
sweet_bomb (the bomb piece: "01" resting, "02" armed, "03" to "07" the countdown and its loops), drawn as the
bomb's own piece picture with a spark; explosion (the blast of a bomb: "01"), drawn as a glow."""
from types import SimpleNamespace

from writers.sam import Image, looping_sections, sam_bytes

from ..art import gui, pieces
from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
BOMB_SIZE = 80
BOMB_PICTURE = 30  # puzzle_ico_gui_030, the sweet bomb's piece
BODY, SPARK = ("sam_sweet_bomb_1.png", 64), ("sam_sweet_bomb_2.png", 20)
BOMB_SECTIONS = ["01", "02", "03", "04", "05", "06", "07"]
BLAST_SIZE = 120
BLAST = ("sam_explosion_1.png", 96)


def files(context):
    images = [Image(BODY[0], BODY[1], BODY[1]), Image(SPARK[0], SPARK[1], SPARK[1])]
    spark = gui.paint_glow(SimpleNamespace(name=SPARK[0], width=SPARK[1], height=SPARK[1]))
    blast = gui.paint_glow(SimpleNamespace(name=BLAST[0], width=BLAST[1], height=BLAST[1]))
    return {
        FOLDER + "explosion.sam": sam_bytes(looping_sections(BLAST_SIZE, BLAST_SIZE, [Image(BLAST[0], BLAST[1], BLAST[1])], ["01"])),
        FOLDER + BLAST[0]: png_bytes(blast),
        FOLDER + "sweet_bomb.sam": sam_bytes(looping_sections(BOMB_SIZE, BOMB_SIZE, images, BOMB_SECTIONS)),
        FOLDER + BODY[0]: png_bytes(pieces.piece_picture(BOMB_PICTURE, BODY[1])),
        FOLDER + SPARK[0]: png_bytes(spark),
    }
