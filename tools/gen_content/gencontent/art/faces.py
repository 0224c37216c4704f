"""Faces and bodies: the suspects' layers (one picture per feature value, so that a line-up can be judged by
eye) and the detective's wardrobe layers. Layers share one head box of 120 px; the layouts place them so."""
import re

from .draw import Canvas, darker, lighter

SKIN = {1: (244, 206, 176), 2: (132, 86, 56), 3: (226, 182, 120)}
HAIR = {1: (236, 236, 230), 2: (34, 30, 30), 3: (236, 204, 96), 4: (196, 72, 30), 5: (112, 70, 36),
        6: (150, 150, 150)}
HAIR_NAMES = {"white": 1, "black": 2, "blond": 3, "red": 4, "brown": 5, "grey": 6}
SUIT = {1: (70, 86, 120), 2: (150, 60, 90)}
EYE = (40, 34, 30)
LIP = (176, 70, 70)
HEIGHT_CM = {1: 155, 2: 175, 3: 195}
# How far the figure moves up (negative) or down for each height value, in layout pixels.
HEIGHT_SHIFT = {1: 16, 2: 0, 3: -16}


def _canvas(frame):
    return Canvas(frame.width, frame.height)


def head(frame, skin, eyes=True, ears=True):
    """A face seen from the front in a 120 px box: oval, ears, neck, eyes."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    sx, sy = w / 120, h / 120
    outline = darker(skin, 0.35)
    c.rect(48 * sx, 96 * sy, 72 * sx, 120 * sy, fill=darker(skin, 0.12))
    if ears:
        for x in (20, 88):
            c.ellipse(x * sx, 50 * sy, (x + 12) * sx, 72 * sy, fill=skin, outline=outline, width=1)
    c.ellipse(26 * sx, 12 * sy, 94 * sx, 112 * sy, fill=skin, outline=outline, width=1)
    c.ellipse(36 * sx, 20 * sy, 70 * sx, 46 * sy, fill=lighter(skin, 0.18))
    if eyes:
        _eyes(c, sx, sy, 54)
    return c.result()


def _eyes(c, sx, sy, y):
    for x in (46, 74):
        c.ellipse((x - 7) * sx, (y - 5) * sy, (x + 7) * sx, (y + 5) * sy, fill=(255, 255, 255), outline=EYE, width=1)
        c.ellipse((x - 3) * sx, (y - 3) * sy, (x + 3) * sx, (y + 3) * sy, fill=EYE)


def eyes(frame):
    c = _canvas(frame)
    sx = frame.width / 100
    for x in (36, 64):
        c.ellipse((x - 9) * sx, 12, (x + 9) * sx, 28, fill=(255, 255, 255), outline=EYE, width=1)
        c.ellipse((x - 4) * sx, 15, (x + 4) * sx, 25, fill=EYE)
        c.line([((x - 10) * sx, 8), ((x + 10) * sx, 6)], EYE, 2)
    return c.result()


def nose(frame, size):
    """Small, normal and big noses differ in length and width; drawn in shade so that any skin carries them."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    half = {1: 4, 2: 7, 3: 11}[size]
    length = {1: 10, 2: 17, 3: 24}[size]
    top = h / 2 - length / 2 - 2
    bottom = top + length
    c.poly([(w / 2 - 2, top), (w / 2 + 2, top), (w / 2 + half, bottom), (w / 2 - half, bottom)], (0, 0, 0, 28))
    c.line([(w / 2 + 1, top), (w / 2 + half * 0.8, bottom - 1)], (0, 0, 0, 90), 1.5)
    c.ellipse(w / 2 - half - 2, bottom - 4, w / 2 + half + 2, bottom + 3, fill=(0, 0, 0, 40))
    for side in (-1, 1):
        x = w / 2 + side * half * 0.55
        c.ellipse(x - 2, bottom - 1, x + 2, bottom + 2, fill=(0, 0, 0, 120))
    return c.result()


def mouth(frame, size):
    """Small, normal and big mouths differ in width and fullness."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    half = {1: 8, 2: 15, 3: 26}[size]
    full = {1: 3, 2: 5, 3: 8}[size]
    cy = h / 2
    c.ellipse(w / 2 - half, cy - full, w / 2 + half, cy + full, fill=LIP, outline=darker(LIP, 0.4), width=1)
    c.line([(w / 2 - half, cy), (w / 2 + half, cy)], darker(LIP, 0.5), 1.5)
    return c.result()


def hair(frame, length, kind, colour):
    """Hair over the head box (drawn 10 px larger each side): short, normal, long or none; straight or curly."""
    c = _canvas(frame)
    ox, oy = (frame.width - 120) / 2, (frame.height - 120) / 2
    tone = HAIR[colour]
    edge = darker(tone, 0.35) if colour != 2 else lighter(tone, 0.25)

    def e(x0, y0, x1, y1, fill=tone):
        c.ellipse(ox + x0, oy + y0, ox + x1, oy + y1, fill=fill)

    if length == 4:
        # Bald: a shine on the scalp and a thin fringe over the ears.
        e(40, 16, 66, 30, (255, 255, 255, 150))
        for x in (20, 84):
            e(x, 40, x + 16, 58)
        return c.result()
    if length == 3:
        for x in (12, 86):
            c.rect(ox + x, oy + 34, ox + x + 22, oy + 132, fill=tone, radius=10)
    if length >= 2:
        for x in (20, 86):
            c.rect(ox + x, oy + 30, ox + x + 14, oy + 70, fill=tone, radius=6)
    top = {1: 26, 2: 32, 3: 34}[length]
    e(24, 4, 96, 4 + top * 2 - 8)
    c.rect(ox + 24, oy + 4 + top - 6, ox + 96, oy + top + 6, fill=tone)
    if kind == 2:
        for x in range(22, 100, 11):
            e(x - 7, top - 2, x + 7, top + 12)
            e(x - 7, 0, x + 7, 14)
        if length == 3:
            for y in range(40, 130, 12):
                for x in (10, 96):
                    e(x, y, x + 14, y + 14)
    else:
        for x in range(34, 90, 9):
            c.line([(ox + x, oy + 8), (ox + x - 4, oy + top + 2)], edge, 1.2)
    return c.result()


def hat(frame, kind, colour=(60, 56, 70)):
    """1: a brimmed hat with a band; 2: a cap with a peak to one side."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    if kind == 2:
        cap = (40, 110, 170)
        c.ellipse(w * 0.22, h * 0.12, w * 0.78, h * 0.95, fill=cap)
        c.rect(w * 0.2, h * 0.62, w * 0.8, h, fill=(0, 0, 0, 0))
        c.rect(w * 0.2, h * 0.55, w * 0.8, h * 0.7, fill=darker(cap, 0.2))
        c.ellipse(w * 0.55, h * 0.58, w * 0.98, h * 0.82, fill=darker(cap, 0.35))
        c.ellipse(w * 0.47, h * 0.08, w * 0.53, h * 0.2, fill=lighter(cap, 0.4))
    else:
        c.ellipse(w * 0.04, h * 0.62, w * 0.96, h * 0.92, fill=darker(colour, 0.2))
        c.rect(w * 0.24, h * 0.1, w * 0.76, h * 0.8, fill=colour, radius=w * 0.08)
        c.rect(w * 0.24, h * 0.56, w * 0.76, h * 0.7, fill=(150, 40, 40))
        c.line([(w * 0.42, h * 0.12), (w * 0.5, h * 0.22), (w * 0.58, h * 0.12)], darker(colour, 0.4), 2)
    return c.result()


def face_up(frame, kind):
    """1 glasses, 2 sunglasses, 3 a monocle, 4 bushy eyebrows (at eye height)."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    cx, cy = w / 2, h / 2 + 2
    frame_colour = (40, 40, 48)
    if kind == 4:
        for side in (-1, 1):
            x = cx + side * 14
            c.poly([(x - 11, cy - 9), (x + 11, cy - 11), (x + 11, cy - 5), (x - 11, cy - 3)], (60, 40, 24))
        return c.result()
    if kind == 3:
        c.ellipse(cx + 4, cy - 10, cx + 24, cy + 10, fill=(200, 230, 255, 90), outline=(190, 150, 40), width=2)
        c.line([(cx + 14, cy + 10), (cx + 20, h)], (190, 150, 40), 1)
        return c.result()
    lens = (20, 20, 24, 235) if kind == 2 else (200, 230, 255, 80)
    for side in (-1, 1):
        x = cx + side * 14
        c.ellipse(x - 11, cy - 9, x + 11, cy + 9, fill=lens, outline=frame_colour, width=2)
    c.line([(cx - 3, cy - 2), (cx + 3, cy - 2)], frame_colour, 2)
    c.line([(cx - 25, cy - 2), (cx - 40, cy - 6)], frame_colour, 2)
    c.line([(cx + 25, cy - 2), (cx + 40, cy - 6)], frame_colour, 2)
    return c.result()


def face_middle(frame, kind):
    """1 a moustache, 2 freckles, 3 a scar (between nose and mouth, on the cheeks)."""
    c = _canvas(frame)
    w = frame.width
    if kind == 1:
        tone = (70, 44, 26)
        for side in (-1, 1):
            c.ellipse(w / 2 - 2 + side * 11 - 12, 26, w / 2 + 2 + side * 11 + 12, 36, fill=tone)
        return c.result()
    if kind == 2:
        for x, y in ((-22, 14), (-16, 20), (-26, 21), (-19, 9), (18, 14), (24, 20), (15, 21), (21, 9)):
            c.ellipse(w / 2 + x - 1.6, y - 1.6, w / 2 + x + 1.6, y + 1.6, fill=(160, 90, 50))
        return c.result()
    scar = (170, 60, 60)
    c.line([(w / 2 + 16, 10), (w / 2 + 30, 30)], scar, 2.5)
    for t in (0.25, 0.5, 0.75):
        x, y = w / 2 + 16 + 14 * t, 10 + 20 * t
        c.line([(x - 4, y + 2), (x + 4, y - 2)], scar, 1.5)
    return c.result()


def face_down(frame, kind):
    """1 a beard, 2 a cigarette, 3 a cigar, 4 a pipe (round the mouth and chin)."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    if kind == 1:
        tone = (90, 60, 36)
        c.poly([(4, 6), (w - 4, 6), (w - 12, h * 0.7), (w / 2, h - 2), (12, h * 0.7)], tone)
        c.ellipse(w / 2 - 13, 14, w / 2 + 13, 26, fill=(0, 0, 0, 0))
        c.rect(w / 2 - 12, 16, w / 2 + 12, 24, fill=(150, 80, 70))
        return c.result()
    mouth_x, mouth_y = w / 2 + 8, 20
    if kind == 2:
        c.line([(mouth_x, mouth_y), (mouth_x + 26, mouth_y + 6)], (245, 245, 240), 3)
        c.line([(mouth_x + 24, mouth_y + 5.5), (mouth_x + 28, mouth_y + 6.5)], (230, 90, 30), 3)
        c.line([(mouth_x + 28, mouth_y + 2), (mouth_x + 32, mouth_y - 10)], (200, 200, 200, 160), 1.5)
    elif kind == 3:
        c.line([(mouth_x, mouth_y), (mouth_x + 28, mouth_y + 8)], (120, 70, 36), 7)
        c.line([(mouth_x + 26, mouth_y + 7.5), (mouth_x + 30, mouth_y + 8.5)], (210, 70, 30), 7)
    else:
        c.line([(mouth_x, mouth_y), (mouth_x + 18, mouth_y + 10)], (60, 40, 28), 3)
        c.rect(mouth_x + 16, mouth_y + 2, mouth_x + 28, mouth_y + 22, fill=(110, 64, 34), radius=3)
        c.rect(mouth_x + 16, mouth_y + 2, mouth_x + 28, mouth_y + 6, fill=(40, 28, 20))
    return c.result()


def body(frame, gender, colour=None):
    """Shoulders and chest, starting under the chin: a suit and tie, or a dress with a necklace."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    cloth = colour or SUIT[gender]
    # Drawn from under the chin to 10 px above the bottom, so that the card's frame covers all of it.
    top = h * 0.22
    c.rect(0, h - 10, w, h, fill=(0, 0, 0, 0))
    if gender == 2:
        c.rect(w * 0.1, top + h * 0.12, w * 0.9, h - 10, fill=cloth, radius=w * 0.25)
        for side in (-1, 1):
            c.ellipse(w / 2 + side * w * 0.1 - w * 0.1, top + h * 0.08, w / 2 + side * w * 0.1 + w * 0.1,
                      top + h * 0.26, fill=(245, 245, 240), outline=(200, 196, 190), width=1)
        for i in range(7):
            x = w * 0.38 + i * w * 0.04
            y = top + h * 0.28 + abs(3 - i) * -2
            c.ellipse(x - 2.5, y - 2.5, x + 2.5, y + 2.5, fill=(245, 240, 220))
    else:
        c.poly([(w * 0.06, h - 10), (w * 0.1, top + h * 0.2), (w * 0.3, top + h * 0.06),
                (w * 0.7, top + h * 0.06), (w * 0.9, top + h * 0.2), (w * 0.94, h - 10)], cloth)
        c.poly([(w * 0.4, top + h * 0.06), (w * 0.6, top + h * 0.06), (w * 0.5, top + h * 0.5)], (245, 245, 245))
        c.poly([(w * 0.47, top + h * 0.1), (w * 0.53, top + h * 0.1), (w * 0.55, top + h * 0.42),
                (w * 0.5, top + h * 0.5), (w * 0.45, top + h * 0.42)], (170, 40, 40))
        c.line([(w * 0.4, top + h * 0.06), (w * 0.46, top + h * 0.6)], darker(cloth, 0.4), 2)
        c.line([(w * 0.6, top + h * 0.06), (w * 0.54, top + h * 0.6)], darker(cloth, 0.4), 2)
    return c.result()


def coat(frame, colour):
    """The detective's coat (a 200x260 body layer): collar, belt and buttons."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    top = h * 0.33
    c.rect(w * 0.43, top - 10, w * 0.57, top + 12, fill=darker(SKIN[1], 0.12))
    c.poly([(w * 0.08, h), (w * 0.12, top + 30), (w * 0.3, top + 6), (w * 0.7, top + 6), (w * 0.88, top + 30),
            (w * 0.92, h)], colour)
    c.poly([(w * 0.3, top + 6), (w * 0.5, top + 60), (w * 0.7, top + 6), (w * 0.6, top), (w * 0.4, top)],
           (235, 230, 220))
    c.poly([(w * 0.3, top + 6), (w * 0.44, top + 70), (w * 0.36, top + 74)], darker(colour, 0.25))
    c.poly([(w * 0.7, top + 6), (w * 0.56, top + 70), (w * 0.64, top + 74)], darker(colour, 0.25))
    c.rect(w * 0.1, h * 0.72, w * 0.9, h * 0.77, fill=darker(colour, 0.35))
    for y in (0.6, 0.82, 0.92):
        c.ellipse(w * 0.56 - 4, h * y - 4, w * 0.56 + 4, h * y + 4, fill=darker(colour, 0.5))
    return c.result()


def earrings(frame):
    c = _canvas(frame)
    w = frame.width
    for x in (22, w - 22):
        c.line([(x, 2), (x, 12)], (200, 170, 60), 1.5)
        c.ellipse(x - 5, 12, x + 5, 22, fill=(230, 200, 70), outline=(160, 120, 30), width=1)
    return c.result()


def moustache(frame):
    c = _canvas(frame)
    w, h = frame.width, frame.height
    for side in (-1, 1):
        # Above the mouth, which sits 8 px under this layer's centre.
        c.ellipse(w / 2 + side * 13 - 15, h * 0.12, w / 2 + side * 13 + 15, h * 0.55, fill=(80, 50, 30))
    return c.result()


# The chart's ruler: the pixel row (in the chart picture) of 175 cm and the rows per cm, chosen so that the top of
# a head lands on its own height (HEIGHT_SHIFT moves the figure 20 cm = 16 px per value).
CHART_ROW_175, CHART_PX_PER_CM = 44, 0.8


def chart_row(cm):
    return CHART_ROW_175 + (175 - cm) * CHART_PX_PER_CM


def height_chart(frame, value):
    """The line-up wall behind the suspect: a line every 10 cm, and a bold mark with the number at the
    suspect's height."""
    c = _canvas(frame)
    w = frame.width
    ink = (90, 96, 110)
    for cm in range(230, 40, -10):
        y = chart_row(cm)
        if 0 <= y <= frame.height:
            c.line([(0, y), (w, y)], ink + ((130,) if cm % 50 == 0 else (70,)), 1)
    mark = chart_row(HEIGHT_CM[value])
    c.rect(0, mark - 1.5, w, mark + 1.5, fill=(200, 60, 50, 230))
    c.rect(w - 36, mark - 15, w - 2, mark - 2, fill=(200, 60, 50), radius=3)
    c.text(w - 19, mark - 8.5, str(HEIGHT_CM[value]), 10, (255, 255, 255), "bold")
    return c.result()


def card_frame(frame):
    """The photo card around a portrait: a cream border, a name strip at the bottom, a transparent window."""
    c = _canvas(frame)
    w, h = frame.width, frame.height
    c.rect(0, 0, w, h, fill=(240, 234, 218), radius=6)
    c.rect(0, 0, w, h, outline=(150, 130, 100), width=2, radius=6)
    c.rect(10, 10, w - 10, h - 34, fill=(0, 0, 0, 0))
    c.rect(10, 10, w - 10, h - 34, outline=(120, 104, 84), width=1)
    c.rect(14, h - 28, w - 14, h - 10, fill=(226, 216, 192), radius=3)
    return c.result()


def shadow(frame):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    # The layout squeezes the shadow to half its height at the feet: its ellipse stays inside the card.
    c.ellipse(w * 0.12, h * 0.36, w * 0.88, h * 0.58, fill=(0, 0, 0, 150))
    return c.result()


# --- names -------------------------------------------------------------------------------------------------------
SUSPECT = re.compile(r"^suspect_(frame|shadow|body|head|height|nose|mouth|hair|hat|faceup|facemiddle|facedown|glasses)"
                     r"((?:_\d+)*)\.png$")


def paint_suspect(frame):
    match = SUSPECT.match(frame.name)
    if not match:
        return None
    part = match.group(1)
    values = [int(v) for v in match.group(2).split("_") if v]
    v = values[0] if values else 1
    if part == "frame":
        return card_frame(frame)
    if part == "shadow":
        return shadow(frame)
    if part == "body":
        return body(frame, v)
    if part == "head":
        return head(frame, SKIN.get(v, SKIN[1]))
    if part == "height":
        return height_chart(frame, v)
    if part == "nose":
        return nose(frame, v)
    if part == "mouth":
        return mouth(frame, v)
    if part == "hair":
        length, kind, colour = (values + [1, 1, 5])[:3] if len(values) >= 3 else (2, 1, v)
        return hair(frame, length, kind, colour)
    if part == "hat":
        return hat(frame, v)
    if part in ("faceup", "glasses"):
        return face_up(frame, v)
    if part == "facemiddle":
        return face_middle(frame, v)
    return face_down(frame, v)


DETECTIVE = re.compile(r"^(cialo|glowa|wlos|kapelusz|hat|oczy|nos|usta|wasy|okulary?|kolczyki)_(\w+?)\.png$")
COATS = {"base": (176, 150, 104), "01": (176, 150, 104), "02": (120, 90, 140), "03": (90, 110, 80)}
HEADS = {"base": 1, "01": 1, "02": 3, "03": 2}
HATS = {"base": (96, 82, 66), "01": (60, 56, 70), "02": (150, 60, 50)}
HAIR_STYLES = {"01": (1, 1), "02": (2, 1), "03": (3, 2), "base": (1, 1)}


def paint_detective(frame):
    match = DETECTIVE.match(frame.name)
    if not match:
        return None
    part, variant = match.groups()
    if part == "cialo":
        return coat(frame, COATS.get(variant, COATS["base"]))
    if part == "glowa":
        return head(frame, SKIN[HEADS.get(variant, 1)], eyes=False)
    if part == "wlos":
        style, _, colour = variant.partition("_")
        length, kind = HAIR_STYLES.get(style, (1, 1))
        return _scaled_hair(frame, length, kind, HAIR_NAMES.get(colour, 5))
    if part in ("kapelusz", "hat"):
        return hat(frame, 1, HATS.get(variant, HATS["base"]))
    if part == "oczy":
        return eyes(frame)
    if part == "nos":
        return nose(frame, 2)
    if part == "usta":
        return mouth(frame, 2)
    if part == "wasy":
        return moustache(frame)
    if part.startswith("okular"):
        return face_up(frame, 1)
    return earrings(frame)


def _scaled_hair(frame, length, kind, colour):
    """The detective's hair layer is a 120x64 strip over the top of the head: the top of the suspects' hair."""
    from types import SimpleNamespace
    full = hair(SimpleNamespace(width=120, height=120), min(length, 2), kind, colour)
    return full.crop((0, 0, 120, 64)).resize((frame.width, frame.height))
