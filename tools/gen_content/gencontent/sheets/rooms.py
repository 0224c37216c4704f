"""The room search's furniture ("furniture_def"), hidden items ("items_def") and the placements of the room sets
("clues")."""
from ..model import Sheet

# furniture id -> lock value (wall safes 135 and 143, the locked cupboard 9)
FURNITURE = {**{fid: 0 for fid in range(1, 15)}, 9: 20, 88: 0, 135: 20, 143: 20}

# item id -> (action type, parameter 1): evidence has no action; loot runs one
EVIDENCE = list(range(1, 10)) + [50, 214]
LOOT = {60: (65, 3), 61: (66, 2), 62: (68, 50), 63: (69, 105), 64: (67, 1), 65: (125, 147)}

TARGET = 8   # the intuition of the set's target item (case_def column 21)

# room set -> [(room, furniture, [(item, item intuition)])]; the first row of a room gives its text and value.
# Set 5 holds every obstacle and every loot item, a room without label and an item found at once (-1000); room 4,
# on the way to the evidence, holds a chip for the slot machine.
CLUE_SETS = {
    # Case 5's tutorial: room 4's piece 4 holds the target, piece 14 nothing.
    1: [(1, 1, [(2, 3)]), (2, 3, []), (8, 2, [(3, 2)]), (4, 4, [(50, TARGET)]), (4, 14, [])],
    2: [(1, 1, [(1, 2)]), (2, 2, [(3, 4)]), (3, 9, [(50, TARGET)]), (5, 5, [(60, -1)]), (7, 7, [(4, 5)])],
    3: [(1, 1, [(5, 2)]), (3, 3, [(50, TARGET)])],
    4: [(1, 1, [(6, 1)]), (2, 4, [(214, TARGET)])],
    5: [(1, 88, [(60, -1)]), (2, 135, [(61, -1), (62, -1)]), (3, 143, [(63, -1)]), (4, 14, [(61, -1)]),
        (5, 9, [(64, -1), (65, -1)]), (6, 6, [(7, -1000)]), (8, 8, [(50, TARGET)])],
}
UNLABELLED = {(5, 1), (5, 4)}


def clue_rows():
    rows = []
    for set_id, placements in sorted(CLUE_SETS.items()):
        for room, furniture, items in placements:
            label = "-1" if (set_id, room) in UNLABELLED else f"ROOM_{room}"
            row = [set_id, room, label, room % 4 + 1, furniture, "-", -1]
            for item, intuition in items:
                row += [item, "-", intuition]
            rows.append(row)
    return rows


def sheets():
    items = [[iid, f"ITEM_{iid}", f"I_{iid}.png", -1, -1, -1] for iid in EVIDENCE]
    items += [[iid, f"ITEM_{iid}", f"I_{iid}.png", action, p1, -1] for iid, (action, p1) in sorted(LOOT.items())]
    items.sort(key=lambda row: row[0])
    return [
        Sheet("furniture_def", ["id", "unused", "picture", "lock", "unused"],
              [[fid, "-", f"F_{fid}.png", lock, "-"] for fid, lock in sorted(FURNITURE.items())]),
        Sheet("items_def", ["id", "name", "picture", "action", "p1", "p2"], items, key_columns=[1]),
        Sheet("clues", ["roomSet", "room", "roomText", "roomValue", "furniture", "unused", "location", "item",
                        "unused", "intuition"], clue_rows(), key_columns=[2]),
    ]
