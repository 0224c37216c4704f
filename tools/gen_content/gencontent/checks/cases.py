"""Checks of the case file's worksheets: every id a case names exists, piece kinds run 1..21 without gaps or
reward cycles, every named dialogue and layout file is generated, and the cases use all four minigames."""
from ..sheets import cases as case_sheets, characters, city, pieces, rooms


def check(context, outputs):
    errors = []
    case_ids = {c["id"] for c in case_sheets.CASES}
    type_ids = {tid for tid, _, _ in case_sheets.CASE_TYPES}
    set_ids = set(pieces.PUZZLE_SETS)
    for c in case_sheets.CASES:
        where = f"case {c['id']}"
        if c["type"] not in type_ids:
            errors.append(f"{where}: case type {c['type']} has no case_type_def row")
        for target in c["unlocks"]:
            if target not in case_ids:
                errors.append(f"{where}: unlocks unknown case {target}")
        kinds = {step for step, _ in c["steps"]}
        if 0 in kinds and c["set"] not in set_ids:
            errors.append(f"{where}: board step without puzzle set {c['set']}")
        if 1 in kinds and c["city"] not in city.HINTS:
            errors.append(f"{where}: city step without hint list {c['city']}")
        if 2 in kinds and c["lineup"] not in characters.LINEUPS:
            errors.append(f"{where}: suspects step without line-up {c['lineup']}")
        if 3 in kinds and c["room_set"] not in rooms.CLUE_SETS:
            errors.append(f"{where}: room step without room set {c['room_set']}")
        if case_sheets.dialogue_file(c["id"]) not in outputs:
            errors.append(f"{where}: dialogue file {case_sheets.dialogue_file(c['id'])} is not generated")
    covered = set()
    for c in case_sheets.CASES:
        covered |= {step for step, _ in c["steps"]}
    if covered != {0, 1, 2, 3}:
        errors.append(f"the cases play only minigames {sorted(covered)}")

    rows = {row[0]: row for row in pieces.piece_rows()}
    if sorted(rows) != list(range(1, 22)):
        errors.append(f"piece kinds are {sorted(rows)}, not 1..21")
    for kind in rows:
        seen, current = set(), kind
        while current in rows and current != -1:
            if current in seen:
                errors.append(f"piece kind {kind}: reward kinds form a cycle")
                break
            seen.add(current)
            current = rows[current][8]

    npc_ids = set(characters.CHARACTERS)
    for lineup, (members, culprit) in characters.LINEUPS.items():
        if culprit not in members:
            errors.append(f"line-up {lineup}: culprit {culprit} is not in it")
        errors += [f"line-up {lineup}: npc {m} has no npc_def row" for m in members if m not in npc_ids]
    for npc in characters.CHARACTERS:
        path = "ipad/suspects_definitions/" + characters.layout_file(npc)
        if path not in outputs:
            errors.append(f"npc {npc}: layout {path} is not generated")
    for placements in rooms.CLUE_SETS.values():
        for room, furniture, items in placements:
            if furniture not in rooms.FURNITURE:
                errors.append(f"room {room}: furniture {furniture} has no furniture_def row")
            for item, _ in items:
                if item not in rooms.EVIDENCE and item not in rooms.LOOT:
                    errors.append(f"room {room}: item {item} has no items_def row")
    for set_id, placements in rooms.CLUE_SETS.items():
        targets = sum(1 for _, _, items in placements for _, intuition in items if intuition == rooms.TARGET)
        if targets != 1:
            errors.append(f"room set {set_id}: {targets} target items, expected 1")
    return errors
