"""The tutorial's notes, by step: the office (1-50), the puzzle board (100-139), the suspect line-up (201-217),
the city map (301-318) and the room search (401-417), each saying what to do or what its pointer shows. A note
whose step waits for a game action says what to do; the others inform, and the note itself offers to carry on.
Note 103 runs past three lines of the small note on purpose, to keep its wrapping in use. Also the candy truck's
dialogue line."""

CITY = {
    301: "These are the hints about the place you are looking for.",
    302: "Buy the two hints that are still locked.",
    303: "Tap the first hint to show it on the map.",
    304: "Tap the hint again to hide it.",
    305: "Every hint marks the blocks that fit it. Tap a hint to see them.",
    306: "Pick the final ability to name the block you suspect.",
    307: "Your final ability is ready on the left.",
    308: "Hold your finger on the block where the suspect hides.",
    309: "Well done!",
    310: "That was not the place. Look at the hints again.",
    311: "Try the final ability once more.",
    312: "Hold your finger on this block.",
    313: "Blocks that no hint marks can be left aside.",
    314: "Tap each of the three hints to see where they agree.",
    315: "The marked blocks still hide something. Search them.",
    316: "Searching costs candies. Choose carefully.",
    317: "Now find the suspect on your own.",
    318: "Tap anywhere to carry on.",
}


# The office and its screens (the mirror, the shop, the skills board, the case drawer), and the skill notes after a
# lost case.
OFFICE = {
    1: "Tap the mirror to choose how your detective looks.",
    2: "Open this page of the wardrobe.",
    3: "Pick this one.",
    4: "Use the arrows to move it into place.",
    5: "Change anything you like, then close the mirror to take your first case.",
    6: "This is your office. Your cases start here.",
    7: "Your money and candies show at the top of the screen.",
    8: "Furniture makes the office yours, and some pieces help you in your cases.",
    9: "Come back to the office between cases.",
    10: "Solving cases earns you money. Tap to carry on.",
    11: "Spend it in the shop. Tap the shop button.",
    12: "Open this page of the shop.",
    13: "Buy this piece for your office.",
    14: "It is on its way. Close the shop when you are ready.",
    15: "Tap the skills board.",
    16: "Skills make your detective better. Each one costs stars.",
    17: "These are your free stars. Solving cases earns more.",
    18: "This button pauses the game and takes you back.",
    19: "Open the case drawer to choose your next case.",
    20: "Pick this case.",
    21: "Start the case.",
    22: "Your stars buy skills. Tap the skills board.",
    23: "Buy this skill.",
    24: "When you are done, this button takes you back to the office.",
    25: "Back to the shop.",
    26: "Open this page of the shop.",
    27: "Buy this piece: it takes a while to arrive.",
    28: "Deliveries take time. The timer shows when it will be here.",
    29: "Tap it to speed up the delivery.",
    30: "Candies deliver it at once.",
    31: "Your order has arrived. Tap to unpack it.",
    32: "A newspaper has arrived. Tap the pile.",
    33: "Each newspaper leads to a short case. Tap it to play.",
    34: "Short cases pay money, and their newspapers open new cases.",
    35: "You have the newspapers a new case needs. Open the case drawer.",
    36: "Pick this case.",
    37: "Read the case file, then start the case.",
    38: "Good luck, detective!",
    39: "Candies hide in your office. Tap the candy button.",
    40: "Look for the candies around the office.",
    41: "Tap the furniture to find them.",
    42: "Come back for more candies when the timer runs out.",
    43: "A newspaper lies in your office. Tap it to read it.",
    44: "New newspapers arrive over time. Look out for them.",
    45: "Choose your next case here.",
    46: "Start the case.",
    47: "Open the case drawer to choose your next case.",
    48: "Someone is here to see you.",
    49: "A skill would have helped there, and you can afford one: visit the skills board.",
    50: "Skills make cases easier. Earn stars by solving cases, then buy skills on the skills board.",
}

# The puzzle board: case 2's first board (100-106), case 3's (107-134 and the swipe of 126), the newspaper case's
# moves and fever (123-125, 135, 136), the enemies (127-130), the candy truck (137, 138) and the wildcard (139).
BOARD = {
    100: "Slide your finger over the lit pieces, one after another, to link them into a chain.",
    101: "Well done! Now link all thirteen keys in one long chain.",
    102: "Chains can bend. Link the ten lit pieces in one chain.",
    104: "This passer-by waits for clues. Collect them and the detective walks on.",
    105: "Collect letters to finish the last task.",
    106: "All tasks done: walk on to the cat.",
    107: "These are your clues and evidence. Touch and hold a clue to see what it turns into.",
    108: "Follow the hand: link all the lit pieces in one chain.",
    109: "Keep collecting: every chain helps the people on the street.",
    110: "Long chains bring more clues than short ones.",
    111: "Link the five lit pieces.",
    112: "Now a long one: link all the lit pieces in one chain.",
    113: "Link the lit pieces in one chain again.",
    114: "Link all twenty lit pieces: the longest chain yet!",
    115: "Link the lit pieces at the bottom of the board.",
    116: "Every few clues of a kind make a piece of evidence. You need evidence later in the case.",
    117: "Evidence pieces on the board are collected with one tap. Tap this one.",
    118: "Evidence pieces chain too. Link these two.",
    119: "Your tools and skills are ready again.",
    120: "Tools help when the board gets hard.",
    121: "This is a tool. Tap it: it clears the board at once.",
    122: "Each tool can be used a few times. Buy more in the tab bar.",
    123: "Every chain takes the detective one step along the street.",
    124: "Now it is your turn. Finish the tasks before the moves run out.",
    125: "Every task is done! Use the moves left for extra money.",
    126: "Swipe the tab bar sideways to see your skills.",
    127: "The police are on the street! A red-ringed piece has come onto the board.",
    128: "Chain the red-ringed piece with enough pieces of its kind to send the police away.",
    129: "A thief! While he is around, chains bring fewer clues and he steals some.",
    130: "Catch the thief: collect his red-ringed piece in a long enough chain.",
    131: "Finish the tasks on the street to solve this case and earn stars.",
    132: "Tap the other evidence piece as well.",
    133: "The tab bar is yours again: use tools and skills whenever you like.",
    134: "Last move! Collect the evidence pieces for the last task.",
    135: "These are your moves. Each chain costs one.",
    136: "Moves are running short. Finish the open tasks quickly.",
    137: "Until your moves run out, every chain fills the candy truck.",
    138: "Bonus time! Your tasks are done, so every chain now brings candies.",
    139: "This star is a wildcard: it joins any chain and makes it bring more.",
}

# The suspect line-up: case 3's questions and cards (201-213, each informing note before the step that points),
# and the candy hidden behind a card in a later line-up (214-217).
SUSPECTS = {
    201: "One of these suspects is the culprit. Questions about the culprit tell you who it is.",
    202: "The answer rules some suspects out.",
    203: "Good. Now ask another question.",
    204: "Check the new answer against the suspects that are left.",
    205: "One more question will settle it.",
    206: "Who does not fit this answer?",
    207: "Only the culprit is left. Pick the accuse ability, then tap the culprit's card.",
    208: "Tap this question to buy its answer.",
    209: "Turn over the cards of the suspects who do not match.",
    210: "Buy this question. Each question you buy costs more.",
    211: "Turn over the card of the suspect who does not match.",
    212: "Buy this question.",
    213: "Turn over the card that does not match.",
    214: "A candy hides behind one of the cards. Watch the card that shakes.",
    215: "Remember that card. Touch the screen to go on.",
    216: "Use this skill on the shaking card: an innocent's card gives up its candy.",
    217: "Well done! Candies can hide in any line-up.",
}

# The room search of case 5: walking from room to room, the clock, the intuition bar, searching the furniture and
# naming the evidence.
ROOM = {
    401: "The evidence is hidden somewhere in these rooms. Let us search them.",
    402: "The clock shows your time. Walking and searching use it up.",
    403: "Hold your finger on the lit room to walk into it.",
    404: "The intuition bar shows how close you are: the higher the magnifier, the nearer the evidence.",
    405: "Now hold your finger on this room.",
    406: "Hold your finger on a piece of furniture to search it.",
    407: "Nothing here. Watch the intuition bar and try another piece.",
    408: "Items were found. Hold your finger on one to examine it.",
    409: "That is the evidence: the magnifier is at the top!",
    410: "That was not it. Pick the final ability and try again.",
    411: "Now tap the item you found.",
    412: "Not this one. Examine the other items.",
    413: "Keep going: hold your finger on the next room.",
    414: "Hold your finger on this room.",
    415: "Your intuition points here. Hold your finger on this room.",
    416: "Pick the final ability to name the evidence.",
    417: "These are the items you can examine. One of them is the evidence.",
}


def strings(registry):
    registry.add("TUT_103",
                 "Up here you see how many tasks are done. Each passer-by you help adds one, and once all of "
                 "them are done, the case moves on.", origin=__name__)
    for step, text in CITY.items():
        registry.add(f"TUT_{step}", text, origin=__name__)
    for table in (OFFICE, BOARD, SUSPECTS, ROOM):
        for step, text in table.items():
            registry.add(f"TUT_{step}", text, origin=__name__)
    registry.add("DLG_CANDYTRUCK", "The candy truck is here! Tap it to collect your candies.", origin=__name__)
