"""Texts of the suspect line-up: the answer of every feature value (the keys keep the game's spellings,
"Q_FACEDONW_NONE" among them), the question list's headers and verdicts, the boss fight's helper line, and the
names of the characters (the contacts, the client, the suspects and the boss)."""

ANSWERS = [
    ("Q_RACE_NONE", "No race"), ("Q_CAUC", "Caucasian"), ("Q_AFRO", "African"), ("Q_ASIAN", "Asian"),
    ("Q_GENDER_NONE", "No gender"), ("Q_MAN", "Man"), ("Q_WOMAN", "Woman"),
    ("Q_HEIGHT_NONE", "No height"), ("Q_HEIGHT_SHORT", "Short"), ("Q_HEIGHT_NORMAL", "Average height"),
    ("Q_HEIGHT_TALL", "Tall"),
    ("Q_NOSE_NONE", "No nose"), ("Q_NOSE_SMALL", "Small nose"), ("Q_NOSE_NORMAL", "Average nose"),
    ("Q_NOSE_BIG", "Big nose"),
    ("Q_MOUTH_NONE", "No mouth"), ("Q_MOUTH_SMALL", "Small mouth"), ("Q_MOUTH_NORMAL", "Average mouth"),
    ("Q_MOUTH_BIG", "Big mouth"),
    ("Q_HAIR_LEN_NONE", "No hair length"), ("Q_HAIR_SHORT", "Short hair"), ("Q_HAIR_NORMAL", "Medium hair"),
    ("Q_HAIR_LONG", "Long hair"), ("Q_HAIR_NO", "Bald"),
    ("Q_HAIR_TYPE_NONE", "No hair type"), ("Q_HAIR_STRAIGHT", "Straight hair"), ("Q_HAIR_CURLY", "Curly hair"),
    ("Q_HAIR_NONE", "No hair colour"), ("Q_HAIR_WHITE", "White hair"), ("Q_HAIR_BLACK", "Black hair"),
    ("Q_HAIR_BLOND", "Blond hair"), ("Q_HAIR_RED", "Red hair"), ("Q_HAIR_BROWN", "Brown hair"),
    ("Q_HAIR_GREY", "Grey hair"),
    ("Q_HAT_NONE", "No hat"), ("Q_HAT_HAT", "Hat"), ("Q_HAT_CAP", "Cap"),
    ("Q_FACEUP_NONE", "Nothing on the eyes"), ("Q_FACEUP_GLASSES", "Glasses"), ("Q_FACEUP_SUNGLASSES", "Sunglasses"),
    ("Q_FACEUP_MONOCLE", "Monocle"), ("Q_FACEUP_EYEBROWS", "Bushy eyebrows"),
    ("Q_FACEDONW_NONE", "Nothing on the chin"), ("Q_FACEDOWN_BEARD", "Beard"), ("Q_FACEDOWN_CIGARETTE", "Cigarette"),
    ("Q_FACEDOWN_CIGAR", "Cigar"), ("Q_FACEDOWN_PIPE", "Pipe"),
    ("Q_FACEMIDDLE_NONE", "Nothing on the cheeks"), ("Q_FACEMIDDLE_MUSTACHE", "Moustache"),
    ("Q_FACEMIDDLE_FRECKLES", "Freckles"), ("Q_FACEMIDDLE_SCAR", "Scar"),
]

# Names fit a portrait's name strip; each suits the character's looks (gender first of all).
NAMES = {
    10: "Inspector Hale", 11: "Fast Rosa", 12: "Mr. Finch",
    164: "Greta Moss", 165: "Ada Pike", 166: "Leo Crane", 167: "Nina Bell", 168: "Otto Webb", 169: "Sam Ruiz",
    170: "Hugo Stone", 171: "Ivy Lark", 172: "Carl Dunn", 173: "Mia Frost", 190: "Vic Marlow", 221: "Lena Cruz",
    222: "Don Falco",
}


def strings(registry):
    for npc, name in sorted(NAMES.items()):
        registry.add(f"NPC_{npc}", name, origin=__name__)
    for key, english in ANSWERS:
        registry.add(key, english, origin=__name__)
    for key, english in (("Q_TYPE_GENDER", "Gender"), ("Q_TYPE_HEIGHT", "Height"), ("Q_TYPE_NOSE", "Nose"),
                         ("Q_TYPE_MOUTH", "Mouth"), ("Q_TYPE_HAIR", "Hair"), ("Q_TYPE_OTHER", "Other"),
                         ("YES", "YES"), ("NO", "NO")):
        registry.add(key, english, origin=__name__)
    registry.add("Q_LEFT", "Questions left", origin=__name__)
    registry.add("BOSS_HELPERTEXT", "Pick the right answer to corner the boss.", origin=__name__)
