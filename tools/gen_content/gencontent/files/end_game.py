"""The end-game popup's picture: a light sheet (the thank-you line lies on its upper part) with the trophy and
the detective's magnifier below."""
from ..art.draw import Canvas, legible_tone, paper
from ..art.glyphs import GLYPHS
from .platform_door import jpeg_bytes

SIZE = (600, 260)
INK = (86, 70, 52)
THANKS = (118, 62, 90)


def picture():
    w, h = SIZE
    c = Canvas(w, h)
    tone = legible_tone((250, 246, 234), [THANKS, INK])
    paper(c, 0, 0, w, h, tone, radius=12)
    s = h * 0.5
    for glyph, cx in (("magnifier", w * 0.3), ("trophy", w * 0.5), ("star", w * 0.7)):
        GLYPHS[glyph](c.pen(cx - s / 2, h * 0.42, cx + s / 2, h * 0.42 + s), INK, tone)
    return c.result()


def files(context):
    return {"ipad/game_ending_popup.jpg": jpeg_bytes(picture())}
