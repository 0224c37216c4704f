"""The slot machine's pieces: the cabinet with its windows for the three reels and the chip counter, the white
behind them, the chip, the tray cover, the arm's stick and knob, the lamps; and the promotion popup's button,
discount tab and price stroke."""
from .draw import Canvas, darker, lighter
from .glyphs import GLYPHS

RED = (176, 40, 36)
GOLD = (214, 170, 64)
CHIP = (40, 110, 170)

# The cabinet's windows (left, top, right, bottom from its top left), where the code puts the reels and the
# chip counter: reel centres at x 400 - 800 / 3.6 + n x 800 / 6.1, y 350 + 700 / 20 from the bottom; the counter
# at (400 + 800 / 6, 350 - 700 / 2.7) from the bottom.
MACHINE_SIZE = (800, 700)
REEL_CENTRES = [400 - 800 / 3.6 + n * 800 / 6.1 for n in range(3)]
REEL_Y = 700 - (350 + 700 / 20)
WINDOWS = [(x - 58, REEL_Y - 115, x + 58, REEL_Y + 115) for x in REEL_CENTRES]
COUNTER_WINDOW = (400 + 800 / 6 - 58, 700 - (350 - 700 / 2.7) - 38, 400 + 800 / 6 + 58, 700 - (350 - 700 / 2.7) + 38)


def paint_cabinet(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=darker(RED, 0.35), radius=36)
    c.rect(6, 6, w - 6, h - 6, fill=RED, radius=30)
    c.rect(40, 40, w - 40, h - 40, fill=lighter(RED, 0.12), outline=GOLD, width=4, radius=20)
    # The lamps' track, under the bulbs the code places.
    c.rect(56, 130, w - 70, h - 45, outline=darker(GOLD, 0.2), width=3, radius=14)
    for x0, y0, x1, y1 in WINDOWS + [COUNTER_WINDOW]:
        c.rect(x0 - 8, y0 - 8, x1 + 8, y1 + 8, fill=GOLD, radius=8)
        c.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, fill=darker(GOLD, 0.45), radius=4)
    # The pay line's marks beside the reels.
    left, right = WINDOWS[0][0] - 12, WINDOWS[2][2] + 12
    c.poly([(left - 18, REEL_Y - 12), (left, REEL_Y), (left - 18, REEL_Y + 12)], (255, 236, 170))
    c.poly([(right + 18, REEL_Y - 12), (right, REEL_Y), (right + 18, REEL_Y + 12)], (255, 236, 170))
    c.text(w / 2, 92, "DETECTIVE SLOTS", 40, (255, 236, 170))
    image = c.result()
    # The windows: transparent, so the reels and the counter behind show through.
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    for x0, y0, x1, y1 in WINDOWS + [COUNTER_WINDOW]:
        draw.rectangle((round(x0), round(y0), round(x1) - 1, round(y1) - 1), fill=(0, 0, 0, 0))
    return image


def paint_white(frame):
    c = Canvas(frame.width, frame.height)
    c.rect(0, 0, frame.width, frame.height, fill=(255, 255, 255))
    return c.result()


def paint_chip(frame):
    c = Canvas(frame.width, frame.height)
    s = min(frame.width, frame.height)
    c.ellipse(1, 1, s - 1, s - 1, fill=CHIP, outline=darker(CHIP, 0.5), width=2)
    for k in range(8):
        import math
        a = k * math.pi / 4
        cx, cy = s / 2 + math.cos(a) * s * 0.38, s / 2 + math.sin(a) * s * 0.38
        c.ellipse(cx - s * 0.07, cy - s * 0.07, cx + s * 0.07, cy + s * 0.07, fill=(255, 255, 255))
    c.ellipse(s * 0.24, s * 0.24, s * 0.76, s * 0.76, fill=lighter(CHIP, 0.35), outline=(255, 255, 255), width=2)
    return c.result()


def paint_cover(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=darker(GOLD, 0.4), radius=10)
    c.rect(3, 3, w - 3, h - 6, fill=GOLD, radius=8)
    c.rect(12, h * 0.45, w - 12, h * 0.6, fill=darker(GOLD, 0.3), radius=4)
    return c.result()


def paint_stick(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    c.rect(w * 0.25, 0, w * 0.75, h, fill=(170, 170, 180), outline=(90, 90, 100), width=2, radius=w * 0.2)
    c.rect(0, h - 24, w, h, fill=(90, 90, 100), radius=6)
    return c.result()


def paint_knob(frame):
    s = min(frame.width, frame.height)
    c = Canvas(frame.width, frame.height)
    c.ellipse(1, 3, s - 1, s - 1, fill=darker(RED, 0.5))
    c.ellipse(1, 1, s - 1, s - 3, fill=(220, 40, 40), outline=darker(RED, 0.5), width=2)
    c.ellipse(s * 0.22, s * 0.14, s * 0.55, s * 0.42, fill=(255, 170, 170))
    return c.result()


def paint_lamp(frame):
    s = min(frame.width, frame.height)
    c = Canvas(frame.width, frame.height)
    on = frame.name.endswith("_on.png")
    fill = (255, 240, 120) if on else (110, 84, 40)
    c.ellipse(1, 1, s - 1, s - 1, fill=fill, outline=darker(GOLD, 0.5), width=2)
    if on:
        c.ellipse(s * 0.25, s * 0.2, s * 0.55, s * 0.5, fill=(255, 255, 230))
    return c.result()


def paint_promo_button(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    green = (46, 120, 44)
    c.rect(0, 3, w, h, fill=darker(green, 0.5), radius=h * 0.3)
    c.rect(0, 0, w, h - 3, fill=green, outline=darker(green, 0.5), width=2, radius=h * 0.3)
    c.rect(6, 4, w - 6, h * 0.4, fill=lighter(green, 0.18), radius=h * 0.2)
    return c.result()


def paint_discount_tab(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    red = (200, 52, 24)
    c.poly([(w * 0.06, h * 0.2), (w * 0.98, 0), (w * 0.94, h * 0.8), (w * 0.02, h)], darker(red, 0.4))
    c.poly([(w * 0.08, h * 0.22), (w * 0.95, h * 0.04), (w * 0.92, h * 0.76), (w * 0.05, h * 0.95)], red)
    return c.result()


def paint_price_stroke(frame):
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    c.poly([(0, h * 0.7), (w, 0), (w, h * 0.3), (0, h)], (200, 30, 30))
    return c.result()


def paint_slot_piece(frame):
    name = frame.name
    if name == "slotmachine_bg.png":
        return paint_cabinet(frame)
    if name == "slotmachine_bg_white.png":
        return paint_white(frame)
    if name == "slotmachine_chip.png":
        return paint_chip(frame)
    if name == "slotmachine_cover.png":
        return paint_cover(frame)
    if name == "slotmachine_ramie.png":
        return paint_stick(frame)
    if name == "slotmachine_kula.png":
        return paint_knob(frame)
    return paint_lamp(frame)


def paint_promo_piece(frame):
    if frame.name == "promo_button.png":
        return paint_promo_button(frame)
    if frame.name == "promo_tab_discount.png":
        return paint_discount_tab(frame)
    return paint_price_stroke(frame)
