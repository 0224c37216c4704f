"""Keys of a minigame's end: the buy-more-moves offer, the confirmations, the buyback contacts and the stand-in
minigame's buttons."""


def strings(registry):
    for key, english in (
        ("P_BUYTIMEPUZZLE_H", "Out of moves"),
        ("P_BUYTIMEPUZZLE_T", "Buy more moves and keep going?"),
        ("P_BUYTIMEPUZZLE_X", "No, thanks"),
        ("P_BUYTIMESEARCH_H", "Out of time"),
        ("P_BUYTIMESEARCH_T", "Buy more time and keep searching?"),
        ("P_BUYTIMESEARCH_X", "No, thanks"),
        ("MM_ABANDON_H", "Leave the case?"),
        ("MM_ABANDON_T", "What you found here will be lost."),
        ("MM_CONFIRM_BUYBACK_H", "Give up?"),
        ("MM_CONFIRM_BUYBACK_TEXT", "Without help this lead is lost. Really give up?"),
        ("MM_YES", "Yes"),
        ("MM_NO", "No"),
        ("SOLVE_CONTACT_POLICE", "Leave it to me, detective. Consider it solved."),
        ("SOLVE_CONTACT_CRIME", "For that money? Sure, it's done."),
        ("SOLVE_CONTACT_POLICE_BUTTON", "Police"),
        ("SOLVE_CONTACT_CRIME_BUTTON", "Criminals"),
        ("GF_MINIGAME_FAIL_HEADER", "Lead lost"),
        ("GF_MINIGAME_CONTACTS_DESCRIPTION", "A contact can still solve it for you."),
        ("GF_MINIGAME_FAIL_DESCRIPTION", "No contact will take this case."),
        ("P_SUMMARY_H", "Summary"),
        ("MG_SOLVE", "Solve"),
        ("MG_GIVE_UP", "Give up"),
    ):
        registry.add(key, english, origin=__name__)
