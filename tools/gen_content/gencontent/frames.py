"""The frame registry: which sprite-sheet frames exist, in which sheet, at what size and in what colour.

Frames come from three places: names the code writes (CODE_FRAMES), names the data writes (every ".png" a
worksheet cell or a layout names, see `data_named_frames`) and placeholders that keep a sheet from being empty
until its subsystem fills it. `sheet_for` puts each name in the one sheet it belongs to.
"""
import re

from writers.sheet import Frame, hex_colour

from .art.roles import painter_for
from .story_frames import PIECES as STORY_PIECES, flat_painter
from .street_frames import PIECES as STREET_PIECES, street_painter

# Sheets under ipad/. The six menu sheets stay loaded; the others are loaded by the screens that need them.
MENU_SHEETS = ["gfx_gui", "gfx_gui2", "gfx_icons", "gfx_animations", "gfx_suspects", "gfx_animations_menu"]
OTHER_SHEETS = ["gfx_rooms_elements", "gfx_office_1", "gfx_office_2", "gfx_achievements"]
SHEETS = MENU_SHEETS + OTHER_SHEETS

FAMILY = {name: hex_colour(value) for name, value in {
    "hud": "#5B7083", "board": "#4C8C4A", "rooms": "#8B5A2B", "suspects": "#7A4E9A", "city": "#2E8B8B",
    "caseflow": "#B07D3A", "office": "#A0483C", "terms": "#808080", "shop": "#C9A227", "frontend": "#2B3A67",
}.items()}

# The cross-promotion buttons, as frames and as files.
CROSSPROMO_SIZE = (220, 100)

# Frame names written in the game's code, with their sheet.
CODE_FRAMES = {
    "I_EMPTY.png": "gfx_icons",
    # The loading scene's logos are files (ipad/Loadings/); as pictures named without saying frame or file
    # they are frames too.
    "main_interface_logotype_pellmarrow.png": "gfx_animations_menu",
    "main_interface_logotype_RV.png": "gfx_animations_menu",
    # The main menu's cross-promotion buttons, frames beside their files (ipad/).
    "main_menu_crosspromo_tl1.png": "gfx_animations_menu",
    "main_menu_crosspromo_tl2.png": "gfx_animations_menu",
    # The city map: the block under a held pick, the search-cost badge on fogged blocks, the terrain hints.
    "roll_over_tilemap.png": "gfx_gui",
    "map_footprint_bg.png": "gfx_gui",
    "map_footprint_bg_off.png": "gfx_gui",
    # The city tutorial's pointing hand.
    "tutorial_hand.png": "gfx_gui",
    # The dial of timed searches and its radial fill.
    "searching_screen_timer_01.png": "gfx_gui",
    "searching_screen_timer_02.png": "gfx_gui",
    # The linear progress bar; the resource icons' check mark and the chain reward tooltip.
    "achiev_progress_bg.png": "gfx_gui",
    "achiev_progress_fill.png": "gfx_gui",
    "checkbox_yes.png": "gfx_gui",
    "resource_tooltip.png": "gfx_gui",
    "resource_tooltip_info_01.png": "gfx_gui",
    "resource_tooltip_info_02.png": "gfx_gui",
    # The HUD's ability rows: background, cancel icon, chain over an unusable ability, the pending-kind card,
    # the buy button and its currency icons.
    "puzzle_list_gui_003.png": "gfx_gui",
    "cancel_skill.png": "gfx_gui",
    "lancuch_02.png": "gfx_gui",
    "kartka_duza_001.png": "gfx_gui",
    "shop_button.png": "gfx_gui",
    "candy_icon.png": "gfx_gui",
    "money_icon.png": "gfx_gui",
    "501.png": "gfx_icons",
    "502.png": "gfx_icons",
    "503.png": "gfx_icons",
    "504.png": "gfx_icons",
    # The puzzle board's pieces: the wildcard's overlay and the turning glows of kinds 6, 15 and 17 (the tool
    # glows are piece variants).
    "puzzle_ico_gui_028.png": "gfx_icons",
    "bonus_glow.png": "gfx_icons",
    "story_candy_glow.png": "gfx_icons",
    "fever_coin_glow.png": "gfx_icons",
    # The in-app status frame's icons of the social reward and the restore.
    "inapp_icon7_FB.png": "gfx_icons",
    "inapp_restore_icon.png": "gfx_icons",
    "puzzle_ico_gui_029.png": "gfx_icons",
}

# The screen frame's pieces (popup frame, top bar, paper headers, plates, digits) by sheet and size; the role
# table draws them. Batched pieces stay in gfx_gui.
def _screen_frame_pieces():
    pieces = {}
    for n in range(1, 10):
        pieces[f"shop_popup_{n:02d}.png"] = ("gfx_gui", 16 if n in (2, 5, 8) else 48, 16 if n in (4, 5, 6) else 48)
    for name, w, h in (("top_bar.png", 1024, 80), ("top_bar_02.png", 1136, 80), ("top_bar_L.png", 32, 80),
                       ("top_bar_M.png", 16, 80), ("top_bar_R.png", 32, 80), ("top_bar_paper_01.png", 20, 56),
                       ("top_bar_paper_02.png", 16, 56), ("top_bar_paper_03.png", 20, 56),
                       ("top_bar_side.png", 24, 56), ("top_bar_middle.png", 16, 56),
                       ("back_button_01.png", 64, 56), ("back_button_02.png", 64, 56),
                       ("office_pause_button.png", 56, 56), ("th_file_button_01.png", 96, 56),
                       ("th_file_button_02.png", 96, 56), ("dolar_icon.png", 48, 48), ("candy_ico_medium.png", 48, 48),
                       ("top_bar_solved.png", 48, 48), ("newspaper_ico_medium.png", 48, 48), ("plus.png", 24, 24),
                       ("office_lvl_icon.png", 48, 48), ("office_exp_bg.png", 160, 24), ("office_exp_bar.png", 156, 20),
                       ("th_counter_bg_01.png", 40, 32), ("th_counter_bg_02.png", 52, 32),
                       ("th_counter_bg_03.png", 64, 32)):
        pieces[name] = ("gfx_gui", w, h)
    for d in range(10):
        pieces[f"game_flow_{d}.png"] = ("gfx_gui2", 40, 56)
    return pieces


SCREEN_FRAME_PIECES = _screen_frame_pieces()
# The board's chalk line, its reward star and the pins: line_1 joins straight neighbours (a vertical stroke of
# one cell, turned), line_2 diagonal ones (a horizontal stroke of a cell's diagonal), line_1b the pins (scaled to
# the distance). They draw in the chalk line's gfx_gui batch.
BOARD_PIECES = {
    "line_1.png": ("gfx_gui", 14, 98), "line_2.png": ("gfx_gui", 139, 14), "line_1b.png": ("gfx_gui", 10, 64),
    "line_kropka.png": ("gfx_gui", 20, 20), "puzzle_gwiazdka_glow.png": ("gfx_gui", 48, 48),
    "pin.png": ("gfx_gui", 32, 48),
    # The board scene: the wooden background (body stretched over the base), the move counter, the multiplier's
    # plate, the moves panel's nine pieces (corners, edges, middle; 01/02 untitled, 03/04 titled), the changer's
    # flash and the street's counters.
    "puzzle_bg_01.png": ("gfx_gui", 612, 24), "puzzle_bg_02.png": ("gfx_gui", 612, 64),
    "story_move_bg.png": ("gfx_gui", 72, 44), "story_bonus_counter_bg.png": ("gfx_gui", 80, 40),
    "puzzle_moves_bg01.png": ("gfx_gui", 24, 24), "puzzle_moves_bg02.png": ("gfx_gui", 24, 24),
    "puzzle_moves_bg03.png": ("gfx_gui", 24, 24), "puzzle_moves_bg04.png": ("gfx_gui", 24, 24),
    "puzzle_moves_bg05.png": ("gfx_gui", 16, 16), "paparazzo_flash.png": ("gfx_gui", 64, 64),
    "story_task_counter_bg_01.png": ("gfx_gui", 16, 36), "story_task_counter_bg_02.png": ("gfx_gui", 24, 36),
    "sheet_sqr_empty_checked.png": ("gfx_gui", 32, 32), "final_case_line.png": ("gfx_gui", 256, 6),
}
# The suspect line-up: its backdrop, the photo cards' back and stamp, the questions' row plate, the culprit
# marker and its plate, and the boss fight's pieces.
SUSPECT_PIECES = {
    "bg_01.png": ("gfx_suspects", 512, 384), "photo_back.png": ("gfx_suspects", 180, 220),
    "rejected_stamp.png": ("gfx_suspects", 120, 60), "list_element_001.png": ("gfx_suspects", 400, 60),
    "searching_thumb_bg.png": ("gfx_suspects", 48, 48), "searching_thumb.png": ("gfx_suspects", 48, 48),
    # The boss fight's answer frame, the boss's mood beside the portrait and the glow under the helper line.
    "boss_fight_frame.png": ("gfx_gui2", 150, 150), "boss_fight_emotions.png": ("gfx_gui2", 96, 96),
    "boss_fight_txt_glow.png": ("gfx_gui2", 80, 48),
}
# The end popups' paper-note buttons and the final answer's thumb.
END_POPUP_PIECES = {
    "kartka_settings_001.png": ("gfx_gui", 160, 64), "kartka_musicfx_001.png": ("gfx_gui", 160, 64),
    "finger_common.png": ("gfx_gui", 96, 96),
    # The summary popup's frame (top, middle, lower middle, bottom, rule, divider, saved panel) and its stamp.
    "final_case_popup_01.png": ("gfx_gui", 440, 60), "final_case_popup_02.png": ("gfx_gui", 440, 32),
    "final_case_popup_03.png": ("gfx_gui", 440, 32), "final_case_popup_04.png": ("gfx_gui", 440, 60),
    "final_case_popup_05.png": ("gfx_gui", 380, 8), "final_case_popup_06.png": ("gfx_gui", 440, 16),
    "final_case_popup_07.png": ("gfx_gui", 360, 110), "stamp_max.png": ("gfx_gui", 110, 56),
    # The pause menu's music and sound toggles and the mark over a switched-off one.
    "music_ico.png": ("gfx_gui", 40, 40), "fx_ico.png": ("gfx_gui", 40, 40), "off_001.png": ("gfx_gui", 40, 40),
    # A challenge line's paper strip: left end, stretched middle, right end under the reward or tick.
    "ramka_l.png": ("gfx_gui", 24, 60), "ramka_s.png": ("gfx_gui", 16, 60), "ramka_p.png": ("gfx_gui", 64, 60),
}
# The minigame tab bar: its frame (a stretched column of three), the title strip with the page buttons at its
# ends, the tab rows (the board's and the other minigames'), the page dots and the final-ability button (normal,
# selected and the bomb notice).
def _tab_bar_pieces():
    sizes = {"th_bar_01.png": (16, 64), "th_bar_02.png": (16, 64), "th_bar_03.png": (16, 64),
             "th_bar_10.png": (56, 48), "th_bar_11.png": (16, 48), "th_bar_12.png": (56, 48),
             "th_bar_04.png": (48, 32), "th_bar_05.png": (16, 32), "th_bar_06.png": (48, 32),
             "th_bar_13.png": (48, 32), "th_bar_14.png": (16, 32), "th_bar_15.png": (48, 32),
             "th_bar_button.png": (40, 40), "th_bar_button_click.png": (40, 40),
             "th_page_ico_01.png": (12, 12), "th_page_ico_02.png": (12, 12),
             "th_final_ico_02_bg_L_bomb.png": (56, 56)}
    for prefix in ("th_final_ico_bg_", "th_final_ico_02_bg_"):
        sizes.update({f"{prefix}L.png": (56, 56), f"{prefix}M.png": (16, 56), f"{prefix}R.png": (56, 56)})
    return {name: ("gfx_gui", w, h) for name, (w, h) in sizes.items()}


TAB_BAR_PIECES = _tab_bar_pieces()
SIZED_CODE_FRAMES = {**SCREEN_FRAME_PIECES, **BOARD_PIECES, **STREET_PIECES, **SUSPECT_PIECES, **END_POPUP_PIECES, **TAB_BAR_PIECES}
CODE_FRAMES.update({name: piece[0] for name, piece in SIZED_CODE_FRAMES.items()})
CODE_FRAMES.update({name: piece[0] for name, piece in STORY_PIECES.items()})
# The in-app status frame's spinner and the slot its icon sits in.
INAPP_FRAME_PIECES = {"inapp_loading_icon.png": ("gfx_gui", 64, 64), "shop_slot_popup.png": ("gfx_gui", 110, 110)}
SIZED_CODE_FRAMES.update(INAPP_FRAME_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in INAPP_FRAME_PIECES.items()})
# The options' notification rows draw an empty box under the tick; the update notes show a candy.
FRONT_END_PIECES = {"sheet_sqr_empty.png": ("gfx_gui", 32, 32), "candy_ico.png": ("gfx_gui", 64, 64)}
SIZED_CODE_FRAMES.update(FRONT_END_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in FRONT_END_PIECES.items()})
# The newspapers: the page the case page and the article stand on, its text patch (stretched), the photo frame
# with its window and background, the article's small spinning copy, the case page's minigame pictures; the
# shortage popup's newspaper icon and the delivered popup's truck.
NEWSPAPER_PIECES = {
    "game_flow_newspaper.png": ("gfx_gui2", 1000, 640), "game_flow_newspaper_zaslepka.png": ("gfx_gui2", 10, 10),
    "game_flow_newspaper_frame.png": ("gfx_gui2", 310, 236), "game_flow_newspaper_frame_bg.png": ("gfx_gui2", 144, 108),
    "game_flow_newspaper_blurr.png": ("gfx_gui2", 250, 160), "game_flow_newspaper_searching.png": ("gfx_gui2", 200, 150),
    "game_flow_newspaper_peoples.png": ("gfx_gui2", 200, 150), "game_flow_newspaper_city.png": ("gfx_gui2", 200, 150),
    "newspapers_icon.png": ("gfx_gui", 64, 64), "shop_truck_big_icon.png": ("gfx_gui", 160, 120),
}
SIZED_CODE_FRAMES.update(NEWSPAPER_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in NEWSPAPER_PIECES.items()})
# The tutorial's note backgrounds (a large one, a small one for short notes) and its arrow, pointing down.
TUTORIAL_PIECES = {
    "tutorial_bg.png": ("gfx_gui", 440, 250), "tutorial_bg_small.png": ("gfx_gui", 400, 120),
    "tutorial_arrow.png": ("gfx_gui", 48, 72),
}
SIZED_CODE_FRAMES.update(TUTORIAL_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in TUTORIAL_PIECES.items()})
# The sign the board flies to a bonus balloon that opens.
BONUS_SIGN = {"bonus_text.png": ("gfx_gui", 200, 80)}
SIZED_CODE_FRAMES.update(BONUS_SIGN)
CODE_FRAMES.update({name: piece[0] for name, piece in BONUS_SIGN.items()})
# The furniture deliveries: the package card that drops the piece, the timer button, the timers list's row and
# its deliver-all truck (the candies on the rows are the front end's and the mirror's).
DELIVERY_PIECES = {
    "game_flow_package.png": ("gfx_gui", 90, 90), "office_timer_icon.png": ("gfx_gui", 90, 90),
    "inapp_icon8_truck.png": ("gfx_gui", 110, 90), "shop_slot.png": ("gfx_gui", 440, 130),
}
SIZED_CODE_FRAMES.update(DELIVERY_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in DELIVERY_PIECES.items()})
# The slot machine (its cabinet keeps windows for the reels and the chip counter) and the promotion popup, in
# the kept sheet that has room (gfx_gui2 is full).
SLOT_MACHINE_PIECES = {
    "slotmachine_bg.png": ("gfx_animations", 800, 700), "slotmachine_bg_white.png": ("gfx_animations", 124, 230),
    "slotmachine_chip.png": ("gfx_animations", 64, 64), "slotmachine_cover.png": ("gfx_animations", 200, 60),
    "slotmachine_ramie.png": ("gfx_animations", 28, 200), "slotmachine_kula.png": ("gfx_animations", 60, 60),
    "slotmachine_light_off.png": ("gfx_animations", 24, 24), "slotmachine_light_on.png": ("gfx_animations", 24, 24),
    "promo_button.png": ("gfx_animations", 300, 70), "promo_tab_discount.png": ("gfx_animations", 170, 100),
    "promo_price_stroke.png": ("gfx_animations", 100, 10),
}
SIZED_CODE_FRAMES.update(SLOT_MACHINE_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in SLOT_MACHINE_PIECES.items()})

# The room search's own frames with their sizes: the notepad strips, the room markers on the map, the clock, the
# intuition bar and the room walls (the middle piece of each room type).
ROOM_FRAMES = {
    "searching_screen_top.png": (400, 180), "searching_screen_middle.png": (400, 40),
    "searching_screen_down.png": (400, 60), "searching_screen_bg_time_01.png": (80, 28),
    "searching_screen_bg_time_02.png": (70, 28), "searching_screen_player.png": (40, 40),
    "searching_screen_exit.png": (72, 72), "searching_screen_ico_bg.png": (28, 28),
    "searching_screen_locked_ico.png": (20, 20), "searching_screen_fire_ico.png": (20, 20),
    "searching_screen_alarm_ico.png": (20, 20), "clock.png": (160, 80), "clock_bg.png": (140, 50),
    "searching_screen_pasek_01.png": (40, 300), "searching_screen_lupa.png": (48, 48),
    "searching_screen_intuition_lvl.png": (48, 12), "searching_screen_intuition_button.png": (48, 32),
    "inside/wall_01_1.png": (480, 180), "outside/outside_bg_01_1.png": (480, 180),
    "street/street_01_1.png": (480, 180), "alley/alley_01_1.png": (480, 180),
    "update_01/airplane/airplane_01_1.png": (480, 180), "update_01/deck/deck_01_1.png": (480, 180),
    "update_01/factory/factory_01_1.png": (480, 180), "update_01/ship/ship_01_1.png": (480, 180),
    "update_02/tent/tent_01_1.png": (8, 180),
    # the other wall pieces: ends, inner pieces, extra backdrops and the tent's second tile
    "inside/wall_01_2.png": (40, 180), "inside/wall_01_3.png": (120, 180),
    "outside/outside_bg_01_2.png": (160, 60), "street/street_01_2.png": (160, 60),
    "alley/alley_01_2.png": (40, 180), "alley/alley_01_3.png": (120, 180),
    "update_02/tent/tent_01_2.png": (8, 180),
    # searching: the select ring, the message plate, the alarm lasers, loot markers, the items panel
    "searching_screen_select.png": (88, 88), "searching_screen_messages_bg.png": (240, 60),
    "searching_screen_laser_01.png": (32, 6), "searching_screen_laser_02.png": (24, 24),
    "detectcandy_ico.png": (32, 32), "detectloot_ico.png": (32, 32),
    "item_popup_01.png": (96, 96), "item_popup_02.png": (88, 96), "item_popup_03.png": (96, 96),
    "item_popup_04.png": (28, 20), "item_popup_09.png": (104, 96),
    "WALLSAFE.png": (120, 120), "SECRET1.png": (120, 120),
    # the alarm panel's wires and the result plate; the intuition bar's segments and caps
    "searching_screen_wire_bg.png": (60, 70), "achievements_button.png": (220, 70),
    "searching_screen_pasek_02.png": (24, 20), "searching_screen_pasek_03.png": (24, 20),
    "searching_screen_pasek_04.png": (24, 16), "searching_screen_pasek_05.png": (24, 16),
}
for _letter in "rgby":
    ROOM_FRAMES[f"searching_screen_wire_{_letter}.png"] = (16, 60)
    ROOM_FRAMES[f"searching_screen_wire_{_letter}_broke.png"] = (16, 60)
CODE_FRAMES.update({name: "gfx_rooms_elements" for name in ROOM_FRAMES})
CODE_FRAMES["I_POKERCHIP.png"] = "gfx_icons"

# The case selector's pieces and the case files' (gfx_gui2), at their sizes: folders 760 wide whose one-pixel-high
# middles the code stretches, the drawer's front 860 wide, the changer's tag (a middle stretched 30 times or more
# between two ends that carry the arrows), the chapter covers' photos.
CHAPTER_COVERS = ("1", "2", "3", "4", "5", "secrets", "coming")


def _case_selector_pieces():
    sizes = {
        "Achiev_bg.png": (256, 192), "cases_shelf_01.png": (512, 120), "cases_shelf_02.png": (512, 300),
        "case_file_01_top.png": (760, 110), "case_file_01_middle.png": (760, 8),
        "case_file_02_top.png": (760, 110), "case_file_02_middle.png": (760, 8),
        "case_file_03_top.png": (860, 120), "case_file_03_middle.png": (860, 8),
        "case_file_shadow.png": (760, 40), "case_note_01.png": (600, 200), "case_note_02.png": (200, 140),
        "case_note_03.png": (600, 8), "case_secret_01.png": (64, 64), "case_secret_02.png": (64, 64),
        "case_recomend_bg_L.png": (24, 48), "case_recomend_bg_M.png": (16, 48), "case_recomend_bg_R.png": (24, 48),
        "newspaper_ico.png": (40, 40), "case_star_01.png": (48, 48), "case_star_02.png": (48, 48),
        "case_star_01_medium.png": (32, 32), "case_star_02_medium.png": (32, 32), "case_paper_sheet.png": (200, 120),
        "case_play.png": (160, 72), "case_replay.png": (160, 72), "case_stamp_solved.png": (220, 100),
        "cas_stamp_failed.png": (220, 100), "case_fail.png": (120, 60), "x_button_01.png": (56, 56),
        "x_button_02.png": (56, 56), "case_tag_01.png": (24, 56), "case_tag_02_1.png": (48, 56),
        "case_tag_02_2.png": (48, 56), "case_tag_02_3.png": (48, 56), "case_tag_03.png": (8, 56),
        "case_kropka.png": (16, 16), "case_locked_01.png": (520, 56), "case_locked_02.png": (260, 120),
    }
    for cover in CHAPTER_COVERS:
        sizes[f"cover_photo_chapter_{cover}.png"] = (300, 220)
        sizes[f"cover_note_chapter_{cover}.png"] = (220, 120)
    return {name: ("gfx_gui2", w, h) for name, (w, h) in sizes.items()}


CASE_SELECTOR_PIECES = _case_selector_pieces()
CODE_FRAMES.update({name: piece[0] for name, piece in CASE_SELECTOR_PIECES.items()})

# Frames drawn over another picture keep a transparent window inside a 4-px rim.
HOLES = {"ramka_01.png", "mirror_frame_01.png", "game_flow_newspaper_frame.png", "clock.png", "searching_screen_top.png"}
HOLE_PREFIXES = ("Achiev_frame_",)  # 01a, 02a, 03a, 04a and _light
# The achievement cards' paper under their frames stays whole (text sits on it); the half frames open their own
# inner side (they are drawn twice, the second mirrored).
SOLID_UNDERLAYS = {"Achiev_frame_01b.png", "Achiev_frame_02b.png", "Achiev_frame_02a.png", "Achiev_frame_03a.png",
                   "Achiev_frame_04a.png"}

# Office pieces are trimmed out of a 1136x768 picture; each slot has one fixed box (x, y, width, height from
# the top left). The case drawer's box takes the case-file drop points.
OFFICE_SIZE = (1136, 768)
OFFICE_SPLIT = 14  # slots below it sit in gfx_office_1, the rest in gfx_office_2


# Office frames the code names: the glow copies of the touchable pieces share their piece's box (the telephones'
# and the third drawer's glow are named once for all of them); the floor light is drawn at scale 2 over the
# middle of the screen; the badges over the mirror and the drawer.
OFFICE_TOUCHABLE_SLOTS = (0, 1, 3, 4, 8, 14, 15, 16, 17, 23, 27)
OFFICE_SHARED_GLOWS = {"glow_telefon.png": 17, "glow_szafka3.png": 15}
OFFICE_FLOOR_LIGHTS = {"podloga_swiatlo.png": (568, 384), "podloga_swiatlo_02.png": (568, 384)}
OFFICE_GUI_PIECES = {
    "game_flow_notification_bg_2.png": ("gfx_gui2", 48, 48), "game_flow_notification_bg_4.png": ("gfx_gui2", 48, 48),
    "game_flow_small_case.png": ("gfx_gui2", 120, 90),
    "th_bar_top.png": ("gfx_gui2", 420, 80), "th_bar_middle.png": ("gfx_gui2", 420, 40),
    "th_bar_down.png": ("gfx_gui2", 420, 60),
    # The candy delivery: the clock on its corner button, and a candy hidden on furniture during the hunt.
    "candy_timer.png": ("gfx_gui2", 56, 56), "hidden_candy.png": ("gfx_gui2", 40, 40),
}
# The mirror: item cells and their rows, category and colour tabs, arrows, the framed mirror with its shelf and
# name plate, and the profile creation popup's name field.
MIRROR_PIECES = {
    "mirror_frame_01.png": ("gfx_gui2", 360, 500), "mirror_frame_bg.png": ("gfx_gui2", 344, 484),
    "mirror_bar_lines.png": ("gfx_gui2", 312, 101), "mirror_shelf_01.png": ("gfx_gui2", 602, 70),
    "mirror_shelf_02.png": ("gfx_gui2", 120, 70),
    "mirror_nameplate_01.png": ("gfx_gui2", 30, 60), "mirror_nameplate_02.png": ("gfx_gui2", 40, 60),
    "mirror_nameplate_03.png": ("gfx_gui2", 30, 60),
    "mirror_arrow_01.png": ("gfx_gui2", 40, 40), "mirror_arrow_02.png": ("gfx_gui2", 60, 60),
    "mirror_color_01.png": ("gfx_gui2", 56, 56), "mirror_color_02.png": ("gfx_gui2", 56, 56),
    "mirror_color_03.png": ("gfx_gui2", 40, 40),
    "th_tab_01.png": ("gfx_gui2", 88, 76), "th_tab_02.png": ("gfx_gui2", 88, 76),
    "custom_new.png": ("gfx_gui2", 40, 24), "custom_checkbox.png": ("gfx_gui2", 32, 32),
    "custom_checked.png": ("gfx_gui2", 32, 32), "custom_but_money.png": ("gfx_gui2", 110, 34),
    "candy_ico_small.png": ("gfx_gui", 28, 28), "test_det_edit.png": ("gfx_gui2", 120, 50),
    "sheet_sqr_empty.png": ("gfx_gui", 32, 32),
}
SIZED_CODE_FRAMES.update(MIRROR_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in MIRROR_PIECES.items()})
CODE_FRAMES.update({name: "gfx_office_1" for name in OFFICE_FLOOR_LIGHTS})
CODE_FRAMES.update({name: piece[0] for name, piece in OFFICE_GUI_PIECES.items()})


def office_glows(context):
    """{glow frame: slot} of every touchable office piece, plus the shared glows."""
    glows = {f"glow_{image}": slot for image, slot in office_slots(context).items() if slot in OFFICE_TOUCHABLE_SLOTS}
    glows.update(OFFICE_SHARED_GLOWS)
    return glows


def office_box(slot):
    if slot == 15:
        return (300, 340, 150, 120)
    column, row = slot % 7, slot // 7
    return (40 + column * 156, 40 + row * 176, 136, 120)


# Sizes of the detective's and the suspects' layers by name prefix (width, height). The face layers share the
# head's 120 px box; hair is drawn 10 px beyond it on each side, long hair falls to the shoulders.
LAYER_SIZES = [
    ("suspect_frame", (180, 220)), ("suspect_shadow", (180, 220)), ("suspect_body", (160, 120)),
    ("suspect_head", (120, 120)), ("suspect_hair", (140, 140)), ("suspect_hat", (140, 64)),
    ("suspect_glasses", (110, 40)), ("suspect_height", (160, 200)), ("suspect_nose", (40, 40)),
    ("suspect_mouth", (64, 32)), ("suspect_faceup", (110, 40)), ("suspect_facemiddle", (100, 50)),
    ("suspect_facedown", (80, 60)),
    ("cialo", (200, 260)), ("glowa", (120, 120)), ("wlos", (120, 64)), ("kapelusz", (140, 64)), ("hat", (140, 64)),
    ("oczy", (100, 40)), ("nos", (40, 40)), ("usta", (64, 32)), ("wasy", (80, 32)), ("okular", (110, 40)),
    ("kolczyki", (120, 32)),
]

ICON_PREFIXES = ("I_", "ability_", "inapp_icon", "slot_", "puzzle_ico_gui_", "mirror_ico_")

# Pieces: the board's picture and its variants, by suffix (square, side in px).
PIECE_SIZES = {"": 90, "_medium": 56, "_small": 32, "_story": 44, "_inc": 44, "_glow": 64}
PIECE_VARIANTS = ("_medium", "_small", "_story", "_inc")
PIECE_NAME = re.compile(r"^puzzle_ico_gui_\d{3}(_medium|_small|_story|_inc|_glow)?\.png$")
# The tool kinds carry a glow of their own picture.
GLOW_KINDS = (7, 8, 9, 10, 13)
GUI2_PREFIXES = ("article_photo_", "boss_pic_", "shop_category_")


def _layout_images(outputs):
    names = set()
    for path, content in outputs.items():
        if path.startswith(("ipad/suspects_definitions/", "ipad/Customization/")) and path.endswith(".xml"):
            text = content if isinstance(content, str) else content.decode("utf-8")
            names.update(re.findall(r'image="([^"]+)"', text))
    return names


def layout_outputs(context):
    """The layout files the layout and wardrobe modules write (they name the suspects' layers)."""
    from .files import layouts, wardrobe
    outputs = dict(layouts.files(context))
    outputs.update(wardrobe.files(context))
    return outputs


def data_named_frames(context, outputs):
    """{frame name: where it is named} for every ".png" a worksheet cell or a layout in `outputs` names."""
    named = {}
    for sheet in context.sheet_list:
        for row in sheet.rows:
            for cell in row:
                if not isinstance(cell, str):
                    continue
                for part in cell.split(";"):
                    if part.endswith(".png") and "/" not in part:
                        named.setdefault(part, f"worksheet {sheet.name}")
    for name in sorted(_layout_images(outputs)):
        named.setdefault(name, "a layout")
    return named


def office_slots(context):
    """{office image: slot} from office_def."""
    sheet = context.sheets["office_def"]
    image, slot = sheet.header.index("image"), sheet.header.index("slot")
    return {row[image]: row[slot] for row in sheet.rows}


def office_frames(context):
    """{office frame: slot}: the pieces and their glows."""
    frames = office_slots(context)
    frames.update(office_glows(context))
    return frames


def sheet_for(name, office):
    if name in CODE_FRAMES:
        return CODE_FRAMES[name]
    if name in office:
        return "gfx_office_1" if office[name] < OFFICE_SPLIT else "gfx_office_2"
    if name.startswith("F_"):
        return "gfx_rooms_elements"
    if name.startswith(ICON_PREFIXES):
        return "gfx_icons"
    if name.startswith(GUI2_PREFIXES):
        return "gfx_gui2"
    if name.startswith("tutorial_"):
        return "gfx_gui"
    if name.startswith("achiev_"):
        return "gfx_achievements"
    if any(name.startswith(prefix) for prefix, _ in LAYER_SIZES):
        return "gfx_suspects"
    return None


def make_frame(name, sheet, office):
    frame = _sized_frame(name, sheet, office)
    frame.hole = (name in HOLES or name.startswith(HOLE_PREFIXES)) and name not in SOLID_UNDERLAYS
    frame.painter = flat_painter(name) or street_painter(name) or painter_for(name, sheet)
    return frame


def with_suffix(image, suffix):
    stem, dot, extension = image.partition(".")
    return f"{stem}{suffix}{dot}{extension}"


def piece_variant_frames(context):
    """{frame name: origin} of the variants of every piece picture of "puzzle_def": medium, small, story and
    incoming for all, the glow for the tool kinds."""
    sheet = context.sheets["puzzle_def"]
    image, kind = sheet.header.index("imageName"), sheet.header.index("kind")
    names = {}
    for row in sheet.rows:
        suffixes = PIECE_VARIANTS + (("_glow",) if row[kind] in GLOW_KINDS else ())
        for suffix in suffixes:
            names[with_suffix(row[image], suffix)] = "a piece variant"
    return names


def _sized_frame(name, sheet, office):
    if name in SIZED_CODE_FRAMES:
        _, w, h = SIZED_CODE_FRAMES[name]
        family = "board" if name in BOARD_PIECES or name in STREET_PIECES else "suspects" if name in SUSPECT_PIECES else "hud"
        return Frame(name, w, h, FAMILY[family])
    if name in STORY_PIECES:
        _, w, h, colour, label = STORY_PIECES[name]
        return Frame(name, w, h, colour, label=label)
    if name in CASE_SELECTOR_PIECES:
        _, w, h = CASE_SELECTOR_PIECES[name]
        return Frame(name, w, h, FAMILY["caseflow"])
    if name in OFFICE_GUI_PIECES:
        _, w, h = OFFICE_GUI_PIECES[name]
        return Frame(name, w, h, FAMILY["office"])
    if name in OFFICE_FLOOR_LIGHTS:
        w, h = OFFICE_FLOOR_LIGHTS[name]
        return Frame(name, w, h, FAMILY["office"])
    if sheet in ("gfx_office_1", "gfx_office_2"):
        x, y, w, h = office_box(office[name])
        return Frame(name, w, h, FAMILY["office"], source_size=OFFICE_SIZE, source_pos=(x, y))
    if sheet == "gfx_suspects":
        size = next(size for prefix, size in LAYER_SIZES if name.startswith(prefix))
        return Frame(name, size[0], size[1], FAMILY["suspects"])
    if sheet == "gfx_rooms_elements":
        width, height = ROOM_FRAMES.get(name, (120, 120))
        return Frame(name, width, height, FAMILY["rooms"])
    if sheet == "gfx_achievements":
        return Frame(name, 120, 120, FAMILY["shop"])
    piece = PIECE_NAME.match(name)
    if sheet == "gfx_icons" and piece:
        side = PIECE_SIZES[piece.group(1) or ""]
        return Frame(name, side, side, FAMILY["board"])
    if sheet == "gfx_icons" and name.startswith("slot_"):
        # Drawn twice its size on a reel whose window is 116 wide.
        return Frame(name, 56, 56, FAMILY["shop"])
    if sheet == "gfx_icons":
        family = ("rooms" if name.startswith("I_") else "shop" if name.startswith(("inapp_", "slot_"))
                  else "office" if name.startswith("mirror_") else "board")
        return Frame(name, 80, 80, FAMILY[family])
    if name.startswith("article_photo_"):
        return Frame(name, 200, 150, FAMILY["caseflow"])
    if name.startswith("boss_pic_"):
        return Frame(name, 160, 160, FAMILY["board"])
    if name.startswith("shop_category_"):
        return Frame(name, 80, 80, FAMILY["shop"])
    if name.startswith("tutorial_"):
        return Frame(name, 160, 120, FAMILY["frontend"])
    if name == "roll_over_tilemap.png":
        return Frame(name, 128, 96, FAMILY["city"])
    if name.startswith("searching_screen_timer_"):
        return Frame(name, 72, 72, FAMILY["hud"])
    if name.startswith("achiev_progress_"):
        return Frame(name, 200 if name.endswith("bg.png") else 192, 24 if name.endswith("bg.png") else 16, FAMILY["hud"])
    if name == "puzzle_list_gui_003.png":
        return Frame(name, 420, 106, FAMILY["hud"])
    if name in ("cancel_skill.png", "lancuch_02.png"):
        return Frame(name, 80, 80, FAMILY["hud"])
    if name == "kartka_duza_001.png":
        return Frame(name, 120, 140, FAMILY["hud"])
    if name == "shop_button.png":
        return Frame(name, 160, 64, FAMILY["hud"])
    if name in ("candy_icon.png", "money_icon.png"):
        return Frame(name, 32, 32, FAMILY["hud"])
    if name == "checkbox_yes.png":
        return Frame(name, 32, 32, FAMILY["hud"])
    if name == "resource_tooltip.png":
        return Frame(name, 150, 96, FAMILY["hud"])
    if name == "resource_tooltip_info_01.png":
        return Frame(name, 200, 96, FAMILY["hud"])
    if name == "resource_tooltip_info_02.png":
        return Frame(name, 32, 24, FAMILY["hud"])
    if name.startswith("map_footprint_bg"):
        return Frame(name, 64, 40, FAMILY["city"])
    if name.startswith("main_interface_logotype_"):
        return Frame(name, 400, 160, FAMILY["frontend"])
    if name.startswith("main_menu_crosspromo_"):
        return Frame(name, CROSSPROMO_SIZE[0], CROSSPROMO_SIZE[1], FAMILY["frontend"])
    raise ValueError(f"no size for frame {name}")


def placeholder(sheet):
    name = f"{sheet}_placeholder.png"
    return Frame(name, 160, 64, FAMILY["frontend"], painter=painter_for(name, sheet))


def registry(context):
    """{sheet: [Frame]} for every sheet; every named frame in exactly one, each sheet with at least one frame."""
    office = office_frames(context)
    names = dict(data_named_frames(context, layout_outputs(context)))
    for name in CODE_FRAMES:
        names.setdefault(name, "the code")
    for name in office_glows(context):
        names.setdefault(name, "the code")
    for name, origin in piece_variant_frames(context).items():
        names.setdefault(name, origin)
    sheets = {sheet: [] for sheet in SHEETS}
    for name in sorted(names):
        sheet = sheet_for(name, office)
        if sheet is None:
            raise ValueError(f"frame {name} (named by {names[name]}) has no sheet; add it to gencontent/frames.py")
        sheets[sheet].append(make_frame(name, sheet, office))
    for sheet, frames in sheets.items():
        if not frames:
            frames.append(placeholder(sheet))
    return sheets


def file_pictures(context):
    """Pictures that are both a frame and a file of their own (the tutorial's)."""
    names = {name for name in data_named_frames(context, {}) if name.startswith("tutorial_")}
    return sorted(names | set(TUTORIAL_PIECES) | {"tutorial_hand.png"})

# The shop: the category button's slot and plate, the paint row, the office's shop button, the new badges, the
# affordable-count badge, the empty check box, the delivery truck, the best-deal badge, the header line and the
# paint tin (white, tinted by the paint).
SHOP_PIECES = {
    "shop_slot_02.png": ("gfx_gui2", 280, 200), "shop_slot_03.png": ("gfx_gui2", 400, 56),
    "shop_main_but.png": ("gfx_gui2", 200, 110), "shop_button_all.png": ("gfx_gui2", 110, 110),
    "shop_new_badge.png": ("gfx_gui2", 52, 28), "shop_new_badge_02.png": ("gfx_gui2", 40, 22),
    "game_flow_notification_bg.png": ("gfx_gui2", 48, 48), "checkbox_no.png": ("gfx_gui2", 40, 40),
    "shop_truck_icon.png": ("gfx_gui2", 56, 40), "best_deal_badge.png": ("gfx_gui2", 80, 80),
    "header_line_tile.png": ("gfx_gui2", 16, 8), "shop_biala_farba.png": ("gfx_gui2", 44, 44),
}
SIZED_CODE_FRAMES.update(SHOP_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in SHOP_PIECES.items()})

# The skills screen: the tree's background tile, its column backgrounds, the connecting lines (bought and
# dashed), the column headers with their icons (board, city, suspects, room); the buttons' selection, level and
# maxed frames, the free stars' glow, the reset button (normal and pressed), the panel's dash and arrow; the
# tab bar's book cover (a nine-piece frame with a centre badge and a clasp on the right). All in gfx_gui: the
# tree batches over it, and gfx_gui2 is full.
SKILL_PIECES = {
    "skill_tail_bg.png": ("gfx_gui", 128, 128),
    "skill_tree_black_bg_01.png": ("gfx_gui", 32, 64), "skill_tree_black_bg_02.png": ("gfx_gui", 32, 64),
    "linia_all.png": ("gfx_gui", 8, 64), "linia_przerywana_.png": ("gfx_gui", 8, 64),
    "skill_tree_icon_bg_01.png": ("gfx_gui", 120, 64), "skill_tree_icon_bg_02.png": ("gfx_gui", 120, 64),
    "skill_tree_01.png": ("gfx_gui", 48, 48), "skill_tree_02.png": ("gfx_gui", 48, 48),
    "skill_tree_03.png": ("gfx_gui", 48, 48), "skill_tree_04.png": ("gfx_gui", 48, 48),
    "ramka_przer.png": ("gfx_gui", 96, 96), "rameczka_max_001.png": ("gfx_gui", 92, 92),
    "rameczka_mid_001.png": ("gfx_gui", 92, 92), "star_glow.png": ("gfx_gui", 64, 64),
    "skill_tree_reset_bg.png": ("gfx_gui", 180, 60), "skill_tree_reset_bg_red.png": ("gfx_gui", 180, 60),
    "przerywana_001.png": ("gfx_gui", 6, 12), "green_arrow_down.png": ("gfx_gui", 40, 40),
}
for _n in range(1, 10):
    SKILL_PIECES[f"th_okladka_{_n:02d}.png"] = ("gfx_gui", 16 if _n in (2, 5, 8) else 24,
                                                16 if _n in (1, 2, 3) else 24)
SKILL_PIECES["th_okladka_10.png"] = ("gfx_gui", 64, 64)
SKILL_PIECES["th_okladka_11.png"] = ("gfx_gui", 20, 56)
SIZED_CODE_FRAMES.update(SKILL_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in SKILL_PIECES.items()})
# The office's reward popups: the daily bonus's day cards (cap and middle, plain and today's) and arrow, the
# backpack's dotted divider, the unlocked bonus case's icon.
REWARD_PIECES = {
    "daily_day_01.png": ("gfx_gui", 140, 20), "daily_day_02.png": ("gfx_gui", 140, 40),
    "daily_today_01.png": ("gfx_gui", 140, 20), "daily_today_02.png": ("gfx_gui", 140, 40),
    "daily_arrow.png": ("gfx_gui", 40, 40),
    "bonus_case_icon.png": ("gfx_gui", 80, 80),
}
SIZED_CODE_FRAMES.update(REWARD_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in REWARD_PIECES.items()})
# Achievements: the screen's cards (gfx_achievements; the screen loads and drops that sheet), and what shows
# outside it (gfx_gui, as gfx_gui2 is full): the trophies, the reward badge, the level-up page's letters and underline, the star
# reminder's bubble, the top bar's star and the case category plate.
ACHIEVEMENT_PIECES = {
    "Achiev_frame_01a.png": ("gfx_achievements", 560, 360), "Achiev_frame_01b.png": ("gfx_achievements", 560, 360),
    "Achiev_frame_02a.png": ("gfx_achievements", 220, 186), "Achiev_frame_03a.png": ("gfx_achievements", 220, 186),
    "Achiev_frame_04a.png": ("gfx_achievements", 220, 186), "Achiev_frame_02b.png": ("gfx_achievements", 440, 186),
    "Achiev_frame_light.png": ("gfx_achievements", 440, 186),
    "achiev_frame_secret.png": ("gfx_achievements", 440, 186),
    "achiev_GC_icon_01.png": ("gfx_achievements", 72, 72), "achiev_GC_icon_02.png": ("gfx_achievements", 72, 72),
    "achiev_icon_done_candy_01.png": ("gfx_achievements", 40, 40),
    "achiev_trophy_01.png": ("gfx_gui", 110, 130), "achiev_trophy_02.png": ("gfx_gui", 110, 130),
    "achiev_trophy_03.png": ("gfx_gui", 110, 130), "achiev_trophy_04.png": ("gfx_gui", 110, 130),
    "achiev_icon_done.png": ("gfx_gui", 96, 96),
    # The headline stands on its underline, which ends where the reward's badge begins.
    "game_flow_L.png": ("gfx_gui", 60, 72), "game_flow_E.png": ("gfx_gui", 60, 72),
    "game_flow_V.png": ("gfx_gui", 60, 72), "game_flow_underline.png": ("gfx_gui", 230, 10),
    "game_flow_notification_bg_3.png": ("gfx_gui", 48, 48), "office_exp_bar_star.png": ("gfx_gui", 28, 28),
    "case_description_bg_L.png": ("gfx_gui", 24, 48), "case_description_bg_M.png": ("gfx_gui", 16, 48),
    "case_description_bg_R.png": ("gfx_gui", 24, 48), "case_description_bg_dots.png": ("gfx_gui", 8, 40),
}
SIZED_CODE_FRAMES.update(ACHIEVEMENT_PIECES)
CODE_FRAMES.update({name: piece[0] for name, piece in ACHIEVEMENT_PIECES.items()})
