"""Checks that every ability a worksheet names exists: skills, office unlocks, ability tasks, the slot
machine's tool prize and the tool-unlocking condition."""
from ..sheets import profile_world


def check(context, outputs):
    errors = []
    s = context.sheets
    abilities = {row[0] for row in s["abilities"].rows}

    def need(ability, where):
        if ability not in abilities:
            errors.append(f"{where} names ability {ability}, which does not exist")

    for row in s["skills_table"].rows:
        need(row[1], f"skills_table: skill {row[0]}")
    for item, (_furniture, tools, _parts, _paints) in profile_world.OFFICE_UNLOCKS.items():
        if tools != profile_world.NONE:
            for piece in str(tools).split(";"):
                need(int(piece), f"office_def: item {item}")
    for row in s["tasks"].rows:
        if row[3] in (3, 4, 5) and row[4] != -1:
            need(row[4], f"tasks: task {row[0]}")
    for row in s["slots_rewards_def"].rows:
        if row[1] == 5:
            need(row[5], f"slots_rewards_def: prize {row[0]}")
    for row in s["action_conditions_def"].rows:
        if row[5] == 34:  # unlock tool
            need(row[6], f"action_conditions_def: condition {row[0]}")
    return errors
