"""Frames of the board's street (gfx_animations): the step tiles, the vignette over the strip (clear inside), the
walls and top corners, the task characters' placeholder figures (the cop for police tasks, the tough for the
others), the end markers' cat, the task balloons and the warnings of the last three moves.

name -> (sheet, width, height); the painters below draw them (the balloons go to the role table's bubble)."""
from .art.draw import Canvas, darker, lighter

SHEET = "gfx_animations"
STEP = (64, 24)
PIECES = {
    "story_step.png": (SHEET, STEP[0], STEP[1]),
    "story_bg_winieta.png": (SHEET, 1024, 200),
    "story_wall.png": (SHEET, 40, 160), "story_wall_02.png": (SHEET, 40, 160),
    "story_left_corner.png": (SHEET, 32, 32), "story_right_corner.png": (SHEET, 32, 32),
    "story_cat.png": (SHEET, 80, 60),
    "story_badass.png": (SHEET, 60, 120), "story_cop.png": (SHEET, 60, 120),
    "story_task_bubble_01a.png": (SHEET, 110, 64), "story_task_bubble_02a.png": (SHEET, 110, 64),
    "end_farm1.png": (SHEET, 160, 160), "end_farm2.png": (SHEET, 160, 160), "end_farm3.png": (SHEET, 160, 160),
    # Bonus tasks, the incoming-task indicators and the detective's thought cloud.
    "story_candy.png": (SHEET, 48, 48),
    "story_candy_cloud_01.png": (SHEET, 110, 64), "story_candy_cloud_02.png": (SHEET, 110, 64),
    "incoming_task_bg.png": (SHEET, 60, 60), "story_task_bubble_01b.png": (SHEET, 110, 64),
    "difficulty_cloud_01.png": (SHEET, 14, 12), "difficulty_cloud_02.png": (SHEET, 20, 16),
    "difficulty_cloud_03.png": (SHEET, 26, 20), "difficulty_cloud_04.png": (SHEET, 180, 90),
    # The candy truck's load bar.
    "story_truck_bar_bg.png": (SHEET, 100, 18), "story_truck_bar_full.png": (SHEET, 96, 14),
    # The fever: the banner's ends and middle, the scenery, the ray and the board's blinking border.
    "fever_red_bg_01.png": (SHEET, 40, 60), "fever_red_bg_02.png": (SHEET, 16, 60),
    "fever_story_bg.png": (SHEET, 1024, 220), "fever_ray.png": (SHEET, 256, 256),
    "fever_border_01.png": (SHEET, 48, 48), "fever_border_02.png": (SHEET, 16, 48),
}

COBBLE = (150, 142, 128)
BRICK = (150, 82, 60)
INK = (40, 36, 32)


def _step(frame):
    c = Canvas(frame.width, frame.height, fill=COBBLE + (255,))
    w, h = frame.width, frame.height
    c.rect(0, 0, w, 3, fill=lighter(COBBLE, 0.3))
    for x in (0, w / 2):
        c.rect(x, 3, x + 2, h, fill=darker(COBBLE, 0.3))
    c.rect(0, h / 2, w, h / 2 + 2, fill=darker(COBBLE, 0.3))
    return c.result()


def _vignette(frame):
    """Clear inside; the strip's edges darken over 12 points."""
    c = Canvas(frame.width, frame.height, scale=1)
    w, h, band = frame.width, frame.height, 12
    for i in range(band):
        alpha = int(150 * (1 - i / band))
        shade = (20, 18, 16, alpha)
        c.rect(i, i, w - i, i + 1, fill=shade)
        c.rect(i, h - i - 1, w - i, h - i, fill=shade)
        c.rect(i, i + 1, i + 1, h - i - 1, fill=shade)
        c.rect(w - i - 1, i + 1, w - i, h - i - 1, fill=shade)
    return c.result()


def _wall(frame):
    c = Canvas(frame.width, frame.height, fill=BRICK + (255,))
    w, h = frame.width, frame.height
    for row, y in enumerate(range(0, h, 16)):
        c.rect(0, y, w, y + 2, fill=darker(BRICK, 0.35))
        x = 0 if row % 2 else w / 2
        c.rect(x, y, x + 2, y + 16, fill=darker(BRICK, 0.35))
    return c.result()


def _corner(frame):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    points = [(0, 0), (w, 0), (0, h)] if "left" in frame.name else [(0, 0), (w, 0), (w, h)]
    c.poly(points, (60, 48, 36))
    return c.result()


def _figure(frame):
    """A standing figure: the cop in blue with a cap, the tough in grey with a dark hat."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    cop = "cop" in frame.name
    body = (52, 84, 160) if cop else (96, 96, 104)
    c.rect(w * 0.3, h * 0.78, w * 0.46, h, fill=darker(body, 0.4))
    c.rect(w * 0.54, h * 0.78, w * 0.7, h, fill=darker(body, 0.4))
    c.rect(w * 0.2, h * 0.34, w * 0.8, h * 0.8, fill=body, outline=darker(body, 0.5), width=2, radius=8)
    c.ellipse(w * 0.3, h * 0.1, w * 0.7, h * 0.36, fill=(236, 196, 160), outline=INK, width=2)
    hat = (30, 48, 110) if cop else (36, 32, 30)
    c.rect(w * 0.26, h * 0.06, w * 0.74, h * 0.16, fill=hat, radius=4)
    if cop:
        c.ellipse(w * 0.44, h * 0.42, w * 0.56, h * 0.52, fill=(230, 190, 40))
    return c.result()


def _cat(frame):
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    fur = (70, 64, 60)
    c.ellipse(w * 0.1, h * 0.45, w * 0.72, h, fill=fur)
    c.ellipse(w * 0.56, h * 0.2, w * 0.92, h * 0.66, fill=fur)
    c.poly([(w * 0.58, h * 0.3), (w * 0.62, h * 0.02), (w * 0.72, h * 0.24)], fur)
    c.poly([(w * 0.76, h * 0.24), (w * 0.86, h * 0.02), (w * 0.9, h * 0.3)], fur)
    c.rect(w * 0.0, h * 0.5, w * 0.16, h * 0.58, fill=fur, radius=3)
    for x in (0.68, 0.8):
        c.ellipse(w * x, h * 0.36, w * (x + 0.06), h * 0.44, fill=(226, 210, 80))
    return c.result()


def _taxi(frame):
    """The end marker and the transition's taxi: a yellow cab from the side, with its roof sign."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    yellow, dark = (236, 190, 40), (40, 36, 34)
    c.rect(w * 0.3, h * 0.3, w * 0.72, h * 0.56, fill=yellow, outline=darker(yellow, 0.5), width=3, radius=10)
    for x0, x1 in ((0.34, 0.5), (0.53, 0.68)):
        c.rect(w * x0, h * 0.34, w * x1, h * 0.52, fill=(170, 208, 230), radius=4)
    c.rect(w * 0.06, h * 0.52, w * 0.94, h * 0.8, fill=yellow, outline=darker(yellow, 0.5), width=3, radius=12)
    for x in range(8):
        c.rect(w * (0.12 + x * 0.1), h * 0.62, w * (0.17 + x * 0.1), h * 0.68, fill=dark if x % 2 else yellow)
    for cx in (0.24, 0.76):
        c.ellipse(w * (cx - 0.09), h * 0.68, w * (cx + 0.09), h * 0.97, fill=dark)
        c.ellipse(w * (cx - 0.04), h * 0.76, w * (cx + 0.04), h * 0.89, fill=(170, 170, 176))
    c.rect(w * 0.42, h * 0.16, w * 0.6, h * 0.3, fill=dark, radius=4)
    c.text(w * 0.51, h * 0.23, "TAXI", h * 0.1, yellow)
    return c.result()


def _warning(frame):
    """The last moves: a red round plate with the number left."""
    c = Canvas(frame.width, frame.height)
    w, h = frame.width, frame.height
    red = (196, 48, 40)
    c.ellipse(4, 4, w - 4, h - 4, fill=red, outline=darker(red, 0.5), width=6)
    digit = frame.name[len("end_farm"):][:1]
    c.text(w / 2, h / 2, digit, h * 0.62, (255, 255, 255))
    return c.result()


PAINTERS = {"story_step.png": _step, "story_bg_winieta.png": _vignette, "story_wall.png": _wall,
            "story_wall_02.png": _wall, "story_left_corner.png": _corner, "story_right_corner.png": _corner,
            "story_cat.png": _cat, "story_taxi.png": _taxi, "story_badass.png": _figure, "story_cop.png": _figure}
PAINTERS.update({f"end_farm{n}.png": _warning for n in (1, 2, 3)})


def street_painter(name):
    """The street's own painter of a frame, else None."""
    return PAINTERS.get(name)
