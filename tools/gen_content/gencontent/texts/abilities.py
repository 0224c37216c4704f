"""Names and descriptions of the abilities: what each tool, skill and passive does for the player. A name must
fit the skills panel's title and a tab bar row; a description two lines of a row."""

# id: (name, description)
BOARD = {
    20: ("Transform", "Turns every piece of one kind into another kind you pick."),
    101: ("Key sweep", "Collects every key on the board."),
    103: ("Lucky refill", "Next pieces are a kind you pick."),
    104: ("Column sweep", "Collects a whole column of pieces."),
    105: ("Row sweep", "Collects a whole row of pieces."),
    106: ("Square sweep", "Collects a 3 by 3 square of pieces."),
    107: ("Shuffle", "Mixes up all the pieces."),
    108: ("Triangle pin", "Collects all between three pins."),
    109: ("Swap", "Swaps two pieces you pick."),
    110: ("Mixed chain", "Pick two kinds: your next chain may link them both."),
    111: ("Lasso", "Draw a loop on the board to collect the pieces in it."),
    139: ("Short cut", "Your next chain may be one piece shorter."),
    140: ("Free move", "Your next chain costs no move."),
    153: ("Clean slate", "Clears every clue piece at once."),
    160: ("Cross sweep", "Collects a row and a column."),
    199: ("Good links", "Some kinds of pieces can always be chained together."),
    212: ("Pluck", "Removes one clue piece you pick."),
    216: ("Early bonus", "Bonus tasks open sooner on the street."),
    217: ("Street smarts", "Shorter enemy chains, early bonus tasks, a free move."),
    223: ("Double sweep", "Collects all footprints and letters."),
}
CITY = {
    33: ("Name the place", "Hold the hideout's block."),
    124: ("River watch", "Shows the icons along the river."),
    125: ("Icon finder", "Shows hidden icons of one type."),
    126: ("Hint map", "Shows a picked hint's icons."),
    127: ("Block search", "Searches one block you pick."),
    128: ("Area search", "Searches nine blocks at once."),
    146: ("Hint discount", "Hints cost less in this search."),
    147: ("Place check", "Tells if a block is a hint's place."),
    156: ("Random search", "Searches three blocks at random."),
    185: ("Hint count", "Shows how many blocks fit each hint."),
    200: ("Park watch", "Shows the icons next to the parks."),
    218: ("Cheap search", "Searching blocks costs less."),
    227: ("Hidden hints", "Shows icons of hints not bought."),
    228: ("Wide view", "You may select more hints at a time."),
}
SUSPECTS = {
    34: ("Accuse", "Tap the guilty suspect's card."),
    58: ("Interrogation", "Pick a suspect to learn whether they are guilty."),
    141: ("Cheap questions", "Every question costs one less."),
    142: ("Alibi", "Turns over two innocent suspects."),
    143: ("Lie detector", "Tells whether a suspect is guilty."),
    144: ("Bargain", "Your next question costs one less."),
    145: ("Hair check", "Answers a hair question for free."),
    169: ("Expert grilling", "Learns whether a suspect is guilty, for less."),
}
ROOM = {
    35: ("Name the evidence", "Tap the item that proves it."),
    112: ("Auto search", "Rooms search themselves."),
    113: ("Deep search", "Searches a piece of furniture fully."),
    114: ("Item scan", "Examines a furniture's items."),
    115: ("Room sweep", "Opens all furniture in this room."),
    117: ("Close look", "Examines one item you pick."),
    118: ("Quick open", "Opens one piece of furniture."),
    119: ("Room check", "Shows how close this room is."),
    120: ("Alarm off", "Turns off the alarm in this room."),
    121: ("Lock pick", "Opens a locked door next to you."),
    122: ("Alarm sense", "Spots alarms before they go off."),
    148: ("Hunch", "Raises your intuition by two."),
    149: ("Quick search", "Pick a room to search it quickly."),
    150: ("Room test", "Tells if the evidence is here."),
    151: ("Sprint", "Runs into a room you pick."),
    152: ("Extra time", "Adds 30 seconds to the clock."),
    173: ("Window trick", "Opens a window to the next room."),
    174: ("Safecracker", "Opens a locked safe in this room."),
    175: ("Secret passage", "Opens the secret passage here."),
    176: ("Smoke out", "Sets a room on fire."),
    219: ("Loot finder", "Shows which rooms hold loot."),
    220: ("Wire cutter", "Cuts a wrong wire of the alarm."),
    221: ("Alarm map", "Shows every room with an alarm."),
    224: ("Sharp mind", "Raises the intuition limit by two."),
    229: ("Master key", "Opens a locked door or safe."),
}
TEXTS = {**BOARD, **CITY, **SUSPECTS, **ROOM}


def strings(registry):
    for aid, (name, description) in sorted(TEXTS.items()):
        registry.add(f"ABILITY_{aid}_NAME", name, origin=__name__)
        registry.add(f"ABILITY_{aid}_DESC", description, origin=__name__)
