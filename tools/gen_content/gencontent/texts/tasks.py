"""Task texts, written from the task sheet's own rows so that a text always says what its task counts.
A challenge's line gets "<count> x <picture> (<n> left)" after its text, so a challenge text is only the verb
that comes before them; a case task's text stands alone and names its count."""
from ..sheets.tasks import CASE_STEPS, CHALLENGES, case_tasks, BOARD, CITY, SUSPECTS, ROOM

# Piece kinds by what their pictures show: (one, many).
PIECES = {
    1: ("fingerprint", "fingerprints"), 2: ("footprint", "footprints"), 3: ("key", "keys"),
    4: ("photo", "photos"), 5: ("letter", "letters"), 8: ("paw print", "paw prints"),
}
# Street characters of task types 6 to 11.
STREET = {
    6: "Help the police officer", 7: "Stop the thief", 8: "Help the sergeant", 9: "Stop the pickpocket",
    10: "Shake off the photographer", 11: "Stop the bomber",
}
SOLVE = {CITY: "Find the place in the city", SUSPECTS: "Find the culprit", ROOM: "Find the evidence",
         BOARD: "Solve the board"}
# Case steps whose goal is not the usual one.
SOLVE_IN_CASE = {47: "Find and defuse the bomb", 217: "Corner the boss"}
TOOLS = {104: "Clear a column"}

# A challenge's text by type; the count and the picture follow it on screen.
CHALLENGE_VERBS = {0: "Solve minigames", 1: "Collect", 2: "Chain at least", 3: "Use any tool", 4: "Play without",
                   5: "Play without"}


def case_task_text(task_type, target, count, minigame, case):
    if task_type == 0:
        return SOLVE_IN_CASE.get(case, SOLVE[minigame])
    if task_type in (1, 2):
        one, many = PIECES[target]
        noun = one if count == 1 else many
        return f"Collect {count} {noun}" + (" in one chain" if task_type == 2 else "")
    if task_type == 3:
        return TOOLS.get(target, "Use any tool") + (" once" if count == 1 else f" {count} times")
    return STREET[task_type]


def strings(registry):
    for case in sorted(CASE_STEPS):
        for row in case_tasks(case):
            key, task_type, target, count, minigame = row[1], row[3], row[4], row[5], row[6]
            registry.add(key, case_task_text(task_type, target, count, minigame, case), origin=__name__)
    for tid, (_level, task_type, _target, _count, _minigame, _reward, _currency) in sorted(CHALLENGES.items()):
        registry.add(f"TASK_{tid}", CHALLENGE_VERBS[task_type], origin=__name__)
