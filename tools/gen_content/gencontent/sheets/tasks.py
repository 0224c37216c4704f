"""The worksheet "tasks": case tasks (id = case x 10 + k, in step order) and the challenges (case -1).
Columns: 0 id, 1 text key, 2 challenge level (-1 for a case task), 3 type, 4 target (piece kind or ability id,
-1 any), 5 count, 6 minigame (0 board, 1 city, 2 suspects, 3 room, -1 any), 7 case (-1 a challenge), 8 level (0/1
required, 2/3 bonus, -1 for a challenge), 9 reward, 10 currency (1 money, 2 candy)."""
from ..model import Sheet

BOARD, CITY, SUSPECTS, ROOM = 0, 1, 2, 3

# case -> minigame types of its steps, in play order
CASE_STEPS = {
    2: [BOARD], 3: [BOARD, SUSPECTS], 4: [BOARD, CITY], 5: [BOARD, ROOM], 150: [BOARD],
    6: [BOARD, CITY, SUSPECTS, ROOM], 10: [BOARD, CITY], 11: [BOARD], 47: [ROOM], 48: [SUSPECTS], 66: [ROOM],
    78: [BOARD], 92: [CITY], 217: [SUSPECTS], 218: [BOARD], 219: [BOARD], 79: [BOARD], 147: [BOARD],
    220: [BOARD], 60: [BOARD], 61: [CITY], 62: [SUSPECTS], 63: [ROOM], 90: [BOARD],
}

# Board tasks beyond the default one: case -> [(type, target, count, level)], the last one of type 1.
BOARD_TASKS = {
    2: [(1, 3, 20, 0), (1, 2, 10, 0), (1, 5, 15, 0)],
    # the tutorial's own chains gather four kind-8 pieces: the fifth task is still open when the others are done
    3: [(1, 1, 10, 0), (1, 2, 10, 0), (1, 3, 10, 0), (1, 4, 10, 0), (1, 8, 5, 0)],
    6: [(3, -1, 1, 0), (1, 1, 20, 0)],
    10: [(2, 4, 5, 0), (1, 1, 25, 0)],
    11: [(6, -1, 1, 0), (7, -1, 1, 0), (8, -1, 1, 0), (9, -1, 1, 0), (1, 5, 10, 2), (1, 4, 10, 3), (2, 2, 5, 0),
         (1, 1, 6, 0)],
    78: [(10, -1, 1, 0), (11, -1, 1, 0), (3, 104, 1, 0), (1, 3, 20, 0)],
}
DEFAULT_BOARD_TASKS = [(1, 1, 15, 0)]

# id: (level, type, target, count, minigame, reward, currency)
CHALLENGES = {
    1001: (1, 1, 1, 15, BOARD, 5, 1),
    1002: (1, 2, 2, 6, BOARD, 250, 1),
    1003: (1, 3, -1, 1, BOARD, 3, 2),
    1004: (1, 5, 104, 1, BOARD, 0, 0),
    1005: (2, 1, 3, 30, BOARD, 2, 2),
    1006: (2, 0, -1, 1, -1, 1, 1),
}


def case_tasks(case):
    rows = []
    # Case 2's three tasks have the fixed ids 1 to 3.
    next_id = 1 if case == 2 else case * 10 + 1
    for minigame in CASE_STEPS[case]:
        specs = BOARD_TASKS.get(case, DEFAULT_BOARD_TASKS) if minigame == BOARD else [(0, -1, 1, 0)]
        for task_type, target, count, level in specs:
            rows.append([next_id, f"TASK_{next_id}", -1, task_type, target, count, minigame, case, level, 0, 0])
            next_id += 1
    return rows


def sheets():
    rows = []
    for case in sorted(CASE_STEPS):
        rows.extend(case_tasks(case))
    for tid, (level, task_type, target, count, minigame, reward, currency) in sorted(CHALLENGES.items()):
        rows.append([tid, f"TASK_{tid}", level, task_type, target, count, minigame, -1, -1, reward, currency])
    return [Sheet("tasks", ["id", "textKey", "challengeLevel", "type", "target", "count", "minigame", "case",
                            "level", "reward", "currency"], rows, key_columns=(1,))]
