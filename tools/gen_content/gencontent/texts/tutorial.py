"""Tutorial notes that need a real text: one runs past three lines of the note, to test its wrapping; the city
map's chapter reads as the player meets it; the candy truck's dialogue line."""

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


# The office's notes the player meets first, and the skill notes after a lost case.
OFFICE = {
    10: "Solving cases earns you money. Tap to carry on.",
    11: "Spend it in the shop. Tap the shop button.",
    12: "Open this page of the shop.",
    13: "Buy this piece for your office.",
    14: "It is on its way. Close the shop when you are ready.",
    19: "Open the case drawer to choose your next case.",
    20: "Pick this case.",
    21: "Start the case.",
    22: "Your stars buy skills. Tap the skills board.",
    25: "Back to the shop.",
    27: "Buy this piece: it takes a while to arrive.",
    29: "Tap it to speed up the delivery.",
    30: "Candies deliver it at once.",
    31: "Your order has arrived. Tap to unpack it.",
    32: "A newspaper has arrived. Tap the pile.",
    33: "Each newspaper leads to a short case. Tap it to play.",
    35: "You have the newspapers a new case needs. Open the case drawer.",
    36: "Pick this case.",
    39: "Candies hide in your office. Tap the candy button.",
    40: "Look for the candies around the office.",
    41: "Tap the furniture to find them.",
    42: "Come back for more candies when the timer runs out.",
    45: "Choose your next case here.",
    46: "Start the case.",
    47: "Open the case drawer to choose your next case.",
    49: "A skill would have helped there, and you can afford one: visit the skills board.",
    50: "Skills make cases easier. Earn stars by solving cases, then buy skills on the skills board.",
}


def strings(registry):
    registry.add("TUT_103",
                 "Drag your finger across neighbouring pieces of the same kind to collect them as a chain. "
                 "Longer chains bring more evidence, and the clock piece connects to almost anything, so keep "
                 "an eye out for it. When you are ready, collect a chain of three pieces to carry on with the "
                 "investigation.", origin=__name__)
    for step, text in CITY.items():
        registry.add(f"TUT_{step}", text, origin=__name__)
    for step, text in OFFICE.items():
        registry.add(f"TUT_{step}", text, origin=__name__)
    registry.add("DLG_CANDYTRUCK", "The candy truck is here! Tap it to collect your candies.", origin=__name__)
