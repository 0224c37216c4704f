"""The worksheet "tutorial": one step per id of the office (1-48, and the two skill notes 49 and 50), the puzzle
board (100-139), the suspect questioning (201-217), the city map (301-318) and the room search (401-417).
Columns: 0 id, 1 note key, 2 placement (1-9), 3 tap to continue, 4 pictures, 5 their scales, 6 their counters
(";" lists; empty when the note shows no picture)."""
from ..model import Sheet

STEP_IDS = (list(range(1, 49)) + list(range(100, 140)) + list(range(201, 218)) + list(range(301, 319))
            + list(range(401, 418)) + [49, 50])

# Steps that a game action ends (a chain, a hold, a purchase, a tap on an object) rather than a tap on the note.
# A tap note takes every touch, so a step that waits for a game action must not have one. In the city chapter
# only 301, 307 and 310 move on when their note closes.
# In the room search 401, 402, 404, 407, 409, 412 and 417 inform; the others wait for a move, a search, a found item
# or the solution.
# In the line-up 201 to 206 tell what comes and their closing shows the step that points at it; 207 to 213 wait for a
# question bought, cards turned or the accusation; 215 waits for the next touch on the scene, 216 for the candy
# tool; 214 and 217 inform.
# In the office the tap notes are 10, 14, 16-18, 24, 37, 40, 42, 44 and the skill notes 49 and 50; the others wait
# for a touch on what their pointer shows (the shop, a category, a row, the boost, a slot, a case file) or a purchase.
OFFICE_ACTION_STEPS = {1, 2, 3, 4, 5, 11, 12, 13, 15, 19, 20, 21, 22, 23, 25, 26, 27, 29, 30, 31, 32, 33, 35, 36, 39,
                       41, 43, 45, 46, 47, 48}
ACTION_STEPS = (OFFICE_ACTION_STEPS | {100, 101, 102, 105, 107, 109, 126, 131}
                | set(range(207, 214)) | {215, 216}
                | (set(range(302, 319)) - {307, 310}) | (set(range(401, 418)) - {401, 402, 404, 407, 409, 412, 417}))
# The board steps that wait for their chain (case 3's taught chains and its kind-8 taps): a tap note would end
# them before the chain is made.
ACTION_STEPS |= {108, 111, 112, 113, 114, 115, 117, 118, 132, 134}
# 121 waits for the use of the tool its window shows.
ACTION_STEPS.add(121)

# Notes kept off what their step points at (the shop's rows of items 57 and 45 stand in its left column); the
# others take their place in turn.
PLACEMENTS = {13: 3, 14: 3, 27: 3, 29: 3}

# step -> (pictures, scales, counters)
PICTURES = {
    100: ("tutorial_piece_01.png", "1", "-1"),
    103: ("tutorial_piece_01.png;tutorial_piece_02.png", "0.7;0.7", "3;3"),
    106: ("tutorial_piece_03.png", "1.2", "-1"),
    110: ("tutorial_chain_01.png;tutorial_chain_02.png;tutorial_chain_03.png", "0.8;0.8;0.8", "-1;-1;-1"),
    123: ("tutorial_newspaper.png", "1", "1"),
    202: ("tutorial_question.png", "1", "-1"),
    210: ("tutorial_photo.png;tutorial_question.png", "1;0.9", "-1;2"),
    302: ("tutorial_hint.png", "1", "-1"),
    310: ("tutorial_footprint.png", "1", "-1"),
    402: ("tutorial_clock.png;tutorial_door.png", "1;1", "120;-1"),
}


# Where a note must not cover what its step points at (placements otherwise cycle 1-9): the line-up's notes over a
# question row stand right (6), over the cards; those over cards or the solve button top left (7), over the tab
# bar's counters, which no step names.
PLACEMENTS.update({207: 7, 208: 6, 209: 7, 210: 6, 211: 7, 212: 6, 213: 7})


def sheets():
    rows = []
    for n, step in enumerate(STEP_IDS):
        pictures, scales, counters = PICTURES.get(step, ("", "", ""))
        tap = 0 if step in ACTION_STEPS else 1
        rows.append([step, f"TUT_{step}", PLACEMENTS.get(step, n % 9 + 1), tap, pictures, scales, counters])
    return [Sheet("tutorial", ["id", "noteKey", "placement", "tap", "pictures", "scales", "counters"], rows,
                  key_columns=(1,))]
