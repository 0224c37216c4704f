"""Simple pictograms drawn with a Pen in its unit square: `GLYPHS[name](pen, ink, back)` draws the glyph in the
ink colour; `back` is the colour under it, used for holes and highlights."""
import math

from .draw import lighter, mix

GLYPHS = {}


def glyph(fn):
    GLYPHS[fn.__name__.rstrip("_")] = fn
    return fn


@glyph
def fingerprint(p, ink, back):
    for i, r in enumerate((0.07, 0.14, 0.21, 0.28, 0.35)):
        p.arc(0.5, 0.52, r * 0.85, r * 1.1, 200 - i * 8, 340 + i * 14 if i % 2 else 520, ink, 0.045)


@glyph
def footprint(p, ink, back):
    p.ellipse(0.36, 0.34, 0.66, 0.7, fill=ink)
    p.ellipse(0.4, 0.66, 0.62, 0.88, fill=ink)
    for i, (x, y, r) in enumerate(((0.36, 0.28, 0.05), (0.46, 0.22, 0.052), (0.56, 0.21, 0.048),
                                  (0.64, 0.24, 0.042), (0.7, 0.3, 0.036))):
        p.circle(x, y, r, fill=ink)


@glyph
def key(p, ink, back):
    p.circle(0.3, 0.5, 0.16, outline=ink, width=0.075)
    p.line([(0.45, 0.5), (0.86, 0.5)], ink, 0.085)
    p.rect(0.66, 0.5, 0.73, 0.66, fill=ink)
    p.rect(0.78, 0.5, 0.85, 0.62, fill=ink)


@glyph
def photo(p, ink, back):
    p.rect(0.14, 0.22, 0.86, 0.78, fill=ink, radius=0.04)
    p.rect(0.2, 0.28, 0.8, 0.72, fill=back)
    p.poly([(0.22, 0.7), (0.42, 0.42), (0.56, 0.6), (0.64, 0.5), (0.78, 0.7)], fill=ink)
    p.circle(0.68, 0.38, 0.06, fill=ink)


@glyph
def letter(p, ink, back):
    p.rect(0.14, 0.28, 0.86, 0.74, fill=ink, radius=0.03)
    p.line([(0.18, 0.33), (0.5, 0.56), (0.82, 0.33)], back, 0.05)


@glyph
def star(p, ink, back):
    points = []
    for i in range(10):
        r = 0.38 if i % 2 == 0 else 0.16
        a = math.pi / 2 + i * math.pi / 5
        points.append((0.5 + r * math.cos(a), 0.53 - r * math.sin(a)))
    p.poly(points, fill=ink)


@glyph
def magnifier(p, ink, back):
    p.circle(0.42, 0.42, 0.21, outline=ink, width=0.08)
    p.line([(0.58, 0.58), (0.82, 0.82)], ink, 0.12)


@glyph
def paw(p, ink, back):
    p.ellipse(0.32, 0.48, 0.68, 0.8, fill=ink)
    for x, y in ((0.26, 0.4), (0.4, 0.26), (0.6, 0.26), (0.74, 0.4)):
        p.ellipse(x - 0.07, y - 0.09, x + 0.07, y + 0.09, fill=ink)


@glyph
def lock(p, ink, back):
    p.arc(0.5, 0.44, 0.16, 0.18, 180, 360, ink, 0.075)
    p.line([(0.34, 0.44), (0.34, 0.5)], ink, 0.075)
    p.line([(0.66, 0.44), (0.66, 0.5)], ink, 0.075)
    p.rect(0.26, 0.46, 0.74, 0.84, fill=ink, radius=0.06)
    p.circle(0.5, 0.6, 0.05, fill=back)
    p.rect(0.48, 0.6, 0.52, 0.72, fill=back)


@glyph
def handcuffs(p, ink, back):
    p.circle(0.3, 0.62, 0.15, outline=ink, width=0.07)
    p.circle(0.7, 0.62, 0.15, outline=ink, width=0.07)
    p.line([(0.32, 0.46), (0.4, 0.3), (0.6, 0.3), (0.68, 0.46)], ink, 0.05)


@glyph
def flashlight(p, ink, back):
    p.poly([(0.6, 0.42), (0.92, 0.22), (0.92, 0.78), (0.6, 0.58)], fill=lighter(ink, 0.55))
    p.rect(0.1, 0.42, 0.46, 0.58, fill=ink, radius=0.03)
    p.poly([(0.44, 0.4), (0.6, 0.34), (0.6, 0.66), (0.44, 0.6)], fill=ink)


@glyph
def clock(p, ink, back):
    p.circle(0.5, 0.5, 0.34, fill=ink)
    p.circle(0.5, 0.5, 0.27, fill=back)
    p.line([(0.5, 0.5), (0.5, 0.3)], ink, 0.06)
    p.line([(0.5, 0.5), (0.65, 0.58)], ink, 0.06)


@glyph
def candy(p, ink, back):
    p.poly([(0.34, 0.5), (0.12, 0.32), (0.12, 0.68)], fill=ink)
    p.poly([(0.66, 0.5), (0.88, 0.32), (0.88, 0.68)], fill=ink)
    p.ellipse(0.28, 0.32, 0.72, 0.68, fill=ink)
    p.arc(0.5, 0.5, 0.12, 0.1, 200, 340, back, 0.04)


@glyph
def bag(p, ink, back):
    p.ellipse(0.22, 0.36, 0.78, 0.88, fill=ink)
    p.poly([(0.38, 0.18), (0.62, 0.18), (0.54, 0.38), (0.46, 0.38)], fill=ink)
    p.text(0.5, 0.63, "$", 0.34, back)


@glyph
def coin(p, ink, back):
    p.circle(0.5, 0.5, 0.36, fill=ink)
    p.circle(0.5, 0.5, 0.27, outline=back, width=0.035)
    p.text(0.5, 0.51, "$", 0.38, back)


@glyph
def bomb(p, ink, back):
    p.circle(0.44, 0.58, 0.27, fill=ink)
    p.rect(0.5, 0.26, 0.62, 0.36, fill=ink)
    p.line([(0.58, 0.28), (0.68, 0.18), (0.76, 0.2)], ink, 0.035)
    for a in range(0, 360, 60):
        x, y = 0.8 + 0.08 * math.cos(math.radians(a)), 0.16 + 0.08 * math.sin(math.radians(a))
        p.line([(0.8, 0.16), (x, y)], lighter(ink, 0.5), 0.03)
    p.circle(0.36, 0.5, 0.05, fill=lighter(ink, 0.4))


@glyph
def skull(p, ink, back):
    p.ellipse(0.22, 0.16, 0.78, 0.66, fill=ink)
    p.rect(0.33, 0.56, 0.67, 0.82, fill=ink, radius=0.05)
    p.circle(0.38, 0.44, 0.08, fill=back)
    p.circle(0.62, 0.44, 0.08, fill=back)
    p.poly([(0.5, 0.52), (0.45, 0.62), (0.55, 0.62)], fill=back)
    for x in (0.42, 0.5, 0.58):
        p.line([(x, 0.7), (x, 0.8)], back, 0.025)


@glyph
def mask(p, ink, back):
    p.ellipse(0.1, 0.32, 0.9, 0.7, fill=ink)
    p.ellipse(0.22, 0.42, 0.44, 0.58, fill=back)
    p.ellipse(0.56, 0.42, 0.78, 0.58, fill=back)


@glyph
def drop(p, ink, back):
    p.circle(0.5, 0.6, 0.24, fill=ink)
    p.poly([(0.5, 0.12), (0.28, 0.52), (0.72, 0.52)], fill=ink)
    p.ellipse(0.38, 0.52, 0.46, 0.66, fill=lighter(ink, 0.5))


@glyph
def swirl(p, ink, back):
    p.arc(0.5, 0.5, 0.32, 0.32, 200, 340, ink, 0.08)
    p.arc(0.5, 0.5, 0.32, 0.32, 20, 160, ink, 0.08)
    p.poly([(0.78, 0.26), (0.86, 0.46), (0.66, 0.42)], fill=ink)
    p.poly([(0.22, 0.74), (0.14, 0.54), (0.34, 0.58)], fill=ink)


@glyph
def lollipop(p, ink, back):
    p.line([(0.5, 0.55), (0.5, 0.9)], mix(ink, back, 0.5), 0.06)
    p.circle(0.5, 0.38, 0.26, fill=ink)
    p.arc(0.5, 0.38, 0.16, 0.16, 0, 300, back, 0.04)
    p.arc(0.5, 0.38, 0.07, 0.07, 0, 300, back, 0.035)


@glyph
def house(p, ink, back):
    p.poly([(0.5, 0.16), (0.12, 0.5), (0.88, 0.5)], fill=ink)
    p.rect(0.22, 0.48, 0.78, 0.84, fill=ink)
    p.rect(0.44, 0.6, 0.56, 0.84, fill=back)


@glyph
def door(p, ink, back):
    p.rect(0.28, 0.14, 0.72, 0.88, fill=ink, radius=0.03)
    p.rect(0.34, 0.2, 0.66, 0.84, fill=back)
    p.rect(0.38, 0.24, 0.62, 0.5, fill=ink)
    p.circle(0.6, 0.6, 0.035, fill=ink)


@glyph
def pin(p, ink, back):
    p.circle(0.5, 0.38, 0.24, fill=ink)
    p.poly([(0.3, 0.5), (0.7, 0.5), (0.5, 0.88)], fill=ink)
    p.circle(0.5, 0.38, 0.1, fill=back)


@glyph
def person(p, ink, back):
    p.circle(0.5, 0.3, 0.15, fill=ink)
    p.pie(0.5, 0.86, 0.3, 0.36, 180, 360, ink)


@glyph
def question(p, ink, back):
    p.circle(0.5, 0.5, 0.38, fill=ink)
    p.text(0.5, 0.52, "?", 0.56, back)


@glyph
def eye(p, ink, back):
    p.chord(0.5, 0.62, 0.4, 0.34, 180, 360, ink)
    p.chord(0.5, 0.38, 0.4, 0.34, 0, 180, ink)
    p.circle(0.5, 0.5, 0.13, fill=back)
    p.circle(0.5, 0.5, 0.06, fill=ink)


@glyph
def phone(p, ink, back):
    p.rect(0.2, 0.5, 0.8, 0.82, fill=ink, radius=0.06)
    p.arc(0.5, 0.48, 0.34, 0.2, 180, 360, ink, 0.1)
    p.circle(0.5, 0.66, 0.08, outline=back, width=0.03)


@glyph
def briefcase(p, ink, back):
    p.rect(0.38, 0.2, 0.62, 0.34, outline=ink, width=0.05, radius=0.03)
    p.rect(0.14, 0.3, 0.86, 0.8, fill=ink, radius=0.05)
    p.line([(0.14, 0.5), (0.86, 0.5)], back, 0.03)


@glyph
def trophy(p, ink, back):
    p.chord(0.5, 0.2, 0.26, 0.42, 0, 180, ink)
    p.arc(0.24, 0.34, 0.1, 0.1, 90, 270, ink, 0.05)
    p.arc(0.76, 0.34, 0.1, 0.1, 270, 450, ink, 0.05)
    p.rect(0.46, 0.6, 0.54, 0.74, fill=ink)
    p.rect(0.32, 0.74, 0.68, 0.84, fill=ink, radius=0.02)


@glyph
def chain(p, ink, back):
    for x, y in ((0.3, 0.62), (0.5, 0.5), (0.7, 0.38)):
        p.ellipse(x - 0.14, y - 0.09, x + 0.14, y + 0.09, outline=ink, width=0.05)


@glyph
def hand(p, ink, back):
    p.rect(0.3, 0.44, 0.7, 0.84, fill=ink, radius=0.1)
    for i, x in enumerate((0.34, 0.44, 0.54, 0.64)):
        p.rect(x - 0.04, 0.2 + abs(1.5 - i) * 0.05, x + 0.04, 0.5, fill=ink, radius=0.04)
    p.line([(0.32, 0.6), (0.18, 0.46)], ink, 0.08)


@glyph
def gear(p, ink, back):
    for a in range(0, 360, 45):
        x, y = 0.5 + 0.32 * math.cos(math.radians(a)), 0.5 + 0.32 * math.sin(math.radians(a))
        p.circle(x, y, 0.07, fill=ink)
    p.circle(0.5, 0.5, 0.29, fill=ink)
    p.circle(0.5, 0.5, 0.11, fill=back)


@glyph
def book(p, ink, back):
    p.poly([(0.5, 0.26), (0.14, 0.2), (0.14, 0.78), (0.5, 0.84)], fill=ink)
    p.poly([(0.5, 0.26), (0.86, 0.2), (0.86, 0.78), (0.5, 0.84)], fill=mix(ink, back, 0.3))
    for y in (0.36, 0.46, 0.56):
        p.line([(0.2, y), (0.42, y + 0.02)], back, 0.025)


@glyph
def newspaper(p, ink, back):
    p.rect(0.14, 0.2, 0.86, 0.8, fill=ink, radius=0.03)
    p.rect(0.2, 0.27, 0.8, 0.37, fill=back)
    p.rect(0.2, 0.44, 0.46, 0.72, fill=back)
    for y in (0.46, 0.55, 0.64, 0.72):
        p.line([(0.53, y), (0.8, y)], back, 0.03)


@glyph
def bolt(p, ink, back):
    p.poly([(0.56, 0.1), (0.24, 0.56), (0.46, 0.56), (0.4, 0.9), (0.76, 0.42), (0.54, 0.42)], fill=ink)


@glyph
def heart(p, ink, back):
    p.circle(0.36, 0.4, 0.17, fill=ink)
    p.circle(0.64, 0.4, 0.17, fill=ink)
    p.poly([(0.2, 0.48), (0.8, 0.48), (0.5, 0.84)], fill=ink)


@glyph
def truck(p, ink, back):
    p.rect(0.1, 0.3, 0.62, 0.7, fill=ink, radius=0.02)
    p.poly([(0.64, 0.4), (0.8, 0.4), (0.9, 0.54), (0.9, 0.7), (0.64, 0.7)], fill=ink)
    for x in (0.26, 0.76):
        p.circle(x, 0.72, 0.08, fill=ink)
        p.circle(x, 0.72, 0.035, fill=back)


@glyph
def wrench(p, ink, back):
    p.line([(0.3, 0.7), (0.62, 0.38)], ink, 0.1)
    p.circle(0.68, 0.32, 0.14, fill=ink)
    p.poly([(0.68, 0.32), (0.86, 0.22), (0.78, 0.14)], fill=back)
    p.circle(0.26, 0.74, 0.09, fill=ink)


@glyph
def brush(p, ink, back):
    p.line([(0.7, 0.2), (0.46, 0.52)], mix(ink, back, 0.35), 0.08)
    p.poly([(0.4, 0.48), (0.52, 0.58), (0.36, 0.84), (0.18, 0.8)], fill=ink)


@glyph
def chair(p, ink, back):
    p.rect(0.3, 0.14, 0.38, 0.86, fill=ink)
    p.rect(0.3, 0.48, 0.72, 0.56, fill=ink)
    p.rect(0.64, 0.52, 0.72, 0.86, fill=ink)
    p.rect(0.3, 0.14, 0.5, 0.44, outline=ink, width=0.04)


@glyph
def vase(p, ink, back):
    p.ellipse(0.28, 0.36, 0.72, 0.86, fill=ink)
    p.rect(0.4, 0.18, 0.6, 0.44, fill=ink)
    p.rect(0.34, 0.14, 0.66, 0.2, fill=ink)


@glyph
def plant(p, ink, back):
    p.poly([(0.32, 0.62), (0.68, 0.62), (0.62, 0.88), (0.38, 0.88)], fill=ink)
    p.ellipse(0.2, 0.3, 0.48, 0.5, fill=mix(ink, back, 0.25))
    p.ellipse(0.52, 0.24, 0.8, 0.44, fill=mix(ink, back, 0.25))
    p.ellipse(0.38, 0.12, 0.62, 0.36, fill=mix(ink, back, 0.25))
    p.line([(0.5, 0.62), (0.5, 0.26)], ink, 0.04)


@glyph
def shield(p, ink, back):
    p.poly([(0.5, 0.12), (0.82, 0.24), (0.76, 0.6), (0.5, 0.88), (0.24, 0.6), (0.18, 0.24)], fill=ink)
    star(_Inset(p, 0.2), back, ink)


@glyph
def camera(p, ink, back):
    p.rect(0.12, 0.32, 0.88, 0.78, fill=ink, radius=0.06)
    p.rect(0.36, 0.22, 0.6, 0.34, fill=ink)
    p.circle(0.5, 0.55, 0.16, fill=back)
    p.circle(0.5, 0.55, 0.09, fill=ink)


@glyph
def hourglass(p, ink, back):
    p.rect(0.26, 0.14, 0.74, 0.2, fill=ink)
    p.rect(0.26, 0.8, 0.74, 0.86, fill=ink)
    p.poly([(0.32, 0.2), (0.68, 0.2), (0.5, 0.5), (0.68, 0.8), (0.32, 0.8), (0.5, 0.5)], fill=ink)


@glyph
def flag(p, ink, back):
    p.line([(0.26, 0.14), (0.26, 0.88)], ink, 0.06)
    p.poly([(0.28, 0.16), (0.8, 0.26), (0.28, 0.5)], fill=ink)


@glyph
def target(p, ink, back):
    p.circle(0.5, 0.5, 0.36, fill=ink)
    p.circle(0.5, 0.5, 0.25, fill=back)
    p.circle(0.5, 0.5, 0.14, fill=ink)


@glyph
def dice(p, ink, back):
    p.rect(0.18, 0.18, 0.82, 0.82, fill=ink, radius=0.1)
    for x, y in ((0.34, 0.34), (0.66, 0.66), (0.5, 0.5), (0.66, 0.34), (0.34, 0.66)):
        p.circle(x, y, 0.06, fill=back)


@glyph
def ticket(p, ink, back):
    p.rect(0.12, 0.3, 0.88, 0.7, fill=ink, radius=0.04)
    p.circle(0.12, 0.5, 0.07, fill=back)
    p.circle(0.88, 0.5, 0.07, fill=back)
    p.line([(0.64, 0.34), (0.64, 0.66)], back, 0.02)


@glyph
def face(p, ink, back):
    p.ellipse(0.24, 0.14, 0.76, 0.84, fill=ink)
    p.circle(0.4, 0.42, 0.04, fill=back)
    p.circle(0.6, 0.42, 0.04, fill=back)
    p.arc(0.5, 0.58, 0.12, 0.08, 20, 160, back, 0.035)


@glyph
def comb(p, ink, back):
    p.rect(0.14, 0.3, 0.86, 0.44, fill=ink, radius=0.03)
    for i in range(9):
        x = 0.18 + i * 0.08
        p.rect(x, 0.42, x + 0.04, 0.72, fill=ink)


@glyph
def nose(p, ink, back):
    p.line([(0.48, 0.18), (0.38, 0.66), (0.5, 0.74), (0.62, 0.68)], ink, 0.07)


@glyph
def lips(p, ink, back):
    p.chord(0.5, 0.5, 0.34, 0.16, 180, 360, ink)
    p.chord(0.5, 0.5, 0.3, 0.2, 0, 180, ink)
    p.line([(0.18, 0.5), (0.82, 0.5)], back, 0.025)


@glyph
def moustache(p, ink, back):
    p.chord(0.34, 0.5, 0.2, 0.16, 180, 360, ink)
    p.chord(0.66, 0.5, 0.2, 0.16, 180, 360, ink)
    p.poly([(0.14, 0.5), (0.86, 0.5), (0.78, 0.58), (0.22, 0.58)], fill=ink)


@glyph
def glasses(p, ink, back):
    p.circle(0.3, 0.52, 0.15, outline=ink, width=0.06)
    p.circle(0.7, 0.52, 0.15, outline=ink, width=0.06)
    p.arc(0.5, 0.52, 0.06, 0.06, 200, 340, ink, 0.05)


@glyph
def shirt(p, ink, back):
    p.poly([(0.36, 0.18), (0.14, 0.3), (0.22, 0.48), (0.3, 0.44), (0.3, 0.84), (0.7, 0.84), (0.7, 0.44),
            (0.78, 0.48), (0.86, 0.3), (0.64, 0.18), (0.5, 0.3)], fill=ink)


@glyph
def hat(p, ink, back):
    p.ellipse(0.1, 0.58, 0.9, 0.76, fill=ink)
    p.rect(0.28, 0.26, 0.72, 0.66, fill=ink, radius=0.06)
    p.rect(0.28, 0.54, 0.72, 0.6, fill=back)


@glyph
def arrow(p, ink, back):
    p.rect(0.16, 0.42, 0.56, 0.58, fill=ink)
    p.poly([(0.54, 0.24), (0.86, 0.5), (0.54, 0.76)], fill=ink)


@glyph
def check(p, ink, back):
    p.line([(0.22, 0.52), (0.42, 0.72), (0.8, 0.3)], ink, 0.1)


@glyph
def cross(p, ink, back):
    p.line([(0.26, 0.26), (0.74, 0.74)], ink, 0.11)
    p.line([(0.74, 0.26), (0.26, 0.74)], ink, 0.11)


@glyph
def plus(p, ink, back):
    p.rect(0.42, 0.2, 0.58, 0.8, fill=ink)
    p.rect(0.2, 0.42, 0.8, 0.58, fill=ink)


@glyph
def music(p, ink, back):
    p.line([(0.4, 0.7), (0.4, 0.22), (0.76, 0.16), (0.76, 0.62)], ink, 0.06)
    p.ellipse(0.22, 0.62, 0.42, 0.78, fill=ink)
    p.ellipse(0.58, 0.56, 0.78, 0.72, fill=ink)


@glyph
def speaker(p, ink, back):
    p.poly([(0.14, 0.4), (0.3, 0.4), (0.52, 0.2), (0.52, 0.8), (0.3, 0.6), (0.14, 0.6)], fill=ink)
    p.arc(0.52, 0.5, 0.16, 0.2, -50, 50, ink, 0.05)
    p.arc(0.52, 0.5, 0.3, 0.32, -50, 50, ink, 0.05)


@glyph
def safe(p, ink, back):
    p.rect(0.16, 0.16, 0.84, 0.84, fill=ink, radius=0.04)
    p.rect(0.24, 0.24, 0.76, 0.76, outline=back, width=0.03)
    p.circle(0.5, 0.5, 0.12, outline=back, width=0.04)
    p.line([(0.5, 0.5), (0.58, 0.42)], back, 0.03)


@glyph
def tree(p, ink, back):
    p.rect(0.45, 0.6, 0.55, 0.88, fill=mix(ink, (90, 60, 30), 0.6))
    p.circle(0.5, 0.42, 0.28, fill=ink)


@glyph
def wave(p, ink, back):
    for y in (0.36, 0.52, 0.68):
        p.arc(0.3, y, 0.14, 0.08, 180, 360, ink, 0.05)
        p.arc(0.58, y, 0.14, 0.08, 0, 180, ink, 0.05)


@glyph
def stall(p, ink, back):
    p.poly([(0.12, 0.38), (0.24, 0.2), (0.76, 0.2), (0.88, 0.38)], fill=ink)
    for i in range(4):
        x = 0.12 + i * 0.19
        p.chord(x + 0.095, 0.38, 0.095, 0.08, 0, 180, ink)
    p.rect(0.2, 0.46, 0.8, 0.84, outline=ink, width=0.05)


class _Inset:
    """A pen that draws a glyph smaller, inside a margin of the original square."""

    def __init__(self, pen, margin):
        self._pen, self._m = pen, margin

    def __getattr__(self, name):
        return getattr(self._pen, name)

    def _t(self, v):
        return self._m + v * (1 - 2 * self._m)

    def p(self, x, y):
        return self._pen.p(self._t(x), self._t(y))

    def poly(self, points, fill=None, outline=None, width=0.0):
        self._pen.poly([(self._t(x), self._t(y)) for x, y in points], fill, outline, width)
