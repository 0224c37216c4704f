"""Keys of the case selector and the case files."""


def strings(registry):
    o = __name__
    for key, text in (
        ("CAT_0", "First steps"), ("CAT_1", "Secret cases"), ("CAT_2", "Newspaper cases"),
        ("CAT_3", "Chapter 1"), ("CAT_4", "Chapter 2"), ("CAT_5", "Chapter 3"),
        ("CAT_6", "Chapter 4"), ("CAT_7", "Chapter 5"), ("CAT_8", "Coming soon"),
        ("H_COMING_SOON", "Coming soon"),
        ("CASES_FAKE", "Case closed"),
        ("CASES_UPDATE_DESC", "New cases are on their way"),
        ("C_BONUS_CHAPTER_LOCKED", "Find the secrets in the cases to open this drawer"),
        ("C_SECOND_CHAPTER_LOCKED", "Solve case 6 to open chapter 2"),
        ("C_THIRD_CHAPTER_LOCKED", "Solve chapter 2 to open chapter 3"),
        ("C_FOURTH_CHAPTER_LOCKED", "Solve chapter 3 to open chapter 4"),
        ("C_FIFTH_CHAPTER_LOCKED", "Solve chapter 4 to open chapter 5"),
        ("C_COMING_SOON_CHAPTER_LOCKED", "More cases are coming soon"),
        ("GF_CLIENTNAME", "Client:"), ("GF_REWARDS", "Reward:"),
        ("CASE_UNLOCK", "Unlock for"), ("CASE_DIFFICULTY", "Difficulty:"),
        ("CASE_STARS_H", "Stars for this case:"),
        ("CASE_STARS_1", "Solve the case"), ("CASE_STARS_2", "Solve it without help"),
        ("CASE_STARS_3", "Solve it and collect every bonus"),
        ("CASE_STARS_2_BOSS", "Corner the boss"), ("CASE_STARS_3_BOSS", "Corner the boss without help"),
        ("CASE_SECRET", "This case hides a secret case"), ("CASE_MAXBONUS", "Cash-in bonus up to"),
        ("CASE_SOLVED_COUNT", "Solved:"), ("CASE_MASTERED_COUNT", "All stars:"),
    ):
        registry.add(key, text, origin=o)
