"""Puzzle pieces: each picture number (puzzle_ico_gui_NNN) its own hue and glyph; enemies ringed red. The
"_medium", "_small", "_story" and "_inc" variants are the same piece at their size, "_glow" its soft halo."""
import math
import re

from PIL import ImageFilter

from .draw import Canvas, darker, hex_rgb, lighter, luminance
from .glyphs import GLYPHS

# picture number: (glyph, hue, enemy)
PIECES = {
    1: ("fingerprint", "#2F6FD0", False),
    2: ("footprint", "#8A5A2E", False),
    3: ("key", "#E07A1E", False),
    4: ("photo", "#7B4FC4", False),
    5: ("letter", "#2E9E4F", False),
    6: ("star", "#F5E27A", False),
    12: ("lock", "#B8902A", False),
    14: ("clock", "#1FA3A8", False),
    15: ("candy", "#E0559A", False),
    16: ("flashlight", "#9C9A1E", False),
    17: ("paw", "#A0866C", False),
    18: ("magnifier", "#6FA3DA", False),
    19: ("handcuffs", "#8C949C", False),
    21: ("bomb", "#4A4A52", True),
    22: ("skull", "#D8CCB4", True),
    23: ("bag", "#3E7A3A", False),
    24: ("coin", "#F2C81E", False),
    25: ("mask", "#5A3A78", True),
    26: ("drop", "#B8322E", True),
    27: ("swirl", "#C43AC8", True),
    30: ("lollipop", "#F08A5A", True),
    28: ("star", "#FFFFFF", False),  # the wildcard's turning overlay
}
ENEMY_RING = (214, 38, 38)
VARIANTS = {"": 90, "_medium": 56, "_small": 32, "_story": 44, "_inc": 44, "_glow": 90}
NAME = re.compile(r"^puzzle_ico_gui_(\d{3})(_medium|_small|_story|_inc|_glow)?\.png$")


def parse(name):
    """(picture number, variant) of a piece frame name, or None."""
    match = NAME.match(name)
    if not match or int(match.group(1)) not in PIECES:
        return None
    return int(match.group(1)), match.group(2) or ""


def piece_picture(number, size, variant=""):
    """The piece picture at `size` pixels a side (RGBA)."""
    glyph, hue, enemy = PIECES[number]
    hue = hex_rgb(hue)
    if variant == "_glow":
        return _glow(glyph, size)
    canvas = Canvas(size, size)
    s = size
    rim = max(2, s // 22)
    if number == 28:  # overlay: a ring of small stars, transparent inside
        pen = canvas.pen(0, 0, s, s)
        pen.circle(0.5, 0.5, 0.46, outline=(255, 255, 255, 200), width=0.05)
        for i in range(5):
            a = math.radians(90 + i * 72)
            x, y = 0.5 + 0.42 * math.cos(a), 0.5 - 0.42 * math.sin(a)
            GLYPHS["star"](canvas.pen(s * (x - 0.12), s * (y - 0.12), s * (x + 0.12), s * (y + 0.12)),
                           (255, 244, 180), (255, 255, 255))
        return canvas.result()
    if enemy:
        canvas.ellipse(0, 0, s, s, fill=ENEMY_RING)
        canvas.ellipse(rim * 2.2, rim * 2.2, s - rim * 2.2, s - rim * 2.2, fill=darker(hue, 0.35))
        inner = rim * 2.6
        canvas.ellipse(inner, inner, s - inner, s - inner - rim / 2, fill=hue)
        canvas.ellipse(inner + rim, inner + rim * 0.6, s - inner - rim, s * 0.55, fill=lighter(hue, 0.18))
        box = (s * 0.2, s * 0.2, s * 0.8, s * 0.8)
    else:
        radius = s * 0.22
        canvas.rect(0, rim, s, s, fill=darker(hue, 0.45), radius=radius)
        canvas.rect(0, 0, s, s - rim, fill=darker(hue, 0.25), radius=radius)
        canvas.rect(rim, rim, s - rim, s - rim * 2, fill=hue, radius=radius * 0.85)
        canvas.rect(rim * 2, rim * 1.5, s - rim * 2, s * 0.5, fill=lighter(hue, 0.22), radius=radius * 0.7)
        box = (s * 0.14, s * 0.12, s * 0.86, s * 0.84)
    if variant == "_story":
        canvas.ellipse(0, 0, s, s, outline=(255, 255, 255), width=max(1, s // 16))
    ink, back = _glyph_colours(hue)
    # A dark shadow under the glyph keeps it apart from the tile even where their tones meet.
    shadow = canvas.pen(box[0] + s * 0.02, box[1] + s * 0.03, box[2] + s * 0.02, box[3] + s * 0.03)
    GLYPHS[glyph](shadow, darker(hue, 0.55), darker(hue, 0.55))
    GLYPHS[glyph](canvas.pen(*box), ink, back)
    return canvas.result()


def _glyph_colours(hue):
    # White glyphs on every tile but the light ones, where the glyph turns dark.
    ink = darker(hue, 0.65) if luminance(hue) > 0.45 else (255, 255, 255)
    back = hue
    return ink, back


def _glow(glyph, size):
    """A white halo around the glyph's shape, for the code to tint."""
    canvas = Canvas(size, size, scale=1)
    canvas.ellipse(size * 0.12, size * 0.12, size * 0.88, size * 0.88, fill=(255, 255, 255, 110))
    image = canvas.result().filter(ImageFilter.GaussianBlur(size / 12))
    canvas = Canvas(size, size)
    GLYPHS[glyph](canvas.pen(size * 0.2, size * 0.2, size * 0.8, size * 0.8), (255, 255, 255), (255, 255, 255))
    shape = canvas.result()
    image.alpha_composite(shape.filter(ImageFilter.GaussianBlur(size / 40)))
    return image


def paint(frame):
    """The piece at the frame's smaller side, centred in the frame."""
    number, variant = parse(frame.name)
    side = min(frame.width, frame.height)
    picture = piece_picture(number, side, variant)
    if (side, side) == (frame.width, frame.height):
        return picture
    canvas = Canvas(frame.width, frame.height, scale=1).image
    canvas.alpha_composite(picture, ((frame.width - side) // 2, (frame.height - side) // 2))
    return canvas


def colour_distance(a, b):
    """CIE76 distance of two sRGB colours in Lab."""
    la, lb = _lab(a), _lab(b)
    return sum((x - y) ** 2 for x, y in zip(la, lb)) ** 0.5


def _lab(colour):
    def lin(c):
        c = c / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in colour)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))
