"""The sound table "sounds_definitions": one row per sound id 1-156 and extra rows for the variants.
Column 0 is a name the loader never reads; the file name has no extension (".mp3" is added for id 97, ".aac"
for every other id)."""
from ..model import Sheet

LAST_SOUND_ID = 156
MUSIC_IDS = (1, 18, 31, 32, 33, 124)
LOOPING_EFFECTS = (17, 27, 28, 55, 65, 102, 153)
# id -> number of variants (the first is the plain row)
VARIANTS = {30: 2, 42: 3, 43: 2, 44: 3, 45: 2, 46: 2, 125: 2, 126: 2, 136: 2, 137: 2, 138: 2}


def variant_names(sound_id):
    """The file names (without extension) of an id's rows, in row order."""
    base = f"snd_{sound_id:03d}"
    return [base] + [f"{base}_{v}" for v in range(2, VARIANTS.get(sound_id, 1) + 1)]


def sound_rows():
    """(sound id, variant index from 0, file name without extension) for every row, in row order."""
    rows = []
    for sound_id in range(1, LAST_SOUND_ID + 1):
        for index, name in enumerate(variant_names(sound_id)):
            rows.append((sound_id, index, name))
    return rows


def sheets():
    rows = []
    for sound_id, _, name in sound_rows():
        music = sound_id in MUSIC_IDS
        loop = 1 if music or sound_id in LOOPING_EFFECTS else 0
        rows.append([f"s{sound_id}", sound_id, name, 80 if music else 100, loop])
    return [Sheet("sounds_definitions", ["name", "id", "file", "volume", "loop"], rows)]
