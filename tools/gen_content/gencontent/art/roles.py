"""The role table: which drawing a frame gets, by its name. The first rule whose pattern matches the name draws
it; a name no rule matches gets the default drawing of its sheet. New frames need no entry here when a rule
or their sheet's default already suits them; add a rule (pattern, painter) when they need a look of their own.
A painter takes the frame (name, width, height) and returns an RGBA picture of exactly that size."""
import re
import types

from PIL import ImageDraw

from . import faces, gui, icons, machine, pieces, scenes, skills
from .draw import Canvas, darker, lighter


def _number(name, default=1):
    match = re.search(r"(\d+)", name.rsplit("/", 1)[-1])
    return int(match.group(1)) if match else default


def _pieces(frame):
    if pieces.parse(frame.name):
        return pieces.paint(frame)
    return icons.icon(frame.width, frame.height, "board", "star", str(_number(frame.name)))


def _suspect(frame):
    return faces.paint_suspect(frame) or gui.paint_picture(frame)


def _office(frame):
    return scenes.office_piece(frame.width, frame.height, _number(frame.name))


def _furniture(frame):
    return scenes.furniture(frame.width, frame.height, _number(frame.name))


def _tutorial_arrow(frame):
    """The tutorial's arrow, pointing down (the code turns it to the other sides)."""
    return gui.paint_down_arrow(frame)


def _half_card_frame(frame):
    # Half of a card's frame: the code sets its mirror image beside it, so its inner (right) side stays open.
    image = gui.paint_frame(frame)
    ImageDraw.Draw(image).rectangle((4, 4, frame.width - 1, frame.height - 5), fill=(0, 0, 0, 0))
    return image


def _secret(frame):
    # A card whose achievement is hidden: a question mark, not the trophy its name suggests.
    return gui.paint_picture(types.SimpleNamespace(name="question", width=frame.width, height=frame.height))


def _trophy(frame):
    return scenes.trophy(frame.width, frame.height, _number(frame.name))


def _tutorial(frame):
    return scenes.tutorial_picture(frame.width, frame.height, frame.name)


def _article(frame):
    return scenes.photo(frame.width, frame.height, sepia=True)


BOSS_PICTURES = ["photo", "key", "letter", "footprint", "fingerprint", "briefcase"]


def _boss(frame):
    return scenes.photo(frame.width, frame.height, BOSS_PICTURES[(_number(frame.name) - 1) % len(BOSS_PICTURES)])


def _terrain(frame):
    return scenes.iso_tile(frame.width, frame.height, scenes.TERRAINS.get(_number(frame.name), "terrain"))


def _roll_over(frame):
    return scenes.iso_highlight(frame.width, frame.height)


def _footprint_badge(frame):
    return icons.footprint_badge(frame.width, frame.height, active=not frame.name.endswith("_off.png"))


def _timer(frame):
    return icons.timer_dial(frame.width, frame.height, fill=frame.name.endswith("_02.png"))


# The alarm panel's wires: the colour of its letter, so the player can tell them apart; a cut one is broken.
WIRE_COLOURS = {"r": (200, 44, 44), "g": (46, 150, 64), "b": (44, 86, 204), "y": (236, 196, 30)}


def _wire(frame):
    match = re.search(r"wire_([rgby])(_broke)?\.png$", frame.name)
    tone = WIRE_COLOURS[match.group(1)]
    w, h = frame.width, frame.height
    c = Canvas(w, h)
    x0, x1 = w * 0.2, w * 0.8
    if match.group(2):
        # Two ends pulled apart, with frayed copper tips at the cut.
        for top, bottom, tip in ((0, h * 0.4, h * 0.4), (h * 0.6, h, h * 0.6)):
            c.rect(x0, top, x1, bottom, fill=tone, outline=darker(tone, 0.4), width=1)
            c.poly([(x0, tip), (w / 2, tip + (4 if tip > h / 2 else -4)), (x1, tip)], fill=(196, 120, 52))
    else:
        c.rect(x0, 0, x1, h, fill=tone, outline=darker(tone, 0.4), width=1)
        c.rect(x0 + 2, 0, x0 + (x1 - x0) * 0.45, h, fill=lighter(tone, 0.35))
    return c.result()


STREET_WORDS = ("street", "outside", "alley", "city", "park", "story_bg", "transition")


def _backdrop(frame):
    """Full-screen pictures get a drawn scene; smaller backgrounds are panels."""
    if frame.width < 400 and frame.height < 400:
        return gui.paint_panel(frame)
    lower = frame.name.lower()
    if any(word in lower for word in STREET_WORDS):
        return scenes.street_scene(frame.width, frame.height)
    return scenes.room_scene(frame.width, frame.height, _number(frame.name) % 10 or 10)


# The later room types' walls (airplane, deck, factory, ship): a room of their own colour each.
_LATER_WALLS = {"airplane": 6, "deck": 7, "factory": 8, "ship": 9}


def _later_wall(frame):
    kind = frame.name.split("/")[1]
    return scenes.room_scene(frame.width, frame.height, _LATER_WALLS.get(kind, 1))


# (pattern, painter): the first match wins.
ROLES = skills.ROLES + [
    (r"^update_01/(airplane|deck|factory|ship)/", _later_wall),
    (r"^puzzle_ico_gui_\d+", _pieces),
    (r"^suspect_", _suspect),
    (faces.DETECTIVE.pattern, faces.paint_detective),
    (r"^glow_", gui.paint_glow),
    (r"^office_\d+\.png$", _office),
    (r"^F_\d+\.png$", _furniture),
    (r"^I_\w+\.png$", icons.paint_item),
    (r"^ability_\d+", icons.paint_ability),
    (r"^inapp_icon", icons.paint_offer),
    (r"^slot_\d+\.png$", icons.paint_slot),
    (r"^slotmachine_", machine.paint_slot_piece),
    (r"^promo_(button|tab_discount|price_stroke)\.png$", machine.paint_promo_piece),
    (r"^mirror_ico_", icons.paint_wardrobe_tab),
    (r"^shop_category_", icons.paint_shop_category),
    (r"^achiev_trophy_", _trophy),
    (r"^tutorial_bg", gui.paint_panel),
    (r"^tutorial_arrow", _tutorial_arrow),
    (r"^tutorial_hand", gui.paint_pointing_hand),
    (r"^bonus_text\.png$", gui.paint_plate),
    (r"^tutorial_(piece|chain|clock|door|footprint|hint|newspaper|photo|question)", _tutorial),
    (r"^article_photo_", _article),
    (r"^boss_pic_", _boss),
    (r"^50[1-4]\.png$", _terrain),
    (gui.TILED_PATTERN, gui.paint_tiled),
    (r"^th_bar_button", gui.paint_page_button),
    (r"^th_page_ico_", gui.paint_page_dot),
    (r"^game_flow_(\d|[LEV])\.png$", gui.paint_digit),
    (r"^game_flow_underline\.png$", gui.paint_ink_line),
    # The achievements' reward badge, a secret card, the top bar's level star.
    (r"^achiev_icon_done\.png$", gui.paint_reward_badge),
    (r"^achiev_frame_secret", _secret),
    (r"^office_exp_bar_star", gui.paint_star),
    (r"^Achiev_frame_0[12]b", gui.paint_panel),
    (r"^Achiev_frame_0[234]a", _half_card_frame),
    # The top bar's counter icons and the plates that numbers sit on.
    (r"^(plus|top_bar_solved|office_lvl_icon)\.png$", icons.paint_family_icon("hud")),
    # Before the panels: "newspaper" holds "paper".
    (r"^newspapers?_ico", icons.paint_family_icon("hud")),
    (r"counter_bg", gui.paint_panel),
    (r"^roll_over_tilemap", _roll_over),
    (r"^map_footprint_bg", _footprint_badge),
    (r"^searching_screen_timer_", _timer),
    (r"^searching_screen_wire_[rgby](_broke)?\.png$", _wire),
    (r"(logotype|logo_|_logo|okladka|cover|title)", gui.paint_plate),
    (r"frame_bg", gui.paint_panel),
    (r"^ramka_[lsp]\.png$", gui.paint_strip_rim),
    (r"(^|_)(ramka|frame)(_|\.)|^Achiev_frame", gui.paint_frame),
    (r"^(x_button|x\.png|back_button|cancel)", gui.paint_round_button),
    (r"(checkbox|_sqr_empty)", gui.paint_checkbox),
    (r"^off_\d", gui.paint_off_mark),
    (r"^lancuch", gui.paint_chain_over),
    (r"^fever_red_bg", gui.paint_red_ribbon),
    (r"(button|_but[_.]|^but_|btn|_play\.|_replay\.)", gui.paint_button),
    (r"(bubble|cloud|dymek|balloon)", gui.paint_bubble),
    (r"(top_bar|header|shelf|nameplate|plank|_sign)", gui.paint_board),
    (r"(glow|blurr)", gui.paint_glow),
    (r"(^|_)ray", gui.paint_ray),
    (r"(_bar|bar_|pasek|progress|_exp_)", gui.paint_bar),
    (r"^przerywana_", gui.paint_divider),
    (r"(line|linia|przerywana|kropka|underline|dots)", gui.paint_line),
    (r"(star|gwiazdka)", gui.paint_star),
    (r"stamp", gui.paint_stamp),
    (r"badge", gui.paint_badge),
    (r"(^|_)tab(_|\.)", gui.paint_tab),
    (r"(arrow|strzalka|^case_tag_02_)", gui.paint_arrow),
    (r"(^|/|_)(bg|background|wall|outside|inside|street|alley|transition)(_|/|\.|\d)", _backdrop),
    (r"zaslepka", gui.paint_patch),
    (r"^resource_tooltip_info_02", gui.paint_tooltip_tail),
    (r"(popup|kartka|tooltip|note|paper|sheet|notification|card|panel|file|list|page)", gui.paint_panel),
    (r"(^|_)(ico|icon)(_|\.|\d)", icons.paint_family_icon("hud")),
]
_COMPILED = [(re.compile(pattern), painter) for pattern, painter in ROLES]

# The drawing of a name no rule matches, by its sheet.
SHEET_DEFAULTS = {
    "gfx_gui": gui.paint_panel,
    "gfx_gui2": gui.paint_panel,
    "gfx_icons": icons.paint_family_icon("board"),
    "gfx_animations": gui.paint_picture,
    "gfx_suspects": gui.paint_picture,
    "gfx_animations_menu": gui.paint_plate,
    "gfx_rooms_elements": gui.paint_panel,
    "gfx_office_1": _office,
    "gfx_office_2": _office,
    "gfx_achievements": gui.paint_picture,
}


def painter_for(name, sheet=None):
    """The painter of a frame name: its role's, else its sheet's default, else the picture card."""
    for pattern, painter in _COMPILED:
        if pattern.search(name):
            return painter
    return SHEET_DEFAULTS.get(sheet, gui.paint_picture)


def picture(name, width, height, sheet=None):
    """The picture of a name at a size, for files that are not sheet frames (sam images, loose pictures)."""
    from types import SimpleNamespace
    frame = SimpleNamespace(name=name, width=width, height=height)
    return painter_for(name, sheet)(frame)
