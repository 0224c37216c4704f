"""Layered picture layouts of the characters and the detective's body (ipad/suspects_definitions/)."""
from ..art.faces import HEIGHT_SHIFT
from ..sheets.characters import CHARACTERS, LINEUPS, layout_file

FOLDER = "ipad/suspects_definitions/"

# Highest value of each of the twelve feature groups: race, gender, height, nose, mouth, hair length, hair type,
# hair colour, hat, upper face, lower face, middle face.
FEATURE_MAX = [3, 2, 3, 3, 3, 4, 2, 6, 2, 4, 4, 3]
HAT, UPPER_FACE, GENDER, HEIGHT, HAIR_COLOUR = 8, 9, 1, 2, 7
MAN, WOMAN, SHORT, WHITE = 1, 2, 1, 1
# In line-up 1 exactly one suspect wears a hat and one wears glasses.
LINEUP_ONE = set(LINEUPS[1][0])
HAT_WEARER, GLASSES_WEARER = 165, 168
# Case 3's line-up tutorial has the player turn cards 0, 1 and 3 after "Man" (yes), card 4 after "Short" (no) and
# card 5 after "White hair" (no): line-up 1's women and card 5's hair follow it.
TUTORIAL_WOMEN = {LINEUPS[1][0][i] for i in (0, 1, 3)}
TUTORIAL_WHITE_HAIR = LINEUPS[1][0][5]


def description(npc_id):
    values = [1 + (npc_id * 7 + group * 3) % top for group, top in enumerate(FEATURE_MAX)]
    values[GENDER] = 1 + npc_id % 2
    if npc_id in LINEUP_ONE:
        values[HAT] = 1 if npc_id == HAT_WEARER else 0
        values[UPPER_FACE] = 1 if npc_id == GLASSES_WEARER else 0
        values[GENDER] = WOMAN if npc_id in TUTORIAL_WOMEN else MAN
        if npc_id == TUTORIAL_WHITE_HAIR:
            values[HAIR_COLOUR] = WHITE
    return values


def _check_tutorial_lineup():
    """Each tutorial question rules out exactly the cards its step names, never the culprit."""
    members, culprit = LINEUPS[1]
    left = list(members)
    for rule, cards in ((lambda v: v[GENDER] == WOMAN, (0, 1, 3)), (lambda v: v[HEIGHT] == SHORT, (4,)),
                        (lambda v: v[HAIR_COLOUR] == WHITE, (5,))):
        ruled_out = [npc for npc in left if rule(description(npc))]
        assert ruled_out == [members[i] for i in cards] and culprit not in ruled_out, ruled_out
        left = [npc for npc in left if npc not in ruled_out]


_check_tutorial_lineup()


def number(value):
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def layer(image, x, y, depth, rotation=0, scale_x=1, scale_y=1, alpha=255, anchor_x=0.5, anchor_y=0.5):
    return (f'  <layer image="{image}">\n'
            f'    <item x="{number(x)}" y="{number(y)}" rotation="{number(rotation)}" depth="{depth}" '
            f'scaleX="{number(scale_x)}" scaleY="{number(scale_y)}" alpha="{number(alpha)}" '
            f'anchorX="{number(anchor_x)}" anchorY="{number(anchor_y)}"/>\n'
            '  </layer>\n')


def layout(layers, values=None):
    attr = f' description="{",".join(str(v) for v in values)}"' if values is not None else ""
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<items{attr}>\n' + "".join(layers) + "</items>\n"


HEAD_Y = -20    # the head's centre for a figure of normal height
CHART_Y = -12   # the height chart's centre: its rows line up with the tops of the heads
BODY_Y = 44     # the body's centre: its shoulders start under the chin


def npc_layout(npc_id):
    """A layer for every feature value of the description; the figure stands higher or lower by its height."""
    values = description(npc_id)
    race, gender, height, nose, mouth, length, kind, colour, hat, upper, lower, middle = values
    shift = HEIGHT_SHIFT[height]
    y = HEAD_Y + shift
    # The first layer is the frame and the last the shadow: portraits leave both out.
    layers = [
        layer("suspect_frame.png", 0, 0, 10),
        layer(f"suspect_height_{height}.png", 0, CHART_Y, 0),
        layer(f"suspect_body_{gender}.png", 0, BODY_Y + shift, 2),
        layer(f"suspect_head_{race}.png", 0, y, 3),
        layer(f"suspect_nose_{nose}.png", 0, y + 8, 4),
        layer(f"suspect_mouth_{mouth}.png", 0, y + 28, 4),
    ]
    if middle:
        layers.append(layer(f"suspect_facemiddle_{middle}.png", 0, y + 12, 5))
    layers.append(layer(f"suspect_hair_{length}_{kind}_{colour}.png", 0, y, 6))
    if upper:
        layers.append(layer(f"suspect_faceup_{upper}.png", 0, y - 6, 7))
    if lower:
        layers.append(layer(f"suspect_facedown_{lower}.png", 0, y + 36, 7))
    if hat:
        layers.append(layer(f"suspect_hat_{hat}.png", 0, y - 46, 8))
    layers.append(layer("suspect_shadow.png", 0, 100, 1, scale_y=0.5, alpha=128))
    return layout(layers, values)


# One layer per wardrobe category, named by the category's prefix; the second set is the woman's.
DETECTIVE_PARTS = [
    ("glowa", 0, -40, 2), ("wlos", 0, -70, 4), ("oczy", 0, -45, 3), ("nos", 0, -35, 3), ("usta", 0, -20, 3),
    ("wasy", 0, -28, 4), ("okular", 0, -45, 5), ("cialo", 0, 60, 1), ("hat", 0, -95, 6),
]


def detective_layout(sex):
    layers = []
    for prefix, x, y, depth in DETECTIVE_PARTS:
        if prefix == "wasy" and sex == 2:
            prefix = "kolczyki"
        layers.append(layer(f"{prefix}_base.png", x + (2 if sex == 2 else 0), y, depth))
    return layout(layers)


def files(context):
    out = {FOLDER + layout_file(npc_id): npc_layout(npc_id) for npc_id in CHARACTERS}
    out[FOLDER + "detective_01.xml"] = detective_layout(1)
    out[FOLDER + "detective_02.xml"] = detective_layout(2)
    return out
