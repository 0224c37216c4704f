"""Frames of the story plumbing: the dialogue frame and its bubble, the portrait frame and background
(gfx_gui), and the transition's strip, location pictures and detective picture (gfx_animations).

name -> (sheet, width, height, colour, label); a label of None draws one flat colour (the nine-slice pieces,
which are stretched); the others are drawn by their role."""
from PIL import Image

PAPER = (236, 226, 198)
BUBBLE = (250, 248, 240)
WOOD = (120, 88, 56)
STREET = (96, 104, 112)
SKY = (150, 178, 206)


def _pieces():
    pieces = {}
    # The dialogue frame: 40-px corners and edges, so an 882 x 268 frame has an 802 x 188 centre. Stretched pieces
    # are 64 px long, so the sheet's neighbours bleed in less at their ends.
    for n in range(1, 10):
        w = 64 if n in (2, 5, 8) else 40
        h = 64 if n in (4, 5, 6) else 40
        pieces[f"game_flow_popup_{n:02d}.png"] = ("gfx_gui", w, h, WOOD if n != 5 else PAPER, None)
    pieces["game_flow_popup_telephone.png"] = ("gfx_gui", 56, 56, (60, 60, 60), "tel")
    # The speech bubble: 24-px corners and edges; 10 is the tail, 11 the monologue's tail.
    for n in range(1, 10):
        w = 64 if n in (2, 5, 8) else 24
        h = 64 if n in (4, 5, 6) else 24
        pieces[f"game_flow_bubble_{n:02d}.png"] = ("gfx_gui", w, h, BUBBLE, None)
    pieces["game_flow_bubble_10.png"] = ("gfx_gui", 40, 32, BUBBLE, "")
    pieces["game_flow_bubble_11.png"] = ("gfx_gui", 40, 32, BUBBLE, "o")
    # The portrait: a 280 x 340 frame shown at 0.63, its background behind the figure at 1.36.
    pieces["ramka_01.png"] = ("gfx_gui", 280, 340, WOOD, "")
    pieces["game_flow_people_frame_bg.png"] = ("gfx_gui", 116, 136, (206, 196, 170), "")
    # The transition's strip (1024 wide, so it fills a 1024-point screen) and its pictures.
    pieces["story_bg.png"] = ("gfx_animations", 1024, 200, SKY, "")
    pieces["story_bg_middle_01.png"] = ("gfx_animations", 1024, 48, STREET, None)
    pieces["story_taxi.png"] = ("gfx_animations", 320, 200, (201, 162, 39), "taxi stand")
    pieces["transition_detective.png"] = ("gfx_animations", 320, 200, (43, 58, 103), "office")
    for name, label in (("apartment", "apartment"), ("industrial", "industrial"), ("museum", "museum"),
                        ("park", "park"), ("city", "city")):
        pieces[f"transition_{name}.png"] = ("gfx_animations", 360, 200, (176, 125, 58), label)
    return pieces


PIECES = _pieces()


def _flat(frame):
    return Image.new("RGBA", (frame.width, frame.height), frame.colour + (255,))


def flat_painter(name):
    """The flat painter for a stretched piece, else None."""
    piece = PIECES.get(name)
    return _flat if piece and piece[4] is None else None
