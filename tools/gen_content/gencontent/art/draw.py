"""Drawing helpers of the role painters: supersampled canvases, a pen over a unit square, paper, wood and button
surfaces, title plates, colour mixing and the contrast ratio of text over a picture."""
from PIL import Image, ImageDraw, ImageFont

FONT_FILES = {
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "serif": "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "serif_condensed": "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf",
}
SUPERSAMPLE = 3
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
PAPER = (246, 238, 214)
PAPER_EDGE = (150, 122, 84)
WOOD = (176, 122, 70)
WOOD_DARK = (112, 72, 38)
INK = (58, 46, 38)
# Colours the code writes text in over pictures (labels of menus, popups, counters and notes).
TEXT_COLOURS = [(55, 46, 29), (58, 46, 38), (95, 86, 71), (0, 0, 0)]
MIN_CONTRAST = 4.5

_fonts = {}


def font(kind, size):
    key = (kind, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_FILES[kind], size)
    return _fonts[key]


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(colour, t):
    return mix(colour, WHITE, t)


def darker(colour, t):
    return mix(colour, BLACK, t)


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def luminance(colour):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def legible_tone(colour, text_colours=TEXT_COLOURS, minimum=MIN_CONTRAST):
    """The colour, lightened in small steps until every text colour over it reaches the minimum contrast."""
    for step in range(21):
        tone = lighter(colour, step / 20)
        if all(contrast(tone, text) >= minimum for text in text_colours):
            return tone
    raise ValueError(f"no tone of {colour} carries the text colours {text_colours}")


def legible_tones(tones, text_colours=TEXT_COLOURS):
    return {name: legible_tone(tone, text_colours) for name, tone in tones.items()}


class Pen:
    """Draws in a unit square (0..1 both ways, y down) fitted and centred in a box of a canvas; widths are
    fractions of the square's side."""

    def __init__(self, draw, box):
        x0, y0, x1, y1 = box
        self.side = min(x1 - x0, y1 - y0)
        self.left = x0 + (x1 - x0 - self.side) / 2
        self.top = y0 + (y1 - y0 - self.side) / 2
        self.draw = draw

    def p(self, x, y):
        return (self.left + x * self.side, self.top + y * self.side)

    def w(self, width):
        return max(1, int(round(width * self.side)))

    def box(self, x0, y0, x1, y1):
        (a, b), (c, d) = self.p(x0, y0), self.p(x1, y1)
        return (min(a, c), min(b, d), max(a, c), max(b, d))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0.0):
        self.draw.ellipse(self.box(x0, y0, x1, y1), fill=_c(fill), outline=_c(outline),
                          width=self.w(width) if outline is not None else 0)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0.0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0.0, radius=0.0):
        box = self.box(x0, y0, x1, y1)
        w = self.w(width) if outline is not None else 0
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * self.side, fill=_c(fill), outline=_c(outline), width=w)
        else:
            self.draw.rectangle(box, fill=_c(fill), outline=_c(outline), width=w)

    def poly(self, points, fill=None, outline=None, width=0.0):
        xy = [self.p(x, y) for x, y in points]
        self.draw.polygon(xy, fill=_c(fill), outline=_c(outline), width=self.w(width) if outline is not None else 1)

    def line(self, points, fill, width):
        xy = [self.p(x, y) for x, y in points]
        self.draw.line(xy, fill=_c(fill), width=self.w(width), joint="curve")
        r = self.w(width) / 2
        for x, y in (xy[0], xy[-1]):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=_c(fill))

    def arc(self, cx, cy, rx, ry, start, end, fill, width):
        self.draw.arc(self.box(cx - rx, cy - ry, cx + rx, cy + ry), start, end, fill=_c(fill), width=self.w(width))

    def chord(self, cx, cy, rx, ry, start, end, fill):
        self.draw.chord(self.box(cx - rx, cy - ry, cx + rx, cy + ry), start, end, fill=_c(fill))

    def pie(self, cx, cy, rx, ry, start, end, fill):
        self.draw.pieslice(self.box(cx - rx, cy - ry, cx + rx, cy + ry), start, end, fill=_c(fill))

    def text(self, x, y, text, size, fill, kind="bold", anchor="mm"):
        self.draw.text(self.p(x, y), text, font=font(kind, max(1, int(size * self.side))), fill=_c(fill),
                       anchor=anchor)


def _c(colour):
    if colour is None:
        return None
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


class Canvas:
    """An RGBA picture drawn at SUPERSAMPLE times its size and scaled down when done, for smooth edges."""

    def __init__(self, width, height, fill=(0, 0, 0, 0), scale=SUPERSAMPLE):
        self.width, self.height, self.k = width, height, scale
        self.image = Image.new("RGBA", (width * scale, height * scale), _c(fill))
        self.draw = ImageDraw.Draw(self.image, "RGBA")

    def box(self, x0, y0, x1, y1):
        k = self.k
        return (x0 * k, y0 * k, x1 * k, y1 * k)

    def pen(self, x0, y0, x1, y1):
        return Pen(self.draw, self.box(x0, y0, x1, y1))

    def full_pen(self):
        return Pen(self.draw, (0, 0, self.width * self.k, self.height * self.k))

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0):
        k = self.k
        box = (x0 * k, y0 * k, x1 * k - 1, y1 * k - 1)
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * k, fill=_c(fill), outline=_c(outline), width=width * k)
        else:
            self.draw.rectangle(box, fill=_c(fill), outline=_c(outline), width=width * k)

    def line(self, points, fill, width):
        k = self.k
        self.draw.line([(x * k, y * k) for x, y in points], fill=_c(fill), width=max(1, int(width * k)))

    def poly(self, points, fill):
        k = self.k
        self.draw.polygon([(x * k, y * k) for x, y in points], fill=_c(fill))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        k = self.k
        self.draw.ellipse((x0 * k, y0 * k, x1 * k, y1 * k), fill=_c(fill), outline=_c(outline), width=width * k)

    def text(self, x, y, text, size, fill, kind="bold", anchor="mm"):
        self.draw.text((x * self.k, y * self.k), text, font=font(kind, int(size * self.k)), fill=_c(fill),
                       anchor=anchor)

    def fit_text(self, x0, y0, x1, y1, text, fill, kind="bold", largest=72, smallest=8):
        """The text centred in the box at the largest size that fits on one line."""
        for size in range(largest, smallest - 1, -1):
            left, top, right, bottom = self.draw.textbbox((0, 0), text, font=font(kind, size * self.k))
            if right - left <= (x1 - x0) * self.k and bottom - top <= (y1 - y0) * self.k:
                self.text((x0 + x1) / 2, (y0 + y1) / 2, text, size, fill, kind)
                return size
        return 0

    def result(self):
        if self.k == 1:
            return self.image
        # Drawn at exact multiples of the size, so a box reduction is exact and fast.
        return self.image.reduce(self.k)


def vertical_gradient(canvas, x0, y0, x1, y1, top, bottom):
    steps = max(1, int(y1 - y0))
    for i in range(steps):
        canvas.rect(x0, y0 + i, x1, y0 + i + 1, fill=mix(top, bottom, i / max(1, steps - 1)))


def paper(canvas, x0, y0, x1, y1, colour=PAPER, edge=PAPER_EDGE, radius=6, border=2):
    """A sheet of light paper: a darker rim, a soft shade along the bottom and right, a border."""
    shade = darker(colour, 0.12)
    canvas.rect(x0, y0, x1, y1, fill=shade, radius=radius)
    inset = max(2, min(x1 - x0, y1 - y0) // 16)
    canvas.rect(x0, y0, x1 - inset, y1 - inset, fill=colour, radius=radius)
    canvas.rect(x0 + inset, y0 + inset, x1 - inset * 2, y0 + inset * 2, fill=lighter(colour, 0.5), radius=radius)
    canvas.rect(x0, y0, x1, y1, outline=edge, width=border, radius=radius)


def wood(canvas, x0, y0, x1, y1, colour=WOOD, radius=8, border=3):
    """A wooden board: planks with grain, a light top edge and a dark border."""
    canvas.rect(x0, y0, x1, y1, fill=colour, radius=radius)
    grain = darker(colour, 0.18)
    height = y1 - y0
    for i in range(1, 6):
        y = y0 + height * i / 6
        canvas.line([(x0 + radius, y), (x1 - radius, y + (i % 2) * 2)], grain, max(1, height // 60))
    canvas.rect(x0 + border, y0 + border, x1 - border, y0 + border + max(2, height // 14), fill=lighter(colour, 0.3),
                radius=radius // 2)
    canvas.rect(x0, y0, x1, y1, outline=darker(colour, 0.45), width=border, radius=radius)


def button(canvas, x0, y0, x1, y1, colour, radius=None):
    """A rounded button: a dark rim, a lighter upper half and a shade under its lower edge."""
    r = radius if radius is not None else min(x1 - x0, y1 - y0) // 3
    canvas.rect(x0, y0 + 3, x1, y1, fill=darker(colour, 0.45), radius=r)
    canvas.rect(x0, y0, x1, y1 - 3, fill=colour, radius=r)
    canvas.rect(x0 + 4, y0 + 3, x1 - 4, (y0 + y1) / 2, fill=lighter(colour, 0.35), radius=r)
    canvas.rect(x0, y0, x1, y1, outline=darker(colour, 0.5), width=2, radius=r)


def plate(canvas, x0, y0, x1, y1, title, subtitle=None, colour=WOOD, panel=PAPER, ink=INK):
    """A title on a plate: a wooden board with a paper panel carrying the title (and a smaller subtitle)."""
    wood(canvas, x0, y0, x1, y1, colour)
    margin = max(6, min(x1 - x0, y1 - y0) // 8)
    px0, py0, px1, py1 = x0 + margin, y0 + margin, x1 - margin, y1 - margin
    paper(canvas, px0, py0, px1, py1, legible_tone(panel, [ink]), radius=4)
    for nx in (x0 + margin / 2, x1 - margin / 2):
        for ny in (y0 + margin / 2, y1 - margin / 2):
            r = max(2, margin / 4)
            canvas.ellipse(nx - r, ny - r, nx + r, ny + r, fill=(214, 190, 120), outline=darker(WOOD_DARK, 0.2),
                           width=1)
    inner_h = py1 - py0
    if subtitle:
        canvas.fit_text(px0 + 8, py0 + 4, px1 - 8, py0 + inner_h * 0.68, title, ink, "serif")
        canvas.fit_text(px0 + 8, py0 + inner_h * 0.66, px1 - 8, py1 - 4, subtitle, mix(ink, panel, 0.15), "sans")
    else:
        canvas.fit_text(px0 + 8, py0 + 4, px1 - 8, py1 - 4, title, ink, "serif")


def id_corner(canvas, text, colour, corner="br"):
    """A small id in a corner, on a light tag."""
    size = max(8, min(canvas.width, canvas.height) // 7)
    f = font("bold", size * canvas.k)
    left, top, right, bottom = canvas.draw.textbbox((0, 0), text, font=f)
    w, h = (right - left) / canvas.k + 4, (bottom - top) / canvas.k + 3
    x0 = canvas.width - w - 2 if corner[1] == "r" else 2
    y0 = canvas.height - h - 2 if corner[0] == "b" else 2
    canvas.rect(x0, y0, x0 + w, y0 + h, fill=(255, 255, 255, 215), radius=3)
    canvas.text(x0 + w / 2, y0 + h / 2, text, size, colour, "bold")
