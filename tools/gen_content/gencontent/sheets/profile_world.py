"""The profile manager's worksheets: achievements, office, wardrobe, shop, paints, in-app offers, action
conditions, newspapers and articles, levels, slot rewards, colours and boss decisions. Columns are the loader's
(0-based); ids follow the content plan."""
from ..model import Sheet

NONE = -1

# --- achievements_def -----------------------------------------------------------------------------------------
# id: (event, target, parameter, tier, reward, secret, required level, recount, order)
ACHIEVEMENTS = {
    1: (105, 1, NONE, 0, 2, 0, 0, 1, 10),
    2: (106, 1, NONE, 0, 2, 0, 0, 1, 20),
    3: (72, 1, 6, 1, 3, 0, 0, 1, 30),
    4: (74, 1, 3, 0, 1, 0, 0, 0, 40),
    5: (100, 1000, NONE, 1, 3, 0, 0, 0, 50),
    6: (96, 3, NONE, 0, 1, 0, 0, 0, 60),
    7: (97, 1, NONE, 0, 1, 0, 0, 0, 70),
    8: (75, 5, NONE, 2, 5, 0, 0, 1, 80),
    9: (88, 20, NONE, 2, 5, 1, 1, 0, 90),
}


def achievements():
    rows = []
    for aid, (event, target, param, tier, reward, secret, level, recount, order) in sorted(ACHIEVEMENTS.items()):
        rows.append([aid, f"ACH_{aid}_NAME", f"ACH_{aid}_DESC", tier, event, target, param, reward, secret, level,
                     f"org.example.demo.ach.{aid}", recount, order])
    return Sheet("achievements_def",
                 ["id", "nameKey", "descriptionKey", "tier", "eventType", "target", "eventParameter", "reward",
                  "secret", "requiredLevel", "gameCenterId", "recountOnUnlock", "order"],
                 rows, key_columns=(1, 2))


# --- office_categories ------------------------------------------------------------------------------------------
# slot: (name, multiChoice, upgradeChain, decoration, candy bonus per delivery)
OFFICE_SLOTS = {
    0: ("floor", 0, 1, 0, NONE), 1: ("desk", 0, 1, 0, NONE), 2: ("back_wall", 0, 0, 0, NONE),
    3: ("newspaper_pile", 0, 0, 0, NONE), 4: ("backpack", 0, 0, 0, NONE), 5: ("globe", 0, 0, 1, NONE),
    6: ("aquarium", 0, 0, 1, NONE), 7: ("parrot", 0, 0, 1, NONE), 8: ("mirror", 0, 0, 0, NONE),
    9: ("ceiling_hook", 0, 0, 1, NONE), 10: ("trophies", 1, 0, 0, NONE), 11: ("window", 0, 1, 0, NONE),
    12: ("floor_door", 0, 0, 0, NONE), 13: ("shelf", 1, 0, 1, 0.5), 14: ("achievements_board", 0, 0, 0, NONE),
    15: ("case_drawer", 0, 1, 0, NONE), 16: ("skills_board", 0, 0, 0, NONE), 17: ("phone", 0, 1, 0, NONE),
    18: ("fan", 0, 1, 0, NONE), 19: ("ventilation", 0, 0, 0, NONE), 20: ("bookcase", 0, 0, 0, NONE),
    21: ("lamp", 0, 0, 0, NONE), 22: ("painted_wall", 0, 0, 0, NONE), 23: ("coat_rack", 0, 0, 0, NONE),
    24: ("spare_24", 0, 0, 0, NONE), 25: ("spare_25", 0, 0, 0, NONE), 26: ("spare_26", 0, 0, 0, NONE),
    27: ("poster", 0, 0, 0, NONE),
}


def office_categories():
    # Furniture sits below z 0 so that the office's popups, dialogues and tutorial, added at z 0 and up,
    # always draw above it.
    rows = [[slot, name, multi, slot - 40, chain, deco, bonus]
            for slot, (name, multi, chain, deco, bonus) in sorted(OFFICE_SLOTS.items())]
    return Sheet("office_categories",
                 ["id", "name", "multiChoice", "zOrder", "upgradeChain", "decoration", "candyBonusPerDelivery"],
                 rows)


# --- office_def -------------------------------------------------------------------------------------------------
# item: (slot, price, currency, start owned, start unlocked, chain position, required level, delivery s, subgroup)
OFFICE_ITEMS = {
    1: (0, 0, 1, 1, 1, 1, 0, 10, 7), 2: (0, 120, 1, 0, 1, 2, 0, 20, 7),
    5: (1, 0, 1, 1, 1, 1, 0, 10, 1), 6: (1, 250, 1, 0, 1, 2, 2, 30, 1),
    8: (2, 0, 1, 1, 1, 1, 0, 10, 7),
    79: (3, 0, 1, 1, 1, 1, 0, 10, 7),
    81: (4, 0, 1, 1, 1, 1, 0, 10, 7),
    85: (5, 6, 2, 0, 1, 1, 0, 20, 3), 109: (6, 8, 2, 0, 1, 1, 0, 25, 3), 110: (7, 10, 2, 0, 1, 1, 0, 30, 3),
    82: (8, 0, 1, 1, 1, 1, 0, 10, 7),
    106: (9, 150, 1, 0, 1, 1, 0, 20, 3), 108: (9, 5, 2, 0, 1, 2, 0, 25, 3),
    10: (10, 0, 1, 1, 1, 1, 0, 10, 7), 11: (10, 0, 1, 0, 0, 2, 0, 10, 7), 12: (10, 0, 1, 0, 0, 3, 0, 10, 7),
    13: (10, 0, 1, 0, 0, 4, 0, 10, 7), 14: (10, 0, 1, 0, 0, 5, 0, 10, 7),
    16: (11, 0, 1, 1, 1, 1, 0, 10, 7), 45: (11, 100, 1, 0, 1, 2, 0, 120, 7),
    153: (12, 200, 1, 0, 1, 1, 0, 30, 7),
    30: (13, 60, 1, 0, 1, 1, 0, 15, 3), 31: (13, 80, 1, 0, 1, 2, 0, 20, 3), 32: (13, 3, 2, 0, 1, 3, 0, 25, 3),
    17: (14, 0, 1, 1, 1, 1, 0, 10, 7),
    56: (15, 0, 1, 1, 1, 1, 0, 10, 2), 57: (15, 50, 1, 0, 1, 2, 0, 10, 2), 58: (15, 150, 1, 0, 0, 3, 0, 20, 2),
    59: (15, 300, 1, 0, 0, 4, 2, 25, 2), 60: (15, 8, 2, 0, 0, 5, 3, 30, 2),
    18: (16, 0, 1, 1, 1, 1, 0, 10, 7),
    65: (17, 0, 1, 1, 1, 1, 0, 10, 7), 66: (17, 90, 1, 0, 1, 2, 0, 15, 7), 67: (17, 4, 2, 0, 0, 3, 0, 20, 7),
    70: (18, 0, 1, 1, 1, 1, 0, 10, 7), 71: (18, 110, 1, 0, 1, 2, 0, 20, 7),
    68: (19, 0, 1, 1, 1, 1, 0, 10, 7),
    152: (20, 180, 1, 0, 1, 1, 0, 25, 7),
    21: (21, 0, 1, 1, 1, 1, 0, 10, 7),
    22: (22, 0, 1, 1, 1, 1, 0, 10, 7),
    23: (23, 70, 1, 0, 1, 1, 0, 15, 7),
    99: (27, 0, 1, 0, 0, 1, 0, 10, 7),
}

# item: (office items, tools, wardrobe items, paints) unlocked on delivery
OFFICE_UNLOCKS = {57: ("58", "108", NONE, NONE), 45: (NONE, NONE, "602", "2")}
# item: (action type, first parameter, second parameter)
OFFICE_ACTIONS = {2: (30, 20, NONE), 6: (93, 3, 2), 85: (91, 3, 0.2), 109: (105, 1, NONE)}


def office_def():
    rows = []
    for item, (slot, price, currency, owned, unlocked, chain, level, delivery, subgroup) in sorted(
            OFFICE_ITEMS.items()):
        candy_chance = 0.3 if slot == 13 else NONE
        unlocks = OFFICE_UNLOCKS.get(item, (NONE, NONE, NONE, NONE))
        action = OFFICE_ACTIONS.get(item, (NONE, NONE, NONE))
        rows.append([item, f"OFFICE_ITEM_{item}", f"OFFICE_ITEM_{item}_DESC", f"office_{item}.png", 0, slot, price,
                     currency, 0, 1, unlocked, chain, delivery, owned, chain, level, candy_chance, subgroup,
                     *unlocks, *action])
    return Sheet("office_def",
                 ["id", "nameKey", "descriptionKey", "image", "unused", "slot", "price", "currency", "flag8",
                  "shopListed", "startUnlocked", "sortOrder", "deliverySeconds", "startOwned", "chainPosition",
                  "requiredLevel", "candyChance", "shopSubgroup", "officeItems", "tools", "wardrobeItems", "paints",
                  "actionType", "actionP1", "actionP2"],
                 rows, key_columns=(1, 2))


# --- wardrobe ---------------------------------------------------------------------------------------------------
# category: (man's default, woman's default, bounds, preview scale)
WARDROBE_CATEGORIES = {
    0: (1, 2, 0, 1.0), 1: (101, 105, 6, 0.9), 2: (201, 201, 4, 1.2), 3: (301, 301, 4, 1.2), 4: (401, 401, 4, 1.2),
    5: (503, 503, 4, 1.2), 6: (601, 601, 4, 1.1), 7: (701, 702, 0, 0.6), 8: (801, 801, 6, 0.9),
}

# item: (layout name without folder and ".xml", price, currency, unlisted, head type, sex, variant set,
#        none-item, colour id)
WARDROBE_ITEMS = {
    1: ("glowa_01", 0, 1, 0, 1, 1, 0, 0, NONE),
    2: ("glowa_02", 0, 1, 0, 1, 2, 0, 0, NONE),
    3: ("glowa_03", 5, 2, 0, 2, 0, 0, 0, NONE),
    101: ("wlos_01_brown", 0, 1, 0, 1, 0, 1, 0, 1),
    102: ("wlos_01_black", 0, 1, 0, 1, 0, 2, 0, 2),
    103: ("wlos_02_brown", 0, 1, 0, 2, 0, 1, 0, 1),
    104: ("wlos_02_black", 0, 1, 0, 2, 0, 2, 0, 2),
    105: ("wlos_03_blond", 0, 1, 0, 0, 2, 0, 0, 3),
    201: ("oczy_01", 0, 1, 0, 0, 0, 0, 0, NONE),
    301: ("nos_01", 0, 1, 0, 0, 0, 0, 0, NONE),
    401: ("usta_01", 0, 1, 0, 0, 0, 0, 0, NONE),
    501: ("wasy_01", 20, 1, 0, 0, 1, 0, 0, NONE),
    502: ("kolczyki_01", 20, 1, 0, 0, 2, 0, 0, NONE),
    503: ("brak_05", 0, 1, 0, 0, 0, 0, 1, NONE),
    601: ("brak_06", 0, 1, 0, 0, 0, 0, 1, NONE),
    602: ("okulary_01", 50, 1, 0, 0, 0, 0, 0, NONE),
    701: ("cialo_01", 0, 1, 0, 0, 1, 0, 0, NONE),
    702: ("cialo_02", 0, 1, 0, 0, 2, 0, 0, NONE),
    703: ("cialo_03", 10, 2, 0, 0, 0, 0, 0, NONE),
    801: ("brak_08", 0, 1, 0, 0, 0, 0, 1, NONE),
    802: ("kapelusz_01", 30, 1, 0, 0, 0, 0, 0, NONE),
    803: ("kapelusz_02", 0, 1, 1, 0, 0, 0, 0, NONE),
    # The hair the mirror's tutorial has the player pick (any head, the man's list; drawn as 102).
    13: ("wlos_01_black", 0, 1, 0, 0, 1, 0, 0, NONE),
}
# Items whose category is not their id's hundreds.
WARDROBE_CATEGORY_OF = {13: 1}


def wardrobe_layout_path(name):
    return f"Customization/{name}.xml"


def det_configurator_cat():
    rows = []
    for cat, (man, woman, bound, scale) in sorted(WARDROBE_CATEGORIES.items()):
        rows.append([cat, NONE, f"mirror_ico_0{cat + 1}.png", -bound, bound, -bound, bound, scale, man, woman,
                     cat + 1])
    return Sheet("det_configurator_cat",
                 ["id", "unused", "name", "minX", "maxX", "minY", "maxY", "previewScale", "manDefault",
                  "womanDefault", "tabOrder"], rows)


def det_configurator():
    rows = []
    for item, (name, price, currency, unlisted, head, sex, variant, none_item, colour) in sorted(
            WARDROBE_ITEMS.items()):
        category = WARDROBE_CATEGORY_OF.get(item, item // 100)
        rows.append([item, item % 100, category, price, currency, wardrobe_layout_path(name), unlisted, head, sex,
                     variant, none_item, 0, 0, 0, 0, colour, 1.0])
    return Sheet("det_configurator",
                 ["id", "listOrder", "category", "price", "currency", "layout", "unlisted", "headType", "sex",
                  "variantSet", "noneItem", "minX", "maxX", "minY", "maxY", "colorId", "previewScale"], rows)


# --- shop -------------------------------------------------------------------------------------------------------
SHOP_CATEGORIES = {0: "paints", 1: "furniture", 2: "decorations", 3: "tools", 4: "inapp"}
SHOP_SUBGROUPS = {1: "desks", 2: "drawers", 3: "shelf", 4: "tools", 5: "candy", 6: "coins", 7: "specials"}


def shop_categories():
    rows = [[cid, f"SHOP_CATEGORY_{cid}", f"shop_category_{name}.png", cid] for cid, name in
            sorted(SHOP_CATEGORIES.items())]
    return Sheet("shop_categories", ["id", "titleKey", "iconFrame", "kind"], rows, key_columns=(1,))


def shop_subgroups():
    rows = [[sid, f"SHOP_SUBGROUP_{name.upper()}", sid * 10] for sid, name in sorted(SHOP_SUBGROUPS.items())]
    return Sheet("shop_subgroups", ["id", "name", "order"], rows, key_columns=(1,))


# paint: (name, red, green, blue, price, unlocked at start, order)
PAINTS = {0: ("PAINT_0", 236, 228, 210, 0, 1, 0), 1: ("PAINT_1", 168, 196, 160, 50, 1, 1),
          2: ("PAINT_2", 120, 140, 190, 5, 0, 2)}


def paints_def():
    rows = [[pid, *values] for pid, values in sorted(PAINTS.items())]
    return Sheet("paints_def", ["id", "name", "red", "green", "blue", "price", "unlockedAtStart", "sortOrder"],
                 rows, key_columns=(1,))


# --- inapps_def -------------------------------------------------------------------------------------------------
STORE = "org.example.demo."
# kind: (candy cost, amount, store suffix or None, subgroup, order)
IN_APP_OFFERS = {
    0: (NONE, 5, None, 7, 0),
    1: (NONE, 10, "sweets1", 5, 1), 2: (NONE, 25, "sweets2", 5, 2), 3: (NONE, 60, "sweets3", 5, 3),
    4: (NONE, 2, "truck", 7, 4), 5: (NONE, 10, "news", 7, 5),
    6: (10, 100, None, 6, 6), 7: (20, 220, None, 6, 7), 8: (30, 350, None, 6, 8),
    9: (NONE, 1, None, 7, 99),
    10: (NONE, 150, "sweets4", 5, 10), 11: (NONE, 400, "sweets5", 5, 11),
    12: (40, 480, None, 6, 12), 13: (NONE, NONE, None, 7, 13), 14: (50, 620, None, 6, 14), 15: (60, 800, None, 6, 15),
    16: (NONE, 1000, "sweets6", 5, 16),
    17: (NONE, 20, "promosweets1", 5, 17), 18: (NONE, 50, "promosweets2", 5, 18), 19: (NONE, 120, "promosweets3", 5, 19),
    20: (NONE, 300, "promosweets4", 5, 20), 21: (NONE, 2, "promobundle1", 7, 21), 22: (NONE, 2, "promotruck1", 7, 22),
    23: (NONE, 10, "promonews1", 7, 23),
}


def inapps_def():
    rows = []
    for kind, (cost, amount, store, subgroup, order) in sorted(IN_APP_OFFERS.items()):
        product = STORE + store if store else "-1"
        row = [kind, f"IAP_{kind}_NAME", cost, amount, "-1", f"IAP_{kind}_DESC", product, f"inapp_icon{kind}.png", 0,
               subgroup, order]
        if kind == 11:
            row.append("BEST_DEAL")  # the optional twelfth cell
        rows.append(row)
    return Sheet("inapps_def",
                 ["kind", "name", "cost", "amount", "text4", "description", "productId", "icon", "available",
                  "subgroup", "order", "caption"], rows, key_columns=(1, 5))


# --- action_conditions_def --------------------------------------------------------------------------------------
# id, kind, case, parameter, value, action, p1, p2, next, resets each case
ACTION_CONDITIONS = [
    (1, 15, 2, NONE, NONE, 58, 3, NONE, 2, 0),
    (2, NONE, 2, NONE, NONE, 58, 2, NONE, 3, 0),
    (3, NONE, 2, NONE, NONE, 58, 5, NONE, NONE, 0),
    (4, 15, 3, NONE, NONE, 58, 1, NONE, 5, 0),
    (5, NONE, 3, NONE, NONE, 58, 4, NONE, NONE, 0),
    (6, 15, 6, NONE, NONE, 30, 100, NONE, NONE, 0),
    (7, 15, 6, NONE, NONE, 61, NONE, NONE, 8, 0),
    (8, NONE, 6, NONE, NONE, 70, 1, 1, NONE, 0),
    (9, 14, 6, "CaseStart", NONE, 29, "DemoAfterStart", NONE, 10, 0),
    (10, NONE, 6, NONE, NONE, 31, 5, NONE, NONE, 0),
    (11, 11, 3, NONE, NONE, 62, 1, NONE, NONE, 0),
    (12, 11, 6, NONE, NONE, 62, 2, NONE, 13, 0),
    (13, NONE, 6, NONE, NONE, 32, 220, NONE, NONE, 0),
    (14, 11, 4, NONE, NONE, 97, NONE, NONE, NONE, 0),
    (15, 11, 3, NONE, NONE, 113, 1, NONE, NONE, 0),
    (16, 11, 217, NONE, NONE, 126, 218, 219, NONE, 0),
    (17, 12, 6, NONE, NONE, 114, 2, NONE, 18, 1),
    (18, NONE, 6, NONE, NONE, 30, 10, NONE, NONE, 1),
    (19, 13, NONE, 57, NONE, 34, 176, NONE, NONE, 0),
    (20, 6, 10, 19, NONE, 32, 147, NONE, NONE, 0),
    (21, 0, 66, 2, 2, 31, 1, NONE, NONE, 0),
    (22, 4, 66, NONE, 30, 64, 1, NONE, NONE, 0),
    (23, 7, 48, "Q_HAT_HAT", NONE, 30, 5, NONE, NONE, 0),
    (24, 16, 5, 3, NONE, 71, 2, NONE, NONE, 0),
    (25, 8, 11, NONE, 5, 122, NONE, NONE, NONE, 0),
    # case 3's tutorial tool: shown in the tools list (without an unlock popup) and one in stock
    (26, 15, 3, NONE, NONE, 37, 153, NONE, 27, 0),
    (27, NONE, 3, NONE, NONE, 90, 153, 1, NONE, 0),
]


def action_conditions_def():
    return Sheet("action_conditions_def",
                 ["id", "kind", "case", "parameter", "value", "action", "p1", "p2", "next", "resetsEachCase"],
                 [list(row) for row in ACTION_CONDITIONS])


# --- newspapers, levels, slot rewards, articles, colours, boss decisions ----------------------------------------
LEVEL_THRESHOLDS = [0, 2, 4, 7, 10, 14, 18, 23]
LEVEL_CANDY = [0, 2, 2, 3, 3, 4, 4, 5]

# id: (kind, amount, probability, weight; a tool prize keeps its ability id as the weight)
SLOT_REWARDS = {1: (0, 0, 1, 1), 2: (1, 50, 1, 1), 3: (2, 5, 1, 1), 4: (3, 1, 1, 1), 5: (4, 1, 1, 1),
                6: (5, 1, 1, 101)}

COLOURS = {1: (120, 72, 30), 2: (30, 30, 30), 3: (230, 200, 110)}

BOSS_DECISIONS = [
    (1, "164", "222", "171", 2),
    (2, "boss_pic_01.png", "boss_pic_02.png", "boss_pic_03.png", 3),
    (3, "boss_pic_04.png", "boss_pic_05.png", "boss_pic_06.png", 1),
]


def sheets():
    return [
        achievements(),
        office_categories(),
        office_def(),
        det_configurator_cat(),
        det_configurator(),
        shop_categories(),
        shop_subgroups(),
        paints_def(),
        inapps_def(),
        action_conditions_def(),
        Sheet("newspaper_spawns_def", ["max", "interval", "spare"], [[5, 600, 0]]),
        Sheet("levels", ["level", "threshold", "candy", "candyAgain"],
              [[n + 1, t, c, c] for n, (t, c) in enumerate(zip(LEVEL_THRESHOLDS, LEVEL_CANDY))]),
        Sheet("slots_rewards_def", ["id", "kind", "amount", "image", "probability", "toolId"],
              [[sid, kind, amount, f"slot_{sid}.png", prob, weight]
               for sid, (kind, amount, prob, weight) in sorted(SLOT_REWARDS.items())]),
        Sheet("newspaper_articles_def",
              ["id", "photo", "headline", "subheadline", "columnTitle", "columnText", "sideTitle", "sideText"],
              [[1, "article_photo_01.png", "ARTICLE_1_HEADLINE", "ARTICLE_1_SUBHEADLINE", "ARTICLE_1_COLUMN_TITLE",
                "ARTICLE_1_COLUMN_TEXT", "ARTICLE_1_SIDE_TITLE", "ARTICLE_1_SIDE_TEXT"],
               [2, "article_photo_02.png", "ARTICLE_2_HEADLINE", "-1", "ARTICLE_2_COLUMN_TITLE",
                "ARTICLE_2_COLUMN_TEXT", "-1", "-1"]],
              key_columns=(2, 3, 4, 5, 6, 7)),
        Sheet("det_colors", ["id", "red", "green", "blue"], [[cid, *rgb] for cid, rgb in sorted(COLOURS.items())]),
        Sheet("boss_decisions", ["id", "option1", "option2", "option3", "correctAnswer", "questionKey"],
              [[bid, a, b, c, right, f"BOSS_Q_{bid}"] for bid, a, b, c, right in BOSS_DECISIONS],
              key_columns=(5,)),
    ]
