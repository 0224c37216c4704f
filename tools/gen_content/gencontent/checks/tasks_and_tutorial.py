"""Checks of the task table and the tutorial steps: unique ids, every case task names a case step, and a
note's picture lists agree in length."""
from ..sheets import tasks


def check(context, outputs):
    errors = []
    seen = set()
    for row in context.sheets["tasks"].rows:
        if row[0] in seen:
            errors.append(f"tasks: id {row[0]} is used twice")
        seen.add(row[0])
        case, minigame = row[7], row[6]
        if case != -1 and minigame not in tasks.CASE_STEPS.get(case, []):
            errors.append(f"tasks: task {row[0]} names minigame {minigame}, which case {case} does not play")
    for case, steps in tasks.CASE_STEPS.items():
        for minigame in steps:
            if minigame != tasks.BOARD and not any(r[7] == case and r[6] == minigame and r[3] == 0
                                                   for r in context.sheets["tasks"].rows):
                errors.append(f"tasks: case {case} has no type-0 task for its minigame {minigame}")
    for row in context.sheets["tutorial"].rows:
        pictures = row[4].split(";") if row[4] else []
        scales = row[5].split(";") if row[5] else []
        counters = row[6].split(";") if row[6] else []
        if len(scales) > len(pictures) or len(counters) > len(pictures):
            errors.append(f"tutorial: step {row[0]} has more scales or counters than pictures")
    return errors
