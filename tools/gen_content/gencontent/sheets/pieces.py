"""The puzzle board's piece kinds ("puzzle_def") and the puzzle sets' spawn weights ("puzzle")."""
from ..model import Sheet

PARTICLE = "Particles/collect_particle.plist"


def piece(kind, icon, connects, min_chain, next_kind, per, level, cash_in, free):
    return [kind, f"piece_{kind}", f"puzzle_ico_gui_{icon:03d}.png", f"info_{kind}", PARTICLE,
            ";".join(str(k) for k in connects) or "-1", min_chain, 1.0, next_kind, per, level, cash_in, free]


BASIC_NEXT = {1: 7, 2: 8, 3: 9, 4: 10, 5: 13}
BASIC_PARTNERS = {1: [11, 18], 2: [20], 3: [], 4: [12], 5: [21]}
HIGHER_ICONS = {7: 18, 8: 17, 9: 12, 10: 19, 13: 16}
ENEMY_ICONS = {11: 21, 12: 22, 18: 25, 19: 26, 20: 27, 21: 30}
ENEMY_PARTNER = {11: 1, 12: 4, 18: 1, 19: 10, 20: 2, 21: 5}


def piece_rows():
    rows = {}
    for kind in range(1, 6):
        rows[kind] = piece(kind, kind, [6] + BASIC_PARTNERS[kind], 3, BASIC_NEXT[kind], 3, 1, 0.5, 0)
    rows[6] = piece(6, 6, [1, 2, 3, 4, 5, 7, 8, 9, 10, 13, 14], 3, -1, 0, 1, 0, 0)
    for kind, icon in HIGHER_ICONS.items():
        rows[kind] = piece(kind, icon, [6], 1, -1, 0, 2, 2, 0)
    rows[14] = piece(14, 14, [6], 3, -1, 0, 1, 0.5, 0)
    rows[15] = piece(15, 15, [], 1, -1, 0, 2, 0, 1)
    rows[17] = piece(17, 24, [], 1, -1, 0, 2, 0, 1)
    rows[16] = piece(16, 23, [], 1, -1, 0, 2, 0, 0)
    for kind, icon in ENEMY_ICONS.items():
        rows[kind] = piece(kind, icon, [ENEMY_PARTNER[kind]], 3, -1, 0, 1, 0, 0)
    return [rows[kind] for kind in sorted(rows)]


BASE_SET = [(kind, 20) for kind in range(1, 6)]
PUZZLE_SETS = {
    1: BASE_SET + [(6, 3)],
    2: BASE_SET + [(6, 3), (15, 1)],
    3: BASE_SET + [(6, 3), (14, 2)],
    4: BASE_SET + [(6, 3), (11, 0), (12, 0), (18, 0), (19, 0)],
    5: BASE_SET + [(6, 5), (20, 0), (21, 0)],
}


def sheets():
    return [
        Sheet("puzzle_def", ["kind", "pieceName", "imageName", "pieceInfo", "note", "connectableKinds", "minChain",
                             "factor", "rewardKind", "piecesPerReward", "level", "cashInRate", "freeMove"],
              piece_rows()),
        Sheet("puzzle", ["setId", "kind", "unused", "weight"],
              [[set_id, kind, "-", weight] for set_id, entries in sorted(PUZZLE_SETS.items())
               for kind, weight in entries]),
    ]
