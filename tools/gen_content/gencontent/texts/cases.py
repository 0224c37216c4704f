"""Case titles and their newspaper articles. The newspaper cases (60-63) show theirs on the newspaper page's
small patch, so theirs stay shortest; a title stays on one line of a case file (19 characters at most)."""

# case: (title, article)
CASES = {
    2: ("Break-in Next Door", "A flat on Elm Street was ransacked last night. A new detective has taken the case."),
    3: ("The Museum Line-up", "A jewel vanished from the museum. Seven visitors were held, and one of them took it."),
    4: ("Trail Across Town", "A van left the old factory yard at dawn and was never seen again. Clues are "
                             "scattered all over town."),
    5: ("The Hidden Ledger", "A thief's ledger is hidden somewhere in the museum. Whoever finds it finds the gang."),
    6: ("The Museum Heist", "Thieves emptied the museum vault overnight. The trail leads across town to a "
                                  "warehouse gang."),
    10: ("Fire at the Docks", "The warehouse fire at the docks was no accident. A stranger was seen running "
                              "into town."),
    11: ("Gang on the Streets", "A gang is making trouble in the factory district. Shopkeepers want their streets "
                                "safe again."),
    47: ("Bomb in the Museum", "A ticking parcel was reported inside the museum. The galleries have been cleared."),
    48: ("The Man in the Hat", "A night watchman saw a man in a hat leave the factory. Five suspects were "
                               "brought in."),
    60: ("Park Pickpockets", "Pickpockets are at work in the park. Readers are asked to help."),
    61: ("Lost Dog in Town", "A prize poodle went missing in town. Its owner offers a reward."),
    62: ("Factory Fraud", "The pay chest is gone. Five workers, one of them guilty."),
    63: ("Museum Mystery", "A painting vanished from a locked room of the museum."),
    66: ("Locked Warehouse", "Safes, alarms and locked doors guard a warehouse full of stolen goods."),
    78: ("Trouble in the Park", "Vandals keep striking in the city park. The rangers have called for a detective."),
    79: ("The Neighbour's Tip", "A tip from a friendly neighbour has reopened a cold case."),
    90: ("The Next Case", "A new mystery is on its way. Stay tuned."),
    92: ("The Missing Courier", "A courier carrying a sealed parcel vanished somewhere in the city."),
    147: ("A Secret Buyer", "A clue from the docks fire points to a secret buyer of stolen art."),
    150: ("The Forged Cheque", "A forged cheque was cashed at the city bank. The trail starts in an old "
                               "apartment block."),
    217: ("Face the Boss", "The gang's boss is finally cornered. Only the right answers will make the charges "
                           "stick."),
    218: ("A Brother's Alibi", "A young man swears he was home all night. His neighbours tell another story."),
    219: ("A Sister's Alibi", "A young woman swears she was home all night. Her neighbours tell another story."),
    220: ("The Bench Letter", "An unsigned letter was left on a park bench, addressed to the detective."),
}


def strings(registry):
    for case, (title, article) in sorted(CASES.items()):
        registry.add(f"CASE_{case}_TITLE", title, origin=__name__)
        registry.add(f"CASE_{case}_ARTICLE", article, origin=__name__)
