"""Keys of a case's end and of the pause menu: the summary popup's title, rows and saved-evidence panel; the
options popup's buttons."""


def strings(registry):
    for key, english in (
        ("S_SUMMARY", "Summary"),
        ("S_SUCCESS", "Solved"),
        ("S_FAIL", "Failed"),
        ("MM_BONUS", "Bonus"),
        ("MM_TOTAL", "Total"),
        ("MM_SAVED_EVID", "Evidence kept for later cases"),
        ("MM_NOSAVED_EVID", "No evidence kept"),
        ("MM_RESUME", "Resume"),
        ("MM_ABANDON_CASE", "Give up"),
        ("MM_MAINMENU", "Main menu"),
        ("MM_TRANS_ON", "Transitions on"),
        ("MM_TRANS_OFF", "Transitions off"),
        ("MM_BUYBOARD", "Challenges come with the puzzle board."),
        ("TASK_LEFT_1", "("),
        ("TASK_LEFT_2", " left)"),
        ("P_CHALLENGES_REWARD_HEADER", "Challenges"),
    ):
        registry.add(key, english, origin=__name__)
