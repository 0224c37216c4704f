"""Names and shop descriptions of the office items. A description fits the shop cell's two short lines."""

# item: (name, description)
OFFICE_ITEMS = {
    1: ("Oak floor", "Warm old boards."),
    2: ("Stone floor", "Cool grey tiles. Pays 20 coins once."),
    5: ("Old desk", "Where every case begins."),
    6: ("Grand desk", "2 extra keys on every board."),
    8: ("Back wall", "The office's plain back wall."),
    10: ("Trophy shelf", "Room for the trophies you win."),
    11: ("Street trophy", "For clearing the streets of the gang."),
    12: ("Park trophy", "For the trouble in the park."),
    13: ("Courier trophy", "For finding the missing courier."),
    14: ("Line-up trophy", "For spotting the man in the hat."),
    16: ("Window", "A view over the rooftops."),
    17: ("Achievements board", "Your successes at a glance."),
    18: ("Skills board", "Learn new skills here."),
    21: ("Desk lamp", "Light for late nights."),
    22: ("Painted wall", "Pick its colour in the shop."),
    23: ("Coat rack", "For your hat and coat."),
    30: ("Vase", "A shelf piece that brings candy."),
    31: ("Books", "Good reads that bring candy."),
    32: ("Plant", "Fresh green that brings candy."),
    45: ("Sunny window", "Sunshine, a new paint and glasses."),
    56: ("Case drawer", "Holds your case files."),
    57: ("Bigger drawer", "Opens a new drawer and a tool."),
    58: ("Filing cabinet", "Room for more case files."),
    59: ("Steel cabinet", "Case files under lock and key."),
    60: ("Grand archive", "Every case you ever solved."),
    65: ("Old phone", "Your contacts call here."),
    66: ("Red phone", "A hotline for urgent calls."),
    67: ("White phone", "Sleek and modern."),
    68: ("Air vent", "Fresh air for the office."),
    70: ("Desk fan", "Keeps a cool head."),
    71: ("Blue fan", "Faster blades, cooler head."),
    79: ("Newspaper pile", "Today's news and new cases."),
    81: ("Backpack", "Packed for the field."),
    82: ("Mirror", "Change your look here."),
    85: ("Globe", "Keys turn up more often."),
    99: ("Poster", "A wanted poster for the wall."),
    106: ("Pinata", "A party pinata on the hook."),
    108: ("Airship", "A model airship on the hook."),
    109: ("Fish tank", "Carry one more tool."),
    110: ("Parrot", "A chatty companion."),
    152: ("Bookcase", "Full of old case notes."),
    153: ("Floor door", "A trapdoor. Where does it lead?"),
}


def strings(registry):
    for item, (name, description) in sorted(OFFICE_ITEMS.items()):
        registry.add(f"OFFICE_ITEM_{item}", name, origin=__name__)
        registry.add(f"OFFICE_ITEM_{item}_DESC", description, origin=__name__)
