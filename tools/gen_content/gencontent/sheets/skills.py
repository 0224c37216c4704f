"""The skill tree ("skills_table"): six trees (1-2 board, 3 city, 4 suspects, 5 room, 6 mixed)."""
from ..model import Sheet

# id, ability, tree, tier, next skill (-1: last level, opens the next tier), position, stars, candy, level
SKILLS = [
    (21, 20, 1, 1, -1, 1, 0, 0, 0),      # owned from the start (ability 20 is visible at start)
    (44, 110, 1, 2, -1, 1, 1, 1, 0),     # opened by buying 21
    (50, 111, 2, 1, 51, 1, 1, 0, 0),     # a three-level skill
    (51, 139, 2, 1, 52, 2, 2, 2, 0),
    (52, 140, 2, 1, -1, 3, 3, 3, 0),
    (53, 217, 2, 2, -1, 1, 3, 5, 2),     # needs level 2
    (60, 146, 3, 1, -1, 1, 1, 0, 0),
    (61, 185, 3, 2, -1, 1, 2, 2, 0),
    (62, 228, 3, 3, -1, 1, 3, 4, 0),
    (81, 124, 3, 4, -1, 1, 2, 3, 0),     # the mixed tree keeps one row: the room tree stands above it
    (58, 58, 4, 1, 59, 1, 1, 1, 0),
    (59, 169, 4, 1, -1, 2, 2, 3, 0),
    (70, 112, 5, 1, -1, 1, 1, 1, 0),
    (80, 104, 6, 1, -1, 1, 2, 2, 0),
]


def sheets():
    return [Sheet("skills_table", ["id", "ability", "tree", "tier", "link", "position", "stars", "candy", "level",
                                   "unused"],
                  [list(skill) + ["-"] for skill in SKILLS])]
