"""Drawn scenes and props in light tones: the main menu's backdrop and lamp, rooms by type, the street, isometric
city tiles, office pieces, room furniture, photos, trophies and the tutorial's pictures. Every tone that text
may cover is taken through `legible_tone`, so the code's text colours keep their contrast over it."""
from .draw import (PAPER, TEXT_COLOURS, Canvas, darker, legible_tone, lighter, mix, paper, plate, vertical_gradient,
                   wood)
from .glyphs import GLYPHS
from .icons import glyph_for_words
from .pieces import piece_picture

# The main menu's text colour, and the tones of its backdrop under the menu items.
MENU_TEXT = (55, 46, 29)
MENU_TONES = {"wall": (226, 214, 186), "stripe": (214, 200, 168), "wainscot": (196, 160, 112),
              "card": PAPER, "floor": (170, 120, 76)}
ROOM_WALLS = {1: (222, 210, 180), 2: (200, 214, 196), 3: (206, 204, 222), 4: (226, 200, 190), 5: (214, 220, 200),
              6: (230, 220, 170), 7: (200, 210, 220), 8: (220, 206, 214), 9: (210, 196, 176), 10: (196, 206, 206)}


def tones(base, text_colours=TEXT_COLOURS):
    return {name: legible_tone(tone, text_colours) for name, tone in base.items()}


# --- rooms and the menu -------------------------------------------------------------------------------------------
def _window(c, x0, y0, x1, y1, sky=(178, 214, 238)):
    wood(c, x0 - 10, y0 - 10, x1 + 10, y1 + 14, (190, 150, 100), radius=4, border=3)
    vertical_gradient(c, x0, y0, x1, y1, lighter(sky, 0.2), lighter(sky, 0.55))
    # Roofs across the street.
    w, h = x1 - x0, y1 - y0
    for i, (bx, bh) in enumerate(((0.0, 0.45), (0.18, 0.62), (0.4, 0.38), (0.58, 0.55), (0.8, 0.42))):
        left, right = x0 + w * bx, x0 + w * min(1.0, bx + 0.22)
        top = y1 - h * bh
        c.rect(left, top, right, y1, fill=mix((150, 160, 178), sky, 0.35 + 0.1 * (i % 2)))
        for wy in range(int(top + 8), int(y1 - 8), 18):
            for wx in range(int(left + 6), int(right - 8), 14):
                c.rect(wx, wy, wx + 6, wy + 8, fill=(250, 236, 180))
    c.rect((x0 + x1) / 2 - 3, y0, (x0 + x1) / 2 + 3, y1, fill=(190, 150, 100))
    c.rect(x0, (y0 + y1) / 2 - 3, x1, (y0 + y1) / 2 + 3, fill=(190, 150, 100))


def _bookcase(c, x0, y0, x1, y1):
    wood(c, x0, y0, x1, y1, (150, 100, 60), radius=3, border=3)
    shelves = 4
    colours = [(170, 70, 60), (70, 110, 150), (200, 170, 80), (90, 140, 90), (140, 90, 140), (210, 130, 70)]
    for s in range(shelves):
        top = y0 + 12 + s * (y1 - y0 - 16) / shelves
        bottom = top + (y1 - y0 - 16) / shelves - 8
        c.rect(x0 + 8, bottom, x1 - 8, bottom + 6, fill=(110, 70, 40))
        x = x0 + 12
        i = s
        while x < x1 - 22:
            bw = 10 + (i * 7) % 9
            bh = (bottom - top) * (0.7 + 0.25 * ((i * 5) % 3) / 2)
            c.rect(x, bottom - bh, x + bw, bottom, fill=colours[i % len(colours)], outline=(60, 40, 30), width=1)
            x += bw + 2
            i += 1


def room_scene(width, height, room_type=1, text_colours=TEXT_COLOURS):
    """A room: a wall of its type's colour with a stripe paper, a wainscot, a wooden floor, a window."""
    t = tones({"wall": ROOM_WALLS.get(room_type, ROOM_WALLS[1]), "wainscot": (196, 160, 112)}, text_colours)
    c = Canvas(width, height, scale=1)
    floor_y = height * 0.86
    c.rect(0, 0, width, height, fill=t["wall"])
    for x in range(0, width, 48):
        c.rect(x, 0, x + 16, floor_y, fill=darker(t["wall"], 0.03))
    c.rect(0, height * 0.62, width, floor_y, fill=t["wainscot"])
    for x in range(24, width, 120):
        c.rect(x, height * 0.65, x + 96, floor_y - 12, outline=darker(t["wainscot"], 0.15), width=2)
    c.rect(0, height * 0.615, width, height * 0.635, fill=darker(t["wainscot"], 0.2))
    _floor(c, 0, floor_y, width, height)
    if width >= 400:
        # Rooms of a type share a look: a window, a door or a picture on the wall.
        if room_type % 3 == 1:
            _window(c, width * 0.08, height * 0.12, width * 0.3, height * 0.48)
        elif room_type % 3 == 2:
            wood(c, width * 0.7, height * 0.2, width * 0.84, floor_y, (150, 100, 60), radius=3, border=3)
            c.ellipse(width * 0.81, height * 0.55, width * 0.825, height * 0.57, fill=(220, 190, 90))
        else:
            wood(c, width * 0.38, height * 0.14, width * 0.62, height * 0.44, (180, 140, 90), radius=3, border=3)
            c.rect(width * 0.4, height * 0.17, width * 0.6, height * 0.41, fill=(170, 200, 170))
            c.poly([(width * 0.4, height * 0.41), (width * 0.47, height * 0.27), (width * 0.53, height * 0.35),
                    (width * 0.56, height * 0.3), (width * 0.6, height * 0.41)], (100, 140, 100))
    return c.result()


def _floor(c, x0, y0, x1, y1, tone=(176, 124, 78)):
    c.rect(x0, y0, x1, y1, fill=tone)
    rows = max(1, int((y1 - y0) // 22))
    for r in range(rows + 1):
        y = y0 + r * (y1 - y0) / max(1, rows)
        c.line([(x0, y), (x1, y)], darker(tone, 0.2), 2)
        offset = 60 * (r % 2)
        for x in range(int(x0) + offset, int(x1), 120):
            c.line([(x, y), (x, y + (y1 - y0) / max(1, rows))], darker(tone, 0.2), 2)
    c.rect(x0, y0, x1, y0 + 8, fill=darker(tone, 0.35))


def menu_backdrop(width=1024, height=768):
    """The main menu: an office wall with a window and a bookcase, a paper card pinned behind the menu items."""
    t = tones(MENU_TONES, [MENU_TEXT])
    c = Canvas(width, height, scale=1)
    floor_y = height - 70
    c.rect(0, 0, width, height, fill=t["wall"])
    for x in range(0, width, 64):
        c.rect(x, 0, x + 22, floor_y, fill=t["stripe"])
    c.rect(0, 560, width, floor_y, fill=t["wainscot"])
    for x in range(20, width, 170):
        c.rect(x, 580, x + 140, floor_y - 16, outline=darker(t["wainscot"], 0.12), width=2)
    c.rect(0, 552, width, 564, fill=darker(t["wainscot"], 0.25))
    _floor(c, 0, floor_y, width, height)
    _window(c, 50, 170, 230, 430)
    _bookcase(c, 800, 250, 980, floor_y)
    # The menu card: a sheet pinned to the wall behind the two menu items.
    card = (322, 404, 702, 654)
    paper(c, *card, colour=t["card"], radius=6, border=2)
    for x in (card[0] + 16, card[2] - 16):
        c.ellipse(x - 7, card[1] + 8, x + 7, card[1] + 22, fill=(200, 60, 50), outline=(120, 30, 20), width=1)
    return c.result()


def menu_title(canvas, x0, y0, x1, y1):
    plate(canvas, x0, y0, x1, y1, "DETECTIVE", "case files")


def menu_picture():
    """The backdrop with the game's title plate at the top, clear of the lamp and of the menu's items."""
    image = menu_backdrop()
    c = Canvas(1024, 768, scale=2)
    menu_title(c, 282, 56, 772, 236)
    image.alpha_composite(c.result())
    return image


def lamp(width=120, height=120):
    """A hanging lamp: a cord, a green shade and a warm glow under it."""
    c = Canvas(width, height)
    cx = width / 2
    c.line([(cx, 0), (cx, height * 0.35)], (60, 50, 40), 2)
    c.poly([(cx - 26, height * 0.72), (cx + 26, height * 0.72), (cx, height)], (255, 236, 160, 90))
    c.ellipse(cx - 10, height * 0.6, cx + 10, height * 0.78, fill=(255, 244, 190))
    c.poly([(cx - 12, height * 0.35), (cx + 12, height * 0.35), (cx + 34, height * 0.72), (cx - 34, height * 0.72)],
           (46, 110, 70))
    c.poly([(cx - 8, height * 0.38), (cx - 2, height * 0.38), (cx - 20, height * 0.68), (cx - 28, height * 0.68)],
           (120, 180, 130))
    c.rect(cx - 36, height * 0.7, cx + 36, height * 0.75, fill=(200, 170, 70))
    return c.result()


# --- the street and the city -------------------------------------------------------------------------------------
def street_scene(width, height, text_colours=TEXT_COLOURS):
    """The street: a light sky, houses with windows and doors, a pavement and a road."""
    c = Canvas(width, height, scale=1)
    sky = legible_tone((170, 206, 232), text_colours)
    vertical_gradient(c, 0, 0, width, height * 0.7, lighter(sky, 0.1), lighter(sky, 0.5))
    ground = height * 0.7
    houses = [(222, 196, 160), (200, 176, 190), (190, 206, 190), (226, 214, 170), (196, 190, 214)]
    x, i = 0, 0
    while x < width:
        w = 150 + (i * 53) % 90
        top = height * (0.22 + 0.1 * ((i * 3) % 4) / 3)
        tone = legible_tone(houses[i % len(houses)], text_colours)
        c.rect(x, top, x + w, ground, fill=tone, outline=darker(tone, 0.3), width=2)
        c.poly([(x - 6, top), (x + w / 2, top - 40), (x + w + 6, top)], darker(tone, 0.3))
        for wy in range(int(top + 20), int(ground - 70), 60):
            for wx in range(int(x + 18), int(x + w - 40), 50):
                c.rect(wx, wy, wx + 26, wy + 34, fill=(240, 246, 250), outline=darker(tone, 0.4), width=2)
        c.rect(x + w / 2 - 16, ground - 60, x + w / 2 + 16, ground, fill=darker(tone, 0.35))
        x += w
        i += 1
    c.rect(0, ground, width, ground + height * 0.08, fill=(200, 196, 186))
    c.rect(0, ground + height * 0.08, width, height, fill=(150, 150, 156))
    for dx in range(0, width, 80):
        c.rect(dx, ground + height * 0.19, dx + 40, ground + height * 0.2, fill=(240, 240, 240))
    return c.result()


ISO = {"street": (170, 170, 176), "building": (214, 196, 164), "river": (120, 176, 220), "park": (130, 190, 110),
       "market": (222, 196, 140), "photo": (200, 186, 220), "fog": (236, 236, 240), "terrain": (190, 200, 150)}
TERRAINS = {501: "park", 502: "river", 503: "market", 504: "photo"}


def iso_tile(width, height, kind):
    """An isometric tile (a diamond in the lower part of the cell) that reads as its kind."""
    c = Canvas(width, height)
    tone = ISO.get(kind, ISO["terrain"])
    top = height - width / 2
    diamond = [(width / 2, top), (width, top + width / 4), (width / 2, height), (0, top + width / 4)]
    c.poly(diamond, tone)
    c.line(diamond + [diamond[0]], darker(tone, 0.3), 1.5)
    cx, cy = width / 2, top + width / 4
    u = width / 8
    if kind == "street":
        c.line([(cx - 2 * u, cy - u), (cx + 2 * u, cy + u)], (250, 250, 250), 2)
    elif kind == "river":
        for k in (-1, 0, 1):
            c.line([(cx - 1.5 * u + k * u, cy + k * u * 0.5 - 3), (cx - 0.5 * u + k * u, cy + k * u * 0.5 + 3),
                    (cx + 0.5 * u + k * u, cy + k * u * 0.5 - 3)], (236, 246, 255), 2)
    elif kind == "park":
        for dx, dy in ((-1.5, 0), (1.2, -0.4), (0, 0.6)):
            x, y = cx + dx * u, cy + dy * u
            c.rect(x - 2, y - 4, x + 2, y + 6, fill=(110, 80, 50))
            c.ellipse(x - u * 0.7, y - u * 1.5, x + u * 0.7, y, fill=(70, 140, 70))
    elif kind == "building":
        w, h = width * 0.5, height * 0.5
        c.poly([(cx - w / 2, cy), (cx, cy + w / 4), (cx, cy + w / 4 - h), (cx - w / 2, cy - h)], darker(tone, 0.1))
        c.poly([(cx, cy + w / 4), (cx + w / 2, cy), (cx + w / 2, cy - h), (cx, cy + w / 4 - h)], darker(tone, 0.25))
        c.poly([(cx - w / 2, cy - h), (cx, cy + w / 4 - h), (cx + w / 2, cy - h), (cx, cy - w / 4 - h)],
               lighter(tone, 0.2))
        for r in range(3):
            for k in range(2):
                x = cx - w / 2 + 6 + k * w / 5
                y = cy - h + 14 + r * h / 4 + k * w / 10
                c.rect(x, y, x + 6, y + 10, fill=(250, 236, 180))
    else:
        glyph = {"market": "stall", "photo": "camera", "fog": "question"}.get(kind, "tree")
        GLYPHS[glyph](c.pen(cx - 1.6 * u, cy - 2.2 * u, cx + 1.6 * u, cy + 1.0 * u), darker(tone, 0.45), tone)
    return c.result()


# --- office pieces and room furniture ----------------------------------------------------------------------------
# office item: (what it is, colour)
OFFICE_ITEMS = {
    1: ("floor", (176, 124, 78)), 2: ("floor", (150, 150, 160)), 5: ("desk", (150, 100, 60)),
    6: ("desk", (110, 80, 60)), 8: ("wall", (226, 214, 186)), 79: ("newspaper", (120, 120, 120)),
    81: ("bag", (120, 90, 60)), 82: ("mirror", (190, 170, 120)), 10: ("trophy", (220, 170, 40)),
    11: ("trophy", (200, 200, 210)), 12: ("trophy", (200, 130, 70)), 13: ("trophy", (220, 170, 40)),
    14: ("trophy", (160, 200, 220)), 16: ("window", (178, 214, 238)), 45: ("window", (250, 220, 150)),
    85: ("globe", (90, 150, 200)), 109: ("fish", (240, 150, 40)), 110: ("parrot", (60, 170, 80)),
    106: ("pinata", (230, 90, 150)), 108: ("airship", (200, 200, 210)), 153: ("door", (150, 100, 60)),
    30: ("vase", (90, 120, 200)), 31: ("book", (170, 70, 60)), 32: ("plant", (70, 140, 70)),
    17: ("board", (196, 150, 90)), 56: ("drawer", (150, 100, 60)), 57: ("drawer", (130, 90, 60)),
    58: ("drawer", (120, 100, 80)), 59: ("drawer", (100, 90, 90)), 60: ("drawer", (90, 80, 100)),
    18: ("board", (120, 150, 110)), 65: ("phone", (60, 60, 70)), 66: ("phone", (170, 50, 50)),
    67: ("phone", (230, 230, 230)), 70: ("fan", (120, 130, 140)), 71: ("fan", (60, 120, 170)),
    68: ("vent", (170, 176, 180)), 152: ("bookcase", (150, 100, 60)), 21: ("lamp", (46, 110, 70)),
    22: ("wall", (236, 228, 210)), 23: ("coatrack", (120, 80, 50)), 99: ("poster", (200, 80, 60)),
}
PROP_GLYPHS = {"newspaper": "newspaper", "bag": "bag", "trophy": "trophy", "vase": "vase", "book": "book",
               "plant": "plant", "phone": "phone", "door": "door", "fish": "drop", "parrot": "heart",
               "pinata": "star", "airship": "bolt", "fan": "gear", "poster": "photo", "coatrack": "hat"}


def office_piece(width, height, item):
    kind, colour = OFFICE_ITEMS.get(item, ("board", (196, 150, 90)))
    c = Canvas(width, height)
    if kind == "floor":
        _floor(c, 0, 0, width, height, colour)
    elif kind == "wall":
        tone = legible_tone(colour)
        c.rect(0, 0, width, height, fill=tone)
        for x in range(0, width, 24):
            c.rect(x, 0, x + 8, height, fill=darker(tone, 0.05))
    elif kind == "desk":
        wood(c, 4, height * 0.3, width - 4, height * 0.48, colour, radius=3, border=2)
        for x in (10, width - 40):
            wood(c, x, height * 0.46, x + 30, height - 2, darker(colour, 0.1), radius=2, border=2)
    elif kind == "window":
        _window(c, 14, 14, width - 14, height - 18, colour)
    elif kind in ("board", "drawer", "bookcase"):
        if kind == "bookcase":
            _bookcase(c, 8, 4, width - 8, height - 2)
        elif kind == "drawer":
            wood(c, 6, 6, width - 6, height - 4, colour, radius=4, border=2)
            for r in range(3):
                y = 14 + r * (height - 24) / 3
                c.rect(14, y, width - 14, y + (height - 24) / 3 - 6, outline=darker(colour, 0.4), width=2)
                c.rect(width / 2 - 10, y + 10, width / 2 + 10, y + 16, fill=(210, 180, 90))
        else:
            wood(c, 4, 4, width - 4, height - 4, colour, radius=4, border=3)
            paper(c, 18, 16, width / 2 - 4, height / 2 + 4, PAPER, radius=2)
            paper(c, width / 2 + 4, 22, width - 18, height - 18, PAPER, radius=2)
    elif kind == "mirror":
        c.ellipse(width * 0.25, 4, width * 0.75, height - 4, fill=colour)
        c.ellipse(width * 0.25 + 6, 10, width * 0.75 - 6, height - 10, fill=(214, 232, 240))
        c.line([(width * 0.4, 24), (width * 0.52, 12)], (255, 255, 255), 3)
    elif kind == "globe":
        c.rect(width / 2 - 4, height * 0.75, width / 2 + 4, height - 10, fill=(120, 80, 50))
        c.rect(width / 2 - 24, height - 12, width / 2 + 24, height - 4, fill=(120, 80, 50), radius=3)
        c.ellipse(width / 2 - 40, 6, width / 2 + 40, 86, fill=colour, outline=darker(colour, 0.4), width=2)
        c.ellipse(width / 2 - 24, 20, width / 2 + 4, 50, fill=(110, 170, 90))
        c.ellipse(width / 2 + 8, 44, width / 2 + 30, 70, fill=(110, 170, 90))
    elif kind == "lamp":
        c.rect(width / 2 - 3, height * 0.4, width / 2 + 3, height - 12, fill=(80, 70, 60))
        c.rect(width / 2 - 26, height - 14, width / 2 + 26, height - 4, fill=(80, 70, 60), radius=3)
        c.poly([(width / 2 - 14, 10), (width / 2 + 14, 10), (width / 2 + 36, height * 0.42),
                (width / 2 - 36, height * 0.42)], colour)
    elif kind == "vent":
        c.rect(10, 10, width - 10, height - 10, fill=colour, outline=darker(colour, 0.4), width=2, radius=4)
        for y in range(20, height - 16, 10):
            c.rect(18, y, width - 18, y + 4, fill=darker(colour, 0.3))
    else:
        s = min(width, height) - 8
        GLYPHS[PROP_GLYPHS.get(kind, "star")](c.pen((width - s) / 2, (height - s) / 2, (width + s) / 2,
                                                    (height + s) / 2), colour, lighter(colour, 0.6))
    return c.result()


FURNITURE = ["cabinet", "bookcase", "table", "sofa", "bed", "chest", "cabinet", "clock", "cabinet", "plant",
             "table", "fireplace", "chest", "bookcase"]


def furniture(width, height, number):
    """Room furniture by id: cupboards, bookcases, tables, sofas, beds, chests, clocks, safes, a secret door."""
    c = Canvas(width, height)
    w, h = width, height
    if number in (135, 143):
        GLYPHS["safe"](c.pen(8, 8, w - 8, h - 8), (120, 126, 136), (200, 204, 210))
        return c.result()
    if number == 88:
        _bookcase(c, 10, 4, w - 10, h - 2)
        c.line([(w / 2, 6), (w / 2, h - 4)], (60, 40, 20), 2)
        return c.result()
    kind = FURNITURE[(number - 1) % len(FURNITURE)]
    tone = (150, 100, 60) if number % 2 else (176, 126, 80)
    if kind == "cabinet":
        wood(c, 14, 6, w - 14, h - 4, tone, radius=4, border=2)
        c.line([(w / 2, 12), (w / 2, h - 10)], darker(tone, 0.45), 2)
        for x in (w / 2 - 8, w / 2 + 4):
            c.ellipse(x, h / 2 - 4, x + 6, h / 2 + 4, fill=(220, 190, 90))
        if number == 9:
            GLYPHS["lock"](c.pen(w / 2 - 14, h / 2 + 8, w / 2 + 14, h / 2 + 36), (220, 190, 90), tone)
    elif kind == "bookcase":
        _bookcase(c, 10, 4, w - 10, h - 2)
    elif kind == "table":
        wood(c, 6, h * 0.4, w - 6, h * 0.52, tone, radius=3, border=2)
        for x in (12, w - 22):
            c.rect(x, h * 0.5, x + 10, h - 4, fill=darker(tone, 0.2))
    elif kind == "sofa":
        c.rect(6, h * 0.3, w - 6, h * 0.75, fill=(150, 70, 70), radius=14)
        c.rect(16, h * 0.5, w - 16, h * 0.8, fill=(176, 90, 86), radius=8)
        for x in (12, w - 22):
            c.rect(x, h * 0.8, x + 10, h - 4, fill=(90, 60, 40))
    elif kind == "bed":
        wood(c, 6, h * 0.3, 22, h - 4, tone, radius=3, border=2)
        c.rect(20, h * 0.55, w - 6, h * 0.8, fill=(240, 240, 250), outline=(150, 150, 170), width=2, radius=6)
        c.rect(24, h * 0.48, 52, h * 0.6, fill=(255, 255, 255), outline=(150, 150, 170), width=1, radius=6)
        c.rect(56, h * 0.52, w - 10, h * 0.8, fill=(110, 140, 200), radius=6)
    elif kind == "chest":
        wood(c, 10, h * 0.4, w - 10, h - 6, tone, radius=4, border=2)
        c.rect(10, h * 0.32, w - 10, h * 0.46, fill=darker(tone, 0.15), radius=8)
        c.rect(w / 2 - 7, h * 0.45, w / 2 + 7, h * 0.58, fill=(220, 190, 90))
    elif kind == "clock":
        wood(c, w / 2 - 22, 6, w / 2 + 22, h - 4, tone, radius=6, border=2)
        GLYPHS["clock"](c.pen(w / 2 - 18, 12, w / 2 + 18, 48), (60, 50, 40), (250, 246, 230))
    elif kind == "fireplace":
        c.rect(8, 20, w - 8, h - 4, fill=(200, 120, 100), outline=(120, 60, 50), width=2)
        c.rect(8, 14, w - 8, 24, fill=(220, 210, 200))
        c.rect(30, 50, w - 30, h - 4, fill=(50, 40, 40))
        c.poly([(w / 2 - 16, h - 6), (w / 2, h - 40), (w / 2 + 16, h - 6)], (250, 160, 40))
    else:
        GLYPHS["plant"](c.pen(8, 8, w - 8, h - 4), (70, 140, 70), (230, 240, 220))
    return c.result()


# --- pictures -----------------------------------------------------------------------------------------------------
def photo(width, height, glyph=None, sepia=False):
    """A photo on white card: a street (or a glyph) inside a white border."""
    c = Canvas(width, height)
    c.rect(0, 0, width, height, fill=(250, 250, 246), outline=(170, 160, 140), width=1, radius=2)
    c.rect(6, 6, width - 6, height - 6, fill=(220, 220, 214))
    image = c.result()
    inner = street_scene(width - 12, height - 12) if glyph is None else None
    if inner is not None:
        if sepia:
            grey = inner.convert("L")
            inner = grey.convert("RGBA")
            tint = Canvas(width - 12, height - 12, fill=(160, 120, 70, 80), scale=1).result()
            inner.alpha_composite(tint)
        image.paste(inner, (6, 6))
    else:
        g = Canvas(width, height)
        s = min(width, height) - 28
        GLYPHS[glyph](g.pen((width - s) / 2, (height - s) / 2, (width + s) / 2, (height + s) / 2), (70, 60, 50),
                      (220, 220, 214))
        image.alpha_composite(g.result())
    return image


TROPHIES = {1: (232, 184, 40), 2: (196, 200, 210), 3: (200, 128, 70)}


def trophy(width, height, rank):
    c = Canvas(width, height)
    tone = TROPHIES.get(rank, TROPHIES[1])
    GLYPHS["trophy"](c.pen(4, 6, width + 4, height + 6), darker(tone, 0.5), tone)
    GLYPHS["trophy"](c.pen(0, 0, width, height), tone, lighter(tone, 0.5))
    c.ellipse(width * 0.38, height * 0.24, width * 0.46, height * 0.44, fill=lighter(tone, 0.5))
    return c.result()


def tutorial_picture(width, height, name):
    """The tutorial's pictures: pieces and chains show real pieces; the others a glyph on a card."""
    c = Canvas(width, height)
    paper(c, 0, 0, width, height, legible_tone((250, 246, 234)), radius=8)
    image = c.result()
    # Pieces and chains show the pictures of the first basic kinds, by the name's number.
    last = name.rsplit("_", 1)[-1][:2]
    number = int(last) if last.isdigit() and 1 <= int(last) <= 5 else 1
    if "tutorial_piece" in name:
        piece = piece_picture(number, int(height * 0.7))
        image.alpha_composite(piece, ((width - piece.width) // 2, (height - piece.height) // 2))
        return image
    if "tutorial_chain" in name:
        size = int(height * 0.42)
        centres = [(width * 0.2, height * 0.62), (width * 0.5, height * 0.36), (width * 0.8, height * 0.62)]
        line = Canvas(width, height)
        line.line(centres, (255, 255, 255, 230), 5)
        line.line(centres, (120, 110, 90, 160), 2)
        image.alpha_composite(line.result())
        for x, y in centres:
            piece = piece_picture(number, size)
            image.alpha_composite(piece, (int(x - size / 2), int(y - size / 2)))
        return image
    g = Canvas(width, height)
    s = min(width, height) * 0.72
    GLYPHS[glyph_for_words(name, "question")](g.pen((width - s) / 2, (height - s) / 2, (width + s) / 2,
                                                    (height + s) / 2), (86, 70, 52), (250, 246, 234))
    image.alpha_composite(g.result())
    return image


def iso_highlight(width, height):
    """A translucent light diamond over a whole isometric cell: the block under a held pick."""
    c = Canvas(width, height)
    diamond = [(width / 2, 0), (width, height / 2), (width / 2, height), (0, height / 2)]
    c.poly(diamond, (255, 250, 200, 110))
    c.line(diamond + [diamond[0]], (255, 230, 120, 230), 3)
    return c.result()
