"""The worksheet "abilities": tools (kind 3), skills (kind 1) and passives (kind 2) of the four minigames.
Columns: 0 id, 1 kind, 2 minigame, 3 sort order, 4 price, 5 currency, 6 visible from the start, 7 name key,
8 description key, 9 icon; then up to three action blocks of four cells (type, unused, first parameter,
second parameter; -1 for none, and a first parameter of -1 lets the player pick the target); then the cost
cell of a skill: uses per minigame, or -1 followed by (case resource, amount) pairs. A skill with fewer than
three blocks writes its cost cell with ss:Index 23, as the sheet's editor does after skipped cells.
Ids: every ability is 100 + the type of its first action, except 20, 33-35, 58, 153 and 169."""
from ..model import Sheet

BOARD, CITY, SUSPECTS, ROOM = 0, 1, 2, 3
TOOL, SKILL, PASSIVE = 3, 1, 2
N = -1

# id: (kind, minigame, blocks [(type, p1, p2)], cost cells or None)
ABILITIES = {
    20: (SKILL, BOARD, [(2, N, N)], [3]),
    33: (SKILL, CITY, [(23, N, N)], [1]),
    34: (SKILL, SUSPECTS, [(23, N, N)], [1]),
    35: (SKILL, ROOM, [(23, N, N)], [1]),
    58: (SKILL, SUSPECTS, [(43, N, N)], [-1, 8, 2]),
    169: (SKILL, SUSPECTS, [(43, N, N)], [-1, 8, 1]),
    # board
    101: (TOOL, BOARD, [(1, 3, N)], None),
    103: (TOOL, BOARD, [(3, N, N)], None), 104: (TOOL, BOARD, [(4, N, N)], None),
    105: (TOOL, BOARD, [(5, N, N)], None), 106: (TOOL, BOARD, [(6, N, N)], None),
    107: (TOOL, BOARD, [(7, N, N)], None), 108: (TOOL, BOARD, [(8, N, N)], None),
    109: (TOOL, BOARD, [(9, N, N)], None), 160: (TOOL, BOARD, [(60, N, N)], None),
    # case 3's tutorial tool: every level-1 piece goes, and the pieces its step queued fill the board again
    153: (TOOL, BOARD, [(96, 1, N)], None),
    # type 123 is never picked: the tool names the two kinds it collects
    212: (TOOL, BOARD, [(112, 1, N)], None), 223: (TOOL, BOARD, [(123, 2, 5)], None),
    110: (SKILL, BOARD, [(10, N, N)], [2]),
    111: (SKILL, BOARD, [(11, N, N)], [-1, 7, 1]),
    # the next chain may be one piece shorter
    139: (SKILL, BOARD, [(39, N, 1)], [1]),
    140: (SKILL, BOARD, [(40, N, N)], [1]),
    # every enemy's chain one piece shorter (kind -1 with an amount after it names all kinds, not a pick) and
    # bonus tasks open three steps ahead
    217: (SKILL, BOARD, [(117, N, 1), (116, 3, N), (40, N, N)], [1]),
    199: (PASSIVE, BOARD, [(99, N, N)], None),
    216: (PASSIVE, BOARD, [(116, N, N)], None),
    # city
    124: (TOOL, CITY, [(24, N, N)], None), 125: (TOOL, CITY, [(25, 3, N)], None),
    126: (TOOL, CITY, [(26, N, N)], None), 127: (TOOL, CITY, [(27, N, N)], None),
    128: (TOOL, CITY, [(28, N, N)], None), 147: (TOOL, CITY, [(47, N, N)], None),
    156: (TOOL, CITY, [(56, 3, N)], None), 200: (TOOL, CITY, [(100, 501, N)], None),
    227: (TOOL, CITY, [(127, N, N)], None),
    146: (SKILL, CITY, [(46, N, N)], [2]),
    185: (SKILL, CITY, [(85, 2, N)], [1]),
    228: (SKILL, CITY, [(128, N, N)], [1]),
    218: (PASSIVE, CITY, [(118, N, N)], None),
    # suspects
    141: (TOOL, SUSPECTS, [(41, 1, N)], None), 142: (TOOL, SUSPECTS, [(42, 2, N)], None),
    143: (TOOL, SUSPECTS, [(43, N, N)], None), 144: (TOOL, SUSPECTS, [(44, 1, N)], None),
    145: (TOOL, SUSPECTS, [(45, 5, N)], None),
}
# room tools
for _id in list(range(112, 116)) + list(range(117, 123)) + list(range(148, 153)) + list(range(173, 177)) + \
        [219, 220, 221, 224, 229]:
    ABILITIES[_id] = (TOOL, ROOM, [(_id - 100, N, N)], None)
# the room tools' parameters by action type: pick costs, seconds, intuition amounts, pictures, room and flag
ROOM_TOOL_PARAMS = {21: (8, N), 129: (8, N), 73: (6, N), 74: (N, N), 52: (30, N), 48: (2, N), 124: (2, N),
                    49: (5, N), 75: (88, 88), 76: (5, 1), 119: (1, N)}
for _type, (_first, _second) in ROOM_TOOL_PARAMS.items():
    ABILITIES[100 + _type] = (TOOL, ROOM, [(_type, _first, _second)], None)

# 153 shows from case 3's start on (the case makes it visible and gives one).
HIDDEN_TOOLS = {108, 153, 176}
VISIBLE_SKILLS = {20, 33, 34, 35}
# id: (price, currency)
PRICES = {104: (10, 1), 105: (10, 1), 106: (3, 2), 223: (3, 2)}

# Listed first: the tutorial points at its row while the table cannot scroll.
SORT_ORDERS = {153: 0}

COST_INDEX = 23  # the 1-based column the sheet's editor gives a cost cell after skipped blocks


def sheets():
    rows = []
    indexed = {}
    for r, (aid, (kind, minigame, blocks, cost)) in enumerate(sorted(ABILITIES.items())):
        if kind == TOOL:
            visible = 0 if aid in HIDDEN_TOOLS else 1
        elif kind == PASSIVE:
            visible = 1
        else:
            visible = 1 if aid in VISIBLE_SKILLS else 0
        price, currency = PRICES.get(aid, (0, 1))
        row = [aid, kind, minigame, SORT_ORDERS.get(aid, aid), price, currency, visible, f"ABILITY_{aid}_NAME", f"ABILITY_{aid}_DESC",
               f"ability_{aid}.png"]
        for action_type, first, second in blocks:
            row += [action_type, 0, first, second]
        if cost is not None:
            if len(blocks) < 3:
                indexed[(r, len(row))] = COST_INDEX
            row += cost
        rows.append(row)
    return [Sheet("abilities", ["id", "kind", "minigame", "sortOrder", "price", "currency", "visible", "nameKey",
                                "descriptionKey", "icon", "action1", "unused1", "a1p1", "a1p2", "action2", "unused2",
                                "a2p1", "a2p2", "action3", "unused3", "a3p1", "a3p2", "cost"],
                  rows, key_columns=(7, 8), indexed_cells=indexed)]
