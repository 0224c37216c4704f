"""Keys of a case's end: the summary popup's title, rows and saved-evidence panel."""


def strings(registry):
    for key, english in (
        ("S_SUMMARY", "Summary"),
        ("S_SUCCESS", "Solved"),
        ("S_FAIL", "Failed"),
        ("MM_BONUS", "Bonus"),
        ("MM_TOTAL", "Total"),
        ("MM_SAVED_EVID", "Evidence kept for later cases"),
        ("MM_NOSAVED_EVID", "No evidence kept"),
    ):
        registry.add(key, english, origin=__name__)
