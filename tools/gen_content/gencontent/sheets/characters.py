"""Characters ("npc_def") and suspect line-ups ("suspects")."""
from ..model import Sheet

CONTACTS = [10, 11, 12]            # police contact, criminal contact, client
SUSPECTS = list(range(164, 174)) + [190, 221, 222]
CHARACTERS = CONTACTS + SUSPECTS

# line-up id -> (suspects in order, culprit)
LINEUPS = {
    1: (list(range(164, 171)), 166),
    2: ([171, 172, 173, 190, 221], 190),
    3: ([222, 164, 171, 173], 222),
}


def layout_file(npc_id):
    return f"npc_{npc_id:03d}.xml"


def sheets():
    return [
        Sheet("npc_def", ["npc", "id", "layout", "key"],
              [["npc", nid, layout_file(nid), f"NPC_{nid}"] for nid in CHARACTERS], key_columns=[3]),
        Sheet("suspects", ["lineup", "npc", "unused2", "unused3", "culprit", "value5"],
              [[lineup, npc, 0, 0, 1 if npc == culprit else 0, 0]
               for lineup, (members, culprit) in sorted(LINEUPS.items()) for npc in members]),
    ]
