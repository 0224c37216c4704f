"""Pictograms by family: resources, items, abilities, tools, offers and wardrobe tabs. A tile in the family's light
tone, the family's emblem small in the top left, a glyph in the middle and the id small in the bottom right."""
import math
import re

from ..sheets.abilities import ABILITIES, BOARD, CITY, ROOM, SUSPECTS
from .draw import Canvas, darker, hex_rgb, id_corner, lighter
from .glyphs import GLYPHS

FAMILIES = {
    "board": "#4C8C4A", "room": "#8B5A2B", "city": "#2E8B8B", "suspects": "#7A4E9A", "office": "#A0483C",
    "shop": "#C9A227", "hud": "#5B7083", "caseflow": "#B07D3A", "frontend": "#2B3A67", "terms": "#808080",
}
EMBLEM = {"board": "star", "room": "door", "city": "pin", "suspects": "person", "office": "briefcase",
          "shop": "coin", "hud": "gear", "caseflow": "briefcase", "frontend": "star", "terms": "letter"}
FAMILY_GLYPHS = {
    "board": ["magnifier", "bolt", "star", "swirl", "bomb", "hand", "target", "hourglass", "plus", "chain", "dice",
              "gear", "heart", "flag"],
    "room": ["magnifier", "key", "flashlight", "lock", "safe", "hand", "eye", "door", "wrench", "camera", "bolt",
             "hourglass", "footprint", "fingerprint", "shield"],
    "city": ["pin", "house", "eye", "tree", "wave", "stall", "flag", "target", "camera", "footprint", "magnifier"],
    "suspects": ["question", "eye", "glasses", "face", "camera", "letter", "phone", "person", "hat"],
    "office": ["briefcase", "phone", "book", "chair", "vase", "plant", "trophy", "newspaper"],
    "shop": ["coin", "bag", "candy", "star", "truck", "ticket", "heart", "gear", "dice", "lollipop"],
}
# Room items: evidence and loot.
ITEMS = {1: "fingerprint", 2: "footprint", 3: "photo", 4: "letter", 5: "key", 6: "drop", 7: "glasses", 8: "hat",
         9: "book", 50: "briefcase", 214: "phone", 60: "candy", 61: "newspaper", 62: "coin", 63: "wrench",
         64: "magnifier", 65: "briefcase"}
WARDROBE_TABS = ["face", "comb", "eye", "nose", "lips", "moustache", "glasses", "shirt", "hat"]
SHOP_CATEGORIES = {"paints": "brush", "furniture": "chair", "decorations": "vase", "tools": "wrench",
                   "inapp": "coin"}
# Words in a frame name that say which glyph it shows.
WORD_GLYPHS = [
    ("candy", "candy"), ("sweet", "candy"), ("money", "coin"), ("dolar", "coin"), ("coin", "coin"),
    ("newspaper", "newspaper"), ("gazet", "newspaper"), ("clock", "clock"), ("timer", "clock"), ("time", "clock"),
    ("music", "music"), ("fx", "speaker"), ("sound", "speaker"), ("lock", "lock"), ("key", "key"),
    ("case", "briefcase"), ("star", "star"), ("gwiazd", "star"), ("lvl", "star"), ("level", "star"),
    ("shop", "bag"), ("truck", "truck"), ("alarm", "bolt"), ("fire", "bolt"), ("lupa", "magnifier"),
    ("search", "magnifier"), ("hint", "magnifier"), ("exit", "door"), ("door", "door"), ("player", "person"),
    ("achiev", "trophy"), ("trophy", "trophy"), ("chain", "chain"), ("lancuch", "chain"), ("photo", "photo"),
    ("camera", "camera"), ("question", "question"), ("footprint", "footprint"), ("finger", "hand"),
    ("hand", "hand"), ("piece", "star"), ("phone", "phone"), ("telefon", "phone"), ("mirror", "face"),
    ("skill", "gear"), ("bomb", "bomb"), ("solved", "check"), ("check", "check"), ("plus", "plus"),
    ("arrow", "arrow"), ("package", "briefcase"), ("city", "pin"), ("map", "pin"), ("suspect", "person"),
    ("boss", "person"), ("info", "question"), ("restore", "swirl"), ("loading", "hourglass"), ("heart", "heart"),
    ("paint", "brush"), ("farba", "brush"), ("ability", "bolt"), ("tool", "wrench"), ("safe", "safe"),
]


def family_colour(family):
    return hex_rgb(FAMILIES.get(family, FAMILIES["terms"]))


def glyph_for_words(name, default="star"):
    lower = name.lower()
    for word, glyph in WORD_GLYPHS:
        if word in lower:
            return glyph
    return default


def icon(width, height, family, glyph, label=None, emblem=True, round_=False):
    """A family tile with a glyph; `label` goes small into the bottom right corner."""
    colour = family_colour(family)
    tile = lighter(colour, 0.72)
    c = Canvas(width, height)
    r = min(width, height) * (0.5 if round_ else 0.2)
    c.rect(0, 1.5, width, height, fill=darker(colour, 0.3), radius=r)
    c.rect(0, 0, width, height - 1.5, fill=tile, radius=r)
    c.rect(2, 2, width - 2, height * 0.45, fill=lighter(tile, 0.4), radius=r * 0.8)
    c.rect(0, 0, width, height, outline=colour, width=2, radius=r)
    inner = min(width, height)
    pad = inner * 0.18
    GLYPHS[glyph](c.pen(pad, pad, width - pad, height - pad), darker(colour, 0.25), tile)
    if emblem and inner >= 48 and EMBLEM.get(family) and EMBLEM[family] != glyph:
        e = inner * 0.26
        c.ellipse(3, 3, 3 + e, 3 + e, fill=colour)
        GLYPHS[EMBLEM[family]](c.pen(3 + e * 0.12, 3 + e * 0.12, 3 + e * 0.88, 3 + e * 0.88), (255, 255, 255), colour)
    if label and inner >= 40:
        id_corner(c, label, darker(colour, 0.4))
    return c.result()


def _ability_family(number):
    minigame = ABILITIES.get(number, (None, BOARD))[1]
    return {BOARD: "board", CITY: "city", SUSPECTS: "suspects", ROOM: "room"}[minigame]


# Fixed-id abilities with a glyph of their own, outside their family's turn (so the others keep theirs).
FIXED_GLYPHS = {153: "brush"}


def _ability_glyph(number, family):
    if number in FIXED_GLYPHS:
        return FIXED_GLYPHS[number]
    same = sorted(aid for aid in ABILITIES if _ability_family(aid) == family and aid not in FIXED_GLYPHS)
    index = same.index(number) if number in same else number
    choices = FAMILY_GLYPHS[family]
    return choices[index % len(choices)]


def _number(name):
    match = re.search(r"(\d+)", name)
    return int(match.group(1)) if match else 0


def paint_ability(frame):
    number = _number(frame.name)
    family = _ability_family(number)
    return icon(frame.width, frame.height, family, _ability_glyph(number, family), str(number))


def paint_item(frame):
    base = frame.name[2:-4]
    if base == "EMPTY":
        c = Canvas(frame.width, frame.height)
        colour = family_colour("room")
        c.rect(2, 2, frame.width - 2, frame.height - 2, fill=lighter(colour, 0.85), radius=frame.width * 0.2)
        for i in range(0, frame.width - 8, 8):
            c.line([(4 + i, 3), (8 + i, 3)], colour, 2)
            c.line([(4 + i, frame.height - 3), (8 + i, frame.height - 3)], colour, 2)
            c.line([(3, 4 + i), (3, 8 + i)], colour, 2)
            c.line([(frame.width - 3, 4 + i), (frame.width - 3, 8 + i)], colour, 2)
        return c.result()
    number = _number(base)
    glyph = ITEMS.get(number, FAMILY_GLYPHS["room"][number % len(FAMILY_GLYPHS["room"])])
    return icon(frame.width, frame.height, "room", glyph, base)


def paint_offer(frame):
    number = _number(frame.name)
    choices = FAMILY_GLYPHS["shop"]
    return icon(frame.width, frame.height, "shop", choices[number % len(choices)], str(number))


def paint_slot(frame):
    number = _number(frame.name)
    # By the demo's prizes: 1 nothing, 2 money, 3 candy, 4 stars, 5 a chip, 6 a tool.
    choices = ["question", "coin", "candy", "star", "target", "wrench"]
    return icon(frame.width, frame.height, "shop", choices[(number - 1) % len(choices)], str(number), round_=True)


def paint_wardrobe_tab(frame):
    number = _number(frame.name)
    return icon(frame.width, frame.height, "office", WARDROBE_TABS[(number - 1) % len(WARDROBE_TABS)], str(number))


def paint_shop_category(frame):
    base = frame.name[len("shop_category_"):-4]
    return icon(frame.width, frame.height, "shop", SHOP_CATEGORIES.get(base, glyph_for_words(base, "bag")))


def paint_family_icon(family):
    def paint(frame):
        default = FAMILY_GLYPHS.get(family, ["star"])[0]
        return icon(frame.width, frame.height, family, glyph_for_words(frame.name, default), emblem=False)
    return paint


def footprint_badge(width, height, active=True):
    """The search-cost badge of a fogged city block: a light plate, the count goes left, a footprint right."""
    colour = family_colour("city") if active else (150, 150, 150)
    c = Canvas(width, height)
    r = height * 0.45
    c.rect(0, 1.5, width, height, fill=darker(colour, 0.3), radius=r)
    c.rect(0, 0, width, height - 1.5, fill=lighter(colour, 0.8), radius=r)
    c.rect(0, 0, width, height, outline=colour, width=2, radius=r)
    GLYPHS["footprint"](c.pen(width * 0.45, height * 0.15, width * 0.85, height * 0.85), darker(colour, 0.2),
                        lighter(colour, 0.8))
    return c.result()


def timer_dial(width, height, fill=False):
    """The dial of a timed search (a clock face), or the disc that fills it radially."""
    colour = family_colour("hud")
    c = Canvas(width, height)
    r = min(width, height) / 2 - 2
    cx, cy = width / 2, height / 2
    if fill:
        c.ellipse(cx - r * 0.78, cy - r * 0.78, cx + r * 0.78, cy + r * 0.78, fill=(255, 214, 90, 220))
        return c.result()
    c.ellipse(cx - r, cy - r, cx + r, cy + r, fill=lighter(colour, 0.85), outline=darker(colour, 0.2), width=3)
    for k in range(12):
        a = math.tau * k / 12
        c.line([(cx + math.sin(a) * r * 0.82, cy - math.cos(a) * r * 0.82),
                (cx + math.sin(a) * r * 0.95, cy - math.cos(a) * r * 0.95)], darker(colour, 0.2), 2)
    return c.result()
