"""Interface pieces: buttons, panels, popups, bubbles, bars, tabs, lines, stars, stamps, frames and glows, in light
paper or wood with a border and shading."""
import re
from functools import lru_cache

from PIL import ImageFilter

from .draw import PAPER, PAPER_EDGE, WOOD, WOOD_DARK, Canvas, button, darker, legible_tone, lighter, paper, plate, wood
from .glyphs import GLYPHS
from .icons import glyph_for_words

BUTTON = (214, 168, 92)
HEADER_TEXT = (58, 46, 38)  # the counters' labels on headers and the top bar
HEADLINE_INK = (40, 34, 30)  # the level-up page's headline
RED = (196, 64, 52)
GREEN = (86, 150, 70)


def _tone(name):
    lower = name.lower()
    if any(w in lower for w in ("cancel", "x_button", "close", "_red", "reset_bg_red")):
        return RED
    if any(w in lower for w in ("buy", "play", "accept", "_ok", "green")):
        return GREEN
    return BUTTON


def paint_button(frame):
    c = Canvas(frame.width, frame.height)
    tone = _tone(frame.name)
    button(c, 1, 1, frame.width - 1, frame.height - 1, legible_tone(tone) if tone == BUTTON else tone)
    glyph = glyph_for_words(frame.name, "")
    if glyph and min(frame.width, frame.height) >= 24 and frame.width < frame.height * 1.6:
        pad = min(frame.width, frame.height) * 0.22
        GLYPHS[glyph](c.pen(pad, pad, frame.width - pad, frame.height - pad - 3), (255, 255, 255), tone)
    return c.result()


def paint_round_button(frame):
    """Close and back buttons: a round button with a cross or an arrow."""
    c = Canvas(frame.width, frame.height)
    lower = frame.name.lower()
    back = "back" in lower
    tone = BUTTON if back else RED
    s = min(frame.width, frame.height)
    x0, y0 = (frame.width - s) / 2, (frame.height - s) / 2
    c.ellipse(x0 + 1, y0 + 3, x0 + s - 1, y0 + s - 1, fill=darker(tone, 0.45))
    c.ellipse(x0 + 1, y0 + 1, x0 + s - 1, y0 + s - 3, fill=tone, outline=darker(tone, 0.5), width=2)
    c.ellipse(x0 + s * 0.2, y0 + s * 0.1, x0 + s * 0.8, y0 + s * 0.45, fill=lighter(tone, 0.2))
    pen = c.pen(x0 + s * 0.2, y0 + s * 0.18, x0 + s * 0.8, y0 + s * 0.78)
    if back:
        pen.poly([(0.1, 0.5), (0.5, 0.12), (0.5, 0.36), (0.9, 0.36), (0.9, 0.64), (0.5, 0.64), (0.5, 0.88)],
                 fill=(255, 255, 255))
    else:
        GLYPHS["cross"](pen, (255, 255, 255), tone)
    return c.result()


def paint_off_mark(frame):
    """The mark laid over a switched-off switch's icon: a red stroke across, the icon showing around it."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    stroke = max(3, min(w, h) // 8)
    c.line([(w * 0.15, h * 0.85), (w * 0.85, h * 0.15)], darker(RED, 0.5), stroke + 2)
    c.line([(w * 0.15, h * 0.85), (w * 0.85, h * 0.15)], RED, stroke)
    return c.result()


def paint_red_ribbon(frame):
    """A piece of the fever's red ribbon: a band with dark edges top and bottom and none at the sides, so that
    pieces laid and stretched side by side join up; white letters stand out on it."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    band = (158, 47, 32)
    c.rect(0, h * 0.08, w, h * 0.92, fill=darker(band, 0.35))
    c.rect(0, h * 0.14, w, h * 0.86, fill=band)
    return c.result()


def paint_chain_over(frame):
    """The chain laid over an ability that cannot be used now: steel links across the icon, which shows through
    around them."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    steel, edge = (150, 154, 162), (62, 64, 70)
    link = max(6, min(w, h) // 5)
    thick = max(2, link // 4)
    links = 5
    for i in range(links):
        t = (i + 0.5) / links
        x, y = w * (0.08 + 0.84 * t), h * (0.92 - 0.84 * t)
        c.ellipse(x - link * 0.6, y - link * 0.4, x + link * 0.6, y + link * 0.4, outline=edge, width=thick + 2)
        c.ellipse(x - link * 0.6, y - link * 0.4, x + link * 0.6, y + link * 0.4, outline=steel, width=thick)
    return c.result()


def paint_checkbox(frame):
    c = Canvas(frame.width, frame.height)
    s = min(frame.width, frame.height)
    paper(c, 1, 1, frame.width - 1, frame.height - 1, radius=s * 0.15)
    if any(w in frame.name for w in ("yes", "checked")):
        GLYPHS["check"](c.pen(0, 0, frame.width, frame.height), GREEN, PAPER)
    return c.result()


def paint_panel(frame):
    """Popups, cards, notes, tooltips and other sheets: light paper with a border and a soft shade."""
    c = Canvas(frame.width, frame.height, scale=2 if frame.width * frame.height > 200000 else 3)
    radius = max(3, min(frame.width, frame.height) // 12)
    paper(c, 0, 0, frame.width, frame.height, legible_tone(PAPER), PAPER_EDGE, radius=radius)
    if frame.width >= 120 and frame.height >= 90:
        # Ruled lines, as on an index card.
        for y in range(int(frame.height * 0.3), frame.height - 12, 18):
            c.line([(frame.width * 0.08, y), (frame.width * 0.92, y)], (200, 214, 230), 1)
    return c.result()


def paint_tooltip_tail(frame):
    """The tail under a paper tooltip, pointing down at the finger: the bubble's lower shade with its edge on the
    two slanted sides. Its top 30 % lies over the bubble, so there it only hides the bubble's lower border."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    shade = darker(legible_tone(PAPER), 0.12)
    join = h * 0.3
    c.poly([(0, join), (w, join), (w / 2, h)], PAPER_EDGE)
    c.poly([(2.5, join), (w - 2.5, join), (w / 2, h - 3.5)], shade)
    c.rect(2.5, join - 3, w - 2.5, join + 1, fill=shade)
    return c.result()


def paint_patch(frame):
    """A blank patch that is stretched over a printed page: the page's paper, flat, without a border."""
    c = Canvas(frame.width, frame.height)
    c.rect(0, 0, frame.width, frame.height, legible_tone(PAPER))
    return c.result()


def paint_board(frame):
    """Headers, shelves, top bars and signs: a wooden board."""
    c = Canvas(frame.width, frame.height, scale=2 if frame.width * frame.height > 200000 else 3)
    wood(c, 0, 0, frame.width, frame.height, legible_tone(WOOD, [HEADER_TEXT]),
         radius=max(2, min(frame.width, frame.height) // 6),
         border=max(1, min(3, frame.height // 12)))
    if frame.height >= 48 and frame.width >= 200:
        m = frame.height * 0.2
        paper(c, m * 2, m, frame.width - m * 2, frame.height - m, legible_tone(PAPER), radius=4)
    return c.result()


def paint_bubble(frame):
    """A speech bubble or cloud: white paper with a tail at the bottom left."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    fill, edge = legible_tone((252, 250, 244)), (120, 110, 96)
    body = h * 0.8
    c.poly([(w * 0.18, body - 4), (w * 0.12, h - 1), (w * 0.34, body - 4)], edge)
    c.rect(0, 0, w, body, fill=edge, radius=min(w, body) * 0.3)
    c.rect(2, 2, w - 2, body - 2, fill=fill, radius=min(w, body) * 0.3)
    c.poly([(w * 0.2, body - 6), (w * 0.14, h - 4), (w * 0.31, body - 6)], fill)
    return c.result()


def paint_bar(frame):
    """A bar: a rounded groove; a filled bar (fill, full, pasek) in a warm colour with a shine."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    lower = frame.name.lower()
    r = min(w, h) / 2
    if any(k in lower for k in ("fill", "full", "exp_bar.", "bar_0")) and "bg" not in lower:
        tone = (232, 170, 50)
        c.rect(0, 0, w, h, fill=darker(tone, 0.2), radius=r)
        c.rect(1, 1, w - 1, h * 0.55, fill=lighter(tone, 0.35), radius=r)
    else:
        c.rect(0, 0, w, h, fill=(120, 96, 70), radius=r)
        c.rect(2, 2, w - 2, h - 2, fill=(236, 226, 204), radius=r)
        c.rect(3, h * 0.55, w - 3, h - 3, fill=(222, 208, 180), radius=r)
    return c.result()


def paint_divider(frame):
    """A dotted divider on paper: brown dashes along the long side, on transparent."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    tone = (150, 128, 100)
    if w >= h:
        c.line([(w * 0.2, h / 2), (w * 0.8, h / 2)], tone, max(2, h * 0.5))
    else:
        c.line([(w / 2, h * 0.2), (w / 2, h * 0.8)], tone, max(2, w * 0.5))
    return c.result()


def paint_ink_line(frame):
    """The level-up headline's underline: a printed rule in the headline's ink."""
    c = Canvas(frame.width, frame.height)
    c.rect(0, frame.height * 0.2, frame.width, frame.height * 0.8, fill=HEADLINE_INK)
    return c.result()


def paint_line(frame):
    """Chalk and dashed lines: white strokes on transparent."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    dashed = any(k in frame.name for k in ("przer", "dots", "kropka", "dash"))
    if w >= h:
        step = 12 if dashed else w
        for x in range(0, w, step):
            c.line([(x, h / 2), (min(w, x + (7 if dashed else w)), h / 2)], (255, 255, 255, 235), max(2, h * 0.4))
    else:
        step = 12 if dashed else h
        for y in range(0, h, step):
            c.line([(w / 2, y), (w / 2, min(h, y + (7 if dashed else h)))], (255, 255, 255, 235), max(2, w * 0.4))
    return c.result()


def paint_glow(frame):
    """A soft white glow (the code tints it)."""
    c = Canvas(frame.width, frame.height, scale=1)
    w, h = frame.width, frame.height
    c.ellipse(w * 0.15, h * 0.15, w * 0.85, h * 0.85, fill=(255, 255, 255, 170))
    return c.result().filter(ImageFilter.GaussianBlur(min(w, h) / 8))


def paint_ray(frame):
    c = Canvas(frame.width, frame.height, scale=1)
    pen = c.full_pen()
    for i in range(12):
        pen.pie(0.5, 0.5, 0.5, 0.5, i * 30, i * 30 + 12, (255, 246, 200, 120))
    return c.result()


def paint_star(frame):
    c = Canvas(frame.width, frame.height)
    # "_01" stars are the empty slots the "_02" ones fill.
    gold = (150, 140, 120) if re.search(r"case_star_01", frame.name) else (240, 190, 40)
    pen = c.pen(0, 0, frame.width, frame.height)
    GLYPHS["star"](c.pen(1, 2, frame.width + 1, frame.height + 2), darker(gold, 0.45), gold)
    GLYPHS["star"](pen, gold, gold)
    return c.result()


def paint_arrow(frame):
    """An arrow button pointing right (the code mirrors it): its normal, pressed ("_2", darker, lower) and end
    ("_3", greyed) looks."""
    c = Canvas(frame.width, frame.height)
    lower = frame.name.lower()
    tone = legible_tone(BUTTON)
    if lower.endswith("_2.png"):
        tone = darker(tone, 0.25)
    elif lower.endswith("_3.png"):
        tone = (170, 166, 158)
    w, h = frame.width, frame.height
    drop = 2 if lower.endswith("_2.png") else 0
    pen = c.pen(w * 0.15, h * 0.2 + drop, w * 0.85, h * 0.8 + drop)
    pen.poly([(0.0, 0.0), (1.0, 0.5), (0.0, 1.0)], fill=darker(tone, 0.5))
    pen = c.pen(w * 0.18, h * 0.25 + drop, w * 0.78, h * 0.75 + drop)
    pen.poly([(0.0, 0.0), (1.0, 0.5), (0.0, 1.0)], fill=tone)
    return c.result()


def paint_down_arrow(frame):
    """A plain arrow pointing down: a shaft and a head, outlined."""
    c = Canvas(frame.width, frame.height)
    tone = legible_tone(BUTTON)
    pen = c.pen(0, 0, frame.width, frame.height)
    outline = [(0.32, 0.0), (0.68, 0.0), (0.68, 0.5), (0.95, 0.5), (0.5, 1.0), (0.05, 0.5), (0.32, 0.5)]
    pen.poly(outline, fill=darker(tone, 0.5))
    pen = c.pen(frame.width * 0.08, frame.height * 0.04, frame.width * 0.92, frame.height * 0.92)
    pen.poly(outline, fill=tone)
    return c.result()


def paint_page_button(frame):
    """The tab bar's page button: an arrow pointing left (the code mirrors it for the next page); darker while
    pressed."""
    c = Canvas(frame.width, frame.height)
    tone = legible_tone(BUTTON)
    if "click" in frame.name:
        tone = darker(tone, 0.25)
    w, h = frame.width, frame.height
    pen = c.pen(w * 0.15, h * 0.2, w * 0.85, h * 0.8)
    pen.poly([(1.0, 0.0), (0.0, 0.5), (1.0, 1.0)], fill=darker(tone, 0.5))
    pen = c.pen(w * 0.22, h * 0.25, w * 0.82, h * 0.75)
    pen.poly([(1.0, 0.0), (0.0, 0.5), (1.0, 1.0)], fill=tone)
    return c.result()


def paint_page_dot(frame):
    """A page indicator: a filled dot for the shown page ("_02"), a ring for the others."""
    c = Canvas(frame.width, frame.height)
    shown = frame.name.endswith("_02.png")
    c.ellipse(1, 1, frame.width - 1, frame.height - 1, fill=WOOD_DARK if shown else PAPER, outline=WOOD_DARK,
              width=2)
    return c.result()


def paint_stamp(frame):
    """A rubber stamp: a red (or green for solved) ring with the word from the name."""
    c = Canvas(frame.width, frame.height)
    lower = frame.name.lower()
    word = next((w for w in ("solved", "failed", "rejected", "max", "fail") if w in lower), "ok")
    tone = (60, 140, 60) if word == "solved" else (196, 40, 40)
    w, h = frame.width, frame.height
    c.rect(2, h * 0.2, w - 2, h * 0.8, outline=tone + (220,), width=max(2, h // 20), radius=h * 0.1)
    c.fit_text(w * 0.1, h * 0.25, w * 0.9, h * 0.75, word.upper(), tone + (220,), "bold")
    return c.result()


def paint_frame(frame):
    """A frame drawn over another picture: a wooden rim (the window is cut by the sheet writer)."""
    c = Canvas(frame.width, frame.height)
    wood(c, 0, 0, frame.width, frame.height, (196, 150, 90), radius=4, border=2)
    return c.result()


def paint_strip_rim(frame):
    """A challenge line's strip: a rim around a clear inside, so that the text stays on the popup's paper and a
    tint colours only the rim; the left and right pieces close the rim at their ends."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    rim = (150, 128, 96, 255)
    c.line([(0, 2), (w, 2)], rim, 3)
    c.line([(0, h - 3), (w, h - 3)], rim, 3)
    if frame.name.startswith("ramka_l"):
        c.line([(2, 2), (2, h - 3)], rim, 3)
    elif frame.name.startswith("ramka_p"):
        c.line([(w - 3, 2), (w - 3, h - 3)], rim, 3)
        c.line([(6, 8), (6, h - 9)], rim, 2)
    return c.result()


def paint_tab(frame):
    c = Canvas(frame.width, frame.height)
    paper(c, 0, 0, frame.width, frame.height + 8, legible_tone((236, 224, 196)), radius=min(frame.width,
                                                                                          frame.height) // 4)
    return c.result()


def paint_badge(frame):
    c = Canvas(frame.width, frame.height)
    s = min(frame.width, frame.height)
    tone = RED if "new" in frame.name or "discount" in frame.name else (230, 170, 40)
    c.ellipse((frame.width - s) / 2, (frame.height - s) / 2, (frame.width + s) / 2, (frame.height + s) / 2,
              fill=tone, outline=darker(tone, 0.4), width=2)
    GLYPHS["star"](c.pen(0, 0, frame.width, frame.height), (255, 255, 255), tone)
    return c.result()


def paint_reward_badge(frame):
    """The achievements' and the level-up's reward badge: a gold rim round plain paper, where the candy and its
    dark "+N" sit legibly."""
    c = Canvas(frame.width, frame.height)
    s = min(frame.width, frame.height)
    x0, y0 = (frame.width - s) / 2, (frame.height - s) / 2
    gold = (230, 170, 40)
    c.ellipse(x0, y0, x0 + s, y0 + s, fill=gold, outline=darker(gold, 0.4), width=2)
    rim = s * 0.11
    c.ellipse(x0 + rim, y0 + rim, x0 + s - rim, y0 + s - rim, fill=(252, 246, 228), outline=darker(gold, 0.2),
              width=2)
    return c.result()


TITLES = {"main_interface_logotype_pellmarrow": "PELLMARROW", "main_interface_logotype_RV": "RV STUDIO",
          "main_menu_crosspromo_tl1": "TINKERLOOM", "main_menu_crosspromo_tl2": "TINKERLOOM 2",
          "bonus_text": "BONUS!"}


def title_of(name):
    base = name.rsplit("/", 1)[-1]
    base = base[:-4] if base.endswith(".png") else base
    if base in TITLES:
        return TITLES[base]
    words = [w for w in base.split("_") if w and w not in ("th", "okladka", "cover", "logo", "logotype")]
    return " ".join(words).title() or base


def paint_plate(frame):
    """Logos, covers and titles: a title on a plate."""
    c = Canvas(frame.width, frame.height, scale=2 if frame.width * frame.height > 200000 else 3)
    plate(c, 0, 0, frame.width, frame.height, title_of(frame.name))
    return c.result()


# Pieces that tile into one picture (the popups' nine-piece frame, the top bar's strip, the paper headers, the
# text buttons' plate): the whole picture is drawn once and each piece is its cell, so tiled pieces join without
# seams. Kind -> (column widths, row heights); the pieces' frame sizes match these cells.
TILE_LAYOUTS = {
    "popup": ((48, 16, 48), (48, 16, 48)),
    "bar": ((32, 16, 32), (80,)),
    "paper": ((20, 16, 20), (56,)),
    "plate": ((24, 16, 24), (56,)),
    # The case files: folders whose one-pixel middles the code stretches below their tops, the notes likewise,
    # the unlock plate and the changer's tag (a middle and its end).
    "folder_01": ((760,), (110, 8)),
    "folder_02": ((760,), (110, 8)),
    "folder_03": ((860,), (120, 8)),
    "note": ((600,), (200, 8)),
    "recommend": ((24, 16, 24), (48,)),
    "tag": ((8, 24), (56,)),
    # The minigame tab bar: its paper frame, the title strip, the tab row and the final-ability button (dark
    # wood under light text; selected, a warmer wood).
    "tab_frame": ((16, 16, 16), (64,)),
    "tab_strip": ((56, 16, 56), (48,)),
    "tab_row": ((48, 16, 48), (32,)),
    "final": ((56, 16, 56), (56,)),
    "final_on": ((56, 16, 56), (56,)),
    # The daily bonus's day cards: a cap (mirrored for the bottom) over middles open at the bottom; today's is dark
    # wood under light text.
    "day_card": ((140,), (20, 40)),
    "today_card": ((140,), (20, 40)),
}
TILE_NAMES = [
    (re.compile(r"^shop_popup_0([1-9])\.png$"), lambda m: ("popup", (int(m[1]) - 1) % 3, (int(m[1]) - 1) // 3)),
    (re.compile(r"^top_bar_([LMR])\.png$"), lambda m: ("bar", "LMR".index(m[1]), 0)),
    (re.compile(r"^top_bar_paper_0([1-3])\.png$"), lambda m: ("paper", int(m[1]) - 1, 0)),
    (re.compile(r"^top_bar_(middle|side)\.png$"), lambda m: ("plate", 1 if m[1] == "middle" else 2, 0)),
    (re.compile(r"^case_file_0([1-3])_(top|middle)\.png$"),
     lambda m: (f"folder_0{m[1]}", 0, 0 if m[2] == "top" else 1)),
    (re.compile(r"^case_note_0([13])\.png$"), lambda m: ("note", 0, 0 if m[1] == "1" else 1)),
    (re.compile(r"^case_(?:recomend|description)_bg_([LMR])\.png$"), lambda m: ("recommend", "LMR".index(m[1]), 0)),
    (re.compile(r"^case_tag_0([13])\.png$"), lambda m: ("tag", 1 if m[1] == "1" else 0, 0)),
    (re.compile(r"^th_bar_0([1-3])\.png$"), lambda m: ("tab_frame", int(m[1]) - 1, 0)),
    (re.compile(r"^th_bar_1([0-2])\.png$"), lambda m: ("tab_strip", int(m[1]), 0)),
    (re.compile(r"^th_bar_(0[4-6]|1[3-5])\.png$"), lambda m: ("tab_row", (int(m[1]) - 1) % 3, 0)),
    (re.compile(r"^th_final_ico_bg_([LMR])\.png$"), lambda m: ("final", "LMR".index(m[1]), 0)),
    (re.compile(r"^th_final_ico_02_bg_([LMR])(_bomb)?\.png$"), lambda m: ("final_on", "LMR".index(m[1]), 0)),
    (re.compile(r"^daily_(day|today)_0([12])\.png$"),
     lambda m: ("day_card" if m[1] == "day" else "today_card", 0, int(m[2]) - 1)),
]
TILED_PATTERN = (r"^(shop_popup_0[1-9]|top_bar_[LMR]|top_bar_paper_0[1-3]|top_bar_side|top_bar_middle|"
                 r"case_file_0[1-3]_(top|middle)|case_note_0[13]|case_(recomend|description)_bg_[LMR]|case_tag_0[13]|"
                 r"th_bar_(0[1-6]|1[0-5])|th_final_ico(_02)?_bg_[LMR](_bomb)?|daily_(day|today)_0[12])\.png$")
FOLDER_TONES = {"folder_01": (214, 184, 128), "folder_02": (228, 204, 150), "folder_03": (200, 168, 110)}


@lru_cache(maxsize=None)
def _assembled(kind):
    cols, rows = TILE_LAYOUTS[kind]
    w, h = sum(cols), sum(rows)
    c = Canvas(w, h)
    if kind == "popup":
        # Paper on a dark wooden frame whose top band carries the white title.
        wood(c, 0, 0, w, h, WOOD_DARK, radius=8)
        paper(c, 6, rows[0] - 4, w - 6, h - 6, legible_tone(PAPER), PAPER_EDGE, radius=4)
    elif kind == "bar":
        wood(c, 0, 0, w, h, legible_tone(WOOD, [HEADER_TEXT]), radius=6)
    elif kind == "paper":
        paper(c, 0, 2, w, h - 2, legible_tone(PAPER), PAPER_EDGE, radius=8)
    elif kind in FOLDER_TONES:
        # Open at the bottom: the stretched middle continues the folder's sides.
        tone = legible_tone(FOLDER_TONES[kind])
        paper(c, 0, 2, w, h + 24, tone, darker(tone, 0.35), radius=10)
    elif kind == "note":
        paper(c, 0, 2, w, h + 24, legible_tone(PAPER), PAPER_EDGE, radius=6)
    elif kind == "recommend":
        paper(c, 0, 2, w, h - 2, legible_tone((236, 226, 190)), PAPER_EDGE, radius=10)
    elif kind == "tab_frame":
        paper(c, 0, -24, w, h + 24, legible_tone(PAPER), PAPER_EDGE, radius=4)
    elif kind == "tab_strip":
        paper(c, 0, 2, w, h - 2, legible_tone((236, 226, 190)), PAPER_EDGE, radius=10)
    elif kind == "tab_row":
        wood(c, 0, 0, w, h, legible_tone(WOOD), radius=6)
    elif kind in ("final", "final_on"):
        wood(c, 0, 0, w, h, WOOD_DARK if kind == "final" else darker(RED, 0.3), radius=10)
    elif kind == "day_card":
        paper(c, 0, 2, w, h + 24, legible_tone(PAPER), PAPER_EDGE, radius=10)
    elif kind == "today_card":
        wood(c, 0, 2, w, h + 24, WOOD_DARK, radius=10)
    elif kind == "tag":
        paper(c, -24, 4, w, h - 4, legible_tone(PAPER), PAPER_EDGE, radius=12)
    else:
        button(c, 1, 1, w - 1, h - 1, legible_tone(BUTTON))
    return c.result()


def paint_tiled(frame):
    for pattern, cell_of in TILE_NAMES:
        m = pattern.match(frame.name)
        if m:
            kind, col, row = cell_of(m)
            break
    cols, rows = TILE_LAYOUTS[kind]
    x0, y0 = sum(cols[:col]), sum(rows[:row])
    cell = _assembled(kind).crop((x0, y0, x0 + cols[col], y0 + rows[row]))
    return cell if cell.size == (frame.width, frame.height) else cell.resize((frame.width, frame.height))


def paint_digit(frame):
    """A headline letter or digit of the level-up page (game_flow_<d>, game_flow_L/E/V): printer's ink with a
    paper-white rim, so it reads on the newspaper's light page."""
    c = Canvas(frame.width, frame.height)
    digit = frame.name.rsplit("_", 1)[-1][:1]
    size = frame.height * 0.9
    for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2), (-1.5, -1.5), (1.5, 1.5), (-1.5, 1.5), (1.5, -1.5)):
        c.text(frame.width / 2 + dx, frame.height / 2 + dy, digit, size, (255, 255, 255))
    c.text(frame.width / 2, frame.height / 2, digit, size, HEADLINE_INK)
    return c.result()


def paint_picture(frame):
    """A picture card (tutorial pictures, photos, boss pictures): paper with a glyph that its name suggests."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    paper(c, 0, 0, w, h, legible_tone((250, 246, 234)), radius=min(w, h) // 12)
    glyph = glyph_for_words(frame.name, "question")
    s = min(w, h) * 0.72
    GLYPHS[glyph](c.pen((w - s) / 2, (h - s) / 2, (w + s) / 2, (h + s) / 2), (86, 70, 52), (250, 246, 234))
    return c.result()


def paint_pointing_hand(frame):
    """The tutorial's pointing hand: an index finger reaching up and to the left from a closed hand in a cuff.
    Its tip sits near the picture's top, left of the middle, where the code aims it."""
    c = Canvas(frame.width, frame.height)
    skin, ink, sleeve = (240, 198, 160), (92, 58, 36), (70, 102, 160)
    pen = c.pen(0, 0, frame.width, frame.height)
    # The cuff, then the closed fingers, the palm, the thumb and the index finger, each outlined.
    pen.poly([(0.70, 0.74), (0.98, 0.60), (1.0, 0.98), (0.80, 1.0)], fill=sleeve, outline=ink, width=0.03)
    pen.ellipse(0.36, 0.40, 0.86, 0.90, fill=skin, outline=ink, width=0.035)
    for cx, cy in ((0.66, 0.42), (0.78, 0.52), (0.84, 0.65)):
        pen.circle(cx, cy, 0.09, fill=skin, outline=ink, width=0.03)
    pen.line([(0.44, 0.78), (0.30, 0.64)], fill=ink, width=0.16)
    pen.line([(0.44, 0.78), (0.30, 0.64)], fill=skin, width=0.10)
    pen.line([(0.56, 0.52), (0.12, 0.07)], fill=ink, width=0.19)
    pen.line([(0.56, 0.52), (0.12, 0.07)], fill=skin, width=0.13)
    pen.ellipse(0.09, 0.05, 0.17, 0.12, fill=(250, 232, 215))
    return c.result()
