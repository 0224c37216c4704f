"""Checks that every action type a worksheet names makes an action: the trigger conditions, the abilities'
action blocks and the office items' bonuses. Types 16 and 78 and those outside 1 to 130 make none."""
from ..sheets import abilities

OFFICE_ACTION_COLUMN = 22


def makes_action(action_type):
    return isinstance(action_type, int) and 1 <= action_type <= 130 and action_type not in (16, 78)


def check(context, outputs):
    errors = []
    s = context.sheets

    def need(action_type, where):
        if not makes_action(action_type):
            errors.append(f"{where} names action type {action_type}, which makes no action")

    for row in s["action_conditions_def"].rows:
        need(row[5], f"action_conditions_def: condition {row[0]}")
    for ability, (_kind, _minigame, blocks, _cost) in sorted(abilities.ABILITIES.items()):
        for action_type, _first, _second in blocks:
            need(action_type, f"abilities: ability {ability}")
    for row in s["office_def"].rows:
        if len(row) > OFFICE_ACTION_COLUMN and row[OFFICE_ACTION_COLUMN] != -1:
            need(row[OFFICE_ACTION_COLUMN], f"office_def: item {row[0]}")
    return errors
