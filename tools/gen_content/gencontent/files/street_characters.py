"""The street's characters and the candy truck under ipad/Animations_Export/, each with its picture beside it:
the passers-by man_01, man_02, girl_01 and woman_01, the police, police_02, thief, thief_02, Paparazzo and bomber
(sections: the prefix with _idle_01, _idle_02, _stop_01, _stop_02, _done, _done_02, _ro_01, _ro_02, _appear,
plus paparazzo_photo and bomber_throw), and candy_truck_anim ("01" driving, "02" delivering)."""
from writers.sam import Image, looping_sections, sam_bytes
from writers.sheet import Frame as Picture, draw_frame

from ..images import png_bytes

FOLDER = "ipad/Animations_Export/"
RECT = (100, 150)
BODY = (60, 120)
SUFFIXES = ["_idle_01", "_idle_02", "_stop_01", "_stop_02", "_done", "_done_02", "_ro_01", "_ro_02", "_appear"]
# file, section prefix, colour, label
CHARACTERS = [
    ("man_01", "gruby", (120, 96, 72), "man 1"), ("man_02", "kolo", (96, 120, 72), "man 2"),
    ("girl_01", "dziewczynka", (200, 110, 150), "girl"), ("woman_01", "kobieta", (170, 90, 120), "woman"),
    ("police", "police", (52, 84, 160), "police"), ("police_02", "police_02", (40, 70, 140), "police 2"),
    ("thief", "thief", (70, 60, 60), "thief"), ("thief_02", "thief_02", (90, 60, 50), "thief 2"),
    ("Paparazzo", "paparazzo", (150, 60, 40), "photo"), ("bomber", "bomber", (160, 40, 40), "bomber"),
]
EXTRA = {"paparazzo": ["paparazzo_photo"], "bomber": ["bomber_throw"]}
TRUCK_RECT = (200, 120)
TRUCK_BODY = ("sam_candy_truck_anim_1.png", 180, 100)


def files(context):
    out = {}
    for base, prefix, colour, label in CHARACTERS:
        image = f"sam_{base}_1.png"
        labels = [prefix + suffix for suffix in SUFFIXES] + EXTRA.get(prefix, [])
        out[FOLDER + base + ".sam"] = sam_bytes(looping_sections(RECT[0], RECT[1], [Image(image, *BODY)], labels))
        out[FOLDER + image] = png_bytes(draw_frame(Picture(image, BODY[0], BODY[1], colour, label=label)))
    name, w, h = TRUCK_BODY
    out[FOLDER + "candy_truck_anim.sam"] = sam_bytes(looping_sections(TRUCK_RECT[0], TRUCK_RECT[1], [Image(name, w, h)], ["01", "02"]))
    out[FOLDER + name] = png_bytes(draw_frame(Picture(name, w, h, (220, 120, 170), label="candy truck")))
    return out
