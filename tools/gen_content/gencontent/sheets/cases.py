"""Case categories ("case_type_def"), cases ("case_def") and the newspaper cases' starting counters
("news_case_resources"), as the content plan's demo game fixes them."""
from ..model import Sheet

# Row order matters: case_def column 4 is the row index. (id, listed, cover handed to the case selector)
CASE_TYPES = [
    (0, 0, "case_chapter_3.xml"),
    (8, 1, "case_chapter_coming.xml"),
    (2, 0, "case_chapter_4.xml"),
    (3, 1, "case_chapter_1.xml"),
    (4, 1, "case_chapter_2.xml"),
    (1, 1, "case_chapter_secrets.xml"),
]
ROW = {type_id: index for index, (type_id, _, _) in enumerate(CASE_TYPES)}

MAP_FILE = "Maps/city_demo"
ROOM_FILE = "Maps/rooms_demo"
TUTORIAL_ROOM_FILE = "Maps/rooms_tutorial"   # case 5, the room search's tutorial
POLICE_PRICE = 5
THIEF_PRICE = 50
INTUITION = 8
ROOM_TIME = 120


def case(cid, type_id, steps, moves=0, puzzle_set=0, unlocks=(), n=0, r=0, p=0, city=-1, lineup=-1, room_set=-1,
         targets=(0, 0, 0), truck=-1, cash_cap=-1, tier=0):
    return dict(id=cid, type=type_id, steps=steps, moves=moves, set=puzzle_set, unlocks=list(unlocks), n=n, r=r, p=p,
                city=city, lineup=lineup, room_set=room_set, targets=targets, truck=truck, cash_cap=cash_cap,
                tier=tier)


# Steps are (minigame type, location): 0 board, 1 city, 2 suspects, 3 room.
CASES = [
    case(2, 0, [(0, 1)], 10, 1, [3], 0, 50, 0),
    case(3, 3, [(0, 1), (2, 3)], 10, 1, [4, 150], 0, 100, 20, lineup=1),
    case(4, 3, [(0, 2), (1, 5)], 12, 2, [5], 0, 100, 20, city=1),
    case(5, 3, [(0, 1), (3, 3)], 12, 2, [6], 0, 120, 20, room_set=1),
    case(150, 3, [(0, 1)], 10, 1, [], 0, 80, 20),
    case(6, 3, [(0, 1), (1, 5), (2, 2), (3, 3)], 15, 3, [10, 11, 47, 48, 66, 78, 92], 2, 200, 100, city=2,
         lineup=2, room_set=2, targets=(2, 2, 2), cash_cap=50),
    case(10, 4, [(0, 2), (1, 5)], 15, 3, [217], 1, 150, 60, city=3),
    case(11, 4, [(0, 2)], 20, 4, [217], 1, 150, 60, targets=(3, 0, 0), truck=10),
    case(47, 4, [(3, 3)], 0, 0, [], 1, 150, 60, room_set=4),
    case(48, 4, [(2, 2)], 0, 0, [], 1, 150, 60, lineup=2),
    case(66, 4, [(3, 2)], 0, 0, [], 1, 150, 60, room_set=5),
    case(78, 4, [(0, 4)], 15, 5, [], 1, 150, 60),
    case(92, 4, [(1, 5)], 0, 0, [], 1, 150, 60, city=2),
    case(217, 4, [(2, 3)], 0, 0, [], 2, 300, 100, lineup=3),
    case(218, 4, [(0, 1)], 12, 4, [], 1, 100, 40),
    case(219, 4, [(0, 1)], 12, 4, [], 1, 100, 40),
    case(79, 1, [(0, 1)], 12, 4, [], 0, 100, 40),
    case(147, 1, [(0, 3)], 12, 4, [], 0, 100, 40),
    case(220, 1, [(0, 4)], 12, 4, [], 0, 100, 40),
    case(60, 2, [(0, 4)], 10, 2, [], 1, 30, 0, tier=1),
    case(61, 2, [(1, 5)], 0, 0, [], 1, 30, 0, city=4, tier=1),
    case(62, 2, [(2, 2)], 0, 0, [], 1, 30, 0, lineup=2, tier=1),
    case(63, 2, [(3, 3)], 0, 0, [], 1, 30, 0, room_set=3, tier=2),
    case(90, 8, [(0, 1)], 12, 1, [], 99, 0, 0),
]

# Number shown for the case: chapter 1 in play order, chapter 2 in id order, bonus cases 1-3, others 0.
CHAPTER_ONE_ORDER = [3, 4, 5, 6, 150]


def case_number(c):
    if c["type"] == 3:
        return CHAPTER_ONE_ORDER.index(c["id"]) + 1
    if c["type"] == 4:
        return sorted(x["id"] for x in CASES if x["type"] == 4).index(c["id"]) + 1
    if c["type"] == 1:
        return sorted(x["id"] for x in CASES if x["type"] == 1).index(c["id"]) + 1
    return 0


def dialogue_file(case_id):
    return f"Dialogues/case_{case_id:03d}.csv"


def case_row(c):
    row = [c["id"], case_number(c), f"CASE_{c['id']}_TITLE", f"CASE_{c['id']}_ARTICLE", ROW[c["type"]], c["tier"],
           ";".join(str(u) for u in c["unlocks"]) or "-1", c["n"], c["r"], c["cash_cap"], c["p"], POLICE_PRICE,
           THIEF_PRICE, dialogue_file(c["id"]), c["moves"], c["set"], "1.0", MAP_FILE, c["city"], c["lineup"],
           TUTORIAL_ROOM_FILE if c["id"] == 5 else ROOM_FILE, INTUITION, c["room_set"], ROOM_TIME, c["targets"][0], c["targets"][1], c["targets"][2],
           c["truck"]]
    for minigame, location in c["steps"]:
        row += [minigame, location]
    return row


# Case id -> {counter id: amount}; columns 1-10 are counters 1-5, 7-10 and 13.
NEWS_COUNTERS = [1, 2, 3, 4, 5, 7, 8, 9, 10, 13]
NEWS_RESOURCES = {60: {}, 61: {3: 10}, 62: {8: 6}, 63: {7: 2, 13: 1}}

CASE_DEF_HEADER = ["id", "number", "titleKey", "text3", "caseType", "value5", "unlocks", "newspaperPrice",
                   "baseReward", "cashInCap", "replayPrice", "policeBuybackPrice", "thiefBuybackPrice", "textFile",
                   "boardMoves", "puzzleSetId", "values16", "cityMapFile", "cityMapId", "lineupId", "roomMapFile",
                   "intuitionValue", "roomSetId", "value23", "bonusTargetA", "bonusTargetB", "bonusTargetC",
                   "streetVehicleId", "minigameType", "stepParam"]


def sheets():
    return [
        Sheet("case_type_def", ["id", "key", "unused", "listed", "extra"],
              [[tid, f"CAT_{tid}", "-", listed, cover] for tid, listed, cover in CASE_TYPES], key_columns=[1]),
        Sheet("case_def", CASE_DEF_HEADER, [case_row(c) for c in CASES], key_columns=[2, 3]),
        Sheet("news_case_resources", ["caseId"] + [f"counter{c}" for c in NEWS_COUNTERS],
              [[cid] + [amounts.get(c, 0) for c in NEWS_COUNTERS] for cid, amounts in sorted(NEWS_RESOURCES.items())]),
    ]
