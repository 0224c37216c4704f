"""The skills screen's pieces: the tree's dark slate background and columns, the column headers' icons, the
buttons' state frames, the reset button, the panel's dash and arrow, and the tab bar's book cover (a nine-piece
leather frame cut from one picture, with a centre badge and a clasp)."""
import re
from functools import lru_cache

from .draw import PAPER, WOOD, WOOD_DARK, Canvas, button, darker, legible_tone, lighter, wood
from .glyphs import GLYPHS
from .icons import icon

SLATE = (46, 58, 70)
GOLD = (232, 184, 52)
SILVER = (196, 204, 214)
SELECT = (255, 226, 72)
LEATHER = (118, 62, 44)
GREEN = (70, 160, 66)
INK = (96, 82, 71)


def paint_tail(frame):
    """The tree's background tile: slate with a faint grid that joins across tiles."""
    c = Canvas(frame.width, frame.height, fill=SLATE + (255,), scale=1)
    w, h = frame.width, frame.height
    for x in range(0, w, 32):
        c.rect(x, 0, x + 1, h, fill=lighter(SLATE, 0.08))
    for y in range(0, h, 32):
        c.rect(0, y, w, y + 1, fill=lighter(SLATE, 0.08))
    return c.result()


def paint_column(frame):
    """A column's shade over the tile: darker for 01, lighter for 02, so neighbouring columns stand apart."""
    alpha = 110 if frame.name.endswith("_01.png") else 40
    tone = (10, 14, 20) if frame.name.endswith("_01.png") else (200, 210, 220)
    return Canvas(frame.width, frame.height, fill=tone + (alpha,), scale=1).result()


def paint_header_plate(frame):
    c = Canvas(frame.width, frame.height)
    wood(c, 0, 0, frame.width, frame.height, WOOD if frame.name.endswith("_01.png") else darker(WOOD, 0.15), radius=8)
    return c.result()


HEADER_FAMILIES = {1: ("board", "star"), 2: ("city", "pin"), 3: ("suspects", "person"), 4: ("room", "door")}


def paint_header_icon(frame):
    number = int(re.search(r"_0(\d)\.png$", frame.name).group(1))
    family, glyph = HEADER_FAMILIES[number]
    return icon(frame.width, frame.height, family, glyph, emblem=False, round_=True)


def _rim(frame, colour, width):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    c.rect(1, 1, w - 1, h - 1, outline=darker(colour, 0.45) + (255,), width=width + 2, radius=10)
    c.rect(2, 2, w - 2, h - 2, outline=colour + (255,), width=width, radius=9)
    return c


def paint_selection(frame):
    return _rim(frame, SELECT, 4).result()


def paint_level_frame(frame):
    """The maxed skill's gold rim; the middle level's silver rim with a plate for its "2/3" in the lower right."""
    maxed = "max" in frame.name
    c = _rim(frame, GOLD if maxed else SILVER, 3)
    w, h = frame.width, frame.height
    if maxed:
        GLYPHS["star"](c.pen(w * 0.02, h * 0.02, w * 0.3, h * 0.3), darker(GOLD, 0.4), GOLD)
    else:
        c.rect(w * 0.5, h * 0.72, w - 3, h - 3, fill=legible_tone(PAPER, [INK]), outline=INK + (255,), width=1,
               radius=6)
    return c.result()


def paint_reset(frame):
    """The reset button: light paper under red-brown text; pressed, red under white text."""
    c = Canvas(frame.width, frame.height)
    pressed = frame.name.endswith("_red.png")
    tone = (176, 52, 44) if pressed else legible_tone((238, 226, 200), [(174, 73, 47)])
    button(c, 1, 1, frame.width - 1, frame.height - 1, tone)
    return c.result()


def paint_dash(frame):
    """One dash of the panel's dashed rule: brown, so it shows on the paper."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    c.rect(0, h * 0.2, w, h * 0.8, fill=INK + (220,))
    return c.result()


def paint_green_arrow(frame):
    c = Canvas(frame.width, frame.height)
    outline = [(0.32, 0.0), (0.68, 0.0), (0.68, 0.5), (0.95, 0.5), (0.5, 1.0), (0.05, 0.5), (0.32, 0.5)]
    c.pen(0, 0, frame.width, frame.height).poly(outline, fill=darker(GREEN, 0.5))
    c.pen(frame.width * 0.08, frame.height * 0.04, frame.width * 0.92, frame.height * 0.92).poly(outline, fill=GREEN)
    return c.result()


# The cover's pieces by number: 04 05 06 on top, 01 02 03 in the middle, 07 08 09 at the bottom.
COVER_COLUMNS = (24, 16, 24)
COVER_ROWS = (24, 16, 24)


@lru_cache(maxsize=None)
def _cover():
    w, h = sum(COVER_COLUMNS), sum(COVER_ROWS)
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=darker(LEATHER, 0.4), radius=10)
    c.rect(3, 3, w - 3, h - 3, fill=LEATHER, radius=8)
    c.rect(9, 9, w - 9, h - 9, outline=lighter(LEATHER, 0.35) + (255,), width=2, radius=4)
    return c.result()


def paint_cover(frame):
    n = int(re.search(r"_(\d\d)\.png$", frame.name).group(1))
    col = (n - 1) % 3
    row = {0: 1, 1: 0, 2: 2}[(n - 1) // 3]
    x0, y0 = sum(COVER_COLUMNS[:col]), sum(COVER_ROWS[:row])
    return _cover().crop((x0, y0, x0 + COVER_COLUMNS[col], y0 + COVER_ROWS[row]))


def paint_cover_badge(frame):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    c.ellipse(2, 2, w - 2, h - 2, fill=GOLD, outline=darker(GOLD, 0.5), width=2)
    GLYPHS["gear"](c.pen(w * 0.2, h * 0.2, w * 0.8, h * 0.8), darker(LEATHER, 0.2), GOLD)
    return c.result()


def paint_cover_clasp(frame):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    c.rect(0, 2, w - 1, h - 2, fill=darker(GOLD, 0.2), outline=darker(GOLD, 0.55), width=1, radius=4)
    c.ellipse(w * 0.25, h / 2 - w * 0.25, w * 0.75, h / 2 + w * 0.25, fill=WOOD_DARK)
    return c.result()


ROLES = [
    (r"^skill_tail_bg\.png$", paint_tail),
    (r"^skill_tree_black_bg_0[12]\.png$", paint_column),
    (r"^skill_tree_icon_bg_0[12]\.png$", paint_header_plate),
    (r"^skill_tree_0[1-4]\.png$", paint_header_icon),
    (r"^ramka_przer\.png$", paint_selection),
    (r"^rameczka_(max|mid)_001\.png$", paint_level_frame),
    (r"^skill_tree_reset_bg(_red)?\.png$", paint_reset),
    (r"^przerywana_001\.png$", paint_dash),
    (r"^green_arrow_down\.png$", paint_green_arrow),
    (r"^th_okladka_0[1-9]\.png$", paint_cover),
    (r"^th_okladka_10\.png$", paint_cover_badge),
    (r"^th_okladka_11\.png$", paint_cover_clasp),
]
