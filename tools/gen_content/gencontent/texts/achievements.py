"""The achievements' names and descriptions, their screen's and notice's texts, the level-up page's reward line
and the case category plate's statistics."""

NAMES = {
    1: ("Interior designer", "Buy a piece of furniture."),
    2: ("A personal touch", "Buy a decoration for the office."),
    3: ("The first big case", "Solve case 6."),
    4: ("Third time lucky", "Fail one case three times."),
    5: ("Nest egg", "Hold 1000 coins at once."),
    6: ("Bad luck", "Lose at the slot machine three times."),
    7: ("Jackpot", "Win at the slot machine."),
    8: ("Seasoned detective", "Solve five cases."),
    9: ("Street sweeper", "Search twenty city plates."),
}


def strings(registry):
    add = lambda key, en: registry.add(key, en, origin=__name__)
    for aid, (name, description) in NAMES.items():
        add(f"ACH_{aid}_NAME", name)
        add(f"ACH_{aid}_DESC", description)
    add("ACHI_UNLOCK", "Reach a higher level to unlock")
    add("ACHI_EARNED", "Achievement earned!")
    add("MM_REWARD", "Reward:")
    add("H_CASES_SOLVED", "Solved:")
    add("H_CASES_MASTERED", "Mastered:")
